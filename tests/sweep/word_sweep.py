"""Runs every command, function and property word that the engine lists in many shapes, and reports what crashes.

word_sweep.py PROGRAM [--quick] [--secure] [--jobs N] [--trace-writes] [--seconds S] [--failing]

Each word is tried inside `try`, so a script error is as good as a result; what must never happen is a crash, a
sanitizer report, a script that does not quit in its time, or, with --trace-writes, a file written outside the
script's own folder. The probes go in batches, one program each; a batch that goes wrong is run again a probe at a
time to find the one at fault. --quick takes a fixed sample of the words, for ctest; --secure runs under -f and also
checks that what secure mode guards is refused. --failing also lists the words whose every probe failed with one and
the same error, which are worth a look: such a word may not work in any shape."""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "library_leaks.txt")
BATCH_PROBES = 40
QUICK_STRIDE = 23
# Starts the line on which a probe tells how it ended.
OUTCOME = "#sweep-outcome"
KIND_NAMES = {"commands": "command", "functions": "function", "properties": "property"}
LONG_TEXT = 'format("%s", "x") & "' + "y" * 200 + '"'

# What a probe may call a function with: nothing, and one or two arguments of each awkward kind, among them numbers
# that do not fit 32 or 64 bits, the specials and a rectangle of -1.
ARGUMENT_SHAPES = ("", '""', "1", '"word"', "-1", "1e300", "tLong", "tArray", "tArray, tArray", '1, "word", -1',
                   "-1, 1e300", "2^63", "-2147483649", '"nan"', '"-inf"', "numToChar(0)", '"-1,-1,-1,-1"')
# What a property is set to after it has been set back to what it was.
BAD_VALUES = ('""', "-1", "1e300", '"word"', "tLong", "tArray", '"1,2,3,4,5,6,7,8"', "2^63", "-2147483649", '"nan"',
              '"inf"', '"32768,32768,-32769,-32769"')

# The objects that properties are read of. The setup makes them in the first card of the sweep's own stack.
OBJECTS = ("", "of stack \"Sweep\"", "of this card", "of background \"Back\"", "of group \"Inner\"",
           "of button \"B\"", "of field \"F\"", "of image \"I\"", "of graphic \"G\"", "of scrollbar \"S\"",
           "of player \"P\"", "of eps \"E\"", "of widget \"W\"", "of the templateAudioClip",
           "of the templateVideoClip")
SETUP = """   create stack "Sweep"
   go stack "Sweep"
   create group "Back"
   set the backgroundBehavior of group "Back" to true
   create group "Inner"
   create button "B"
   create field "F"
   put "one two" & return & "three" into field "F"
   create image "I"
   create graphic "G"
   create scrollbar "S"
   create player "P"
   create eps "E"
   create widget "W" as "com.example.missing"
"""

# The simplest forms of each command; a command without an entry is tried bare and with one argument. A form that would
# remove one of the setup's objects or leave its card works on an object of its own or goes back, so that the probes
# after it in its batch still find them.
COMMAND_FORMS = {
    "accept": ["accept connections on port 0 with message \"none\""],
    "add": ["add 1 to tCount", "add tArray to tArray"],
    "answer": ["answer \"x\"", "answer file \"x\"", "answer folder \"x\"", "answer color"],
    "ask": ["ask \"x\"", "ask file \"x\"", "ask password \"x\""],
    "assert": ["assert true", "assert false"],
    "call": ["call \"none\"", "call \"none\" of stack \"Sweep\""],
    "cancel": ["cancel 0", "cancel tLong"],
    "choose": ["choose browse tool", "choose pointer tool"],
    "clear": ["clear field \"F\""],
    "click": ["click at 10,10", "click at -1,1e300"],
    "clone": ["clone button \"B\"", "clone this card\ngo card 1"],
    "close": ["close file \"x\"", "close socket \"x\"", "close process \"x\"", "close printing"],
    "combine": ["combine tArray using comma", "combine tCount by return and tab"],
    "convert": ["convert tCount to date", "convert \"x\" to seconds", "convert 1e300 to long date"],
    "copy": ["copy button \"B\"", "copy"],
    "create": ["create button", "create card\ngo card 1", "create folder \"sweepdir\"",
               "create alias \"al\" to file \"x\""],
    "crop": ["crop image \"I\" to 0,0,1,1", "crop image \"I\" to -1,-1,1e300,1e300"],
    "cut": ["create button \"Cut\"\ncut button \"Cut\""],
    "decrypt": ["decrypt tLong using \"aes-256-cbc\" with password \"p\""],
    "delete": ["delete char 1 of tLong", "create button \"Gone\"\ndelete button \"Gone\"", "delete variable tCount",
               "delete file \"nothing\""],
    "dispatch": ["dispatch \"none\"", "dispatch function \"none\" with 1"],
    "divide": ["divide tCount by 0", "divide tArray by 2"],
    "do": ["do \"get 1\"", "do tLong", "do empty"],
    "define": ["define sweepWord of button \"B\""],
    "domenu": ["doMenu \"Copy\""],
    "drag": ["drag from 1,1 to 10,10"],
    "edit": ["edit the script of button \"B\""],
    "encrypt": ["encrypt tLong using \"aes-256-cbc\" with password \"p\"",
                "encrypt tLong using \"nothing\" with key \"k\""],
    "exit": ["exit repeat", "exit sweepNothing"],
    "export": ["export snapshot to file \"shot.png\" as PNG", "export image \"I\" to file \"i.png\" as PNG"],
    "filter": ["filter tLong with \"*\"", "filter tArray with \"*\"", "filter lines of tLong with regex \"(\""],
    "find": ["find \"one\"", "find whole \"\"", "find tLong"],
    "flip": ["flip image \"I\" horizontal"],
    "focus": ["focus on field \"F\"", "focus on nothing"],
    "get": ["get 1", "get tArray"],
    "go": ["go next card", "go card 1e300", "go to stack \"nothing\""],
    "grab": ["grab button \"B\""],
    "group": ["group button \"B\""],
    "hide": ["hide button \"B\"", "hide menubar"],
    "hilite": ["hilite button \"B\""],
    "import": ["import snapshot", "import paint from file \"nothing\""],
    "insert": ["insert the script of button \"B\" into front", "insert script of button \"B\" into back"],
    "intersect": ["intersect tArray with tArray"],
    "kill": ["kill process \"nothing\""],
    "launch": ["launch \"nothing\""],
    "library": ["library stack \"Sweep\""],
    "load": ["load url \"file:nothing\"", "load extension from file \"nothing\""],
    "lock": ["lock screen", "lock messages", "lock moves"],
    "mark": ["mark card 1", "mark cards where true"],
    "move": ["move button \"B\" to 10,10", "move button \"B\" to 10,10 in 0 ticks without waiting"],
    "multiply": ["multiply tCount by 1e300", "multiply tArray by tArray"],
    "new": ["new button", "new card\ngo card 1"],
    "open": ["open file \"opened.txt\" for write", "open socket \"nothing.invalid:1\"",
             "open process \"true\" for read",
             "open stack \"nothing\""],
    "place": ["place group \"Inner\" onto card 1"],
    "play": ["play stop", "play \"nothing\"", "play videoClip \"nothing\""],
    "pop": ["pop card"],
    "post": ["post \"x\" to url \"file:nothing\""],
    "prepare": ["prepare videoClip \"nothing\""],
    "print": ["print this card", "print \"x\""],
    "push": ["push card"],
    "put": ["put tLong into tCount", "put \"x\" into url \"file:put.txt\"", "put \"x\" after char 1e300 of tLong",
            "put \"x\" before line -1 of field \"F\""],
    "read": ["read from file \"nothing\" until eof", "read from stdin for 0"],
    "record": ["record sound file \"rec.wav\"", "stop recording"],
    "relayer": ["relayer button \"B\" to front of owner", "relayer button \"B\" before layer 1e300",
                "relayer button \"B\" after field \"F\""],
    "release": ["release library stack \"Sweep\""],
    "remove": ["remove script of button \"B\" from front"],
    "rename": ["rename file \"nothing\" to \"other\""],
    "repeat": ["repeat 0 times\nend repeat", "repeat for each line tL in tLong\nend repeat"],
    "replace": ["replace \"x\" with \"y\" in tLong", "replace \"\" with \"y\" in tLong"],
    "reply": ["reply \"x\""],
    "request": ["request \"x\" from program \"nothing\""],
    "require": ["require \"nothing\""],
    "reset": ["reset paint", "reset the templateButton"],
    "resolve": ["resolve image \"I\" relative to button \"B\""],
    "revert": ["revert"],
    "rotate": ["rotate image \"I\" by 45", "rotate graphic \"G\" by 1e300"],
    "save": ["save stack \"Sweep\" as \"saved.amb\"", "save stack \"Sweep\""],
    "secure": ["secure socket \"nothing\""],
    "seek": ["seek to 1e300 in file \"nothing\""],
    "select": ["select button \"B\"", "select char 1 to 1e300 of field \"F\"", "select empty"],
    "send": ["send \"none\" to stack \"Sweep\"", "send \"none\" to me in 1e300 seconds"],
    "set": ["set the itemDelimiter to tLong", "set the cProp of button \"B\" to tArray"],
    "show": ["show button \"B\"", "show cards"],
    "sort": ["sort lines of tLong", "sort items of tLong numeric descending",
             "sort cards by the short name of this card"],
    "split": ["split tLong by comma", "split tLong by comma and tab"],
    "start": ["start using stack \"Sweep\"", "start player \"P\""],
    "stop": ["stop using stack \"Sweep\"", "stop player \"P\""],
    "subtract": ["subtract 1 from tCount", "subtract tArray from tArray"],
    "switch": ["switch tCount\ncase 1\ndefault\nend switch"],
    "throw": ["throw \"x\""],
    "type": ["type \"abc\""],
    "undefine": ["undefine sweepWord on button \"B\""],
    "ungroup": ["ungroup group \"Inner\""],
    "union": ["union tArray with tArray"],
    "unlock": ["unlock screen", "unlock messages"],
    "unmark": ["unmark all cards"],
    "visual": ["visual effect dissolve", "visual effect \"nothing\""],
    "wait": ["wait 0", "wait 0 with messages", "wait -1 ticks"],
    "write": ["write \"x\" to file \"opened.txt\"", "write tLong to stdout"],
}
# Words that are not commands of their own but parts of handlers, declarations or control structures, and words
# whose bare form leaves the program or every running handler (quit, exit to top): they are covered by the forms
# above or cannot be run as a statement.
NOT_STATEMENTS = {"command", "function", "getprop", "setprop", "on", "private", "if", "try", "constant", "global",
                  "local", "define", "quit", "return", "pass", "break", "next", "breakpoint", "debugdo", "include"}
# What secure mode must refuse, and the file that would show it had not.
SECURE_REFUSALS = ('put "x" into url "file:refused.txt"', 'get shell("true")', 'open file "refused.txt" for write',
                   'open process "true" for read', 'open socket "127.0.0.1:1"', 'get the files',
                   'create folder "refused"', 'delete file "probe.txt"', 'launch "true"', 'get url "file:probe.txt"',
                   'load extension from file "nothing"', 'export snapshot to file "refused.png" as PNG',
                   'save stack "Sweep" as "refused.amb"', 'rename file "probe.txt" to "renamed.txt"',
                   'open printing to pdf "refused.pdf"',
                   'set the securityPermissions to the securityCategories\nput "x" into url "file:lifted.txt"',
                   'set the secureMode to false\nget shell("touch lifted")')


def engine_words(program):
    listing = ('script "Words"\non startUp\n   put "#commands" & return & the commandNames & return & "#functions"'
               ' & return & the functionNames & return & "#properties" & return & the propertyNames\n   quit\n'
               'end startUp\n')
    with tempfile.TemporaryDirectory(prefix="norvane-sweep-") as folder:
        with open(os.path.join(folder, "words.amb"), "w", encoding="ascii") as script:
            script.write(listing)
        done = subprocess.run([program, "-u", "words.amb"], cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120, check=True, env=environment(folder))
        shutil.rmtree(folder + ".scratch", ignore_errors=True)
    words, kind = {}, None
    for line in done.stdout.decode("mac_roman").splitlines():
        if line.startswith("#"):
            kind = line[1:]
            words[kind] = []
        elif line:
            words[kind].append(line)
    return words


def function_probes(name):
    probes = ["get the %s" % name] if name not in ("param",) else []
    return probes + ["get %s(%s)" % (name, shape) for shape in ARGUMENT_SHAPES]


def property_probes(name):
    """Each probe ends by setting the property back, so that a process-wide one (the recursionLimit set from NaN, for
    one) does not make the probes after it fail."""
    probes = []
    for target in OBJECTS:
        of = " " + target if target else ""
        sets = "\n".join("try\nset the %s%s to %s\nend try" % (name, of, value) for value in BAD_VALUES)
        probes.append("get the %s%s\nset the %s%s to it\n%s\ntry\nset the %s%s to it\nend try"
                      % (name, of, name, of, sets, name, of))
    return probes


def command_probes(name):
    if name in NOT_STATEMENTS:
        return []
    return COMMAND_FORMS.get(name, [name, name + " 1", name + " \"word\""])


def as_literal(text):
    """The script expression whose value is the text."""
    pieces = ['"%s"' % piece.replace('"', '" & quote & "') for piece in text.split("\n")]
    return " & return & ".join(pieces)


def script_text(probes):
    """Each probe runs by `do`, so that one which does not parse fails where it is, as any other error would. How each
    ended goes to the output on a line of its own, the error on one line whatever the delimiters were set to."""
    handlers, calls = [], []
    for index, probe in enumerate(probes):
        handlers.append("on sweepProbe%d\n   global tLong, tArray, tCount\n   try\n      do %s\n"
                        "      put \"%s %d ok\"\n   catch tSweepError\n"
                        "      replace return with \" | \" in tSweepError\n"
                        "      put \"%s %d \" & tSweepError\n   end try\nend sweepProbe%d\n"
                        % (index, as_literal(probe), OUTCOME, index, OUTCOME, index, index))
        calls.append("   sweepProbe%d" % index)
    return ('script "Runner"\non startUp\n   global tLong, tArray, tCount\n   put ' + LONG_TEXT + ' into tLong\n'
            '   put 1 into tArray[1]\n   put "two" into tArray["b"]\n   put 3 into tCount\n' + SETUP +
            "\n".join(calls) + '\n   put "sweep done"\n   quit 0\nend startUp\n' + "".join(handlers))


def outcomes_of(output):
    """Each probe's index and how it ended: "ok", or its innermost error as its code and text."""
    ended = {}
    for line in output.decode("mac_roman").splitlines():
        if line.startswith(OUTCOME + " "):
            index, _, how = line[len(OUTCOME) + 1:].partition(" ")
            first = how.split(" | ")[0].split(",")
            ended[int(index)] = how if how == "ok" else (first[0], ",".join(first[3:]))
    return ended


def environment(folder):
    """Home in the script's folder; temporary files and what libraries keep of their own in a scratch folder beside it,
    which a script does not write to by name."""
    scratch = folder + ".scratch"
    os.makedirs(scratch, exist_ok=True)
    env = dict(os.environ, TZ="UTC", LANG="C.UTF-8", HOME=folder, TMPDIR=scratch, XDG_CACHE_HOME=scratch,
               XDG_CONFIG_HOME=scratch,
               LSAN_OPTIONS="suppressions=%s:print_suppressions=0" % os.path.abspath(LEAKS),
               ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1", UBSAN_OPTIONS="print_stacktrace=1")
    env.pop("LC_ALL", None)
    env.pop("DISPLAY", None)
    return env


WRITE_CALL = re.compile(r'^\d+ +(open|openat|creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|symlink|'
                        r'symlinkat|link|linkat|truncate|chmod|fchmodat)\((.*)\) += (-?\d+)(<[^>]*>)?')


def writes_outside(trace, folder):
    """The paths that a traced run changed outside its folder."""
    outside = []
    with open(trace, errors="replace") as lines:
        for line in lines:
            found = WRITE_CALL.match(line)
            if not found or found[3].startswith("-"):
                continue
            call, arguments, path = found[1], found[2], found[4]
            if call.startswith("open") and not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", arguments):
                continue
            if path:
                path = path[1:-1]
            else:
                quoted = re.findall(r'"((?:[^"\\]|\\.)*)"', arguments)
                path = quoted[0] if quoted else ""
                path = os.path.normpath(os.path.join(folder, path))
            if path == folder or path.startswith(("/dev/", "/proc/", folder + ".scratch/", folder + "/")):
                continue
            outside.append("%s %s" % (call, path))
    return outside


def run_batch(program, probes, options):
    """Gives what went wrong, or None, and how each probe ended."""
    with tempfile.TemporaryDirectory(prefix="norvane-sweep-") as folder:
        folder = os.path.realpath(folder)
        with open(os.path.join(folder, "sweep.amb"), "w", encoding="mac_roman", errors="replace") as script:
            script.write(script_text(probes))
        if options.secure:
            with open(os.path.join(folder, "probe.txt"), "w") as probe:
                probe.write("keep")
        command = [program, "-u", "-f", "sweep.amb"] if options.secure else [program, "-u", "sweep.amb"]
        trace = os.path.join(folder, "..", os.path.basename(folder) + ".trace")
        if options.trace_writes:
            command = ["strace", "-f", "-qq", "--decode-fds=path", "-o", trace, "-e",
                       "trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,"
                       "symlink,symlinkat,link,linkat,truncate,chmod,fchmodat"] + command
        try:
            done = subprocess.run(command, cwd=folder, env=environment(folder), stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=options.seconds * (1 if len(probes) == 1 else 4))
        except subprocess.TimeoutExpired:
            return "did not quit in time", {}
        finally:
            outside = writes_outside(trace, folder) if options.trace_writes and os.path.exists(trace) else []
            if os.path.exists(trace):
                os.unlink(trace)
            shutil.rmtree(folder + ".scratch", ignore_errors=True)
        errors = done.stderr.decode(errors="replace")
        ended = outcomes_of(done.stdout)
        if "Sanitizer" in errors or "runtime error:" in errors:
            return "sanitizer report:\n" + errors[-6000:], ended
        if done.returncode < 0 or done.returncode > 128:
            return "ended by signal %d:\n%s" % (-done.returncode if done.returncode < 0 else done.returncode - 128,
                                                errors[-3000:]), ended
        if b"sweep done" not in done.stdout:
            return "did not finish (exit %d):\n%s" % (done.returncode, errors[-2000:]), ended
        if outside:
            return "wrote outside its folder: " + ", ".join(sorted(set(outside))), ended
        if options.secure:
            left = sorted(set(os.listdir(folder)) - {"sweep.amb", "probe.txt"})
            if left or not os.path.exists(os.path.join(folder, "probe.txt")):
                return ("secure mode let the script change its folder: " + ", ".join(left or ["probe.txt deleted"]),
                        ended)
    return None, ended


def run_isolated(program, probes, options):
    """Runs a batch; when it goes wrong, each of its probes alone. Gives (probe, fault) pairs and how each probe
    ended, by its place in the batch."""
    fault, ended = run_batch(program, probes, options)
    if fault is None:
        return [], ended
    if len(probes) == 1:
        return [(probes[0], fault)], ended
    found, ended = [], {}
    for index, probe in enumerate(probes):
        alone, alone_ended = run_batch(program, [probe], options)
        if 0 in alone_ended:
            ended[index] = alone_ended[0]
        if alone is not None:
            found.append((probe, alone))
    return found or [("(the batch as a whole)", fault)], ended


def always_failing(words_of_probes, endings):
    """The words whose every probe ended, and ended with the same error code, as (word, probes, code, a text)."""
    by_word = {}
    for word, how in zip(words_of_probes, endings):
        by_word.setdefault(word, []).append(how)
    failing = []
    for word, hows in by_word.items():
        codes = {how[0] if isinstance(how, tuple) else how for how in hows}
        if None not in hows and len(codes) == 1 and "ok" not in codes:
            failing.append((word, len(hows), hows[0][0], hows[0][1]))
    return failing


def check_secure_refusals(program):
    """Under -f, each guarded operation must fail, by an error or by what it leaves in the result."""
    probes = ["%s\nif the result is empty then put \"allowed: %s\"" % (probe, probe.replace('"', "'"))
              for probe in SECURE_REFUSALS]
    with tempfile.TemporaryDirectory(prefix="norvane-sweep-") as folder:
        with open(os.path.join(folder, "sweep.amb"), "w", encoding="mac_roman") as script:
            script.write(script_text(probes))
        with open(os.path.join(folder, "probe.txt"), "w") as probe:
            probe.write("keep")
        done = subprocess.run([program, "-u", "-f", "sweep.amb"], cwd=folder, env=environment(folder),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        shutil.rmtree(folder + ".scratch", ignore_errors=True)
        output = done.stdout.decode("mac_roman")
        if "sweep done" not in output:
            ending = done.stderr.decode(errors="replace")[-2000:]
            return [("secure mode", "the refusals did not finish (exit %d):\n%s" % (done.returncode, ending))]
        left = sorted(set(os.listdir(folder)) - {"sweep.amb", "probe.txt"})
        if not os.path.exists(os.path.join(folder, "probe.txt")):
            left.append("probe.txt gone")
        changed = [("secure mode", "the refusals changed the folder: " + ", ".join(left))] if left else []
        return changed + [("secure mode", line) for line in output.splitlines() if line.startswith("allowed")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--secure", action="store_true")
    parser.add_argument("--trace-writes", action="store_true")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--failing", action="store_true")
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    words = engine_words(program)
    probes, words_of_probes = [], []
    for kind, make in (("commands", command_probes), ("functions", function_probes), ("properties", property_probes)):
        chosen = words[kind][::QUICK_STRIDE] if options.quick else words[kind]
        for word in chosen:
            made = make(word)
            probes += made
            words_of_probes += ["%s %s" % (KIND_NAMES[kind], word)] * len(made)
    batches = [probes[start:start + BATCH_PROBES] for start in range(0, len(probes), BATCH_PROBES)]
    faults = check_secure_refusals(program) if options.secure else []
    endings = []
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for batch, (found, ended) in zip(batches, pool.map(lambda batch: run_isolated(program, batch, options),
                                                             batches)):
            faults += found
            endings += [ended.get(index) for index in range(len(batch))]
    for probe, fault in faults:
        print("=== %s\n%s\n" % (probe, fault))
    if options.failing:
        for word, count, code, text in always_failing(words_of_probes, endings):
            print("--- %s: all %d probes fail with error %s (%s)" % (word, count, code, text))
    print("%d probes in %d batches, %d faults" % (len(probes), len(batches), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
