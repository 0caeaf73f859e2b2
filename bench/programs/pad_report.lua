local names = {"Ada", "Bram", "Cleo", "Dirk", "Elin", "Finn", "Gus", "Hana", "Ivo", "Juno"}
local report = {}
local rounded, whole = 0, 0
for i = 1, 150000 do
   local name = names[i % 10 + 1] .. i % 1000
   local amount = i / 7
   local count = i % 37
   local column = name
   while #column < 10 do
      column = column .. " "
   end
   local number = tostring(count)
   while #number < 4 do
      number = "0" .. number
   end
   report[#report + 1] = column .. number .. string.format("%10.2f|%8s|%5d%%", amount, name:sub(1, 3), count * 3)
      .. "\n"
   rounded = rounded + math.floor(amount * 100 + 0.5) / 100
   whole = whole + math.floor(amount) % 10
end
local text = table.concat(report)
print(#text .. " " .. report[7]:sub(1, -2) .. " " .. report[149999]:sub(1, -2) .. " "
   .. math.floor(rounded + 0.5) .. " " .. whole)
