"""Windows under a real window manager, and starting without one."""
import os

from harness import DesktopTest, reporting, wait_for_value

PLACED = """
on setUp
   set the backColor of me to "white"
   set the rect of me to 100,120,400,320
end setUp

on resizeStack pWidth, pHeight
   if the mode of me is not 0 then report "resizeStack" && pWidth & "," & pHeight
end resizeStack

on moveStack pLeft, pTop
   report "moveStack" && pLeft & "," & pTop
end moveStack
"""


class Windows(DesktopTest):
    def test_a_window_opens_where_its_stack_is_and_shows_its_pixels(self):
        _, window = self.open_script(PLACED)
        self.assertEqual(window.rect(), (100, 120, 300, 200))
        window.expect_pixel(0, 0, 0xFFFFFF)
        window.expect_pixel(299, 199, 0xFFFFFF)

    def test_the_backdrop_stays_behind(self):
        application, window = self.open_script(PLACED + reporting("mouseUpInBackdrop") + """
            on keyDown
               set the backdrop to "#336699"
            end keyDown
            """)
        self.desktop.key("b")
        window.expect_pixel(500, 400, 0x336699)
        window.click(500, 400)
        application.expect("mouseUpInBackdrop 1")
        window.expect_pixel(10, 10, 0xFFFFFF)

    def test_a_script_resizes_a_window_that_the_user_cannot(self):
        application = self.run_script("""
            on setUp
               set the resizable of me to false
               set the backColor of me to "white"
               set the rect of me to 100,120,400,320
            end setUp
            on mouseUp
               set the rect of me to 50,60,550,460
               report the effective top of me < the top of me
            end mouseUp
            """)
        window = self.desktop.window("Test")
        self.assertIn("maximum size: 300 by 200", window.property("WM_NORMAL_HINTS"))
        window.click(10, 10)
        application.expect("true")
        wait_for_value(window.rect, (50, 60, 500, 400))
        window.expect_pixel(499, 399, 0xFFFFFF)

    def test_the_user_moves_and_resizes(self):
        application, window = self.open_script(PLACED)
        window.xdotool("windowsize", 500, 400)
        application.expect("resizeStack 500,400")
        window.expect_pixel(499, 399, 0xFFFFFF)
        window.xdotool("windowmove", 200, 210)
        application.expect_eventually("moveStack 200,210")

    def test_a_script_does_not_hear_its_own_moves(self):
        application, window = self.open_script(PLACED + """
            on keyDown pKey
               if pKey is "m" then
                  repeat with tStep = 1 to 20
                     set the topLeft of me to 100 + tStep, 120 + tStep
                  end repeat
                  set the rect of me to 300,310,400,360
               end if
               report pKey && the rect of me
            end keyDown
            """)
        self.desktop.key("m")
        application.expect("resizeStack 100,50", "m 300,310,400,360")
        wait_for_value(window.rect, (300, 310, 100, 50))
        self.desktop.key("x")
        application.expect("x 300,310,400,360")

    def test_closing_asks_first_and_the_last_window_ends_the_run(self):
        application, window = self.open_script(reporting("closeStack", "shutDown") + """
            local sWasAsked
            on closeStackRequest
               report "asked"
               if sWasAsked is true then pass closeStackRequest
               put true into sWasAsked
            end closeStackRequest
            """)
        window.close()
        application.expect("asked")
        window.close()
        application.expect("asked", "closeStack", "shutDown")
        application.expect_exit()

    def test_a_modal_stack_shuts_out_the_others_until_it_closes(self):
        application, window = self.open_script("""
            on setUp
               set the rect of me to 100,120,400,320
            end setUp
            on keyDown pKey
               create stack "Dialog"
               set the rect of it to 500,120,700,220
               set the script of it to "on mouseUp" & cr & "close this stack" & cr & "end mouseUp"
               report "opening"
               modal stack "Dialog"
               report "closed"
            end keyDown
            on mouseUp
               report "up" && the clickLoc
            end mouseUp
            """)
        self.desktop.key("m")
        application.expect("opening")
        dialog = self.desktop.window("Dialog")
        window.click(20, 30)
        dialog.click(20, 20)
        application.expect("closed")
        wait_for_value(dialog.is_shown, False)
        window.click(40, 50)
        application.expect("up 40,50")

    def test_a_new_stack_shows_no_window_until_it_is_opened(self):
        application, window = self.open_script("""
            global gOpened
            on keyDown pKey
               if pKey is "c" then
                  create stack "Made"
                  set the rect of it to 500,120,700,220
                  set the script of it to "global gOpened" & cr & "on openStack" & cr & \
                        "put the mode of me after gOpened" & cr & "end openStack"
               else
                  go stack "Made"
               end if
               report pKey && the mode of stack "Made" && "opened" && gOpened
            end keyDown
            """)
        self.desktop.key("c")
        application.expect("c 0 opened ")
        window.focus()
        self.assertEqual(self.desktop.windows_of(application), {window.number})
        with self.desktop.windows_changing(application):
            self.desktop.key("g")
            application.expect("g 1 opened 1")
        made = self.desktop.window("Made", application)
        wait_for_value(made.rect, (500, 120, 200, 100))

    def test_a_new_stack_shows_the_hilites_set_before_it_opened(self):
        application, window = self.open_script("""
            on keyDown
               create stack "Made"
               set the defaultStack to "Made"
               set the rect of it to 500,120,700,220
               set the backColor of it to "white"
               create field "List"
               set the listBehavior of it to true
               set the textSize of it to 12
               set the textHeight of it to 20
               set the margins of it to 0
               set the borderWidth of it to 0
               set the showFocusBorder of it to false
               set the rect of it to 10,40,190,100
               put "one" & cr & "two" & cr & "three" into field "List"
               set the hilitedLines of field "List" to 2
               set the hiliteColor of field "List" to "255,0,0"
               go stack "Made"
               report "made"
            end keyDown
            """)
        self.desktop.key("g")
        application.expect("made")
        made = self.desktop.window("Made", application)
        # The hilited line is painted, from the left edge, in the field's own colour.
        made.expect_pixel(12, 70, 0xFF0000)
        made.expect_pixel(12, 50, 0xFFFFFF)

    def test_quitting_in_a_modal_stack_ends_its_mode(self):
        application, window = self.open_script("""
            on keyDown pKey
               create stack "Dialog"
               set the rect of it to 500,120,700,220
               set the script of it to "on mouseUp" & cr & "quit" & cr & "end mouseUp" & cr & "on closeStack" & cr & \
                     "write the mode of me && the visible of me & return to stdout" & cr & "end closeStack"
               report "opening"
               modal stack "Dialog"
            end keyDown
            """)
        self.desktop.key("m")
        application.expect("opening")
        self.desktop.window("Dialog", application).click(20, 20)
        application.expect("0 true")
        application.expect_exit()

    def test_a_menu_bar_takes_its_height_from_the_stack_and_gives_it_back(self):
        application, window = self.open_script("""
            on setUp
               set the rect of me to 100,100,400,300
               create group "Bar"
               create button "File" in group "Bar"
               set the style of it to "menu"
               set the menuMode of it to "pulldown"
               set the text of it to "Open"
               set the rect of group "Bar" to 0,0,300,20
            end setUp
            on keyDown pKey
               if pKey is "m" then set the menubar of me to "Bar"
               else set the menubar of me to empty
               report the rect of me && the height of this card && the vScroll of me
            end keyDown
            """)
        # The card keeps its height, with the bar scrolled out of the top of the window.
        self.desktop.key("m")
        rect, card, scroll = application.next_report().split()
        self.assertGreater(int(scroll), 0)
        self.assertEqual((rect, card), (f"100,100,400,{300 - int(scroll)}", "200"))
        self.desktop.key("x")
        application.expect("100,100,400,300 200 0")

    def test_iconifying_also_suspends(self):
        application, window = self.open_script(reporting("iconifyStack", "uniconifyStack", "suspend", "resume"))
        window.xdotool("windowminimize")
        self.assertCountEqual([application.next_report() for _ in range(2)], ["iconifyStack", "suspend"])
        window.focus()
        self.assertCountEqual([application.next_report() for _ in range(2)], ["uniconifyStack", "resume"])

    def test_without_a_display_only_a_stack_fails_to_start(self):
        application = self.run_script("", DISPLAY="")
        application.expect_exit(255)
        self.assertEqual(application.errors(), "Startup error - can't open the display (-u runs without one)\n")

        path = os.path.join(self.desktop.environment["HOME"], "plain.txt")
        with open(path, "w", encoding="utf-8") as file:
            file.write("on startUp\n   quit 7\nend startUp\n")
        self.run_file(path, DISPLAY="").expect_exit(7)

    def test_the_toolkit_is_loaded_only_for_a_user_interface(self):
        for arguments, is_loaded in (((), True), (("-u",), False)):
            application = self.run_script(reporting("openStack"), arguments)
            application.expect("openStack")
            with open(f"/proc/{application.process.pid}/maps", encoding="utf-8") as maps:
                self.assertEqual("libgtk" in maps.read(), is_loaded)
