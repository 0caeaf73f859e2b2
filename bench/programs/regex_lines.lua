local methods = {"GET", "POST", "PUT", "DELETE"}
local parts = {}
for i = 1, 90000 do
   parts[i] = "2024-0" .. i % 9 + 1 .. "-1" .. i % 10 .. " 12:" .. i % 60 .. " " .. methods[i % 4 + 1] .. " /api/v"
      .. i % 3 + 1 .. "/items/" .. i * 37 % 10007 .. " status=" .. 200 + (i % 5) * 100 .. " took " .. i % 250
      .. "ms user=u" .. i % 91 .. "\n"
end
local log = table.concat(parts)
local slow, failed, where = 0, 0, 0
local short = {}
for line in log:gmatch("[^\n]+") do
   line = line:gsub("%d%d%d%d%-%d%d%-%d%d ", "")
   short[#short + 1] = (line:gsub("/items/%d+", "/items/N"))
   short[#short + 1] = "\n"
   local took = line:match("took (%d+)ms")
   if took and tonumber(took) > 200 then slow = slow + 1 end
   local code, userAt = line:match("status=(5%d%d).*user=()u%d+")
   if code then
      failed = failed + 1
      where = where + userAt
   end
end
local text = table.concat(short):gsub(" GET ", " READ "):gsub(" PUT ", " READ ")
local lines = {}
for line in text:gmatch("[^\n]+") do
   lines[#lines + 1] = line
end
print(slow .. " " .. failed .. " " .. where .. " " .. #text .. " " .. lines[4])
