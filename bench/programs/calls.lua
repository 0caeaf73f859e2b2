local moves = 0

local function tak(x, y, z)
   if y >= x then return z end
   return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end

local function hanoi(n, from, to, via)
   if n == 0 then return end
   hanoi(n - 1, from, via, to)
   moves = moves + from * 3 + to
   hanoi(n - 1, via, to, from)
end

local function sumDown(n, total, step)
   if n < 1 then return total end
   return sumDown(n - step, total + n, step)
end

local result = tak(22, 16, 8)
hanoi(18, 1, 3, 2)
local total = 0
for _ = 1, 1000 do
   total = total + sumDown(400, 0, 1)
end
print(result .. " " .. moves .. " " .. total)
