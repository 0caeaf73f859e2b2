def weighted(line):
    items = line.split(",")
    return int(items[1]) * 3 + int(items[2]) + int(items[3]) % 7


def surname(line):
    name = line.split(",")[0]
    return (name[1:] + name[:1]).lower()


def main():
    names = "Ada,Bram,Cleo,Dirk,Elin,Finn,Gus,Hana,Ivo,Juno".split(",")
    lines = [f"{names[i % 10]}{i},{i * 7919 % 1000},{i * 104729 % 997},{i % 60}" for i in range(1, 100001)]
    lines.sort(key=weighted, reverse=True)
    report = lines[0] + "|" + lines[99999]
    lines.sort(key=surname)
    report += "|" + lines[0] + "|" + lines[49999]
    total = 0
    count = 0
    for line in lines:
        total += weighted(line)
        count += 1
    report += "|" + f"{total / count:.2f}" + "|" + f"{total / 7:.3f}"
    print(report)


main()
