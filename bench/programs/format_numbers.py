def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def main():
    total = 0
    count = 0
    for i in range(1, 200001):
        text = "%05d" % i
        if is_number(text):
            count += 1
        shown = repr(i / 8)
        total += float(shown) + int(text[:3])
    print(count, int(total) if total == int(total) else total)


main()
