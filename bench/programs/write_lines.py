import os
import subprocess


def main():
    path = subprocess.getoutput("mktemp")
    with open(path, "w") as lines:
        for i in range(1, 1000001):
            lines.write(f"record {i},{i * 7 % 1000}\n")
    print(os.path.getsize(path))
    os.remove(path)


main()
