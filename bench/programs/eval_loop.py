def main():
    formulas = ["3 * x + 1", "x * x - 2 * x", "(x + 7) // 3", "x % 11 + x", "abs(x - 50) * 2"]
    total = 0
    for x in range(1, 20001):
        formula = formulas[x % 5]
        total += eval(formula)
    space = {"count": 0}
    for i in range(1, 20001):
        exec("count += " + str(i % 9), space)
    print(total, space["count"])


main()
