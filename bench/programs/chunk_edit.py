def main():
    rows = []
    for i in range(1, 2001):
        rows.append([f"row{i}", str(i % 17), str(i * 3 % 101), "red green blue", str(i)])
    for pass_ in range(1, 41):
        for i in range(2000):
            row = rows[i]
            row[2] = str((int(row[1]) + int(row[2])) % 1000)
            words = row[3].split()
            words = words[1:] + words[:1]
            row[3] = " ".join(words)
            row[4] = str(pass_ * (i + 1) % 97)
        first = rows.pop(0)
        first[0] = "x" + first[0]
        rows.append(first)
    total = sum(int(row[2]) + int(row[4]) for row in rows)
    print(total, ",".join(rows[0]), ",".join(rows[-1]))


main()
