local size = 120
local left, right, product = {}, {}, {}
for i = 1, size do
   left[i], right[i], product[i] = {}, {}, {}
   for j = 1, size do
      left[i][j] = (i + j) % 7
      right[i][j] = (i * j) % 5 - 2
   end
end
for i = 1, size do
   for j = 1, size do
      local total = 0
      for k = 1, size do
         total = total + left[i][k] * right[k][j]
      end
      product[i][j] = total
   end
end
local trace = 0
for i = 1, size do
   trace = trace + product[i][i]
end
print(trace .. " " .. product[1][size] .. " " .. product[size][1] .. " " .. product[57][93])
