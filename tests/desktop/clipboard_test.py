"""The clipboard between the program and xclip, and drags between two windows of the program."""
import signal
import subprocess
import tempfile

from harness import DesktopTest, wait_for

# A key tells the script to report what is on the clipboard, or to put something there.
CLIPBOARD = """
on setUp
   report "ready"
end setUp

on keyDown pKey
   switch pKey
   case "r"
      report "text" && the clipboard && the clipboardData["text"] && "[" & the result & "]"
      break
   case "h"
      create field "F"
      set the htmlText of field "F" to the clipboardData["htmltext"]
      report "html" && field "F" && the textStyle of word 2 of field "F"
      delete field "F"
      break
   case "t"
      create field "F"
      set the rtfText of field "F" to the clipboardData["rtftext"]
      report "rtf" && field "F" && the textStyle of word 1 of field "F"
      delete field "F"
      break
   case "g"
      set the clipboardData["image"] to url ("binfile:" & $PICTURE)
      report "pictured" && the clipboard
      break
   case "f"
      report "files" && the clipboard && the clipboardData["files"]
      break
   case "u"
      lock clipboard
      put the rawClipboardData["public.file-url"] into tRaw
      unlock clipboard
      put the clipboardData["files"] into tFiles
      replace return with "|" in tFiles
      report "raw" && tRaw && tFiles
      break
   case "i"
      put the clipboardData["image"] into tImage
      report "image" && the clipboard && (byte 2 to 4 of tImage)
      break
   case "c"
      set the clipboardData["text"] to "caf" & numToCodepoint(233) && "copied"
      report "copied"
      break
   case "l"
      set the clipboardData["files"] to "/tmp/a b" & return & "/tmp/c"
      report "listed"
      break
   case "w"
      create field "Words"
      put "picked words" into field "Words"
      copy word 2 of field "Words"
      delete field "Words"
      report "copied" && the clipboard
      break
   case "x"
      set the clipboardData["text"] to "plain"
      lock clipboard
      set the rawClipboardData["public.utf8-plain-text"] to "raw text"
      set the rawClipboardData["text/x-custom"] to "custom"
      set the rawClipboardData["public.mime-type:text/x-other"] to "other"
      unlock clipboard
      report "raw"
      break
   case "k"
      lock clipboard
      put the keys of the rawClipboardData into tKeys
      report "keys" && (tKeys is among the lines of "text/x-foreign") && the rawClipboardData["text/x-foreign"]
      unlock clipboard
      break
   case "e"
      -- An entry that the clipboard cannot take leaves it empty.
      put "x" into tEntries["nonsense"]
      try
         set the fullClipboardData to tEntries
      catch tError
      end try
      report "emptied" && the clipboard
      break
   end switch
end keyDown
"""


class Clipboard(DesktopTest):
    def xclip_out(self, target):
        return self.desktop.run("xclip", "-selection", "clipboard", "-o", "-t", target)

    def xclip_in(self, target, data):
        """Owns the clipboard with the data, in the foreground, until the returned process ends."""
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i"],
                                 env=self.desktop.environment, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        owner.stdin.write(data)
        owner.stdin.close()
        self.addCleanup(owner.wait)
        self.addCleanup(owner.kill)
        wait_for(lambda: self.xclip_out(target) == data, f"xclip to own the clipboard with {target}")
        return owner

    def open(self, **environment):
        application, window = self.open_script(CLIPBOARD, **environment)
        application.expect("ready")
        return application

    def test_text_html_and_files_go_out(self):
        application = self.open()
        self.desktop.key("c")
        application.expect("copied")
        wait_for(lambda: self.xclip_out("UTF8_STRING") == "caf\u00e9 copied".encode(), "the copied text")
        targets = self.xclip_out("TARGETS").decode().split()
        for target in ("UTF8_STRING", "text/html", "text/rtf", "com.halvet.norvane.text-styled-1"):
            self.assertIn(target, targets)
        self.assertIn("caf\u00e9".encode(), self.xclip_out("text/html").replace(b"&eacute;", "\u00e9".encode()))
        self.assertTrue(self.xclip_out("text/rtf").startswith(b"{\\rtf1"))

        self.desktop.key("l")
        application.expect("listed")
        wait_for(lambda: self.xclip_out("text/uri-list") == b"file:///tmp/a%20b\r\nfile:///tmp/c\r\n", "the list")
        self.assertEqual(self.xclip_out("UTF8_STRING"), b"/tmp/a b\n/tmp/c")

    def test_raw_types_go_out_under_their_targets_and_come_in_under_theirs(self):
        application = self.open()
        self.desktop.key("x")
        application.expect("raw")
        wait_for(lambda: self.xclip_out("UTF8_STRING") == b"raw text", "the raw text")
        self.assertEqual(self.xclip_out("text/x-custom"), b"custom")
        # A type named by its MIME type is offered as that MIME type.
        self.assertEqual(self.xclip_out("text/x-other"), b"other")
        self.assertNotIn("public.mime-type:text/x-other", self.xclip_out("TARGETS").decode().split())

        # Once another program owns the clipboard, its own targets are read.
        self.xclip_in("text/x-foreign", b"from elsewhere")
        self.desktop.key("k")
        application.expect("keys true from elsewhere")

    def test_an_image_goes_out(self):
        picture = self.desktop.run("convert", "-size", "3x2", "xc:blue", "png:-")
        with tempfile.NamedTemporaryFile(suffix=".png") as file:
            file.write(picture)
            file.flush()
            application = self.open(PICTURE=file.name)
            self.desktop.key("g")
            application.expect("pictured image")
            wait_for(lambda: self.xclip_out("image/png") == picture, "the picture")

    def test_text_html_files_and_images_come_in(self):
        application = self.open()
        self.xclip_in("UTF8_STRING", "one\r\ntwo \u20ac".encode())
        self.desktop.key("r")
        application.expect("text text one", "two \u20ac []")

        self.xclip_in("text/html", "<p>plain <b>\u00e9t\u00e9</b></p>".encode())
        self.desktop.key("h")
        application.expect("html plain \u00e9t\u00e9 bold")

        self.xclip_in("text/rtf", b"{\\rtf1\\ansi {\\b strong}\\b0  and plain}")
        self.desktop.key("t")
        application.expect("rtf strong and plain bold")

        self.xclip_in("text/uri-list", b"file:///tmp/x%20y\r\nfile:///tmp/z\r\n")
        self.desktop.key("f")
        application.expect("files files /tmp/x y", "/tmp/z")

        # A file URL's representation is the path that it names, whatever host it gives; escapes are decoded once.
        self.xclip_in("text/uri-list", b"file://localhost/tmp/x%20y\r\nfile:///tmp/100%25+z\r\n")
        self.desktop.key("u")
        application.expect("raw /tmp/x y /tmp/x y|/tmp/100%+z")

        picture = self.desktop.run("convert", "-size", "2x2", "xc:red", "tiff:-")
        self.xclip_in("image/tiff", picture)
        self.desktop.key("i")
        application.expect("image image PNG")

    def test_copying_words_of_a_field_offers_them_alone(self):
        application = self.open()
        owner = self.xclip_in("UTF8_STRING", b"foreign")
        self.desktop.key("w")
        application.expect("copied text")
        wait_for(lambda: self.xclip_out("UTF8_STRING") == b"words", "the copied word")
        owner.wait(timeout=10)
        self.assertNotRegex(application.errors(), "CRITICAL|WARNING")

    def test_emptying_takes_the_clipboard_and_offers_nothing(self):
        application = self.open()
        owner = self.xclip_in("UTF8_STRING", b"foreign")
        self.desktop.key("e")
        application.expect("emptied empty")
        # Taken from the other program, which then ends, and empty for everyone.
        owner.wait(timeout=10)
        targets = self.xclip_out("TARGETS").decode().split()
        self.assertFalse({"UTF8_STRING", "STRING", "TEXT"} & set(targets), targets)
        self.assertEqual(self.xclip_out("UTF8_STRING"), b"")
        self.desktop.key("r")
        application.expect("text empty  [format not available]")
        self.assertNotRegex(application.errors(), "CRITICAL|WARNING")

    def test_an_owner_that_never_answers_does_not_hang(self):
        application = self.open()
        owner = self.xclip_in("UTF8_STRING", b"stuck")
        owner.send_signal(signal.SIGSTOP)
        try:
            self.desktop.key("r")
            # Whether the program had learnt what the owner offers before it stopped is a matter of timing: then the
            # list of formats comes and only the text does not. Either way nothing is read and nothing waits for long.
            report = application.next_report()
            self.assertIn(report, ("text   [unable to query clipboard]", "text   [format not available]"),
                          application.errors())
        finally:
            owner.send_signal(signal.SIGCONT)
