"""The recording settings and the effect chooser, and the clip players of a window that another stack takes over."""
import time

from harness import DesktopTest

DIALOGS = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   answer record
   report "record|" & the result & "|" & the recordCompression && the recordRate && the recordSampleSize
   wait 1 second
   answer record
   report "record|" & the result
   wait 1 second
   set the dontUseQT to false
   put "kept" into it
   answer effect
   report "effect|" & the result & "|" & it
   wait 1 second
   answer effect
   report "effect|" & the result & "|" & (it is not "kept")
   -- The description plays as the effect that was chosen.
   visual effect it
   go to this card
   report "played|" & the result
end pick
"""

TAKEOVER = """
on setUp
   get shell("gst-launch-1.0 -q videotestsrc num-buffers=250 ! video/x-raw,width=160,height=120,framerate=25/1" \\
         && "! jpegenc ! qtmux ! filesink location=clip.mov")
   create stack "Guest"
   go stack "Test"
   send "take" to me in 10 ticks
end setUp

on take
   play videoClip "clip.mov"
   report "before|" & the movie
   go stack "Guest" in window "Test"
   report "after|" & the movie & "|" & the short name of the topStack
end take
"""


class MediaDialogs(DesktopTest):
    def test_the_settings_dialog_and_the_effect_chooser_answer_or_cancel(self):
        application = self.run_script(DIALOGS)
        # Accepted as it stands: the settings stay what they were.
        dialog = self.desktop.window("Sound Settings")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Return")
        application.expect("record||raw  22.05 8")
        dialog = self.desktop.window("Sound Settings")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Escape")
        application.expect("record|Cancel")

        dialog = self.desktop.window("Visual Effect")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Escape")
        application.expect("effect|Cancel|kept")
        dialog = self.desktop.window("Visual Effect")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Return")
        application.expect("effect||true", "played|")

    def test_a_window_taken_over_closes_the_players_of_its_clips(self):
        application = self.run_script(TAKEOVER)
        application.expect("before|clip.mov", "after|done|Guest")
