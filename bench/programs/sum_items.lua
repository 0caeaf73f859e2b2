local parts = {}
for i = 1, 300000 do
   parts[i] = "name" .. i .. "," .. i * 7919 % 100003 .. ",other\n"
end
local text = table.concat(parts)
local sum = 0
for _ = 1, 3 do
   for line in text:gmatch("[^\n]+") do
      sum = sum + tonumber(line:match(",([^,]*)"))
   end
end
print(sum)
