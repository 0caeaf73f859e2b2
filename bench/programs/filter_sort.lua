local departments = {"sales", "stock", "accounts", "legal", "design"}
local staff = {}
for i = 1, 120000 do
   staff[i] = "P" .. i .. "," .. departments[i % 5 + 1] .. "," .. i * 7919 % 50021 .. "," .. i * 31 % 61
end
local function field(line, number)
   local index = 0
   for value in line:gmatch("[^,]+") do
      index = index + 1
      if index == number then return value end
   end
end
-- table.sort is not stable: ties are broken by the place in the list, as a stable sort keeps them.
local function sortBy(list, key, descending)
   local keyed = {}
   for index, line in ipairs(list) do
      keyed[index] = {key = key(line), index = index, line = line}
   end
   table.sort(keyed, function(a, b)
      if a.key ~= b.key then
         if descending then return a.key > b.key end
         return a.key < b.key
      end
      return a.index < b.index
   end)
   for index, entry in ipairs(keyed) do
      list[index] = entry.line
   end
end
local sales, others, ages = {}, {}, {}
for _, line in ipairs(staff) do
   if line:find(",sales,", 1, true) then
      sales[#sales + 1] = line
   else
      others[#others + 1] = line
   end
   if line:find(",[0-9]*,3[0-9]$") then ages[#ages + 1] = line end
end
sortBy(sales, function(line) return tonumber(field(line, 3)) end, true)
local report = sales[1] .. "|" .. sales[#sales]
sortBy(others, function(line) return field(line, 2) .. field(line, 4) end)
report = report .. "|" .. others[1] .. "|" .. others[20000]
sortBy(ages, function(line) return tonumber(field(line, 3)) end)
report = report .. "|" .. #ages .. "|" .. ages[2]
local codes = {}
for i = 1, 90000 do
   codes[i] = tostring(i * 104729 % 99991)
end
sortBy(codes, tonumber)
report = report .. "|" .. codes[1] .. "|" .. codes[15000]
sortBy(codes, function(code) return code end, true)
report = report .. "|" .. codes[1] .. "|" .. codes[15000]
print(report)
