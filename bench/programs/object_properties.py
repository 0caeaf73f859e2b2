class Button:
    def __init__(self, name):
        self.name = name
        self.left = 0
        self.top = 0
        self.label = ""
        self.hilite = False
        self.properties = {}


class Field:
    def __init__(self, name):
        self.name = name
        self.text = ""


def main():
    buttons, fields = [], []
    for i in range(1, 41):
        button = Button(f"Button{i}")
        buttons.append(button)
        button.left = i * 7
        button.top = i * 3
        button.label = "n0"
        field = Field(f"Field{i}")
        fields.append(field)
        field.text = str(i)
        button.properties["uclicks"] = 0
    threes = 0
    for round_ in range(1, 3001):
        for i in range(1, 41):
            button, field = buttons[i - 1], fields[i - 1]
            button.left = (button.left + round_) % 400
            button.label = f"n{(round_ + i) % 7}"
            if button.label == "n3":
                threes += 1
            button.hilite = (round_ + i) % 3 == 0
            if button.hilite:
                button.properties["uclicks"] = button.properties["uclicks"] + 1
                field.text = str((int(field.text) + button.top) % 1000)
    lefts = sum(button.left for button in buttons)
    texts = sum(int(field.text) for field in fields)
    clicks = sum(button.properties["uclicks"] for button in buttons)
    print(threes, lefts, texts, clicks)


main()
