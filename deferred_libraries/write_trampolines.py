"""Writes the trampolines of the deferred functions and the table that finds them:
write_trampolines.py SYMBOLS OUT [NAME=VALUE...].

SYMBOLS lists library file names in brackets, each followed by the names of its functions; "{NAME}" in either stands
for the VALUE given, as a version that the names of a library and its functions carry. OUT.S gets one trampoline
per function, which jumps through the function's slot; each slot starts out at a stub that gives first_call.S the
function's number. OUT.inc gets the rows of the table that resolver.cpp reads: the library and name of each number.
"""
import pathlib
import re
import sys


def read_symbols(path, settings):
    libraries, symbols = [], []
    for line in pathlib.Path(path).read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        for name, value in settings.items():
            line = line.replace("{" + name + "}", value)
        if unknown := re.search(r"\{\w+\}", line):
            sys.exit(f"{path}: nothing is given for {unknown[0]}")
        if library := re.fullmatch(r"\[(.+)\]", line):
            libraries.append(library[1])
        elif line:
            if not libraries:
                sys.exit(f"{path}: a function comes before its library")
            symbols += [(len(libraries) - 1, name) for name in line.split()]
    return libraries, symbols


def trampolines(symbols):
    yield "    .text"
    for number, (_, name) in enumerate(symbols):
        yield f"""    .globl {name}
    .hidden {name}
    .type {name}, @function
{name}:
    jmp *VxDeferredSlots+{8 * number}(%rip)
    .size {name}, .-{name}
.Lfirst{number}:
    movl ${number}, %r11d
    jmp VxDeferredFirstCall"""
    yield """    .section .data.rel, "aw"
    .globl VxDeferredSlots
    .hidden VxDeferredSlots
    .balign 8
VxDeferredSlots:"""
    yield from (f"    .quad .Lfirst{number}" for number in range(len(symbols)))
    yield '    .section .note.GNU-stack, "", @progbits'


def table(libraries, symbols):
    yield "// Written by write_trampolines.py from symbols.txt."
    yield "constexpr const char* kLibraries[] = {" + ", ".join(f'"{library}"' for library in libraries) + "};"
    yield "constexpr DeferredFunction kFunctions[] = {"
    yield from (f'    {{{library}, "{name}"}},' for library, name in symbols)
    yield "};"


def write_if_changed(path, lines):
    text = "\n".join(lines) + "\n"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main(symbols_path, out, *settings):
    libraries, symbols = read_symbols(symbols_path, dict(setting.split("=", 1) for setting in settings))
    write_if_changed(pathlib.Path(out + ".S"), trampolines(symbols))
    write_if_changed(pathlib.Path(out + ".inc"), table(libraries, symbols))


if __name__ == "__main__":
    main(*sys.argv[1:])
