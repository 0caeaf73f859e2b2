local parts = {}
for i = 1, 300000 do
   parts[i] = "name" .. i .. "," .. i * 7919 % 100003 .. ",other\n"
end
local text = table.concat(parts)
local lines, keys = {}, {}
for line in text:gmatch("[^\n]+") do
   lines[#lines + 1] = line
   keys[line] = tonumber(line:match(",([^,]*)"))
end
table.sort(lines, function(left, right) return keys[left] < keys[right] end)
text = table.concat(lines, "\n")
print(keys[lines[150000]])
