local parts = {}
for i = 1, 1000000 do
   parts[i] = "word" .. i * 7919 % 60013 .. " "
end
local counts, different = {}, 0
for word in table.concat(parts):gmatch("%S+") do
   counts[word] = (counts[word] or 0) + 1
end
for _ in pairs(counts) do different = different + 1 end
print(different .. " " .. counts.word7)
