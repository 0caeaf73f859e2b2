class Counter:
    def __init__(self):
        self.count = 0

    def bump(self, by):
        self.count += by

    def counted(self):
        return self.count

    def restart(self):
        self.count = 0


def main():
    counters = [Counter() for _ in range(20)]
    for counter in counters:
        getattr(counter, "restart")()
    missed = 0
    for round_ in range(1, 30001):
        for i in range(1, 21):
            counter = counters[i - 1]
            if (round_ + i) % 3 == 0:
                getattr(counter, "bump")(i % 4 + 1)
            else:
                getattr(counter, "bump")(1)
            if round_ % 500 == 0:
                if not hasattr(counter, "reset"):
                    missed += 1
    total = 0
    for i in range(1, 21):
        total += getattr(counters[i - 1], "counted")() * i
    print(total, missed)


main()
