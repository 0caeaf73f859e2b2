def main():
    text = "\n".join(f"key{i}={i * 3}" for i in range(1, 401))
    total = 0
    length = 0
    for round_ in range(1, 1501):
        settings = {}
        for line in text.split("\n"):
            key, value = line.split("=", 1)
            settings[key] = value
        for key in settings:
            settings[key] = str(int(settings[key]) + round_ % 7)
        total += int(settings["key17"]) + int(settings["key400"])
        text = "\n".join(key + "=" + value for key, value in settings.items())
        length += len(text)
        digits = ("3,1,4,1,5,9,2,6,5,3,5,8,9,7,9,3,2,3,8,4,6,2,6,4,3,3,8,3,2,7,9,5," + str(round_)).split(",")
        total += int(digits[6]) * int(digits[32]) + len(digits)
        joined = "-".join(digits)
        length += len(joined)
    print(total, length, len(text.split("\n")))


main()
