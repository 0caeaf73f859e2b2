local function branch(level, seed)
   local node = {value = (seed * 7919 + level * 31) % 1000}
   if level > 0 then
      local kids = {}
      for i = 1, 2 + seed % 2 do
         kids[i] = branch(level - 1, (seed * 31 + i) % 9973)
         if level < 4 then break end
      end
      node.kids = kids
   end
   return node
end

local function total(node)
   local result = node.value
   for _, kid in ipairs(node.kids or {}) do
      result = result + total(kid)
   end
   return result
end

local function depth(node)
   local deepest = 0
   for _, kid in ipairs(node.kids or {}) do
      deepest = math.max(deepest, depth(kid))
   end
   return deepest + 1
end

local function leaves(node, digit)
   if not node.kids then
      return node.value % 10 == digit and 1 or 0
   end
   local count = 0
   for _, kid in ipairs(node.kids) do
      count = count + leaves(kid, digit)
   end
   return count
end

local made, checksum = 0, 0
for round = 1, 12 do
   local tree = branch(12, round)
   checksum = checksum + total(tree) + depth(tree) * 1000 + leaves(tree, round % 5)
   made = made + #tree.kids
end
print(checksum .. " " .. made)
