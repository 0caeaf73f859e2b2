def tagged(prefix, number, suffix):
    return prefix + "-" + str(number) + "-" + suffix


def main():
    total = 0
    for i in range(1, 300001):
        total += len(tagged("item", i, "x"))
    print(total)


main()
