for _ = 1, 500 do
    local shell = io.popen("true")
    shell:read("a")
    shell:close()
end
