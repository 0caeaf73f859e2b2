def main():
    size = 120
    left, right, product = {}, {}, {}
    for i in range(1, size + 1):
        for j in range(1, size + 1):
            left[i, j] = (i + j) % 7
            right[i, j] = (i * j) % 5 - 2
    for i in range(1, size + 1):
        for j in range(1, size + 1):
            total = 0
            for k in range(1, size + 1):
                total += left[i, k] * right[k, j]
            product[i, j] = total
    trace = 0
    for i in range(1, size + 1):
        trace += product[i, i]
    print(trace, product[1, size], product[size, 1], product[57, 93])


main()
