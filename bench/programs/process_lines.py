import subprocess


def main():
    command = ["seq", "1500000"]
    child = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    count = 0
    while line := child.stdout.readline():
        count += len(line)
    child.wait()
    print(count)


main()
