#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/ from the test fixtures
and the examples: each seed is a real input file (or input set, parts separated by lines "%%"),
cut to the first records where the file is long, behind the option bytes of its target.
With target names as arguments (seeds.py wholerun) only their seeds are written."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIX = ROOT / "tests/input/fixtures"
EX = ROOT / "examples"
MAXLEN = 4000


def read(path):
    return path.read_bytes().replace(b"\r\n", b"\n")


def head(data, limit=MAXLEN):
    if len(data) <= limit:
        return data
    cut = data.rfind(b"\n", 0, limit)
    return data[: cut + 1]


def save(target, name, data):
    if sys.argv[1:] and target not in sys.argv[1:]:
        return
    d = ROOT / "fuzz/corpus" / target
    d.mkdir(parents=True, exist_ok=True)
    (d / ("seed-" + name)).write_bytes(data)


def parts(*files):
    return b"%%\n".join(files)


examples = sorted(p for p in EX.iterdir() if (p / "TALMMOD.FOF").exists())

# Free-format reader: option bytes (list shape and types), then the text.
texts = {
    "continued": b"1.0 2.0\n3.0 4.0\n",
    "nulls": b"5,,7\n",
    "repeat": b"3*0.5\n",
    "nullrepeat": b"2* 4\n",
    "slash": b"1 2 / 3\n",
    "quoted": b"'a ''quoted'' text' \"two\nlines\" 3\n",
    "exponents": b"2.12E-5 0.5 1 -53.72 1D3 +.5e+2\n",
    "blanklines": b"\n\n  \t\n1\r\n2\r\n",
    "bad": b"1 x 3\n",
}
for name, text in texts.items():
    save("listread", name + "-reals", bytes([2, 0x55]) + text)
    save("listread", name + "-ints", bytes([2, 0x00]) + text)
    save("listread", name + "-mixed", bytes([0x17, 0x24]) + text)
    save("listread", name + "-keyboard", bytes([0x0A, 0x55]) + text)
for e in examples:
    save("listread", e.name + "-site", bytes([0x17, 0x44]) + head(read(e / "site.inp")))

# Run file list: option byte (default file or named), the list, then the keyboard.
for e in examples:
    fof = read(e / "TALMMOD.FOF")
    save("runfilelist", e.name, bytes([0]) + fof)
    save("runfilelist", e.name + "-named", bytes([1]) + fof)
    save("runfilelist", e.name + "-replace", bytes([0]) + parts(fof.replace(b"main.out", b"sink.inp"), b"Y\n"))
save("runfilelist", "optionsfirst", bytes([0]) + b"0 0 1\nsite.inp\nweather.inp\nmoisture.inp\ntemperature.inp\nsink.inp\n"
     + b"1 2 3 4 6 10 11 12 13 15 16 17 1\n" + b"".join(b"o%d.out\n" % k for k in range(12)))

# Site file: option byte (bit 0 version 2, bit 1 potentials, bit 2 SI), site, temperature,
# moisture, two plant growth files, residue file.
growth = [read(FIX / "plant1.grw"), read(FIX / "plant2.grw"), read(FIX / "residue.res")]
for stem, v2 in (("v2layers", True), ("v3bare", False), ("v3full", False), ("v3growth", False)):
    files = [read(FIX / (stem + s)) for s in (".inp", ".tmp", ".moi")]
    save("sitefile", stem, bytes([5 if v2 else 4]) + parts(*files, *growth))
for e in examples:
    v2 = b"2." in read(e / "TALMMOD.FOF").split(b"\n")[0]
    files = [read(e / "site.inp"), head(read(e / "temperature.inp"), 1500), head(read(e / "moisture.inp"), 1500)]
    save("sitefile", e.name, bytes([5 if v2 else 4]) + parts(*files))

# Weather: option byte (MTSTEP in option % 3, step length index in bits 2-4, SI in bit 5,
# latitude in bits 6-7), start hour byte, records.
for e in examples:
    fof = read(e / "TALMMOD.FOF").split(b"\n")
    mtstep = int(fof[1].split()[0])
    si = 1 if b"SI" in fof[0] else 0
    data = head(read(e / "weather.inp"))
    save("weather", e.name, bytes([mtstep | si << 5, 0]) + data)
    if mtstep == 0:
        lines = read(e / "weather.inp").split(b"\n")
        for step, index in ((6, 4), (24, 7)):
            per_step = b"\n".join(lines[step - 1 :: step][:60]) + b"\n"
            save("weather", "%s-step%d" % (e.name, step), bytes([2 | index << 2 | si << 5, 0]) + per_step)
        save("weather", e.name + "-2h-start6", bytes([0 | 1 << 2 | si << 5, 3]) + data)

# Soil profiles: option byte (step length index, bit 3 moisture, bit 4 temperature, bit 5
# comparison), node count byte (NS - 2), start hour byte; moisture file, temperature file.
for e in examples:
    ns = len(read(e / "moisture.inp").split(b"\n")[0].split()) - 3
    files = [head(read(e / "moisture.inp"), 2000), head(read(e / "temperature.inp"), 2000)]
    save("profiles", e.name, bytes([0x18, ns - 2, 0]) + parts(*files))
    save("profiles", e.name + "-compare-6h", bytes([0x24 | 4, ns - 2, 1]) + parts(*files))
save("profiles", "inday", bytes([0x08, 1, 0]) + b"10 0 2001 0.3 0.3 0.3\n10 12 2001 0.5 0.5 0.6\n11 0 2001 0.2 0.2 0.2\n")

# Water sink: option byte (step length index), node count byte, start hour byte; records.
save("sink", "three-nodes", bytes([0, 1, 0]) + b"99 12 2001 0 0 0\n100 12 2001 0.001 0.002 0.001\n101 0 2001 0.003 0.002 0.0\n102 0 2001 0.0 0.001 0.001\n")
save("sink", "six-hours", bytes([4, 1, 2]) + b"100 6 2001 0.001 0.001 0.001\n100 18 2001 0.002 0 0\n101 24 2001 0.002 0 0\n")

# Plant growth and residue: option byte (number of plants in option % 3, bit 2 residue, bit 3
# version 2); plant 1, plant 2, residue file.
save("growth", "fixtures", bytes([2 | 4]) + parts(*growth))
save("growth", "series", bytes([2 | 8]) + parts(b"100 2001 0.5 5 0.2 1.0 0.3\n110 2001 0.7 7 0.4 2.0 0.5\n",
                                              b"100 2001 0.5 5 0.2 1.0 0.3\n120 2001 0.5 5 0.2 1.0 0.3\n"))
save("growth", "residue", bytes([4]) + parts(b"", b"", b"100 2001 2 5000 0.8 0.3 1000 4\n110 2001 4 7000 1.0 0.5 2000 6\n"))
save("growth", "yearend", bytes([1 | 4]) + parts(b"360 2000 0.5 5 1 0.2 1 0.3\n5 2001 0.6 5 1 0.3 1.2 0.4\n", b"",
                                                b"360 2000 2 5000 0.8 0.3 1000 4\n3 2001 4 7000 1.0 0.5 2000 6\n"))

# Whole run: byte 0 the example (in name order), then edits of four bytes: file (0-4 site,
# 5 weather, 6 moisture, 7 temperature), field number (two bytes), value (an index into the
# target's table of extreme values and changes, or 255 with a length byte and the text itself).
def edit(file, field, value):
    if isinstance(value, bytes):
        return bytes([file, field >> 8, field & 255, 255, len(value)]) + value
    return bytes([file, field >> 8, field & 255, value])


SITE, WEATHER, MOISTURE, TEMPERATURE = 0, 5, 6, 7
for k, e in enumerate(examples):
    save("wholerun", e.name, bytes([k]))
    save("wholerun", e.name + "-site", bytes([k]) + edit(SITE, 3, b"0") + edit(SITE, 12, b"1e-30"))
    save("wholerun", e.name + "-drivers", bytes([k]) + edit(WEATHER, 4, b"1e30") + edit(MOISTURE, 5, b"0.6")
         + edit(TEMPERATURE, 6, b"-40") + edit(WEATHER, 30, 70))
