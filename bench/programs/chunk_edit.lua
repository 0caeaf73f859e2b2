local function split(text, separator)
   local parts = {}
   for part in (text .. separator):gmatch("(.-)" .. separator) do parts[#parts + 1] = part end
   return parts
end
local rows = {}
for i = 1, 2000 do
   rows[i] = {"row" .. i, tostring(i % 17), tostring(i * 3 % 101), "red green blue", tostring(i)}
end
for pass = 1, 40 do
   for i = 1, 2000 do
      local row = rows[i]
      row[3] = tostring((tonumber(row[2]) + tonumber(row[3])) % 1000)
      local words = split(row[4], " ")
      row[4] = words[2] .. " " .. words[3] .. " " .. words[1]
      row[5] = tostring(pass * i % 97)
   end
   local first = table.remove(rows, 1)
   first[1] = "x" .. first[1]
   rows[#rows + 1] = first
end
local total = 0
for _, row in ipairs(rows) do total = total + tonumber(row[3]) + tonumber(row[5]) end
print(total .. " " .. table.concat(rows[1], ",") .. " " .. table.concat(rows[#rows], ","))
