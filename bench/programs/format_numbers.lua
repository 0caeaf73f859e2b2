local total, count = 0, 0
for i = 1, 200000 do
   local text = string.format("%05d", i)
   if tonumber(text) then
      count = count + 1
   end
   local shown = tostring(i / 8)
   total = total + tonumber(shown) + tonumber(text:sub(1, 3))
end
print(string.format("%d %d", count, total))
