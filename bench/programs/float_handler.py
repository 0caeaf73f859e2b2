def orbit(start):
    """A few steps of a damped spring, from a given start."""
    x = start
    v = 0.5
    for _ in range(12):
        x = v * 0.05 + x
        v = v - (x * 0.05 + v * 0.01)
    return x * x + v * v


def main():
    total = 0
    for i in range(1, 300001):
        total += orbit(i / 300000)
    print(f"{total:.6f}".rstrip("0").rstrip("."))


main()
