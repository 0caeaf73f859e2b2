def main():
    text = "".join(f"name{i},{i * 7919 % 100003},other\n" for i in range(1, 300001))
    text = "\n".join(sorted(text.splitlines(), key=lambda line: int(line.split(",")[1])))
    print(text.split("\n", 150000)[149999].split(",")[1])


main()
