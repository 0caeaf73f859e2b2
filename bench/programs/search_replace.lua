local names = {"Brown", "Ortiz", "Nakamura", "Okafor", "Lindqvist", "Moreau", "Brownlee"}
local products = {"tea", "olive oil", "paper clips", "green apple juice", "ink"}
local parts = {}
for i = 1, 60000 do
   parts[i] = "Order " .. i .. ": customer " .. names[i % 7 + 1] .. " bought " .. i % 9 + 1 .. " of "
      .. products[i % 5 + 1] .. " at " .. i % 97 + 1 .. ".50\n"
end
local text = table.concat(parts)
text = text:gsub("customer", "client")
text = text:gsub("paper clips", "clips")
local found, skip = 0, 0
while true do
   local at = text:find("client Brown ", skip + 1, true)
   if not at then break end
   found = found + 1
   skip = at
end
local words, bought = 0, 0
for line in text:gmatch("[^\n]+") do
   local number = 0
   for word in line:gmatch("%S+") do
      number = number + 1
      if word == "at" then
         words = words + number
         break
      end
   end
   local order, name, count = line:match("^Order (%d+): client (%w+) bought (%d+)")
   if order and name == "Brown" then bought = bought + tonumber(count) end
end
print(found .. " " .. skip .. " " .. words .. " " .. bought .. " " .. #text)
