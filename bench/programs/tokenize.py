def main():
    parts = []
    for i in range(1, 50001):
        parts.append('{"id": ' + str(i) + ', "name": "item' + str(i % 37) + '", "tags": [' + str(i % 5) + ", "
                     + str(-(i % 11)) + ', "t' + str(i % 3) + '"], "ok": true}\n')
    text = "".join(parts)
    strings = numbers = total = words = marks = depth = deepest = 0
    length = len(text)
    pos = 0
    while pos < length:
        char = text[pos]
        if char == '"':
            end = pos + 1
            while text[end] != '"':
                end += 1
            strings += end - pos - 1
            pos = end + 1
        elif char in "-0123456789":
            end = pos + 1
            while end < length and text[end] in "0123456789":
                end += 1
            total += int(text[pos:end])
            numbers += 1
            pos = end
        elif char in "abcdefghijklmnopqrstuvwxyz":
            end = pos + 1
            while end < length and text[end] in "abcdefghijklmnopqrstuvwxyz":
                end += 1
            words += 1
            pos = end
        else:
            if char == "{" or char == "[":
                depth += 1
                if depth > deepest:
                    deepest = depth
            elif char == "}" or char == "]":
                depth -= 1
            if char != " " and char != "\n":
                marks += 1
            pos += 1
    print(strings, numbers, total, words, marks, deepest)


main()
