import re


def main():
    methods = ["GET", "POST", "PUT", "DELETE"]
    log = "".join(f"2024-0{i % 9 + 1}-1{i % 10} 12:{i % 60} {methods[i % 4]} /api/v{i % 3 + 1}/items/{i * 37 % 10007}"
                  f" status={200 + (i % 5) * 100} took {i % 250}ms user=u{i % 91}\n" for i in range(1, 90001))
    slow = failed = where = 0
    short = []
    for line in log.splitlines():
        line = re.sub(r"[0-9]{4}-[0-9]{2}-[0-9]{2} ", "", line)
        short.append(re.sub(r"/items/[0-9]+", "/items/N", line))
        short.append("\n")
        if match := re.search(r"took ([0-9]+)ms", line):
            if int(match.group(1)) > 200:
                slow += 1
        if match := re.search(r"status=(5[0-9][0-9]).*user=(u[0-9]+)", line):
            failed += 1
            where += match.start(2) + 1
    short = re.sub(r" (GET|PUT) ", " READ ", "".join(short))
    print(slow, failed, where, len(short), short.split("\n")[3])


main()
