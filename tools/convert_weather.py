#!/usr/bin/env python3
"""Turn a published weather record into a talm weather file (SI units, IFLAGSI = 1).

Hourly records (MTSTEP = 0):  day hour year  air-temp(C) wind(m/s) humidity(%) precip(mm)
                               new-snow-density(0 = not known) solar(W/m2)
Daily records (MTSTEP = 1):   day year  max-temp(C) min-temp(C) dew-point(C) wind(m/s)
                               precip(mm) solar(W/m2, mean of the day)

Sources (see ../shared/data/README.md):
  bondville  half-hourly, UTC stamps; local standard time is UTC - 6 h
  alptal     hourly, hour 1..24 the end of the hour, local time

Hour h of a day is the hour that ends at h (1..24), as the model reads it. Examples:
  convert_weather.py bondville 1998-05-01 31 > weather.inp
  convert_weather.py --daily bondville 1998-05-01 32 > weather.inp
"""
import argparse
import datetime as dt
import math
import sys

DATA = {
    "bondville": "bondville_1998.dat",
    "alptal": "alptal_0405.txt",
}


def bondville(path):
    """Yield (end of hour in local standard time, T C, wind, RH %, precip mm, solar W/m2)."""
    halves = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 13 or not parts[0].isdigit():
                continue
            y, mo, d, h, mi = (int(p) for p in parts[:5])
            stamp = dt.datetime(y, mo, d, h, mi) - dt.timedelta(hours=6)  # local standard time
            wind, _, tk, rh, _, sw, _, pr = (float(p) for p in parts[5:])
            halves[stamp] = (tk - 273.15, wind, rh, pr * 1800.0, sw)
    # The hour ending at H holds the half hours stamped H-0:30 and H:00.
    for end in sorted(halves):
        if end.minute != 0:
            continue
        first = end - dt.timedelta(minutes=30)
        if first not in halves:
            continue
        a, b = halves[first], halves[end]
        yield end, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, a[3] + b[3], (a[4] + b[4]) / 2


def alptal(path):
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 12:
                continue
            y, mo, d, h = (int(p) for p in parts[:4])
            sw, _, snow, rain, tk, rh, wind, _ = (float(p) for p in parts[4:])
            end = dt.datetime(y, mo, d) + dt.timedelta(hours=h)
            yield end, tk - 273.15, wind, rh, (snow + rain) * 3600.0, sw


def label(end):
    """Day, hour, year of an hour end, with midnight as hour 24 of the day before."""
    if end.hour == 0:
        day = end - dt.timedelta(days=1)
        return day.timetuple().tm_yday, 24, day.year
    return end.timetuple().tm_yday, end.hour, end.year


def dew_point(t, rh):
    """Dew point (C) of air at t (C) and relative humidity rh (%), Magnus form."""
    a, b = 17.27, 237.7
    g = a * t / (b + t) + math.log(max(rh, 1.0) / 100.0)
    return b * g / (a - g)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("source", choices=sorted(DATA))
    p.add_argument("start", help="first day, YYYY-MM-DD")
    p.add_argument("days", type=int, help="number of days")
    p.add_argument("--daily", action="store_true", help="daily records instead of hourly ones")
    p.add_argument("--data", default=None, help="folder of the published records (default ../shared/data)")
    a = p.parse_args()
    import os
    folder = a.data or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "data")
    records = {"bondville": bondville, "alptal": alptal}[a.source](os.path.join(folder, DATA[a.source]))
    start = dt.datetime.fromisoformat(a.start)
    stop = start + dt.timedelta(days=a.days)
    hours = [r for r in records if start < r[0] <= stop]
    if len(hours) != 24 * a.days:
        sys.exit(f"the record holds {len(hours)} hours for {a.days} days from {a.start}, not {24 * a.days}")
    out = sys.stdout
    if not a.daily:
        for end, t, wind, rh, pr, sw in hours:
            jd, jh, jy = label(end)
            out.write(f"{jd:4d} {jh:3d} {jy:5d} {t:7.2f} {wind:6.2f} {min(rh, 100.0):6.1f} {pr:7.2f}  0 {max(sw, 0.0):7.1f}\n")
        return
    for k in range(a.days):
        day = hours[24 * k: 24 * (k + 1)]
        first = day[0][0] - dt.timedelta(hours=1)
        temps = [h[1] for h in day]
        rhs = [h[3] for h in day]
        dews = [dew_point(t, rh) for t, rh in zip(temps, rhs)]
        out.write(f"{first.timetuple().tm_yday:4d} {first.year:5d} {max(temps):7.2f} {min(temps):7.2f} "
                  f"{sum(dews) / 24:7.2f} {sum(h[2] for h in day) / 24:6.2f} {sum(h[4] for h in day):7.2f} "
                  f"{sum(max(h[5], 0.0) for h in day) / 24:7.1f}\n")


if __name__ == "__main__":
    main()
