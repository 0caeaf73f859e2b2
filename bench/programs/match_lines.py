import re


def main():
    text = "".join(f"name{i},{i * 7919 % 100003},other\n" for i in range(1, 300001))
    pattern = re.compile(r"^[a-z]+\d+,(\d*[05]),")
    total = 0
    for line in text.splitlines():
        if found := pattern.search(line):
            total += int(found[1])
    print(total)


main()
