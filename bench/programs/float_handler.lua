-- A few steps of a damped spring, from a given start.
local function orbit(start)
   local x, v = start, 0.5
   for _ = 1, 12 do
      x = v * 0.05 + x
      v = v - (x * 0.05 + v * 0.01)
   end
   return x * x + v * v
end

local total = 0
for i = 1, 300000 do total = total + orbit(i / 300000) end
print((string.format("%.6f", total):gsub("0+$", ""):gsub("%.$", "")))
