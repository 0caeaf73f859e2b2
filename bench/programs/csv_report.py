def main():
    categories = "Groceries,Rent,Travel,Books,Garden,Music,Repairs,Gifts".split(",")
    shops = "Fresh Market,Corner Shop,Station Kiosk,Old Town Books,Hardware Hall".split(",")
    text = "".join("2026-%02d-%02d,%s,%s %d,%d.%02d\n" % (i % 12 + 1, i % 28 + 1, categories[i % 8], shops[i % 5],
                                                        i % 13, i * 37 % 500, i % 100) for i in range(1, 150001))
    totals, counts, months = {}, {}, {}
    for line in text.splitlines():
        fields = line.split(",")
        category = fields[1]
        amount = float(fields[3])
        totals[category] = totals.get(category, 0) + amount
        counts[category] = counts.get(category, 0) + 1
        month = line[5:7]
        months[month] = months.get(month, 0) + amount
    report = []
    for key in sorted(totals):
        report.append("%14s %7d %12.2f %8.2f" % (key, counts[key], totals[key], totals[key] / counts[key]))
    for key in sorted(months):
        report.append("2026-%s %12.2f" % (key, months[key]))
    print("\n".join(report))


main()
