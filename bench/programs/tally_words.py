def main():
    text = "".join(f"word{i * 7919 % 60013} " for i in range(1, 1000001))
    counts = {}
    for word in text.split():
        counts[word] = counts.get(word, 0) + 1
    print(len(counts), counts["word7"])


main()
