import sys

moves = 0


def tak(x, y, z):
    if y >= x:
        return z
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))


def hanoi(n, source, target, via):
    global moves
    if n == 0:
        return
    hanoi(n - 1, source, via, target)
    moves += source * 3 + target
    hanoi(n - 1, via, target, source)


def sum_down(n, total, step):
    if n < 1:
        return total
    return sum_down(n - step, total + n, step)


def main():
    sys.setrecursionlimit(10000)
    result = tak(22, 16, 8)
    hanoi(18, 1, 3, 2)
    total = 0
    for _ in range(1000):
        total += sum_down(400, 0, 1)
    print(result, moves, total)


main()
