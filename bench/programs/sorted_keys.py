def main():
    cities = {}
    scores = {}
    for i in range(1, 300001):
        key = "c" + str(i * 7919 % 20011)
        cities[key] = cities.get(key, 0) + i % 13
        scores[i * 104729 % 1000003] = i % 97
    running = 0
    walk = 0
    for name in sorted(cities):
        running += cities[name]
        walk += running % 1000
    names = sorted(cities)
    place = 0
    weighted = 0
    numbers = sorted(scores, reverse=True)
    for number in numbers:
        place += 1
        weighted += scores[number] * (place % 10)
    print(names[0], names[-1], running, walk, numbers[0], weighted, len(numbers))


main()
