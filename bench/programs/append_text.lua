local parts = {}
for i = 1, 600000 do
   parts[i] = "line number " .. i .. "\n"
end
print(#table.concat(parts))
