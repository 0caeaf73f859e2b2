def main():
    composite = {}
    for i in range(2, 1001):
        if i not in composite:
            for j in range(i * i, 1000001, i):
                composite[j] = True
    count = 0
    for i in range(2, 1000001):
        if i not in composite:
            count += 1
    print(count)


main()
