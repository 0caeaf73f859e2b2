def encoded(text, key, direction):
    text = text.upper()
    key = key.upper()
    key_length = len(key)
    at = 0
    result = []
    for char in text:
        code = ord(char)
        if 65 <= code <= 90:
            shift = ord(key[at % key_length]) - 65
            at += 1
            result.append(chr((code - 65 + direction * shift + 26) % 26 + 65))
        else:
            result.append(char)
    return "".join(result)


def main():
    line = "The five boxing wizards jump quickly over the lazy dog, and pack my box with twelve jugs of liquor. "
    plain = line * 8000
    key = "norvane"
    secret = encoded(plain, key, 1)
    back = encoded(secret, key, -1)
    total = 0
    for i in range(1, 2001):
        total += ord(secret[i - 1]) * i
    print(len(secret), total, secret[:40], "true" if back == plain.upper() else "false")


main()
