WORDS = "red green blue cyan magenta yellow black".split()


def line_of(number):
    return f"line{number},{number * 7919 % 100003},{WORDS[number % 7]}"


def lines_of(count):
    return "".join(line_of(i) + "\n" for i in range(1, count + 1))


def main():
    lines = lines_of(300000).splitlines()
    lines.sort(key=lambda line: int(line.split(",")[1]), reverse=True)
    print(lines[0], lines[149999])
    lines.sort(key=lambda line: line.split(",")[2].lower())
    print(lines[0], lines[149999])


main()
