def branch(level, seed):
    node = {"value": (seed * 7919 + level * 31) % 1000}
    if level > 0:
        kids = {}
        for i in range(1, 2 + seed % 2 + 1):
            kids[i] = branch(level - 1, (seed * 31 + i) % 9973)
            if level < 4:
                break
        node["kids"] = kids
    return node


def total(node):
    result = node["value"]
    for kid in node.get("kids", {}).values():
        result += total(kid)
    return result


def depth(node):
    deepest = 0
    for kid in node.get("kids", {}).values():
        deepest = max(deepest, depth(kid))
    return deepest + 1


def leaves(node, digit):
    if "kids" not in node:
        return 1 if node["value"] % 10 == digit else 0
    count = 0
    for kid in node["kids"].values():
        count += leaves(kid, digit)
    return count


def main():
    made = 0
    checksum = 0
    for round_ in range(1, 13):
        tree = branch(12, round_)
        checksum += total(tree)
        checksum += depth(tree) * 1000
        checksum += leaves(tree, round_ % 5)
        made += len(tree["kids"])
    print(checksum, made)


main()
