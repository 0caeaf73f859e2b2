local composite, count = {}, 0
for i = 2, 1000 do
   if not composite[i] then
      for j = i * i, 1000000, i do
         composite[j] = true
      end
   end
end
for i = 2, 1000000 do
   if not composite[i] then count = count + 1 end
end
print(count)
