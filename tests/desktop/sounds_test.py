"""Sounds played from a window, with and without a sound server."""
import os

from harness import DesktopTest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "media", "data", "sound_server.sh")

# Clips of 16-bit samples, a second long, each played to its end; the report names those that lasted that second and
# whose end came after it.
SOUNDS = """
on setUp
   get shell("sox -n -r 22050 -b 16 -c 1 tone.wav synth 2 sine 440 && sox tone.wav tone.aiff && sox tone.wav tone.snd")
   repeat for each word tFile in "tone.wav tone.aiff tone.snd"
      import audioClip from file tFile
   end repeat
end setUp

on playStopped
   global gStopped
   put the milliseconds into gStopped
end playStopped

on keyDown k
   put "sh" && quote & $SOUND_SERVER_SCRIPT & quote into tServer
   if k is "s" then put line 1 of shell(tServer && "start" && quote & the defaultFolder & quote) into $PULSE_SERVER
   if k is "x" then report "stopped" && shell(tServer && "stop" && quote & the defaultFolder & quote & "; echo $?")
   if k is "p" then report playedWhole()
   if k is "e" then report effectSoundPlayedWhole()
end keyDown

-- A visual effect plays its sound while the card changes.
function effectSoundPlayedWhole
   global gStopped
   put empty into gStopped
   if the number of cards of this stack is 1 then create card
   put the milliseconds into tStart
   lock screen
   go next card
   unlock screen with visual effect dissolve fast with sound "tone.wav"
   wait until gStopped is not empty with messages
   return "effect" && (gStopped - tStart >= 1900)
end effectSoundPlayedWhole

function playedWhole
   global gStopped
   repeat for each word tClip in "tone.wav tone.aiff tone.snd"
      put empty into gStopped
      put the milliseconds into tStart
      play audioClip tClip
      wait until the sound is "done" with messages
      wait until gStopped is not empty with messages
      if gStopped - tStart >= 1900 then put tClip & space after tWhole
   end repeat
   return "played" && word 1 to -1 of tWhole
end playedWhole
"""


class Sounds(DesktopTest):
    def test_sixteen_bit_clips_play_whole_without_and_with_a_server(self):
        application, window = self.open_script(SOUNDS, PULSE_SERVER="", XDG_RUNTIME_DIR="/nonexistent",
                                               SOUND_SERVER_SCRIPT=SERVER)
        self.desktop.key("p")
        application.expect("played tone.wav tone.aiff tone.snd")
        self.desktop.key("e")
        application.expect("effect true")
        self.desktop.key("s")
        self.desktop.key("p")
        application.expect("played tone.wav tone.aiff tone.snd")
        self.desktop.key("x")
        application.expect("stopped 0")
