def main():
    steps = 0
    for row in range(400):
        cy = row / 200 - 1
        for column in range(400):
            cx = column / 200 - 1.5
            zx = zy = 0.0
            n = 0
            while n < 50 and zx * zx + zy * zy < 4.000001:
                zx, zy = zx * zx - zy * zy + cx, 2.0 * zx * zy + cy
                n += 1
            steps += n
    print(steps)


main()
