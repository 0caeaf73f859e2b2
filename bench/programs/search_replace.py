import re


def main():
    names = "Brown,Ortiz,Nakamura,Okafor,Lindqvist,Moreau,Brownlee".split(",")
    products = "tea|olive oil|paper clips|green apple juice|ink".split("|")
    text = "".join(f"Order {i}: customer {names[i % 7]} bought {i % 9 + 1} of {products[i % 5]} at {i % 97 + 1}.50\n"
                   for i in range(1, 60001))
    text = text.replace("customer", "client")
    text = text.replace("paper clips", "clips")
    found = 0
    skip = 0
    while (at := text.find("client Brown ", skip)) >= 0:
        found += 1
        skip = at + 1
    words = 0
    bought = 0
    pattern = re.compile(r"^Order (\d+): client (\w+) bought (\d+)")
    for line in text.splitlines():
        split = line.split()
        words += split.index("at") + 1 if "at" in split else 0
        if match := pattern.search(line):
            order, name, count = match.groups()
            if name == "Brown":
                bought += int(count)
    print(found, skip, words, bought, len(text))


main()
