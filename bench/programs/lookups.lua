local trees = {}
for tree in ("oak,elm,ash,yew,fir,pine,beech,birch,cedar,maple,alder,aspen,holly,larch,rowan,spruce,willow,hazel")
      :gmatch("[^,]+") do
   trees[#trees + 1] = tree
end
local lines = {}
for i = 1, 300 do
   lines[i] = "Row " .. i .. " of " .. trees[i % 18 + 1]
end
local function indexOf(list, wanted)
   for index, value in ipairs(list) do
      if value:lower() == wanted:lower() then return index end
   end
   return 0
end
local at, lineAt, stats = 0, 0, 0
local last = {}
for i = 1, 40000 do
   local tree = trees[i * 7 % 18 + 1]
   if i % 2 == 0 then tree = tree:upper() end
   at = at + indexOf(trees, tree)
   local wanted = ("Row " .. i % 300 + 1 .. " of"):lower()
   for number, line in ipairs(lines) do
      if line:lower():find(wanted, 1, true) then
         lineAt = lineAt + number
         break
      end
   end
   local numbers = {i % 17, i % 23, i % 5, i % 11, i % 7}
   local sum = 0
   for _, number in ipairs(numbers) do
      sum = sum + number
   end
   stats = stats + math.max(table.unpack(numbers)) - math.min(table.unpack(numbers)) + sum
      + math.floor(sum / #numbers + 0.5) + #numbers
   last[#last + 1] = tree:lower() .. i
end
print(at .. " " .. lineAt .. " " .. stats .. " " .. #table.concat(last))
