local total = 0
for i = 1, 5000000 do
   total = (total + i * 3 - 1) % 1000003
end
print(total)
