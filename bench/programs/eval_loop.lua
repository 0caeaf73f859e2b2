local formulas = {"3 * x + 1", "x * x - 2 * x", "(x + 7) // 3", "x % 11 + x", "math.abs(x - 50) * 2"}
local total = 0
for x = 1, 20000 do
   local formula = formulas[x % 5 + 1]
   total = total + load("local x = ... return " .. formula)(x)
end
count = 0
for i = 1, 20000 do
   load("count = count + " .. i % 9)()
end
print(math.tointeger(total) .. " " .. count)
