local function multiplyInto(left, right, size, product)
   for i = 1, size do
      local row = {}
      product[i] = row
      for j = 1, size do
         local total = 0
         for k = 1, size do
            total = total + left[i][k] * right[k][j]
         end
         row[j] = total
      end
   end
end

local function tally(text, counts)
   local distinct = 0
   for word in text:gmatch("%S+") do
      local count = counts[word]
      if count == nil then
         distinct = distinct + 1
         counts[word] = 1
      else
         counts[word] = count + 1
      end
   end
   return distinct
end

local function enrol(people, person, name, age)
   people[person] = {name = name, age = age, visits = 0}
end

local function visit(people, person)
   local record = people[person]
   record.visits = record.visits + 1
end

local function ageAndVisits(people, person)
   return people[person].age + people[person].visits
end

local size = 90
local left, right, product = {}, {}, {}
for i = 1, size do
   left[i], right[i] = {}, {}
   for j = 1, size do
      left[i][j] = (i * 3 + j) % 9 - 4
      right[i][j] = (i + j * 5) % 7 - 3
   end
end
multiplyInto(left, right, size, product)
local trace = 0
for i = 1, size do
   trace = trace + product[i][i]
end

local x = 17
local words = {}
for n = 1, 120000 do
   x = (x * 16807) % 2147483647
   words[n] = "w" .. x % 9000
end
local counts = {}
local distinct = tally(table.concat(words, " "), counts)

local people = {}
for i = 1, 60000 do
   enrol(people, i, "p" .. i, i % 70)
end
for i = 2, 60000, 2 do
   visit(people, i)
end
local ages = 0
for i = 1, 60000 do
   ages = ages + ageAndVisits(people, i)
end
print(trace .. " " .. product[1][size] .. " " .. product[size][7] .. " " .. distinct .. " " .. (counts["w17"] or 0) .. " " .. ages)
