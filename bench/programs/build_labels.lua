local function tagged(prefix, number, suffix)
   return prefix .. "-" .. number .. "-" .. suffix
end

local total = 0
for i = 1, 300000 do
   total = total + #tagged("item", i, "x")
end
print(total)
