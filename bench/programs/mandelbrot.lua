local steps = 0
for row = 0, 399 do
   local cy = row / 200 - 1
   for column = 0, 399 do
      local cx = column / 200 - 1.5
      local zx, zy, n = 0.0, 0.0, 0
      while n < 50 and zx * zx + zy * zy < 4.000001 do
         zx, zy = zx * zx - zy * zy + cx, 2.0 * zx * zy + cy
         n = n + 1
      end
      steps = steps + n
   end
end
print(steps)
