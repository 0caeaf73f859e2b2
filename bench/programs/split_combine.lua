local lines = {}
for i = 1, 400 do
   lines[i] = "key" .. i .. "=" .. i * 3
end
local text = table.concat(lines, "\n")
local total = 0
local length = 0
local count = 0
for round = 1, 1500 do
   local settings = {}
   local order = {}
   for line in text:gmatch("[^\n]+") do
      local key, value = line:match("^([^=]*)=(.*)$")
      settings[key] = value
      order[#order + 1] = key
   end
   for key, value in pairs(settings) do
      settings[key] = tostring(tonumber(value) + round % 7)
   end
   total = total + tonumber(settings["key17"]) + tonumber(settings["key400"])
   local parts = {}
   for index, key in ipairs(order) do
      parts[index] = key .. "=" .. settings[key]
   end
   text = table.concat(parts, "\n")
   length = length + #text
   count = #parts
   local digits = {}
   for digit in ("3,1,4,1,5,9,2,6,5,3,5,8,9,7,9,3,2,3,8,4,6,2,6,4,3,3,8,3,2,7,9,5," .. round):gmatch("[^,]+") do
      digits[#digits + 1] = digit
   end
   total = total + tonumber(digits[7]) * tonumber(digits[33]) + #digits
   length = length + #table.concat(digits, "-")
end
print(total .. " " .. length .. " " .. count)
