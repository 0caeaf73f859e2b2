local parts = {}
for i = 1, 50000 do
   parts[#parts + 1] = '{"id": ' .. i .. ', "name": "item' .. i % 37 .. '", "tags": [' .. i % 5 .. ", "
      .. -(i % 11) .. ', "t' .. i % 3 .. '"], "ok": true}\n'
end
local text = table.concat(parts)
local strings, numbers, total, words, marks, depth, deepest = 0, 0, 0, 0, 0, 0, 0
local length = #text
local pos = 1
while pos <= length do
   local char = text:sub(pos, pos)
   if char == '"' then
      local finish = pos + 1
      while text:sub(finish, finish) ~= '"' do
         finish = finish + 1
      end
      strings = strings + finish - pos - 1
      pos = finish + 1
   elseif char:find("^[-0-9]") then
      local finish = pos + 1
      while finish <= length and text:sub(finish, finish):find("^[0-9]") do
         finish = finish + 1
      end
      total = total + tonumber(text:sub(pos, finish - 1))
      numbers = numbers + 1
      pos = finish
   elseif char:find("^[a-z]") then
      local finish = pos + 1
      while finish <= length and text:sub(finish, finish):find("^[a-z]") do
         finish = finish + 1
      end
      words = words + 1
      pos = finish
   else
      if char == "{" or char == "[" then
         depth = depth + 1
         if depth > deepest then deepest = depth end
      elseif char == "}" or char == "]" then
         depth = depth - 1
      end
      if char ~= " " and char ~= "\n" then marks = marks + 1 end
      pos = pos + 1
   end
end
print(strings .. " " .. numbers .. " " .. total .. " " .. words .. " " .. marks .. " " .. deepest)
