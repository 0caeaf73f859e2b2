"""Going between the cards of a stack in a window: the card messages, and the list of recent cards."""
from harness import DesktopTest

CARDS = """
on setUp
   repeat with i = 2 to 4
      create card ("Card" && i)
   end repeat
   set the name of card 1 to "Card 1"
   go card 1
end setUp

on openCard
   report "open" && the short name of this card
end openCard

on mouseUp
   go card 2
   go card 3
   go card 4
   go back
   go back 2
   go forth
   go start
   go finish
   go recent card
   report "recent" && the number of lines of the recentCards
end mouseUp
"""


class Navigation(DesktopTest):
    def test_going_back_and_forth_follows_the_cards_seen(self):
        application, window = self.open_script(CARDS)
        application.expect("open Card 1")
        window.click(20, 20)
        application.expect(
            "open Card 2", "open Card 3", "open Card 4",
            "open Card 3",  # back
            "open Card 1",  # back two more
            "open Card 2",  # forth
            "open Card 1",  # start: the first card seen
            "open Card 4",  # finish: the last card seen
            "open Card 3",  # recent: the card before it
            "recent 4")
