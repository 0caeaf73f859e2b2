"""Compares the data functions with programs and libraries that are not ours: references.py NORVANE.

Every case is a few statements that leave bytes or text in t, and the bytes that the reference gives.
"""
import os
import random
import statistics
import struct
import subprocess
import sys
import tempfile
import uuid

ENVIRONMENT = {**os.environ, "LC_ALL": "C", "TZ": "EST5EDT,M3.2.0,M11.1.0"}
generator = random.Random(4)


def run(*command, given=b""):
    return subprocess.run(command, input=given, stdout=subprocess.PIPE, env=ENVIRONMENT, check=True,
                          timeout=100).stdout


def literal(data):
    return f'binaryEncode("H*", "{data.hex()}")'


def gives(expression, expected):
    return f"put {expression} into t", expected if isinstance(expected, bytes) else expected.encode()


def filter_cases():
    for size in 0, 1, 55, 56, 64, 1000:
        data = generator.randbytes(size)
        for function, program in ("md5Digest", "md5sum"), ("sha1Digest", "sha1sum"):
            yield gives(f"{function}({literal(data)})", bytes.fromhex(run(program, given=data).split()[0].decode()))
        text = run("base64", "--wrap=72", given=data)
        yield gives(f"word 1 to -1 of base64Encode({literal(data)})", text.strip())
        yield gives(f"base64Decode({literal(text)})", data)
        yield gives(f"decompress({literal(run('gzip', given=data))})", data)
        yield f"put compress({literal(data)}) into t", lambda ours, data=data: run("gunzip", given=ours) == data


def encoding_cases():
    for name, their_name, text in [("utf16be", "UTF-16BE", "aé😀"), ("utf32le", "UTF-32LE", "aé😀"),
                                   ("iso88591", "LATIN1", "aéÿ"), ("cp1252", "CP1252", "é€œ"),
                                   ("macroman", "MACINTOSH", "é†π")]:
        encoded = run("iconv", "-f", "UTF-8", "-t", their_name, given=text.encode())
        yield gives(f'textEncode(textDecode({literal(text.encode())}, "utf8"), "{name}")', encoded)
        yield gives(f'textEncode(textDecode({literal(encoded)}, "{name}"), "utf8")', text)


def number_cases():
    for letter, form, number in [("c", "b", -100), ("C", "B", 200), ("s", "<h", -300), ("S", "<H", 60000),
                                 ("n", ">h", -300), ("m", ">H", 60000), ("i", "<i", -70000), ("I", "<I", 4000000000),
                                 ("N", ">i", -70000), ("M", ">I", 4000000000), ("f", "<f", -1.25), ("d", "<d", 0.1)]:
        packed = struct.pack(form, number)
        yield gives(f'binaryEncode("{letter}", {number})', packed)
        yield f'get binaryDecode("{letter}", {literal(packed)}, t)', str(number).encode()

    numbers = [generator.randint(1, 999) / 8 for _ in range(50)]
    for function, reference in [("average", statistics.mean), ("median", statistics.median),
                                ("geometricMean", statistics.geometric_mean),
                                ("harmonicMean", statistics.harmonic_mean), ("variance", statistics.variance),
                                ("stdDev", statistics.stdev), ("popVariance", statistics.pvariance),
                                ("popStdDev", statistics.pstdev)]:
        yield gives(f'format("%.7f", {function}("{",".join(map(str, numbers))}"))', f"{reference(numbers):.7f}")


def uuid_cases():
    for kind, reference in ("md5", uuid.uuid3), ("sha1", uuid.uuid5):
        yield gives(f'uuid("{kind}", "{uuid.NAMESPACE_DNS}", "example.org")',
                    str(reference(uuid.NAMESPACE_DNS, "example.org")))


def date_cases():
    moments = [0, -1, 951782400, 4107542400] + [generator.randint(-10**10, 3 * 10**10) for _ in range(40)]
    texts = run("date", "-f", "-", "+%a, %-d %b %Y %T %z", given="".join(f"@{moment}\n" for moment in moments).encode())
    for moment, text in zip(moments, texts.splitlines()):
        yield f'put "{moment}" into t; convert t to internet date', text
        yield f'put "{text.decode()}" into t; convert t to long date and long time; convert t to seconds', b"%d" % moment


def sort_cases():
    lines = "".join(f"{''.join(generator.choices('abcAB', k=2))},{generator.randint(-9, 9)}\n" for _ in range(200)).encode()
    for words, options in [("numeric by item 2 of each", ["-k2,2n"]), ("descending numeric by item 2 of each", ["-k2,2nr"]),
                           ("by item 1 of each", ["-k1,1f"]), ("binary", [])]:
        yield f"put {literal(lines)} into t; sort t {words}", run("sort", "-s", "-t,", *options, given=lines)


def main(norvane):
    groups = filter_cases, encoding_cases, number_cases, uuid_cases, date_cases, sort_cases
    cases = [case for group in groups for case in group()]
    body = "".join(f'{statements}\nput empty into h\nget binaryDecode("H*", t, h)\nput "=" & h\n' for statements, _ in cases)
    with tempfile.NamedTemporaryFile("w", suffix=".amb") as script:
        script.write(f'script "References"\non startUp\n{body}quit 0\nend startUp\n')
        script.flush()
        answers = [bytes.fromhex(line[1:]) for line in run(norvane, "-u", script.name).decode().split()]

    wrong = [(statements, expected, ours) for (statements, expected), ours in zip(cases, answers, strict=True)
             if not (expected(ours) if callable(expected) else ours == expected)]
    for statements, expected, ours in wrong:
        print(f"{statements[:200]}\n  expected {expected}\n  got      {ours}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
