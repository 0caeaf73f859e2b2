def wrapped(text, width):
    result = []
    line = ""
    last_space = 0
    for char in text:
        line += char
        if char == " ":
            last_space = len(line)
        if len(line) > width and last_space > 0:
            result.append(line[:last_space - 1])
            line = line[last_space:]
            last_space = 0
    result.append(line)
    return "\n".join(result)


def main():
    words = "the quick brown fox jumps over a lazy dog while seven merry wizards quietly pack boxes of jam".split()
    text = "".join(f"{words[i % 17]} {i} " for i in range(1, 30001))
    total = 0
    for width in range(30, 71, 8):
        lines = wrapped(text, width).split("\n")
        total += len(lines) * width + len(lines[-1])
    print(total)


main()
