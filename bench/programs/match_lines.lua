local parts = {}
for i = 1, 300000 do
   parts[i] = "name" .. i .. "," .. i * 7919 % 100003 .. ",other\n"
end
local text = table.concat(parts)
local sum = 0
for line in text:gmatch("[^\n]+") do
   local number = line:match("^%l+%d+,(%d*[05]),")
   if number then sum = sum + tonumber(number) end
end
print(sum)
