local path = os.tmpname()
os.execute("yes 'The quick brown fox jumps over the lazy dog, and then over the second dog' | head -c 100000000 > " .. path)
local count = 0
for _ in io.lines(path) do count = count + 1 end
os.remove(path)
print(count)
