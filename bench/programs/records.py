def main():
    count = 240000
    records = {}
    for i in range(1, count + 1):
        records[i] = {"name": f"name{i}", "age": i % 97, "city": f"city{i % 113}", "score": i * 3}
    for i in range(1, count + 1):
        record = records[i]
        record["age"] += 1
        record["score"] += record["age"]
    for i in range(10, count + 1, 10):
        del records[i]
    lines = []
    for key in sorted(records):
        record = records[key]
        lines.append(f"{key}\t{record['name']}\t{record['age']}\t{record['city']}\t{record['score']}\n")
    out = "".join(lines)
    print(len(lines), len(out), lines[123455].rstrip("\n"))


main()
