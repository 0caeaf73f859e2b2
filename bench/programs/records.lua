local count = 240000
local records = {}
for i = 1, count do
   records[i] = {name = "name" .. i, age = i % 97, city = "city" .. i % 113, score = i * 3}
end
for i = 1, count do
   local record = records[i]
   record.age = record.age + 1
   record.score = record.score + record.age
end
for i = 10, count, 10 do
   records[i] = nil
end
local keys = {}
for key in pairs(records) do
   keys[#keys + 1] = key
end
table.sort(keys)
local lines = {}
for index, key in ipairs(keys) do
   local record = records[key]
   lines[index] = key .. "\t" .. record.name .. "\t" .. record.age .. "\t" .. record.city .. "\t" .. record.score .. "\n"
end
local out = table.concat(lines)
print(#lines .. " " .. #out .. " " .. lines[123456]:sub(1, -2))
