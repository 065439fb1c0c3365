"""talm-export on every example: the CSV files and the NetCDF file hold the values of the
fixed-column output files to their printed precision. The fixed-column text is cut here by its
documented layouts, independently of the package's reader."""
import csv
import datetime as dt
import importlib.machinery
import importlib.util
import math
import os
import re
import subprocess
import sys

import netCDF4
import numpy as np
import pytest
import xarray as xr

from conftest import EXAMPLES, ROOT

EXPORT = os.path.join(ROOT, "tools", "talm-export")

ENERGY = ["solar_incoming", "solar_reflected", "solar_net_canopy", "solar_net_snow", "solar_net_residue",
          "solar_net_soil", "solar_net_total", "longwave_incoming", "longwave_outgoing", "longwave_net_canopy",
          "longwave_net_snow", "longwave_net_residue", "longwave_net_soil", "longwave_net_total",
          "sensible_heat", "latent_heat", "soil_heat_flux"]
WATER = ["precipitation", "snowmelt", "interception", "evapotranspiration", "transpiration",
         "storage_change_canopy", "storage_change_snow", "storage_change_residue", "storage_change_soil",
         "deep_percolation", "runoff", "ponded", "cumulative_evapotranspiration", "balance_error"]
SUMMARY = ["canopy_layers_above_snow", "snow_layers", "albedo_column", "albedo_surface", "zero_plane_displacement",
           "roughness_length", "wind_speed_below_canopy", "air_temperature_below_canopy", "surface_temperature",
           "solar_down_below_canopy", "solar_up_below_canopy", "longwave_down_below_canopy",
           "longwave_up_below_canopy", "sensible_heat_below_canopy", "latent_heat_below_canopy",
           "snowmelt_last_step"]
SUMMARY_WIDTHS = [4, 4, 7, 7, 6, 6, 7, 7, 7, 9, 9, 9, 9, 8, 8, 6]

# Output file of the examples -> (CSV table, field layout after the stamp, NetCDF variables in
# the order of the fields). A layout is a list of (first column, width, count; None = to the
# end of the record).
FILES = {
    "soiltemp.out": ("soil_temperature", [(12, 6, None)], ["soil_temperature"]),
    "totwater.out": ("total_water_content", [(12, 6, None)], ["total_water_content"]),
    "liqwater.out": ("liquid_water_content", [(12, 6, None)], ["liquid_water_content"]),
    "matric.out": ("matric_potential", [(12, 10, None)], ["matric_potential"]),
    "flux.out": ("water_flux", [(12, 6, None)], ["water_flux"]),
    "roots.out": ("root_extraction", [(12, 10, None)], ["root_extraction"]),
    "lateral.out": ("lateral_flow", [(12, 10, None)], ["lateral_flow"]),
    "energy.out": ("energy_balance", [(12, 9, None)], ENERGY),
    "water.out": ("water_balance", [(12, 8, None)], WATER),
    "frost.out": ("frost", [(12, 8, 4), (50, 6, None)],
                  ["thaw_depth", "frost_depth", "snow_depth", "snow_water_equivalent", "ice_content"]),
    "salt.out": ("salt", [(15, 10, None)], ["total_solute"]),
    "solute.out": ("solute", [(15, 10, None)], ["solute_concentration"]),
    "canopy.out": ("canopy_summary", [(12 + sum(SUMMARY_WIDTHS[:k]), w, 1) for k, w in enumerate(SUMMARY_WIDTHS)],
                   SUMMARY),
    "cantemp.out": ("canopy_temperature", [(12, 3, 1), (16, 6, None)],
                    ["canopy_layers", "air_temperature_above_canopy", "canopy_air_temperature", "leaf_temperature"]),
    "canhum.out": ("canopy_humidity", [(12, 3, 1), (16, 6, None)],
                   ["canopy_layers", "vapour_pressure_above_canopy", "canopy_vapour_pressure"]),
    "wind.out": ("canopy_wind", [(12, 3, 1), (16, 6, None)],
                 ["canopy_layers", "wind_speed_above_canopy", "canopy_wind_speed"]),
    "snowtemp.out": ("snow_temperature", [(12, 3, 1), (15, 6, 1), (23, 6, None)], None),
}
STAMP = re.compile(r"^ *(\d+) +(\d+) +(\d{4})$")


def when(day, hour, year):
    return dt.datetime(year, 1, 1) + dt.timedelta(days=day - 1, hours=hour)


def fields(line, layout):
    out = []
    for start, width, count in layout:
        end = len(line) if count is None else start + width * count
        out += [line[p:p + width] for p in range(start, end, width)]
    return out


def tolerance(text):
    """Half a unit of the last printed digit of a field (fixed or exponent form)."""
    text = text.strip()
    mantissa, _, exponent = text.upper().partition("E")
    decimals = len(mantissa.partition(".")[2])
    return 0.5 * 10.0 ** (-decimals + (int(exponent) if exponent else 0)) * 1.0001


def fixed_records(path, layout):
    """{time: [field texts]} of a fixed-column file, the first record of a time kept; records of
    the same time with a solute number (salt, solute files) are joined in file order."""
    records, joined = {}, path.endswith(("salt.out", "solute.out"))
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    assert "\r\n" in text or not text.strip(), path  # the fixed files keep their CR LF
    previous = None
    for line in text.split("\r\n"):
        m = STAMP.match(line[:12])
        if not m:
            continue
        t = when(int(m.group(1)), int(m.group(2)), int(m.group(3)))
        if joined and t in records and t == previous:
            records[t] += fields(line, layout)
        elif t not in records:
            records[t] = fields(line, layout)
        previous = t
    return records


# The SOIL LAYERS blocks of the main output file: after the stamp I4,I3,I5 the depth F6.3, then
# temperature F7.3, liquid water F6.3, ice F6.3 and matric potential F8.2 of each node.
MAIN_PROFILES = [(18, 7), (25, 6), (31, 6), (37, 8)]
MAIN_VARIABLES = ["instant_soil_temperature", "instant_liquid_water_content", "instant_ice_content",
                  "instant_matric_potential"]


def main_blocks(path):
    """{time: [field texts]} of the profile blocks of the main output file, the first block of
    a time kept; the fields ordered quantity by quantity, node by node within each."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    blocks, block = {}, None
    for line in lines + [""]:
        if line.strip() == "SOIL LAYERS :":
            block = []
            continue
        m = STAMP.match(line[:12]) if block is not None else None
        if m:
            block.append((when(int(m.group(1)), int(m.group(2)), int(m.group(3))), line))
        elif block:
            t = block[0][0]
            if t not in blocks:
                blocks[t] = [text[a:a + w] for a, w in MAIN_PROFILES for _, text in block]
            block = None
    return blocks


def marker(path):
    """The absent-layer marker named in the title of a canopy layer file."""
    with open(path, encoding="latin-1") as f:
        title = f.readline()
    return float(title.split("DESIGNATED BY")[1]) if "DESIGNATED BY" in title else None


def same(text, value, absent=None):
    """Whether VALUE (NaN = empty) is the field TEXT to its printed precision."""
    t = text.strip()
    if "*" in t or (absent is not None and t and abs(float(t) - absent) < 1e-9):
        return value is None or (isinstance(value, float) and math.isnan(value))
    if value is None or math.isnan(value):
        return False
    return abs(float(t) - value) <= tolerance(t)


def snow_row(texts):
    """Snow temperature record -> the order of the CSV columns: count, depth, the temperatures
    up the pack, the surface temperature last (in its own column)."""
    n = int(texts[0])
    return texts[:2] + texts[2:2 + n - 1], texts[2 + n - 1]


def export_tool():
    """tools/talm-export as a module (run in this process: the examples are exported faster)."""
    if "talm_export" not in sys.modules:
        loader = importlib.machinery.SourceFileLoader("talm_export", EXPORT)
        module = importlib.util.module_from_spec(importlib.util.spec_from_loader("talm_export", loader))
        loader.exec_module(module)
        sys.modules["talm_export"] = module
    return sys.modules["talm_export"]


@pytest.fixture(scope="module")
def exported(example_run, tmp_path_factory):
    done = {}

    def make(name):
        if name not in done:
            run_dir = example_run(name)
            out = tmp_path_factory.mktemp("export")
            nc = str(out / "run.nc")
            assert export_tool().main([run_dir, "--csv", str(out / "csv"), "--netcdf", nc]) == 0
            done[name] = (run_dir, str(out / "csv"), nc)
        return done[name]

    return make


@pytest.mark.parametrize("name", EXAMPLES)
def test_csv_and_netcdf_equal_the_fixed_files(exported, name):
    run_dir, csv_dir, nc_path = exported(name)
    nc = netCDF4.Dataset(nc_path)
    nc.set_auto_mask(False)
    times = [dt.datetime(*t.timetuple()[:6]) for t in
             netCDF4.num2date(nc["time"][:], nc["time"].units, nc["time"].calendar)]
    row_of = {t: i for i, t in enumerate(times)}
    data = {v: nc[v][:] for v in nc.variables}
    checked = []
    for filename, (table, layout, variables) in FILES.items():
        path = os.path.join(run_dir, filename)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            continue
        if not os.path.isfile(os.path.join(csv_dir, f"{table}.csv")):
            # Switched off in this run: the example's run file list does not name it as written.
            continue
        records = fixed_records(path, layout)
        absent = marker(path)
        with open(os.path.join(csv_dir, f"{table}.csv"), newline="") as f:
            raw = f.read()
        assert "\r" not in raw, f"{table}.csv has CR line ends"
        rows = list(csv.reader(raw.splitlines()))
        header, body = rows[0], rows[1:]
        assert header[0] == "time"
        stamps = [r[0] for r in body]
        assert len(stamps) == len(set(stamps)), f"{table}.csv repeats time stamps"
        assert not any("T24" in s for s in stamps)
        assert len(body) == len(records), f"{table}.csv: {len(body)} rows for {len(records)} records"
        csv_rows = {dt.datetime.fromisoformat(r[0]): [float(v) if v else None for v in r[1:]] for r in body}
        for t, texts in records.items():
            values = csv_rows[t]
            if variables is None:  # snow temperatures: a variable number per record
                inner, surface = snow_row(texts)
                got = values[:len(inner)]
                assert same(surface, values[-1]), (table, t)
                i = row_of[t]
                nc_inner = [data["snow_temperature_count"][i], data["snow_depth_snow_temperature_file"][i]]
                nc_inner += list(data["snow_temperature"][i, :len(inner) - 2])
                assert same(surface, float(data["snow_surface_temperature"][i]))
                texts = inner
            else:
                got = values
                nc_inner = np.concatenate([np.ravel(data[v][row_of[t]]) for v in variables])
            assert len(texts) <= len(got), (table, t)
            for k, text in enumerate(texts):
                assert same(text, got[k], absent), f"{table}.csv {t} field {k + 1}: {text!r} != {got[k]}"
                assert same(text, float(nc_inner[k]), absent), f"{nc_path} {table} {t} field {k + 1}: {text!r}"
        checked.append(table)
    # The profiles of the main output file, to their three decimals.
    blocks = main_blocks(os.path.join(run_dir, "main.out"))
    with open(os.path.join(csv_dir, "main_profiles.csv"), newline="") as f:
        rows = list(csv.reader(f.read().splitlines()))
    assert len(rows) - 1 == len(blocks) >= 1
    csv_rows = {dt.datetime.fromisoformat(r[0]): [float(v) if v else None for v in r[1:]] for r in rows[1:]}
    for t, texts in blocks.items():
        nc_values = np.concatenate([np.ravel(data[v][row_of[t]]) for v in MAIN_VARIABLES])
        for k, text in enumerate(texts):
            assert same(text, csv_rows[t][k]), f"main_profiles.csv {t} field {k + 1}: {text!r}"
            assert same(text, float(nc_values[k])), f"{nc_path} main profiles {t} field {k + 1}: {text!r}"
    checked.append("main_profiles")
    assert checked, "no output file compared"
    assert len(checked) == len(os.listdir(csv_dir)) - ("profile_comparison.csv" in os.listdir(csv_dir)), checked
    # Hour 24 is 00:00 of the next day: the daily records of the examples fall at midnight.
    assert any(t.hour == 0 and t.minute == 0 for t in times[1:])


def test_netcdf_follows_cf(exported):
    _, _, nc_path = exported("crop-residue-solutes")
    nc = netCDF4.Dataset(nc_path)
    assert nc.getncattr("Conventions") == "CF-1.8"
    for attr in ("title", "source", "history", "site_latitude", "site_elevation", "run_time_step_hours",
                 "run_output_switches"):
        assert attr in nc.ncattrs(), attr
    assert nc.getncattr("source").startswith("talm ")
    for name, var in nc.variables.items():
        assert "units" in var.ncattrs(), name
        if name not in nc.dimensions:
            assert var.getncattr("long_name"), name
    time = nc["time"]
    assert time.axis == "T" and time.standard_name == "time" and time.units.startswith("hours since ")
    for name in ("depth", "interface_depth"):
        z = nc[name]
        assert z.axis == "Z" and z.units == "m" and z.positive == "down"
    for name in nc.dimensions:  # coordinate variables carry no fill value
        assert "_FillValue" not in nc[name].ncattrs(), name
    assert nc["soil_temperature"].standard_name == "soil_temperature"
    assert nc["soil_temperature"].dimensions == ("time", "depth")
    assert nc["water_balance" if "water_balance" in nc.variables else "precipitation"].dimensions == ("time",)


def test_netcdf_round_trip(exported):
    import talm
    run_dir, _, nc_path = exported("snow-winter")
    ds = talm.read_run(run_dir).as_xarray()
    back = xr.open_dataset(nc_path)
    assert set(ds.data_vars) == set(back.data_vars)
    for name in ds.data_vars:
        np.testing.assert_allclose(back[name].values, ds[name].values, rtol=0, atol=1e-6, err_msg=name)
    assert (back.time.values == ds.time.values).all()
    np.testing.assert_array_equal(back.depth.values, ds.depth.values)
    assert back["snow_depth"].attrs["standard_name"] == "surface_snow_thickness"


def test_bad_run_directories(tmp_path, example_run):
    def export(*args):
        return subprocess.run([sys.executable, EXPORT, *args], capture_output=True, text=True, timeout=120)

    proc = export(str(tmp_path / "none"), "--csv", str(tmp_path / "csv"))
    assert proc.returncode == 1 and "no such directory" in proc.stderr
    proc = export(str(tmp_path), "--csv", str(tmp_path / "csv"))
    assert proc.returncode == 1 and "TALMMOD.FOF" in proc.stderr
    import shutil
    broken = tmp_path / "broken"
    shutil.copytree(example_run("bare-soil"), broken)
    os.remove(broken / "totwater.out")
    proc = export(str(broken), "--netcdf", str(tmp_path / "x.nc"))
    assert proc.returncode == 1 and "totwater.out" in proc.stderr and "missing" in proc.stderr
    proc = export(str(broken))
    assert proc.returncode == 64
