local words = {"red", "green", "blue", "cyan", "magenta", "yellow", "black"}

local function lineOf(number)
   return "line" .. number .. "," .. number * 7919 % 100003 .. "," .. words[number % 7 + 1]
end

local function linesOf(count)
   local parts = {}
   for i = 1, count do parts[i] = lineOf(i) .. "\n" end
   return table.concat(parts)
end

-- table.sort is not stable: ties go by the place that a line had before.
local function stableSort(lines, keyOf, before)
   local entries = {}
   for index, line in ipairs(lines) do entries[index] = {line, keyOf(line), index} end
   table.sort(entries, function(left, right)
      if left[2] == right[2] then return left[3] < right[3] end
      return before(left[2], right[2])
   end)
   for index, entry in ipairs(entries) do lines[index] = entry[1] end
end

local lines = {}
for line in linesOf(300000):gmatch("[^\n]+") do lines[#lines + 1] = line end
stableSort(lines, function(line) return tonumber(line:match(",(%d+),")) end, function(a, b) return a > b end)
print(lines[1] .. " " .. lines[150000])
stableSort(lines, function(line) return line:match("[^,]*$"):lower() end, function(a, b) return a < b end)
print(lines[1] .. " " .. lines[150000])
