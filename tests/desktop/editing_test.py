"""Editing the objects of an open window with the statements that act on the selection."""
from harness import DesktopTest

SELECTION = """
on setUp
   create button "Loose"
   create button "In"
   create button "Also"
   group button "In" and button "Also"
   set the name of last group to "Pair"
   choose pointer tool
end setUp

on keyDown pKey
   if pKey is "g" then select group "Pair"
   else select button "Loose"
   try
      ungroup
      report "groups" && the number of groups && "selected" && the number of lines of (the selectedObjects)
   catch tError
      report "error" && item 1 of tError
   end try
end keyDown
"""


class Selection(DesktopTest):
    def test_ungrouping_the_selection_takes_its_first_object_as_the_group(self):
        application, _ = self.open_script(SELECTION)
        self.desktop.key("b")
        application.expect("error 607")
        self.desktop.key("g")
        application.expect("groups 0 selected 2")
