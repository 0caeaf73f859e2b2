def main():
    text = ""
    for i in range(1, 600001):
        text += f"line number {i}\n"
    print(len(text))


main()
