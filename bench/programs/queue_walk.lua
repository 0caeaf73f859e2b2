local size = 500
local wall = {}
for cell = 0, size * size - 1 do
   if cell * 7919 % 10007 % 100 < 22 then wall[cell] = true end
end
wall[0] = nil
wall[size * size - 1] = nil
local distance = {[0] = 0}
local reached = 1
local queue = {0}
local head, tail = 1, 1
local longest = 0
local steps = {-1, 1, -size, size}
while head <= tail do
   local cell = queue[head]
   queue[head] = nil
   head = head + 1
   local following = distance[cell] + 1
   local column = cell % size
   for _, step in ipairs(steps) do
      local neighbour = cell + step
      if not (step == -1 and column == 0) and not (step == 1 and column == size - 1)
            and neighbour >= 0 and neighbour < size * size and distance[neighbour] == nil and not wall[neighbour] then
         distance[neighbour] = following
         reached = reached + 1
         if following > longest then longest = following end
         tail = tail + 1
         queue[tail] = neighbour
      end
   end
end
print(reached .. " " .. longest .. " " .. (distance[size * size - 1] or "") .. " " .. tail)
