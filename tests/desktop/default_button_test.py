"""Return and Enter that no control takes press the default button of the card."""
from harness import DesktopTest

# The default button takes no focus of its own; the other button does, outside the Macintosh look, and gives it up
# when it is pressed.
DEFAULT = """
on setUp
   set the lookAndFeel to "Windows 95"
   create button "OK"
   set the default of it to true
   set the traversalOn of it to false
   set the rect of it to 20,20,120,44
   create button "Other"
   set the rect of it to 20,60,120,84
   set the script of it to "on mouseUp" & return & "pass mouseUp" & return & "end mouseUp" & return & \\
         "on focusIn" & return & "report " & quote & "focus Other" & quote & return & "end focusIn"
end setUp

on mouseUp b
   report the short name of the target && "mouseUp" && b
   if the short name of the target is "Other" then focus on nothing
end mouseUp

on returnKey
   report "returnKey"
   pass returnKey
end returnKey

on enterKey
   report "enterKey"
   pass enterKey
end enterKey
"""


class DefaultButton(DesktopTest):
    def test_return_and_enter_press_the_default_button_when_no_control_has_the_focus(self):
        application, window = self.open_script(DEFAULT)
        # The window's first focus goes to the button that takes it, which then takes Return itself.
        application.expect("focus Other")
        self.desktop.key("Return")
        application.expect("returnKey", "Other mouseUp 1")
        # Once it has let the focus go, the default button that the card recorded has Return, and Enter.
        self.desktop.key("Return")
        application.expect("returnKey", "OK mouseUp 1")
        self.desktop.key("KP_Enter")
        application.expect("enterKey", "OK mouseUp 1")


# The default button in a background that both cards show.
SHARED = """
on setUp
   create group "Background"
   create button "OK" in group "Background"
   set the default of it to true
   set the traversalOn of it to false
   set the rect of it to 20,20,120,44
   set the backgroundBehavior of group "Background" to true
   create card
   go card 1
end setUp

on openStack
   send "ready" to me in 0 milliseconds
end openStack

on ready
   go card 2
   report "card" && the number of this card && the short name of the defaultButton of this card
end ready

on mouseUp b
   report the short name of the target && "mouseUp" && b && the number of this card
end mouseUp
"""


class SharedDefaultButton(DesktopTest):
    def test_the_default_button_of_a_background_is_the_default_of_each_card_that_shows_it(self):
        application, window = self.open_script(SHARED)
        application.expect("card 2 OK")
        self.desktop.key("Return")
        application.expect("OK mouseUp 1 2")


# A button that a script makes on the open card and then makes the default, as the only control there.
MADE_WHILE_OPEN = """
on openStack
   create button "OK"
   set the rect of it to 20,20,120,44
   set the default of it to true
   set the traversalOn of it to false
   send "ready" to me in 0 milliseconds
end openStack

on ready
   report "ready" && the short name of the defaultButton of this card
end ready

on mouseUp b
   report the short name of the target && "mouseUp" && b
end mouseUp
"""


class DefaultButtonMadeByScript(DesktopTest):
    def test_a_button_made_default_on_the_open_card_stays_its_default_when_the_window_takes_the_focus(self):
        application, window = self.open_script(MADE_WHILE_OPEN)
        application.expect("ready OK")
        self.desktop.key("Return")
        application.expect("OK mouseUp 1")
        self.desktop.key("KP_Enter")
        application.expect("OK mouseUp 1")
