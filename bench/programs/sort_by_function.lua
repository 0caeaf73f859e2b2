local function weighted(line)
   local a, b, c = line:match("^[^,]*,([^,]*),([^,]*),([^,]*)$")
   return tonumber(a) * 3 + tonumber(b) + tonumber(c) % 7
end
local function surname(line)
   local name = line:match("^[^,]*")
   return (name:sub(2) .. name:sub(1, 1)):lower()
end
-- table.sort is not stable: equal keys keep their order through the line's place.
local function sortBy(lines, key, descending)
   local keyed = {}
   for i, line in ipairs(lines) do keyed[i] = {key(line), i, line} end
   table.sort(keyed, function(x, y)
      if x[1] ~= y[1] then
         if descending then return x[1] > y[1] end
         return x[1] < y[1]
      end
      return x[2] < y[2]
   end)
   for i, entry in ipairs(keyed) do lines[i] = entry[3] end
end
local names = {"Ada", "Bram", "Cleo", "Dirk", "Elin", "Finn", "Gus", "Hana", "Ivo", "Juno"}
local lines = {}
for i = 1, 100000 do
   lines[i] = names[i % 10 + 1] .. i .. "," .. i * 7919 % 1000 .. "," .. i * 104729 % 997 .. "," .. i % 60
end
sortBy(lines, weighted, true)
local report = lines[1] .. "|" .. lines[100000]
sortBy(lines, surname, false)
report = report .. "|" .. lines[1] .. "|" .. lines[50000]
local total, count = 0, 0
for _, line in ipairs(lines) do
   total = total + weighted(line)
   count = count + 1
end
print(report .. "|" .. string.format("%.2f", total / count) .. "|" .. string.format("%.3f", total / 7))
