local child = io.popen("seq 1500000")
local count = 0
for line in child:lines("L") do count = count + #line end
child:close()
print(count)
