def main():
    trees = "oak,elm,ash,yew,fir,pine,beech,birch,cedar,maple,alder,aspen,holly,larch,rowan,spruce,willow,hazel".split(",")
    lines = [f"Row {i} of {trees[i % 18]}" for i in range(1, 301)]
    lowered = [tree.lower() for tree in trees]
    at = 0
    line_at = 0
    stats = 0
    last = []
    for i in range(1, 40001):
        tree = trees[i * 7 % 18]
        if i % 2 == 0:
            tree = tree.upper()
        at += lowered.index(tree.lower()) + 1
        wanted = f"Row {i % 300 + 1} of".lower()
        line_at += next(number for number, line in enumerate(lines, 1) if wanted in line.lower())
        numbers = [i % 17, i % 23, i % 5, i % 11, i % 7]
        stats += max(numbers) - min(numbers) + sum(numbers) + round(sum(numbers) / len(numbers)) + len(numbers)
        last.append(tree.lower() + str(i))
    print(at, line_at, stats, len("".join(last)))


main()
