local cities = {}
local scores = {}
for i = 1, 300000 do
   local key = "c" .. i * 7919 % 20011
   cities[key] = (cities[key] or 0) + i % 13
   scores[i * 104729 % 1000003] = i % 97
end
local names = {}
for name in pairs(cities) do
   names[#names + 1] = name
end
table.sort(names)
local running, walk = 0, 0
for _, name in ipairs(names) do
   running = running + cities[name]
   walk = walk + running % 1000
end
local numbers = {}
for number in pairs(scores) do
   numbers[#numbers + 1] = number
end
table.sort(numbers, function(a, b) return a > b end)
local place, weighted = 0, 0
for _, number in ipairs(numbers) do
   place = place + 1
   weighted = weighted + scores[number] * (place % 10)
end
print(names[1] .. " " .. names[#names] .. " " .. running .. " " .. walk .. " " .. numbers[1] .. " " .. weighted .. " "
   .. #numbers)
