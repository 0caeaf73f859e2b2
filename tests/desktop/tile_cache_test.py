"""The same card in three windows, drawn plainly and through the tile cache with each compositor."""
from harness import DesktopTest, wait_for

# The same card in three windows: one drawn plainly, and two through the tile cache, with a compositor each. A test
# makes them, puts the same objects on each card, and shows them.
WINDOWS = """
on makeWindows
   repeat with tIndex = 1 to 3
      create stack item tIndex of "Plain,Software,CoreGraphics"
      set the rect of it to 20 + (tIndex - 1) * 220, 300, 20 + (tIndex - 1) * 220 + 200, 450
      set the backColor of it to "white"
   end repeat
   set the compositorType of stack "Software" to "Software"
   set the acceleratedRendering of stack "CoreGraphics" to true
end makeWindows

on showWindows
   repeat for each item tName in "Plain,Software,CoreGraphics"
      go stack tName
   end repeat
   send "ready" to me in 0 milliseconds
end showWindows
"""
WINDOW_NAMES = ("Plain", "Software", "CoreGraphics")

# Each edit is made alike in the three stacks. Translucent layers are flattened in another order in the cache, and so
# round a step or two apart; inks of bitwise logic the blend-mode compositor draws as copies, so they are left out.
CARDS = """
local sStacks

on setUp
   put "Plain,Software,CoreGraphics" into sStacks
   makeWindows
   set the randomSeed to 7
   repeat with tIndex = 1 to 12
      put random(180) - 10, random(130) - 10 into tTopLeft
      put item 1 of tTopLeft + random(60), item 2 of tTopLeft + random(60) into tBottomRight
      put random(255) & "," & random(255) & "," & random(255) into tColour
      put any item of "oval,rectangle,roundrect" into tStyle
      repeat for each item tName in sStacks
         set the defaultStack to tName
         create graphic
         set the style of it to tStyle
         set the filled of it to true
         set the backColor of it to tColour
         set the rect of it to tTopLeft, tBottomRight
      end repeat
   end repeat
   showWindows
end setUp

on ready
   report "ready"
end ready

on keyDown pKey
   if pKey is not "e" then pass keyDown
   repeat 15
      put random(12) into tNumber
      put random(7) into tKind
      put random(180) - 10, random(130) - 10 into tPoint
      put random(255) & "," & random(255) & "," & random(255) into tColour
      put any item of "srcCopy,blendMultiply,blendScreen,blendDifference,blendHardLight,noop,blendSrcOver" into tInk
      put any item of "static,dynamic" into tMode
      put (random(3) - 1) * 30 into tLevel
      put random(12) into tLayer
      repeat for each item tName in sStacks
         put the long id of graphic tNumber of card 1 of stack tName into tGraphic
         switch tKind
            case 1
               set the loc of tGraphic to tPoint
               break
            case 2
               set the backColor of tGraphic to tColour
               break
            case 3
               set the ink of tGraphic to tInk
               break
            case 4
               set the layerMode of tGraphic to tMode
               break
            case 5
               set the blendLevel of tGraphic to tLevel
               break
            case 6
               set the visible of tGraphic to not the visible of tGraphic
               break
            case 7
               set the layer of tGraphic to tLayer
               break
         end switch
      end repeat
   end repeat
   report "edited" && the compositorType of stack "Software" && the acceleratedRendering of stack "CoreGraphics"
end keyDown
"""

# Groups that show only part of their children, one a sprite and one a scrolling layer: the bars below their bottom
# edges, and those scrolled above their tops, must stay hidden on the window as they are on a plain one.
CLIPPING_GROUPS = """
on setUp
   makeWindows
   repeat for each item tName in "Plain,Software,CoreGraphics"
      set the defaultStack to tName
      makeGroup "dynamic", 10
      makeGroup "scrolling", 110
   end repeat
   showWindows
end setUp

on makeGroup pMode, pLeft
   create group pMode
   repeat with tIndex = 1 to 6
      create graphic in group pMode
      set the style of it to "rectangle"
      set the filled of it to true
      set the backColor of it to tIndex * 40, 100, 255 - tIndex * 40
      set the rect of it to pLeft, tIndex * 30 - 20, pLeft + 80, tIndex * 30
   end repeat
   set the rect of group pMode to pLeft - 5, 20, pLeft + 85, 110
   set the layerMode of group pMode to pMode
   set the vScroll of group pMode to 25
end makeGroup

on ready
   set the defaultStack to "CoreGraphics"
   report "ready" && the effective layerMode of group "dynamic" && the effective layerMode of group "scrolling"
end ready
"""

# The windows are not a whole number of tiles wide or high: the tiles that their right and bottom edges cut must
# follow a change too ("e"). The colours of the card and the stack reach every tile, also where no control lies ("c").
PLAIN_EDITS = """
on setUp
   makeWindows
   repeat for each item tName in "Plain,Software,CoreGraphics"
      set the defaultStack to tName
      create graphic "Corner"
      set the style of it to "rectangle"
      set the filled of it to true
      set the backColor of it to "purple"
      set the rect of it to 120, 100, 220, 170
   end repeat
   showWindows
end setUp

on ready
   report "ready"
end ready

on keyDown pKey
   if pKey is not among the items of "e,c" then pass keyDown
   repeat for each item tName in "Plain,Software,CoreGraphics"
      if pKey is "e" then
         set the backColor of graphic "Corner" of stack tName to "orange"
      else
         set the backColor of card 1 of stack tName to "yellow"
         set the foreColor of stack tName to "red"
      end if
   end repeat
   report "edited"
end keyDown
"""


def is_alike(one, other):
    return len(one) == len(other) and all(abs(a - b) <= 3 for a, b in zip(one, other))


class TileCache(DesktopTest):
    def pixels(self, window):
        return self.desktop.run("import", "-silent", "-window", window.number, "-depth", 8, "rgb:-")

    def open_windows(self, script):
        """Runs the script with the handlers that make and show the three windows, and gives the application."""
        return self.run_script(script + WINDOWS)

    def expect_windows_alike(self, windows, step=""):
        for window in windows[1:]:
            wait_for(lambda: is_alike(self.pixels(windows[0]), self.pixels(window)),
                     f"{step}the pixels of {window.number} to be those without a cache")

    def test_random_edits_leave_the_same_pixels_with_and_without_the_cache(self):
        application = self.open_windows(CARDS)
        application.expect("ready")
        windows = [self.desktop.window(name) for name in WINDOW_NAMES]
        self.desktop.window("Test").focus()
        for step in range(6):
            self.desktop.key("e")
            application.expect("edited Software true")
            self.expect_windows_alike(windows, f"step {step}: ")

    def test_groups_hide_the_children_beyond_their_edges_with_and_without_the_cache(self):
        application = self.open_windows(CLIPPING_GROUPS)
        application.expect("ready dynamic scrolling")
        windows = [self.desktop.window(name) for name in WINDOW_NAMES]
        self.expect_windows_alike(windows)

    def edit_plainly(self, key):
        application = self.open_windows(PLAIN_EDITS)
        application.expect("ready")
        windows = [self.desktop.window(name) for name in WINDOW_NAMES]
        self.desktop.window("Test").focus()
        self.desktop.key(key)
        application.expect("edited")
        self.expect_windows_alike(windows)

    def test_changes_reach_the_tiles_that_the_window_edges_cut(self):
        self.edit_plainly("e")

    def test_colours_of_the_card_and_the_stack_reach_every_tile(self):
        self.edit_plainly("c")
