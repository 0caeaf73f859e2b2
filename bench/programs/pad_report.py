def main():
    names = "Ada,Bram,Cleo,Dirk,Elin,Finn,Gus,Hana,Ivo,Juno".split(",")
    report = []
    rounded = 0
    whole = 0
    for i in range(1, 150001):
        name = names[i % 10] + str(i % 1000)
        amount = i / 7
        count = i % 37
        column = name.ljust(10)
        number = str(count).zfill(4)
        report.append(column + number + "%10.2f|%8s|%5d%%" % (amount, name[:3], count * 3) + "\n")
        rounded += round(amount, 2)
        whole += int(amount) % 10
    report = "".join(report)
    lines = report.split("\n")
    print(len(report), lines[6], lines[149998], round(rounded), whole)


main()
