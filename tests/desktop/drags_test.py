"""Text dragged out of a field into a field of another window of the program."""
import os
import tempfile
import time

from harness import PRELUDE, DesktopTest

DRAGS = """
on setUp
   put the short name of this stack into tMain
   set the rect of this stack to 100,100,400,300
   create field "Source"
   set the rect of it to 10,10,290,60
   put "drag these words" into field "Source"
   create button "Handle"
   set the rect of it to 10,100,110,130
   set the script of it to "on dragStart" & return & "set the dragData to " & quote & "handed" & quote & return & "end dragStart"
   create stack "Other"
   set the rect of stack "Other" to 500,100,800,300
   set the defaultStack to "Other"
   create field "Target"
   set the rect of it to 10,10,290,60
   put "into here" into field "Target"
   open stack "Other"
   set the defaultStack to tMain
   report "ready"
end setUp

on dragEnd
   report "dragEnd" && the dragAction
   pass dragEnd
end dragEnd

on keyDown pKey
   if pKey is "q" then quit
   if pKey is "r" then report "[" & field "Source" & "] [" & field "Target" of stack "Other" & "]"
   if pKey is "s" then
      select char 6 to 10 of field "Source"
      report "selected" && the selectedText
   end if
   if pKey is "u" then
      undo
      report "undone [" & field "Source" & "]"
   end if
end keyDown
"""

# Another program, which takes what is dropped on its field.
TARGET = """
on setUp
   set the rect of this stack to 500,400,800,600
   create field "Target"
   set the rect of it to 10,10,290,60
   put "into here" into field "Target"
   report "target ready"
end setUp

on dragEnter
   report "target entered"
   pass dragEnter
end dragEnter

on textChanged
   report "target [" & field "Target" & "]"
end textChanged
"""


class Drags(DesktopTest):
    def drag(self, start, end, until_over=None):
        """From the point into the selected word, then across in steps, as a hand would. Before the release it waits
        for what until_over waits for, if given: that the target has heard of the drag."""
        self.desktop.xdotool("mousemove", *start, "mousedown", 1)
        for step in range(1, 21):
            x = start[0] + (end[0] - start[0]) * step // 20
            y = start[1] + (end[1] - start[1]) * step // 20
            self.desktop.xdotool("mousemove", x, y)
            time.sleep(0.03)
        time.sleep(0.2)
        if until_over:
            until_over()
        self.desktop.xdotool("mousemove", end[0] + 1, end[1], "mouseup", 1)

    def test_a_drag_moves_text_between_fields_of_two_windows(self):
        application = self.run_script(DRAGS)
        application.expect("ready")
        source = self.desktop.window("Test")
        source.focus()
        self.desktop.key("s")
        application.expect("selected these")
        target = self.desktop.window("Other")
        left, top, _, _ = source.rect()
        to_left, to_top, _, _ = target.rect()
        self.drag((left + 60, top + 18), (to_left + 40, to_top + 18))
        application.expect_eventually("dragEnd move")
        source.focus()
        self.desktop.key("r")
        # The text left the source and went in where it was dropped, in the target's first word.
        source_text, target_text = application.next_report()[1:-1].split("] [")
        self.assertEqual(source_text, "drag  words")
        self.assertEqual(target_text.replace("these", ""), "into here")
        self.assertTrue(target_text.startswith("in"), target_text)

    def test_a_drag_let_go_as_soon_as_it_reaches_another_window_drops(self):
        script = DRAGS + 'on dragStart\n   report "dragStart"\n   pass dragStart\nend dragStart\n'
        # Whether the other window has had its say before the release is a race: it is run several times. Every
        # other time the whole drag is one quick gesture, let go even before the drag could begin.
        for attempt in range(6):
            application = self.run_script(script)
            application.expect("ready")
            source = self.desktop.window("Test", application)
            target = self.desktop.window("Other", application)
            source.focus()
            self.desktop.key("s")
            application.expect("selected these")
            left, top, _, _ = source.rect()
            to_left, to_top, _, _ = target.rect()
            pressing = ("mousemove", left + 60, top + 18, "mousedown", 1, "mousemove", left + 200, top + 18)
            letting_go = ("mousemove", to_left + 40, to_top + 18, "mouseup", 1)
            if attempt % 2:
                self.desktop.xdotool(*pressing, *letting_go)
            else:
                self.desktop.xdotool(*pressing)
                application.expect("dragStart")
                # At once, before the other window can have said that it takes the drop.
                self.desktop.xdotool(*letting_go)
            application.expect_eventually("dragEnd move")
            source.focus()
            self.desktop.key("r")
            self.assertEqual(application.next_report(), "[drag  words] [intothese here]", attempt)
            self.desktop.key("q")
            application.expect_exit()

    def test_a_drag_let_go_over_a_field_as_soon_as_it_leaves_a_refusing_part_of_the_window_drops(self):
        # The other window refused the drag where it was a moment before: that says nothing of its field.
        script = DRAGS + """
on dragStart
   report "dragStart"
   -- So that what the other window's card hears comes here too.
   start using stack "Test"
   pass dragStart
end dragStart

on dragMove
   if word 1 of the name of the target is "card" and the short name of the owner of the target is "Other" then report "refused"
   pass dragMove
end dragMove
"""
        application = self.run_script(script)
        application.expect("ready")
        source = self.desktop.window("Test", application)
        target = self.desktop.window("Other", application)
        source.focus()
        self.desktop.key("s")
        application.expect("selected these")
        left, top, _, _ = source.rect()
        to_left, to_top, _, _ = target.rect()
        self.desktop.xdotool("mousemove", left + 60, top + 18, "mousedown", 1, "mousemove", left + 200, top + 18)
        application.expect("dragStart")
        self.desktop.xdotool("mousemove", to_left + 150, to_top + 150)
        application.expect_eventually("refused")
        self.desktop.xdotool("mousemove", to_left + 40, to_top + 18, "mouseup", 1)
        application.expect_eventually("dragEnd move")
        source.focus()
        self.desktop.key("r")
        self.assertEqual(next(report for report in iter(application.next_report, None) if report.startswith("[")),
                         "[drag  words] [intothese here]")

    def test_a_drag_within_a_field_moves_its_text_and_undoes(self):
        application = self.run_script(DRAGS)
        application.expect("ready")
        source = self.desktop.window("Test")
        source.focus()
        self.desktop.key("s")
        application.expect("selected these")
        left, top, _, _ = source.rect()
        self.drag((left + 60, top + 18), (left + 250, top + 18))
        application.expect_eventually("dragEnd move")
        source.focus()
        self.desktop.key("r")
        self.assertEqual(application.next_report(), "[drag  wordsthese] [into here]")
        self.desktop.key("u")
        self.assertEqual(application.next_report(), "undone [drag these words]")

    def test_what_a_script_puts_on_the_drag_board_is_dropped_into_a_field(self):
        application = self.run_script(DRAGS)
        application.expect("ready")
        source = self.desktop.window("Test")
        target = self.desktop.window("Other")
        left, top, _, _ = source.rect()
        to_left, to_top, _, _ = target.rect()
        self.drag((left + 50, top + 115), (to_left + 250, to_top + 18))
        application.expect_eventually("dragEnd copy")
        source.focus()
        self.desktop.key("r")
        self.assertEqual(application.next_report(), "[drag these words] [into herehanded]")

    def test_text_is_copied_into_another_program(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-test-")
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "far.amb")
        with open(path, "w", encoding="utf-8") as file:
            file.write(f'script "Far"\n{TARGET}\n{PRELUDE}')
        receiver = self.run_file(path)
        receiver.expect("target ready")
        target = self.desktop.window("Far")

        application = self.run_script(DRAGS)
        application.expect("ready")
        source = self.desktop.window("Test")
        source.focus()
        self.desktop.key("s")
        application.expect("selected these")
        left, top, _, _ = source.rect()
        to_left, to_top, _, _ = target.rect()
        # Another program takes a drop only once it has answered that it would: a release before it has, on a busy
        # machine, drops nothing.
        self.drag((left + 60, top + 18), (to_left + 250, to_top + 18), lambda: receiver.expect("target entered"))
        receiver.expect_eventually("target [into herethese]")
        # What comes from another program is copied, so the source keeps its text.
        application.expect_eventually("dragEnd copy")
        source.focus()
        self.desktop.key("r")
        self.assertEqual(application.next_report(), "[drag these words] [into here]")
