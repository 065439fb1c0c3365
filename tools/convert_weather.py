#!/usr/bin/env python3
"""Turn a published weather record into a talm weather file (SI units, IFLAGSI = 1).

Hourly records (MTSTEP = 0):  day hour year  air-temp(C) wind(m/s) humidity(%) precip(mm)
                               new-snow-density(0 = not known) solar(W/m2)
Daily records (MTSTEP = 1):   day year  max-temp(C) min-temp(C) dew-point(C) wind(m/s)
                               precip(mm) solar(W/m2, mean of the day)

Sources (see ../shared/data/README.md):
  bondville  half-hourly, UTC stamps; local standard time is UTC - 6 h
  alptal     hourly, hour 1..24 the end of the hour, local time
  jokioinen  hourly, UTC stamps of the hour that begins at the stamp; local standard time is
             UTC + 2 h. Made fit to drive the model (see jokioinen() for the details):
             - missing air temperature, humidity and wind (-999) are interpolated linearly in
               time, missing precipitation is taken as none;
             - global radiation that is missing, or that the publisher filled by repeating the
               last valid value (a run of 3 or more equal values in daylight), is replaced by
               the mean of the valid values of the same hour on the 7 days before and after;
             - the wind, measured at 10 m, is brought to the 2 m of the temperature and humidity
               sensors with the logarithmic profile over short grass (FAO-56, eq. 47:
               u2 = u10 * 4.87 / ln(67.8 * 10 - 5.42)), so the site file's measurement
               height is 2 m;
             - --undercatch single-alter divides each hour's precipitation by the catch
               efficiency of a single-Alter-shielded weighing gauge for mixed and solid
               precipitation (Kochendorfer et al. 2017, HESS 21, 3525, eq. 4 with the 10 m
               wind: CE = exp(-a U (1 - atan(b T) + c)), a = 0.0623, b = 0.776, c = 0.431,
               U at most 9 m/s; T in C, atan in radians), with CE at most 1 (the function
               tends to 1 in warm rain); --undercatch none (the default) keeps the gauge
               values. Global radiation is missing until 17 May 2013: start after it.

Hour h of a day is the hour that ends at h (1..24), as the model reads it. Examples:
  convert_weather.py bondville 1998-05-01 31 > weather.inp
  convert_weather.py --daily bondville 1998-05-01 32 > weather.inp
  convert_weather.py --undercatch single-alter jokioinen 2013-09-01 1583 > weather.inp
"""
import argparse
import datetime as dt
import math
import sys

DATA = {
    "bondville": "bondville_1998.dat",
    "alptal": "alptal_0405.txt",
    "jokioinen": "jokioinen_2013_2017.csv",
}

MISSING = -999.0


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


JOKIOINEN_LAT, JOKIOINEN_LON = 60.81, 23.50
# Kochendorfer et al. (2017), eq. 4, single-Alter-shielded weighing gauge, wind at 10 m.
SINGLE_ALTER_10M = (0.0623, 0.776, 0.431, 9.0)


def catch_efficiency(t, u10, coefficients=SINGLE_ALTER_10M):
    """Fraction of the true precipitation that the gauge catches at air temperature t (C) and
    10 m wind u10 (m/s), limited to 1."""
    a, b, c, umax = coefficients
    return min(1.0, math.exp(-a * min(u10, umax) * (1.0 - math.atan(b * t) + c)))


def sun_elevation(utc_mid, lat, lon):
    """Solar elevation (degrees) at a UTC instant: declination after Cooper (1969), local solar
    time from the longitude alone (the equation of time, at most a quarter of an hour, left out)."""
    n = utc_mid.timetuple().tm_yday
    decl = math.radians(23.45) * math.sin(2.0 * math.pi * (284 + n) / 365.0)
    solar_hour = utc_mid.hour + utc_mid.minute / 60.0 + lon / 15.0
    angle = math.radians(15.0 * (solar_hour - 12.0))
    phi = math.radians(lat)
    s = math.sin(phi) * math.sin(decl) + math.cos(phi) * math.cos(decl) * math.cos(angle)
    return math.degrees(math.asin(max(-1.0, min(1.0, s))))


def interpolate_missing(values):
    """Replace MISSING entries by linear interpolation between the nearest valid neighbours (the
    nearest valid value at either end)."""
    valid = [i for i, v in enumerate(values) if v != MISSING]
    if not valid:
        return values
    out = list(values)
    for i in range(len(out)):
        if out[i] != MISSING:
            continue
        before = max((k for k in valid if k < i), default=None)
        after = min((k for k in valid if k > i), default=None)
        if before is None or after is None:
            out[i] = values[before if after is None else after]
        else:
            w = (i - before) / (after - before)
            out[i] = values[before] + w * (values[after] - values[before])
    return out


def radiation_fills(stamps, rg):
    """Indices of the hours whose global radiation is missing or a repetition by the publisher:
    in a run of 3 or more equal values, every value after the first, when the run lies in
    daylight (a value above 5 W/m2, or the sun more than 2 degrees up in one of its hours)."""
    bad = {i for i, v in enumerate(rg) if v == MISSING}
    i = 0
    while i < len(rg):
        j = i
        while j + 1 < len(rg) and rg[j + 1] == rg[i]:
            j += 1
        if rg[i] != MISSING and j - i + 1 >= 3:
            repeats = range(i + 1, j + 1)
            daylight = rg[i] > 5.0 or any(
                sun_elevation(stamps[k] + dt.timedelta(minutes=30), JOKIOINEN_LAT, JOKIOINEN_LON) > 2.0
                for k in repeats)
            if daylight:
                bad.update(repeats)
        i = j + 1
    return bad


def jokioinen_records(path):
    """Yield (UTC stamp of the start of the hour, record as a dict of column name to text) of the
    Jokioinen record, skipping lines that do not have every column."""
    with open(path) as f:
        header = f.readline().strip().split(",")
        for line in f:
            parts = line.strip().split(",")
            if len(parts) != len(header):
                continue
            rec = dict(zip(header, parts))
            yield dt.datetime(int(rec["yyyy"]), int(rec["mo"]), int(rec["dd"]), int(rec["hh"]), int(rec["mm"])), rec


def jokioinen(path, undercatch="none"):
    """Yield (end of hour in local standard time, T C, wind at 2 m, RH %, precip mm, solar W/m2)."""
    stamps, cols = [], {k: [] for k in ("Prec", "Tair", "U", "RH", "Rg")}
    for stamp, rec in jokioinen_records(path):
        stamps.append(stamp)
        for k in cols:
            cols[k].append(float(rec[k]))
    temp = interpolate_missing(cols["Tair"])
    rh = interpolate_missing(cols["RH"])
    u10 = interpolate_missing(cols["U"])
    prec = [0.0 if p == MISSING else p for p in cols["Prec"]]
    rg = cols["Rg"]
    bad = radiation_fills(stamps, rg)
    by_stamp = {s: i for i, s in enumerate(stamps)}
    solar = list(rg)
    first = min((i for i, v in enumerate(rg) if v != MISSING), default=len(rg))
    for i in bad:
        if i < first:
            continue  # before the radiation record begins: left missing, never invented
        near = [by_stamp.get(stamps[i] + dt.timedelta(days=d)) for d in range(-7, 8) if d != 0]
        near = [rg[k] for k in near if k is not None and k not in bad]
        solar[i] = sum(near) / len(near) if near else MISSING
    to_2m = 4.87 / math.log(67.8 * 10.0 - 5.42)
    for i, start in enumerate(stamps):
        if solar[i] == MISSING:
            continue  # no radiation at all near this hour (the first months of 2013)
        p = prec[i]
        if undercatch == "single-alter" and p > 0.0:
            p /= catch_efficiency(temp[i], u10[i])
        # The record of a stamp covers the hour that begins at it; local standard time is UTC + 2 h.
        end = start + dt.timedelta(hours=3)
        yield end, temp[i], u10[i] * to_2m, rh[i], p, solar[i]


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
    p.add_argument("--undercatch", choices=["none", "single-alter"], default="none",
                   help="jokioinen only: correct the gauge precipitation for wind-induced undercatch")
    a = p.parse_args()
    import os
    folder = a.data or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "data")
    if a.undercatch != "none" and a.source != "jokioinen":
        sys.exit("--undercatch applies to the jokioinen record only")
    path = os.path.join(folder, DATA[a.source])
    if a.source == "jokioinen":
        records = jokioinen(path, a.undercatch)
    else:
        records = {"bondville": bondville, "alptal": alptal}[a.source](path)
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
