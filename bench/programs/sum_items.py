def main():
    text = "".join(f"name{i},{i * 7919 % 100003},other\n" for i in range(1, 300001))
    total = 0
    for _ in range(3):
        for line in text.splitlines():
            total += int(line.split(",")[1])
    print(total)


main()
