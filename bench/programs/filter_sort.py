import fnmatch
import re


def main():
    departments = ["sales", "stock", "accounts", "legal", "design"]
    staff = [f"P{i},{departments[i % 5]},{i * 7919 % 50021},{i * 31 % 61}" for i in range(1, 120001)]
    sales = [line for line in staff if fnmatch.fnmatchcase(line, "*,sales,*")]
    sales.sort(key=lambda line: int(line.split(",")[2]), reverse=True)
    report = sales[0] + "|" + sales[-1]
    others = [line for line in staff if not fnmatch.fnmatchcase(line, "*,sales,*")]
    others.sort(key=lambda line: line.split(",")[1] + line.split(",")[3])
    report += "|" + others[0] + "|" + others[19999]
    pattern = re.compile(r",[0-9]*,3[0-9]$")
    ages = [line for line in staff if pattern.search(line)]
    ages.sort(key=lambda line: int(line.split(",")[2]))
    report += "|" + str(len(ages)) + "|" + ages[1]
    codes = [str(i * 104729 % 99991) for i in range(1, 90001)]
    codes.sort(key=int)
    report += "|" + codes[0] + "|" + codes[14999]
    codes.sort(reverse=True)
    report += "|" + codes[0] + "|" + codes[14999]
    print(report)


main()
