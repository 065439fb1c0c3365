"""The reader of the package: the run file list, the cutting of fixed-column records, time
stamps, repeated records, the profile comparison and the sampling of profiles."""
import os
import shutil

import numpy as np
import pandas as pd
import pytest

import talm
import talm.runlist
from talm.runlist import recognise_version

from conftest import ROOT, run_in


@pytest.mark.parametrize("record, expected", [
    ("0 0 0", (None, False)),                       # no version record: the option record
    ("Run file list, version 3.0 SI", (3, True)),
    ("Soil run, version 2.8", (2, True)),           # version 2, long output form
    ("Soil run, version 2.4 SI", (2, False)),
    ("Plot 12, v3.0", (None, False)),               # the 1 of 12 decides: an option record
    ("Title without the letter: 3.0", (None, False)),  # the 0 of 3.0 comes first
    ("S version" + " " * 69 + "28", (2, False)),    # an 8 in column 80 is not seen
    ("Something else", (0, False)),                 # S, then neither 2 nor 3
])
def test_version_record(record, expected):
    assert recognise_version(record) == expected


@pytest.mark.parametrize("text, count, expected", [
    ("5,,7\n", 3, [5, 0, 7]),                   # a null value between two commas
    ("1 2,\n3 3*0.5\n", 6, [1, 2, 3, 0.5, 0.5, 0.5]),  # a list over two lines, a repeat
    ("4 / 9\n", 3, [4, 0, 0]),                   # a slash ends the list
    ("\n2* 6 ! comment\n", 3, [0, 0, 6]),       # blank lines skipped, text after the last value
    ("1.5D-2\n", 1, [0.015]),
])
def test_free_format_lists(tmp_path, text, count, expected):
    (tmp_path / "r").write_text(text)
    assert talm.runlist.Records(str(tmp_path / "r")).values(count) == pytest.approx(expected)


def test_short_and_long_forms(example_run):
    short = talm.read_run_file_list(os.path.join(ROOT, "examples", "version2"))
    assert (short.version, short.long_form, short.iflagsi) == (2, False, 1)
    assert short.lvlout[3] == 1 and short.lvlout[11] == 24 and short.lvlout[5] == 0 and short.lvlout[20] == 24
    assert os.path.basename(short.outputs["profile"]) == "profile.out" and "liqwater" not in short.outputs
    assert short.written_roles() == ["main", "soiltemp", "totwater", "water"]
    long = talm.read_run_file_list(os.path.join(ROOT, "examples", "crop"))
    assert (long.version, long.long_form) == (3, True)
    assert long.lvlout[2] == 0 and long.lvlout[18] == 24 and long.lvlout[19] == 24
    assert os.path.basename(long.outputs["wind"]) == "wind.out"
    run = talm.read_run(example_run("version2"))
    assert set(run.frames) == {"main_profiles", "soil_temperature", "total_water_content", "water_balance"}
    # The main output's profiles hold the same state to more decimals: the daily records at
    # hour 24 against the interval means of the hourly soil temperature file are not the same
    # quantity, but the first record (the initial state) is.
    first = run.main_profiles.index[0]
    np.testing.assert_allclose(run.profile("instant_soil_temperature").loc[first].values,
                               run.profile("soil_temperature").loc[first].values, atol=0.051)


SITE = "Synthetic run\n1 0 2001 2 2001\n45 30 5.0 180 12.0 500\n0 0 0 3 0 0.01 1 0 0 0 0 0 0\n"
RUNLIST = ("Run file list, version 3.0 SI\n0 1 0 0\nsite.inp\nw\nm\nt\n"
           "24 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n"
           "main.out\nsoiltemp.out\n" + "".join(f"f{k}\n" for k in range(3, 14)) + "frost.out\n"
           + "".join(f"g{k}\n" for k in range(15, 20)))
MAIN = (" Synthetic run\n\n SOIL LAYERS :\n DAY HR  YR  DEPTH   TEMP WATER  ICE   MATRIC\n"
        "               (M)     (C) (M/M) (M/M)    (M)\n"
        "   1  0 2001 0.000  1.000 0.300 0.000   -1.00\n"
        "   1  0 2001 0.025  1.000 0.300 0.000   -1.00\n"
        "   1  0 2001 1.000  1.000 0.300 0.000   -1.00\n")
SOILTEMP = (" AVERAGE PREDICTED SOIL TEMPERATURES FOR EACH NODE (C)\n"
            "  DY HR  YR   0.00  0.03  1.00\n"
            "   1  0 2001   1.0   2.0   3.0\n"
            "   1 24 2001-100.0******   3.5\n"   # touching values, an overflowing field
            "   2  0 2001   9.0   9.0   9.0\n"   # the same instant again: the first is kept
            " 365 24 2001   4.0   5.0   6.0\n")  # hour 24 of the last day: the next year
FROST = ("\n                     FROST AND SNOW DEPTH\n\n\n DAY HR  YR     THAW   FROST    SNOW     SWE"
         "      ICE CONTENT OF EACH NODE (M3/M3)\n                 CM      CM      CM       MM"
         "        0.00  0.03  1.00\n"
         "   1 10 2001     0.0     1.1     0.0     0.0       0.192 0.165 0.000\n"
         "   1 11 2001     1.5     1.5     0.0     0.0       0.000 0.000 0.000\n \n"   # closing
         "   1 11 2001     0.0     0.0     0.0     0.0       0.000 0.000 0.000\n"      # opening zero record
         "   1 12 2001     0.0     2.0    10.0    25.5       0.200 0.000 0.000\n")


@pytest.fixture
def synthetic(tmp_path):
    for name, text in (("TALMMOD.FOF", RUNLIST), ("site.inp", SITE), ("main.out", MAIN),
                       ("soiltemp.out", SOILTEMP), ("frost.out", FROST)):
        (tmp_path / name).write_bytes(text.replace("\n", "\r\n").encode())
    return tmp_path


def test_fixed_columns_stamps_and_repeats(synthetic):
    run = talm.read_run(str(synthetic))
    assert list(run.depths) == [0.0, 0.025, 1.0]  # three decimals from the main output file
    st = run.soil_temperature
    assert list(st.columns) == ["soil_temperature_0.00m_C", "soil_temperature_0.025m_C", "soil_temperature_1.00m_C"]
    assert list(st.index) == [pd.Timestamp("2001-01-01 00:00"), pd.Timestamp("2001-01-02 00:00"),
                              pd.Timestamp("2002-01-01 00:00")]
    assert st.iloc[1, 0] == -100.0 and np.isnan(st.iloc[1, 1]) and st.iloc[1, 2] == 3.5
    frost = run.frost
    assert frost.index.is_unique and len(frost) == 3
    assert frost.loc["2001-01-01 11:00", "thaw_depth_cm"] == 1.5  # the closing record, not the zero record
    assert frost.loc["2001-01-01 12:00", "swe_mm"] == 25.5
    assert frost.loc["2001-01-01 10:00", "ice_content_0.025m_m3m3"] == 0.165
    assert run.site["latitude"] == 45.5 and run.site["time_step_hours"] == 1
    assert run.options["lvlout"][15] == 1 and run.options["mtstep"] == 0
    # A profile: time x depth in m, and values between nodes and records.
    prof = run.profile("soil_temperature")
    assert list(prof.columns) == [0.0, 0.025, 1.0]
    got = run.sample("soil_temperature", ["2001-01-02 00:00", "2001-07-02 12:00", "2001-01-01"], [1.0, 1.0, 2.0])
    assert got[0] == 3.5
    assert got[1] == pytest.approx(3.5 + 2.5 * (181.5 / 364.0))  # 181.5 of the 364 days after Jan 2
    assert np.isnan(got[2])  # below the deepest node


def test_missing_output_file(synthetic):
    os.remove(synthetic / "frost.out")
    with pytest.raises(talm.RunReadError, match="frost.out"):
        talm.read_run(str(synthetic))
    with pytest.raises(talm.RunReadError, match="TALMMOD.FOF"):
        talm.read_run(str(synthetic / ".."))


def test_measured_against_simulated(tmp_path, talm_program):
    """A run with the profile comparison on (LVLOUT(2)): the measurements of day 130 hour 12."""
    run_dir = tmp_path / "bare-soil"
    shutil.copytree(os.path.join(ROOT, "examples", "bare-soil"), run_dir)
    fof = (run_dir / "TALMMOD.FOF").read_text().splitlines()
    switches = fof[6].split()
    switches[16] = "1"
    fof[6] = " ".join(switches)
    (run_dir / "TALMMOD.FOF").write_text("\n".join(fof) + "\n")
    for name, first in (("moisture.inp", "0.28 0.29 0.30 0.31 0.31 0.32 0.33 0.34 0.35 0.35 0.36 0.37 0.37 0.38 0.38"),
                        ("temperature.inp", "15.0 15.0 14.8 14.5 14.2 14.0 13.6 13.3 13.0 12.8 12.4 12.1 11.8 11.6 11.3")):
        lines = (run_dir / name).read_text().splitlines()
        lines.insert(1, "130 12 1998 " + first)
        if name == "moisture.inp":
            lines.append("152 0 1998 " + first)
        (run_dir / name).write_text("\n".join(lines) + "\n")
    run_in(str(run_dir), talm_program)
    run = talm.read_run(str(run_dir))
    text = [line for line in (run_dir / "profile.out").read_text().splitlines() if line[1:3].strip().isdigit()]
    # The start (hour 0 of day 121), day 130 hour 12 and the last record (hour 0 of day 152,
    # compared at hour 24 of day 151), 15 nodes each.
    assert len(text) == 45
    every = run.comparison
    assert sorted(set(every["time"])) == [pd.Timestamp("1998-05-01 00:00"), pd.Timestamp("1998-05-10 12:00"),
                                          pd.Timestamp("1998-06-01 00:00")]
    cmp = every[every["time"] == pd.Timestamp("1998-05-10 12:00")].reset_index(drop=True)
    assert len(cmp) == 15 and list(cmp["depth_m"]) == list(run.depths)
    for line, (_, row) in zip(text, every.iterrows()):
        assert row["measured_water_content_m3m3"] == float(line[24:30])
        assert row["simulated_water_content_m3m3"] == float(line[30:36])
        assert row["measured_soil_temperature_C"] == float(line[39:45])
        assert row["simulated_soil_temperature_C"] == float(line[45:51])
    measured = run.profile("measured_soil_temperature")
    assert measured.loc[pd.Timestamp("1998-05-10 12:00")].iloc[2] == 14.8
    assert measured.iloc[0, 2] == 13.8 and list(measured.columns) == list(run.depths)  # the start record
    # The simulated hourly soil temperature of that hour, against the comparison's prediction.
    sim = run.sample("soil_temperature", [pd.Timestamp("1998-05-10 12:00")] * 3, run.depths[:3])
    np.testing.assert_allclose(sim, cmp["simulated_soil_temperature_C"][:3], atol=0.051)


def test_as_xarray_matches_frames(example_run):
    run = talm.read_run(example_run("crop-residue-solutes"))
    ds = run.as_xarray()
    np.testing.assert_allclose(ds["soil_temperature"].sel(time=run.soil_temperature.index).values,
                               run.profile("soil_temperature").values, atol=1e-5)
    assert ds["total_solute"].dims == ("time", "solute", "depth") and ds.sizes["solute"] == 2
    assert ds["leaf_temperature"].dims == ("time", "plant", "canopy_column")
    wb = run.water_balance
    np.testing.assert_allclose(ds["evapotranspiration"].sel(time=wb.index).values, wb["evapotranspiration_mm"],
                               atol=1e-5)
    assert ds.attrs["site_nplant"] == 2 and ds.attrs["run_time_step_hours"] == 1
    assert all("units" in ds[v].attrs and ds[v].attrs["long_name"] for v in ds.data_vars)


def test_run_summary(example_run):
    """The run summary at the end of the main output: the counts and the largest daily residual."""
    run = talm.read_run(example_run("crop"))
    summary = run.summary
    with open(run.files.get("main", os.path.join(run.run_dir, "main.out")), encoding="latin-1") as f:
        text = f.read()
    tail = text[text.rindex("Run summary"):]
    assert summary["time_steps"] == 744 and f"Time steps          :        744" in tail
    assert summary["substeps_given_up"] == 0
    assert summary["newton_iterations"] > summary["sub_steps"] >= summary["time_steps"]
    assert f"{summary['largest_daily_balance_error_mm']:10.2f} mm" in tail
    assert talm.read_run_summary(os.devnull) == {}
