import datetime


def main():
    weekends = 0
    days = 0
    last = ""
    for i in range(1, 60001):
        start = datetime.datetime(2020 + i % 7, i % 12 + 1, i % 28 + 1, 12)
        due = start + datetime.timedelta(days=i % 90 + 1)
        if due.isoweekday() in (6, 7):
            weekends += 1
        days += round((due.timestamp() - start.timestamp()) / 86400)
        last = f"{due.year:04d}-{due.month:02d}-{due.day:02d}"
    print(weekends, days, last)


main()
