"""The installed tree runs from wherever it is put: installed_tree_test.py CMAKE BUILD_FOLDER.

The tree is installed, then moved, and its program is run by name through PATH from another folder. The script
encrypts and decrypts, which loads the SSL module from the tree's own lib/norvane, and prints a card to a PDF file,
which loads the printer module from there."""
import os
import shutil
import subprocess
import sys
import tempfile

LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "library_leaks.txt")
SCRIPT = """script "From the installed tree"
on startUp
   encrypt "round trip" using "aes-128-cbc" with password "pw"
   decrypt it using "aes-128-cbc" with password "pw"
   put it & "|" & the result into tOut
   create stack "Printed"
   go stack "Printed"
   create field "Words"
   put "printed from the tree" into field "Words"
   open printing to pdf "card.pdf"
   print this card
   close printing
   put tOut & "|" & the result
   quit 3
end startUp
"""


def main(cmake, build):
    with tempfile.TemporaryDirectory(prefix="norvane-install-") as folder:
        installed, moved = os.path.join(folder, "installed"), os.path.join(folder, "moved")
        subprocess.run([cmake, "--install", build, "--prefix", installed], check=True, stdout=subprocess.DEVNULL)
        shutil.move(installed, moved)
        for part in ("bin/norvane", "include/norvane/external_v0.h", "include/norvane/external_v1.h",
                     "share/man/man1/norvane.1", "lib/norvane/ssl.so", "lib/norvane/gtk.so",
                     "lib/norvane/ambpdfprinter.so", "lib/norvane/stacks/answer_dialog.amb",
                     "lib/norvane/stacks/ask_dialog.amb"):
            if not os.path.isfile(os.path.join(moved, part)):
                sys.exit(f"the installed tree has no {part}")
        work = os.path.join(folder, "work")
        os.mkdir(work)
        with open(os.path.join(work, "trip.amb"), "w", encoding="ascii") as script:
            script.write(SCRIPT)
        environment = dict(os.environ, PATH=os.path.join(moved, "bin") + os.pathsep + os.environ.get("PATH", ""),
                           LSAN_OPTIONS=f"suppressions={LEAKS}:print_suppressions=0")
        done = subprocess.run(["norvane", "-u", "trip.amb"], cwd=work, env=environment, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        output = done.stdout.decode("mac_roman").strip()
        if done.returncode != 3 or output != "round trip||":
            sys.exit(f"the installed program gave exit {done.returncode} and {output!r}; "
                     f"standard error: {done.stderr.decode(errors='replace')}")
        text = subprocess.run(["pdftotext", os.path.join(work, "card.pdf"), "-"], capture_output=True, check=True)
        if "printed from the tree" not in " ".join(text.stdout.decode().split()):
            sys.exit(f"the printed card reads {text.stdout!r}")


if __name__ == "__main__":
    main(*sys.argv[1:])
