#!/usr/bin/env python3
"""Snow depth at Jokioinen: the model against the measured snow depth, winter by winter.

Usage: snow.py --talm EXE --out DIR [--work DIR] [--data DIR]

Runs examples/jokioinen-snow in a scratch copy twice: as it stands (precipitation corrected for
the wind-induced undercatch of the gauge) and with a weather file converted from the same record
without that correction. From each run it takes the snow depth of the frost and snow depth
output (hourly records, column SNOW, cm; hours without a record have no snow) and forms daily
means over the 24 hours of each day in local standard time (UTC + 2 h). The measured snow depth
of the published record (column SnowD, cm, UTC stamps of the hour that begins at the stamp) is
put on the same hours and averaged the same way. Writes DIR/snow.md (the section "Snow depth at
Jokioinen") and the figures DIR/snow-*.png, linked from the section as validation/snow-*.png.

Needs matplotlib (Debian package python3-matplotlib); a Python of its own without it is left for
/usr/bin/python3.
"""
import argparse
import datetime as dt
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from validation import pythonenv  # noqa: E402

pythonenv.ensure(["matplotlib"], __file__, sys.argv[1:], "snow.py")
import convert_weather  # noqa: E402
import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.dates as mdates  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXAMPLE = os.path.join(ROOT, "examples", "jokioinen-snow")
CONVERTER = os.path.join(ROOT, "tools", "convert_weather.py")
RECORD = "jokioinen_2013_2017.csv"
UTC_OFFSET = dt.timedelta(hours=2)  # local standard time at Jokioinen
SEASON_MONTHS = (11, 12, 1, 2, 3, 4)  # the winter of the tables: November to April
COVERED_CM = 1.0  # a day counts as snow-covered when its mean depth reaches this


# ---------------------------------------------------------------------------------------------
# Runs

def run_period(site_path):
    """First day and number of days of the run, from record B of the site file."""
    with open(site_path) as f:
        f.readline()
        jstart, hrstar, yrstar, jend, yrend = (int(v) for v in f.readline().split()[:5])
    if hrstar not in (0, 24):
        sys.exit(f"snow.py: the example starts at hour {hrstar}; whole days are expected")
    first = dt.date(yrstar, 1, 1) + dt.timedelta(days=jstart - 1 + (1 if hrstar == 24 else 0))
    last = dt.date(yrend, 1, 1) + dt.timedelta(days=jend - 1)
    return first, (last - first).days + 1


def run_summary(screen):
    """The lines of the run summary on the screen, without the title."""
    lines = screen.replace("\r", "\n").splitlines()
    for i, line in enumerate(lines):
        if line.strip() == "Run summary":
            out = []
            for rest in lines[i + 1:]:
                if not rest.strip():
                    break
                out.append(rest.strip())
            return out
    return []


def run_case(talm, workdir, name, weather_args, data):
    """Copy the example to workdir/name, optionally replace its weather file, run talm there."""
    case = os.path.join(workdir, name)
    shutil.copytree(EXAMPLE, case)
    first, days = run_period(os.path.join(case, "site.inp"))
    cmd = [sys.executable, CONVERTER] + weather_args + ["jokioinen", first.isoformat(), str(days)]
    if data:
        cmd[2:2] = ["--data", data]
    converted = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    with open(os.path.join(case, "weather.inp")) as f:
        stored = f.read()
    if name == "corrected" and converted != stored:
        print("snow.py: warning: the example's weather.inp differs from the converter's output", file=sys.stderr)
    if name != "corrected":
        with open(os.path.join(case, "weather.inp"), "w") as f:
            f.write(converted)
    proc = subprocess.run([talm], cwd=case, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if proc.returncode not in (0, 3):
        sys.exit(f"snow.py: talm ended with status {proc.returncode} in {case}:\n{proc.stdout[-2000:]}{proc.stderr}")
    return case, proc.returncode, run_summary(proc.stdout), precipitation_by_day(converted)


def precipitation_by_day(weather):
    """Daily precipitation totals (mm) of a talm hourly weather file."""
    totals = {}
    for line in weather.splitlines():
        parts = line.split()
        if len(parts) < 7:
            continue
        jd, yr = int(parts[0]), int(parts[2])
        day = dt.date(yr, 1, 1) + dt.timedelta(days=jd - 1)
        totals[day] = totals.get(day, 0.0) + float(parts[6])
    return totals


# ---------------------------------------------------------------------------------------------
# Snow depths

def modelled_daily(frost_path, first, days):
    """Daily mean snow depth (cm) of the frost and snow depth output, hourly records; hours
    without a record have no snow. Fields are cut by column: day 4, hour 3, year 5, then
    THAW, FROST, SNOW, SWE in fields of 8."""
    hourly = {}
    with open(frost_path) as f:
        for line in f:
            head = line[:12].split()
            if len(head) != 3 or not all(h.isdigit() for h in head):
                continue
            jd, hr, yr = (int(h) for h in head)
            hourly[(yr, jd, hr)] = float(line[28:36])
    daily = {}
    for k in range(days):
        day = first + dt.timedelta(days=k)
        jd = day.timetuple().tm_yday
        daily[day] = sum(hourly.get((day.year, jd, h), 0.0) for h in range(1, 25)) / 24.0
    return daily


def measured_daily(csv_path):
    """Daily mean measured snow depth (cm) per local day, from the 24 hours that end in it."""
    sums, counts = {}, {}
    for start, rec in convert_weather.jokioinen_records(csv_path):
        depth = float(rec["SnowD"])
        if depth == -999.0:
            continue
        end = start + dt.timedelta(hours=1) + UTC_OFFSET
        day = (end - dt.timedelta(minutes=1)).date()  # an hour ending at midnight is hour 24
        sums[day] = sums.get(day, 0.0) + depth
        counts[day] = counts.get(day, 0) + 1
    return {d: sums[d] / counts[d] for d in sums if counts[d] == 24}


# ---------------------------------------------------------------------------------------------
# Statistics

def winters(first, days):
    """(label, first day, last day) of every November-to-April season the run touches."""
    last = first + dt.timedelta(days=days - 1)
    out = []
    for y in range(first.year - 1, last.year + 1):
        a, b = dt.date(y, 11, 1), dt.date(y + 1, 4, 30)
        a2, b2 = max(a, first), min(b, last)
        if a2 > b2:
            continue
        label = f"{y}/{(y + 1) % 100:02d}"
        if (a2, b2) != (a, b):
            label += f" ({a2:%d %b %Y} to {b2:%d %b %Y})"
        out.append((label, a2, b2))
    return out


def statistics(model, measured, a, b):
    days = [a + dt.timedelta(days=k) for k in range((b - a).days + 1)]
    pairs = [(model[d], measured[d]) for d in days if d in model and d in measured]
    n = len(pairs)
    if n == 0:
        return None
    diffs = [m - o for m, o in pairs]
    bias = sum(diffs) / n
    rmse = math.sqrt(sum(x * x for x in diffs) / n)
    mm = sum(m for m, _ in pairs) / n
    mo = sum(o for _, o in pairs) / n
    sxy = sum((m - mm) * (o - mo) for m, o in pairs)
    sxx = sum((m - mm) ** 2 for m, _ in pairs)
    syy = sum((o - mo) ** 2 for _, o in pairs)
    r = sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else None
    return {
        "n": n, "bias": bias, "rmse": rmse, "r": r, "mean_model": mm, "mean_measured": mo,
        "max_model": max(m for m, _ in pairs), "max_measured": max(o for _, o in pairs),
        "covered_model": sum(1 for m, _ in pairs if m >= COVERED_CM),
        "covered_measured": sum(1 for _, o in pairs if o >= COVERED_CM),
    }


def season_precipitation(precip, a, b):
    return sum(v for d, v in precip.items() if a <= d <= b)


# ---------------------------------------------------------------------------------------------
# Figures

def figure(path, title, measured, runs, a, b):
    days = [a + dt.timedelta(days=k) for k in range((b - a).days + 1)]
    fig, ax = plt.subplots(figsize=(9, 3.6))
    ax.plot(days, [measured.get(d, float("nan")) for d in days], color="black", lw=1.6, label="measured")
    for label, daily, style in runs:
        ax.plot(days, [daily.get(d, float("nan")) for d in days], lw=1.2, label=label, **style)
    ax.set_ylabel("snow depth, cm (daily mean)")
    ax.set_title(title)
    ax.set_ylim(bottom=0)
    ax.xaxis.set_major_formatter(mdates.DateFormatter("%b %Y" if (b - a).days > 400 else "%d %b"))
    ax.grid(alpha=0.3)
    ax.legend(loc="upper right", fontsize=8)
    fig.autofmt_xdate()
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


# ---------------------------------------------------------------------------------------------
# Report

def dated(place):
    """'day 83 hour 3 2015, ...' with the calendar date of the hour added."""
    parts = place.split()
    if len(parts) >= 5 and parts[0] == "day" and parts[2] == "hour":
        try:
            jd, hr, yr = int(parts[1]), int(parts[3]), int(parts[4].rstrip(","))
        except ValueError:
            return place
        end = dt.datetime(yr, 1, 1) + dt.timedelta(days=jd - 1, hours=hr)
        return f"{place} [the hour ending {end:%d %b %Y %H:%M} local standard time]"
    return place


def fmt(x, digits=1):
    return "—" if x is None else f"{x:.{digits}f}"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--talm", required=True, help="the talm executable")
    p.add_argument("--out", required=True, help="folder for snow.md and the figures")
    p.add_argument("--work", default=None, help="scratch folder for the runs (default: a temporary one, removed)")
    p.add_argument("--data", default=None, help="folder of the published records (default ../shared/data)")
    a = p.parse_args()
    talm = os.path.abspath(a.talm)
    data = os.path.abspath(a.data) if a.data else os.path.join(ROOT, "..", "shared", "data")
    os.makedirs(a.out, exist_ok=True)
    work = a.work or tempfile.mkdtemp(prefix="talm-snow-")
    os.makedirs(work, exist_ok=True)
    try:
        for name in ("corrected", "uncorrected"):
            if os.path.exists(os.path.join(work, name)):
                shutil.rmtree(os.path.join(work, name))
        first, days = run_period(os.path.join(EXAMPLE, "site.inp"))
        cases = {
            "corrected": run_case(talm, work, "corrected", ["--undercatch", "single-alter"], a.data),
            "uncorrected": run_case(talm, work, "uncorrected", ["--undercatch", "none"], a.data),
        }
        model = {k: modelled_daily(os.path.join(c[0], "frost.out"), first, days) for k, c in cases.items()}
        measured = measured_daily(os.path.join(data, RECORD))
        seasons = winters(first, days)
        write_report(a.out, first, days, cases, model, measured, seasons)
    finally:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)


def write_report(out, first, days, cases, model, measured, seasons):
    styles = {"corrected": {"color": "tab:blue"}, "uncorrected": {"color": "tab:orange", "ls": "--"}}
    labels = {"corrected": "model, precipitation corrected (the example)",
              "uncorrected": "model, gauge precipitation as recorded"}
    runs = [(labels[k], model[k], styles[k]) for k in ("corrected", "uncorrected")]
    figures = []
    for label, a, b in seasons:
        tag = f"{a.year}-{(a.year + 1) % 100:02d}" if a.month >= 7 else f"{a.year - 1}-{a.year % 100:02d}"
        name = f"snow-{tag}.png"
        figure(os.path.join(out, name), f"Jokioinen, winter {label}", measured, runs, a, b)
        figures.append((label, name))
    last = first + dt.timedelta(days=days - 1)
    figure(os.path.join(out, "snow-all.png"), "Jokioinen, the whole run", measured, runs, first, last)

    L = []
    w = L.append
    w("## Snow depth at Jokioinen\n")
    w(f"The example `examples/jokioinen-snow` (grass on clay at the observatory field of the Finnish "
      f"Meteorological Institute at Jokioinen, 60.81 N, 23.50 E, 104 m) is run hourly from "
      f"{first:%d %B %Y} to {last:%d %B %Y} and its snow depth is compared with the snow depth measured "
      f"at the site. Weather and snow depth: Finnish Meteorological Institute, open data, Jokioinen "
      f"observatory, 2013-2017 (CC BY 4.0); the record is `jokioinen_2013_2017.csv` of the shared data. "
      f"The measured snow depth is used only here: nothing of the set-up was fitted to it.\n")
    w("Set-up and choices:\n")
    w("- **Start.** Global radiation is missing from the record until 17 May 2013; the run starts on "
      "1 September 2013, so no invented radiation drives it, and September and October serve as "
      "spin-up of the soil before the first snow.")
    w("- **Weather.** Converted with `tools/convert_weather.py jokioinen` to local standard time "
      "(UTC + 2 h); radiation that the publisher filled by repeating a value is replaced by the mean "
      "of the same hour on the surrounding days; the 10 m wind is brought to the 2 m of the "
      "temperature and humidity sensors with the logarithmic profile over short grass. The model "
      "decides between rain and snow from the air temperature (snow below 1 °C).")
    w("- **Precipitation.** The gauge precipitation is not corrected for the undercatch of snow "
      "in wind. The example divides each hour's precipitation by the catch efficiency of a "
      "single-Alter-shielded weighing gauge (Kochendorfer et al. 2017, HESS 21, 3525, eq. 4 with "
      "the 10 m wind; at most 1), chosen before any comparison; the second run uses the gauge "
      "values as recorded.")
    w("- **Site.** A short grass sward (0.10 m, leaf area index 2) on a clay soil (50 % clay in the "
      "top 0.25 m, 60 % below; Campbell retention with the clay class values of Clapp and "
      "Hornberger 1978), every value from the site's description; see the example's README.")
    w("- **Comparison.** Daily means of the snow depth over the 24 hours of each day in local "
      "standard time, for the model (hourly frost and snow depth output, column SNOW) and for the "
      "measurement (the automatic sensor's hourly values, placed on the hours they cover). Winter = "
      f"1 November to 30 April. Bias = model − measured; RMSE and bias in cm; r is the correlation "
      f"of the daily values. A day counts as snow-covered when its mean depth is at least "
      f"{COVERED_CM:.0f} cm.\n")

    w("Runs:\n")
    for k in ("corrected", "uncorrected"):
        _, status, summary, _ = cases[k]
        def value(title):
            line = next((s for s in summary if s.startswith(title)), "")
            return line.split(":", 1)[-1].strip() if line else "?"
        given = value("Sub-steps given up")
        where = [s.split(":", 1)[-1].strip() for s in summary if s.startswith("Given up at")]
        where += [s for s in summary if s.startswith("day ") or s.startswith("and ")]
        where = [dated(" ".join(x.split())) for x in where]
        err = value("Water balance error").replace(" (largest daily residual)", "")
        w(f"- {labels[k]}: exit status {status}; sub-steps given up: {given}"
          + (f" ({'; '.join(where)})" if where else "")
          + f"; largest daily water balance residual {err}.")
    w("")

    for k in ("corrected", "uncorrected"):
        w(f"### {labels[k][0].upper()}{labels[k][1:]}\n")
        w("| winter | days | precipitation, mm | measured mean, cm | model mean, cm | bias, cm | RMSE, cm "
          "| r | max measured / model, cm | snow-covered days measured / model |")
        w("|---|---|---|---|---|---|---|---|---|---|")
        for label, a, b in seasons:
            s = statistics(model[k], measured, a, b)
            if s is None:
                continue
            pr = season_precipitation(cases[k][3], a, b)
            w(f"| {label} | {s['n']} | {pr:.0f} | {fmt(s['mean_measured'])} | {fmt(s['mean_model'])} | "
              f"{s['bias']:+.1f} | {s['rmse']:.1f} | {fmt(s['r'], 2)} | {s['max_measured']:.0f} / "
              f"{s['max_model']:.0f} | {s['covered_measured']} / {s['covered_model']} |")
        w("")

    full = [(a, b) for label, a, b in seasons if (b - a).days >= 180]
    if full:
        summary = []
        for k in ("corrected", "uncorrected"):
            st = [statistics(model[k], measured, a, b) for a, b in full]
            st = [x for x in st if x]
            if st:
                summary.append(f"{labels[k]}: mean bias {sum(x['bias'] for x in st) / len(st):+.1f} cm, "
                               f"mean RMSE {sum(x['rmse'] for x in st) / len(st):.1f} cm")
        w(f"Over the {len(full)} whole winters: " + "; ".join(summary) + ". The record holds no snow water "
          "equivalent, so an error of depth cannot be split here into an error of the precipitation "
          "and one of the snow density.\n")
    w("Daily snow depth, measured and modelled:\n")
    w("![Snow depth at Jokioinen, the whole run](validation/snow-all.png)\n")
    for label, name in figures:
        w(f"![Snow depth at Jokioinen, winter {label}](validation/{name})\n")
    with open(os.path.join(out, "snow.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(L))


if __name__ == "__main__":
    main()
