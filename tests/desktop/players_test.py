"""A player in a window: its frames, its controller strip and the messages of playing."""
from harness import DesktopTest, reporting, wait_for, wait_for_value

# A movie that is red for 0.4 seconds and then blue for 0.4, in units of 1/2500 second.
PLAYER = """
on setUp
   get shell("gst-launch-1.0 -q concat name=c ! videoconvert ! jpegenc ! qtmux ! filesink location=movie.mov" \\
         && "videotestsrc num-buffers=10 pattern=red ! video/x-raw,width=160,height=120,framerate=25/1 ! c." \\
         && "videotestsrc num-buffers=10 pattern=blue ! video/x-raw,width=160,height=120,framerate=25/1 ! c.")
   set the rect of this stack to 100,100,300,300
   create player "P"
   set the lockLoc of player "P" to true
   set the rect of player "P" to 10,10,170,156
   set the showBorder of player "P" to false
   set the showController of player "P" to true
   set the hiliteColor of player "P" to "255,128,0"
   set the filename of player "P" to the defaultFolder & "/movie.mov"
end setUp

-- The player loads its movie when its card opens.
on openCard
   report the duration of player "P" && the timeScale of player "P"
end openCard

on keyDown k
   if k is "s" then set the currentTime of player "P" to 1500
   if k is "p" then set the paused of player "P" to false
   if k is "o" then
      set the looping of player "P" to true
      set the paused of player "P" to false
   end if
   if k is "l" then report "loudness" && the playLoudness of player "P"
   if k is "c" then report "time" && the currentTime of player "P"
   if k is "r" then report "rate" && the playRate of player "P"
end keyDown
""" + reporting("playStarted", "playPaused", "playStopped", "playRateChanged", "mouseUp")


def is_near(color, expected, tolerance=40):
    return all(abs((color >> shift & 0xFF) - (expected >> shift & 0xFF)) <= tolerance for shift in (16, 8, 0))


class Players(DesktopTest):
    def open_player(self):
        application, window = self.open_script(PLAYER)
        application.expect("2000 2500")
        return application, window

    def expect_color(self, window, x, y, expected, tolerance=40):
        wait_for(lambda: is_near(window.pixel(x, y), expected, tolerance),
                 lambda: f"{expected:06X} at {x},{y}, which is {window.pixel(x, y):06X}")

    def test_the_frame_shows_and_follows_a_seek(self):
        application, window = self.open_player()
        self.expect_color(window, 90, 70, 0xFF0000)
        window.desktop.key("s")
        self.expect_color(window, 90, 70, 0x0000FF)

    def test_the_controller_strip_is_drawn_under_the_movie(self):
        application, window = self.open_player()
        # The strip's own grey, below the movie, beside the speaker.
        self.expect_color(window, 12, 132, 0x222222, tolerance=2)
        # The speaker is white on it.
        self.expect_color(window, 20, 143, 0xFFFFFF, tolerance=60)

    def test_the_play_button_plays_to_the_end(self):
        application, window = self.open_player()
        window.click(10 + 26 + 13, 130 + 13)
        application.expect("playStarted", "mouseUp 1")
        application.expect_eventually("playStopped")
        self.expect_color(window, 90, 70, 0x0000FF)

    def test_the_volume_popup_sets_the_loudness(self):
        application, window = self.open_player()
        window.click(10 + 13, 130 + 13)
        popup = self.desktop.window("Player Volume")
        # The button shows the popup's hilite while it is open, in its bottom rows, where the shadow that the popup
        # casts over its top has faded out.
        self.expect_color(window, 12, 153, 0xFF8000, tolerance=2)
        popup.click(13, 70)
        # With no loudness the speaker has no waves: the outermost shows the hilite behind it, under the last of the
        # shadow.
        self.expect_color(window, 10 + 21, 130 + 13, 0xFF8000, tolerance=8)
        # A click elsewhere closes the popup, and the button is plain again.
        window.click(190, 190)
        self.expect_color(window, 12, 153, 0x222222, tolerance=2)
        self.desktop.key("l")
        application.expect("loudness 0")

    def test_the_volume_popup_opens_again_and_reads_its_track(self):
        application, window = self.open_player()
        # Its track runs from 10 to 70 down the popup: 40 is half way.
        for y, loudness in ((40, 50), (70, 0), (10, 100)):
            window.click(10 + 13, 130 + 13)
            popup = self.desktop.window("Player Volume", application)
            popup.click(13, y)
            window.click(190, 190)
            wait_for_value(popup.is_shown, False)
            self.desktop.key("l")
            application.expect(f"loudness {loudness}")

    def open_rate_popup(self):
        """A looping player that plays, and its rate popup, opened by a shift-click on the right step button."""
        application, window = self.open_player()
        self.desktop.key("o")
        application.expect("playStarted")
        with self.desktop.holding("shift"):
            window.click(10 + 160 - 13, 130 + 13)
        return application, window, self.desktop.window("Player Rate", application)

    def test_the_rate_popup_sets_the_rate(self):
        application, window, popup = self.open_rate_popup()
        # The knob sits at rate 1; dragged to the middle of the track it gives rate 0, which pauses. Every release but
        # the first tells of the rate.
        popup.drag((32, 13), (26, 13))
        application.expect("playPaused", "playRateChanged")

    def test_a_click_on_the_rate_popups_body_sets_the_rate_of_its_column(self):
        application, window, popup = self.open_rate_popup()
        # Above the track and the knob, half way across: rate 0, which pauses.
        popup.click(26, 4)
        application.expect("playPaused", "playRateChanged")
        window.click(190, 190)
        wait_for_value(popup.is_shown, False)
        self.desktop.key("r")
        application.expect("rate 0")

    def test_the_popups_lie_inside_the_border_of_a_bordered_player(self):
        application, window = self.open_script(PLAYER.replace('set the showBorder of player "P" to false',
                                                               'set the borderWidth of player "P" to 2'))
        application.expect("2000 2500")
        # Inside its border of 2 the player is 12,12 to 168,154; its strip, 26 high, ends there.
        window.click(12 + 13, 128 + 13)
        popup = self.desktop.window("Player Volume", application)
        left, top = window.rect()[:2]
        wait_for_value(popup.rect, (left + 12, top + 154 - 107, 26, 80))
        # Half way down its track, 40 into the popup, is half the loudness.
        popup.click(13, 40)
        window.click(190, 190)
        wait_for_value(popup.is_shown, False)
        self.desktop.key("l")
        application.expect("loudness 50")
        with self.desktop.holding("shift"):
            window.click(168 - 13, 128 + 13)
        rate = self.desktop.window("Player Rate", application)
        wait_for_value(rate.rect, (left + 168 - 52, top + 128, 52, 26))

    def test_keys_play_pause_and_step(self):
        application, window = self.open_player()
        # A click on the movie gives the player the keyboard.
        window.click(90, 70)
        application.expect("mouseUp 1")
        self.desktop.key("space")
        application.expect("playStarted")
        self.desktop.key("space")
        application.expect("playPaused")
        self.desktop.key("c")
        before = int(application.next_report().split()[1])
        self.desktop.key("Right")
        self.desktop.key("c")
        application.expect(f"time {min(before + 100, 2000)}")

    def test_a_click_on_the_track_goes_there(self):
        application, window = self.open_player()
        # The track of a strip 160 wide starts 52 from its left and is 56 long: three quarters along is 1500.
        window.click(10 + 52 + 42, 130 + 13)
        application.expect("mouseUp 1")
        self.desktop.key("c")
        application.expect("time 1500")
        self.expect_color(window, 90, 70, 0x0000FF)
