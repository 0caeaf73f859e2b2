"""The reference names exactly what the engine knows: reference_test.py PROGRAM SOURCE_FOLDER.

The program lists its command, function and property words itself; the error codes are read from their declarations in
the sources, as tools/check-sources reads them. Every word and code needs an entry, and every entry must name one."""
import collections
import importlib.machinery
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.argv[1:] = sys.argv[3:]
REFERENCE = os.path.join(ROOT, "docs", "reference")

LISTING = """script "Words"
on startUp
   put "#commands" & return & the commandNames & return & "#functions" & return & the functionNames
   put "#properties" & return & the propertyNames
   quit
end startUp
"""
# "- `word`, `synonym`: what it does" or "- 252: what it means". A long list of names may go on to the next line.
ENTRY = re.compile(r"^- ((?:`[^`]+`(?:,\s+)?)+|\d+):\s", re.M)


def engine_words():
    """Kind ("commands", "functions" or "properties") to the set of its words, in lower case."""
    with tempfile.TemporaryDirectory(prefix="norvane-words-") as folder:
        with open(os.path.join(folder, "words.amb"), "w", encoding="ascii") as script:
            script.write(LISTING)
        done = subprocess.run([PROGRAM, "-u", "words.amb"], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60, check=True)
    words = collections.defaultdict(set)
    kind = None
    for line in done.stdout.decode("mac_roman").splitlines():
        if line.startswith("#"):
            kind = line[1:]
        elif line:
            words[kind].add(line.lower())
    return words


def engine_error_codes():
    """"Parse" or "Exec" to the set of declared codes."""
    loader = importlib.machinery.SourceFileLoader("check_sources", os.path.join(ROOT, "tools", "check-sources"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    codes = collections.defaultdict(set)
    for _, text in module.sources(module.ENGINE_FOLDERS):
        code = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("//"))
        for kind, _, number in module.ERROR_CODE.findall(code):
            codes[kind[2:-5]].add(int(number))
    return codes


def entries(name):
    """The names of the entries of one file, with the places where each appears."""
    with open(os.path.join(REFERENCE, name), encoding="utf-8") as file:
        text = file.read()
    found = collections.defaultdict(list)
    for match in ENTRY.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        for word in re.findall(r"`([^`]+)`", match[1]) or [match[1]]:
            found[word.lower()].append(f"{name}:{line}")
    return found


def sections(name):
    """Heading of the second level to the names of the entries beneath it."""
    with open(os.path.join(REFERENCE, name), encoding="utf-8") as file:
        lines = file.read().split("\n")
    result, heading = collections.defaultdict(set), ""
    for line in lines:
        if line.startswith("## "):
            heading = line[3:]
        elif match := ENTRY.match(line):
            result[heading].update(re.findall(r"`([^`]+)`", match[1]) or [match[1]])
    return result


class Reference(unittest.TestCase):
    def check(self, name, known, what):
        found = entries(name)
        problems = []
        if missing := sorted(known - found.keys()):
            problems.append(f"{name} has no entry for the {what} {', '.join(missing)}")
        if unknown := sorted(set(found) - known):
            problems.append(f"{name} has entries for {', '.join(unknown)}, which are no {what} of the engine")
        if twice := sorted(f"{word} ({', '.join(places)})" for word, places in found.items() if len(places) > 1):
            problems.append(f"{name} describes more than once: {'; '.join(twice)}")
        if problems:
            self.fail("\n".join(problems))

    def test_every_word_of_the_engine_has_one_entry_and_every_entry_is_a_word(self):
        words = engine_words()
        for kind, what in (("commands", "command word"), ("functions", "function word"), ("properties", "property word")):
            with self.subTest(kind):
                self.assertTrue(words[kind], f"the program listed no {kind}")
                self.check(f"{kind}.md", words[kind], what)

    def test_every_error_code_has_one_entry_and_every_entry_is_a_code(self):
        codes = engine_error_codes()
        found = sections("errors.md")
        for kind, heading in (("Parse", "Parse errors"), ("Exec", "Execution errors")):
            with self.subTest(heading):
                self.assertTrue(codes[kind], f"no {kind} error codes were found in the sources")
                known = {str(code) for code in codes[kind]}
                problems = []
                if missing := sorted(known - found[heading], key=int):
                    problems.append(f"errors.md, {heading}, has no entry for {', '.join(missing)}")
                if unknown := sorted(found[heading] - known, key=int):
                    problems.append(f"errors.md, {heading}, has entries for {', '.join(unknown)}, "
                                    "which the engine does not declare")
                if problems:
                    self.fail("\n".join(problems))


if __name__ == "__main__":
    unittest.main()
