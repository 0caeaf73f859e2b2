def main():
    parts = []
    for i in range(1, 600001):
        value = i * 7919 % 56003
        if value % 3 == 0:
            parts.append(f"{value} ")
        elif value % 3 == 1:
            parts.append(f"w{value} ")
        else:
            parts.append(f"{value // 100},{value % 100} ")
    counts = {}
    for word in "".join(parts).split():
        counts[word] = counts.get(word, 0) + 1
    print(len(counts), counts["w7"], counts["18"], counts["5,99"])


main()
