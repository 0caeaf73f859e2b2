import os
import subprocess


def main():
    path = subprocess.getoutput("mktemp")
    subprocess.run(f"yes 'The quick brown fox jumps over the lazy dog, and then over the second dog' | head -c 100000000 > {path}", shell=True)
    count = 0
    with open(path) as lines:
        while lines.readline():
            count += 1
    os.remove(path)
    print(count)


main()
