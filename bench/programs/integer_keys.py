def main():
    array = {}
    for i in range(1, 1000001):
        array[i] = i * 2
    total = 0
    for i in range(1, 1000001):
        total += array[i]
    print(total)


main()
