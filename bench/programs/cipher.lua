local function encoded(text, key, direction)
   text = text:upper()
   key = key:upper()
   local keyLength = #key
   local at = 0
   local result = {}
   for i = 1, #text do
      local code = text:byte(i)
      if code >= 65 and code <= 90 then
         local shift = key:byte(at % keyLength + 1) - 65
         at = at + 1
         result[#result + 1] = string.char((code - 65 + direction * shift + 26) % 26 + 65)
      else
         result[#result + 1] = text:sub(i, i)
      end
   end
   return table.concat(result)
end

local line = "The five boxing wizards jump quickly over the lazy dog, and pack my box with twelve jugs of liquor. "
local plain = line:rep(8000)
local key = "norvane"
local secret = encoded(plain, key, 1)
local back = encoded(secret, key, -1)
local total = 0
for i = 1, 2000 do
   total = total + secret:byte(i) * i
end
print(#secret .. " " .. total .. " " .. secret:sub(1, 40) .. " " .. tostring(back == plain:upper()))
