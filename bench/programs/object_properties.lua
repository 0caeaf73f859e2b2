local buttons, fields = {}, {}
for i = 1, 40 do
   local button = {name = "Button" .. i, left = i * 7, top = i * 3, label = "n0", hilite = false, properties = {}}
   buttons[i] = button
   fields[i] = {name = "Field" .. i, text = tostring(i)}
   button.properties.uclicks = 0
end
local threes = 0
for round = 1, 3000 do
   for i = 1, 40 do
      local button, field = buttons[i], fields[i]
      button.left = (button.left + round) % 400
      button.label = "n" .. (round + i) % 7
      if button.label == "n3" then threes = threes + 1 end
      button.hilite = (round + i) % 3 == 0
      if button.hilite then
         button.properties.uclicks = button.properties.uclicks + 1
         field.text = tostring((tonumber(field.text) + button.top) % 1000)
      end
   end
end
local lefts, texts, clicks = 0, 0, 0
for i = 1, #buttons do
   lefts = lefts + buttons[i].left
   texts = texts + tonumber(fields[i].text)
   clicks = clicks + buttons[i].properties.uclicks
end
print(threes .. " " .. lefts .. " " .. texts .. " " .. clicks)
