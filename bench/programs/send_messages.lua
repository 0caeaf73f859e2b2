local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({count = 0}, Counter) end
function Counter:bump(by) self.count = self.count + by end
function Counter:counted() return self.count end
function Counter:restart() self.count = 0 end

local counters = {}
for i = 1, 20 do
   counters[i] = Counter.new()
   counters[i]["restart"](counters[i])
end
local missed = 0
for round = 1, 30000 do
   for i = 1, 20 do
      local counter = counters[i]
      if (round + i) % 3 == 0 then
         counter["bump"](counter, i % 4 + 1)
      else
         counter["bump"](counter, 1)
      end
      if round % 500 == 0 and counter["reset"] == nil then missed = missed + 1 end
   end
end
local total = 0
for i = 1, 20 do
   total = total + counters[i]["counted"](counters[i]) * i
end
print(total .. " " .. missed)
