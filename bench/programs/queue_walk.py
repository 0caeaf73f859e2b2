from collections import deque


def main():
    size = 500
    wall = set()
    for cell in range(size * size):
        if cell * 7919 % 10007 % 100 < 22:
            wall.add(cell)
    wall.discard(0)
    wall.discard(size * size - 1)
    distance = {0: 0}
    queue = deque([0])
    tail = 1
    longest = 0
    while queue:
        cell = queue.popleft()
        following = distance[cell] + 1
        column = cell % size
        for step in (-1, 1, -size, size):
            if step == -1 and column == 0:
                continue
            if step == 1 and column == size - 1:
                continue
            neighbour = cell + step
            if neighbour < 0 or neighbour >= size * size:
                continue
            if neighbour in distance:
                continue
            if neighbour in wall:
                continue
            distance[neighbour] = following
            if following > longest:
                longest = following
            tail += 1
            queue.append(neighbour)
    print(len(distance), longest, distance.get(size * size - 1, ""), tail)


main()
