local function wrapped(text, width)
   local result = {}
   local line = ""
   local lastSpace = 0
   for i = 1, #text do
      local char = text:sub(i, i)
      line = line .. char
      if char == " " then lastSpace = #line end
      if #line > width and lastSpace > 0 then
         result[#result + 1] = line:sub(1, lastSpace - 1)
         line = line:sub(lastSpace + 1)
         lastSpace = 0
      end
   end
   result[#result + 1] = line
   return result
end

local words = {}
for word in ("the quick brown fox jumps over a lazy dog while seven merry wizards quietly pack boxes of jam"):gmatch("%S+") do
   words[#words + 1] = word
end
local parts = {}
for i = 1, 30000 do
   parts[i] = words[i % 17 + 1] .. " " .. i .. " "
end
local text = table.concat(parts)
local total = 0
for width = 30, 70, 8 do
   local lines = wrapped(text, width)
   total = total + #lines * width + #lines[#lines]
end
print(total)
