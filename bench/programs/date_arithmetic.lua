local weekends, days, last = 0, 0, ""
for i = 1, 60000 do
   local year, month, day = 2020 + i % 7, i % 12 + 1, i % 28 + 1
   local from = os.time{year = year, month = month, day = day, hour = 12}
   local due = os.time{year = year, month = month, day = day + i % 90 + 1, hour = 12}
   local date = os.date("*t", due)
   if date.wday == 1 or date.wday == 7 then weekends = weekends + 1 end
   days = days + math.floor((due - from) / 86400 + 0.5)
   last = string.format("%04d-%02d-%02d", date.year, date.month, date.day)
end
print(weekends .. " " .. days .. " " .. last)
