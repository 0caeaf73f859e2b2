local path = os.tmpname()
local lines = io.open(path, "w")
for i = 1, 1000000 do
    lines:write("record ", i, ",", i * 7 % 1000, "\n")
end
lines:close()
local file = io.open(path, "r")
print(file:seek("end"))
file:close()
os.remove(path)
