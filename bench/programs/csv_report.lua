local categories = {"Groceries", "Rent", "Travel", "Books", "Garden", "Music", "Repairs", "Gifts"}
local shops = {"Fresh Market", "Corner Shop", "Station Kiosk", "Old Town Books", "Hardware Hall"}
local parts = {}
for i = 1, 150000 do
   parts[i] = string.format("2026-%02d-%02d,%s,%s %d,%d.%02d\n", i % 12 + 1, i % 28 + 1, categories[i % 8 + 1],
      shops[i % 5 + 1], i % 13, i * 37 % 500, i % 100)
end
local text = table.concat(parts)
local totals, counts, months = {}, {}, {}
for line in text:gmatch("[^\n]+") do
   local _, category, _, amount = line:match("^([^,]*),([^,]*),([^,]*),([^,]*)$")
   amount = tonumber(amount)
   totals[category] = (totals[category] or 0) + amount
   counts[category] = (counts[category] or 0) + 1
   local month = line:sub(6, 7)
   months[month] = (months[month] or 0) + amount
end
local function sortedKeys(values)
   local keys = {}
   for key in pairs(values) do keys[#keys + 1] = key end
   table.sort(keys)
   return keys
end
local report = {}
for _, key in ipairs(sortedKeys(totals)) do
   report[#report + 1] = string.format("%14s %7d %12.2f %8.2f", key, counts[key], totals[key],
      totals[key] / counts[key])
end
for _, key in ipairs(sortedKeys(months)) do
   report[#report + 1] = string.format("2026-%s %12.2f", key, months[key])
end
print(table.concat(report, "\n"))
