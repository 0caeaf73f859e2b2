local array, sum = {}, 0
for i = 1, 1000000 do array[i] = i * 2 end
for i = 1, 1000000 do sum = sum + array[i] end
print(sum)
