local parts = {}
for i = 1, 600000 do
   local value = i * 7919 % 56003
   if value % 3 == 0 then
      parts[i] = value .. " "
   elseif value % 3 == 1 then
      parts[i] = "w" .. value .. " "
   else
      parts[i] = value // 100 .. "," .. value % 100 .. " "
   end
end
local counts, different = {}, 0
for word in table.concat(parts):gmatch("%S+") do
   counts[word] = (counts[word] or 0) + 1
end
for _ in pairs(counts) do different = different + 1 end
print(different .. " " .. counts.w7 .. " " .. counts["18"] .. " " .. counts["5,99"])
