def multiply_into(left, right, size, product):
    for i in range(1, size + 1):
        for j in range(1, size + 1):
            total = 0
            for k in range(1, size + 1):
                total += left[i, k] * right[k, j]
            product[i, j] = total


def tally(text, counts):
    for word in text.split():
        counts[word] = counts.get(word, 0) + 1


def enrol(people, person, name, age):
    people[person] = {"name": name, "age": age, "visits": 0}


def visit(people, person):
    people[person]["visits"] += 1


def age_and_visits(people, person):
    return people[person]["age"] + people[person]["visits"]


def main():
    size = 90
    left, right, product = {}, {}, {}
    for i in range(1, size + 1):
        for j in range(1, size + 1):
            left[i, j] = (i * 3 + j) % 9 - 4
            right[i, j] = (i + j * 5) % 7 - 3
    multiply_into(left, right, size, product)
    trace = 0
    for i in range(1, size + 1):
        trace += product[i, i]

    x = 17
    words = []
    for _ in range(120000):
        x = (x * 16807) % 2147483647
        words.append("w" + str(x % 9000))
    counts = {}
    tally(" ".join(words), counts)

    people = {}
    for i in range(1, 60001):
        enrol(people, i, "p" + str(i), i % 70)
    for i in range(2, 60001, 2):
        visit(people, i)
    ages = 0
    for i in range(1, 60001):
        ages += age_and_visits(people, i)
    print(trace, product[1, size], product[size, 7], len(counts), counts.get("w17", 0), ages)


main()
