"""Reading a talm run: the run file list says which output files the run wrote; each is read into
a pandas DataFrame indexed by time, with one column per value, its unit in its name."""
import datetime as dt
import os
import shutil
import subprocess

import numpy as np
import pandas as pd

from . import layouts
from .runlist import RUN_FILE_LIST, Records, RunListError, read_run_file_list

# Output roles of the run file list and the names of their frames.
FRAME_NAMES = {
    "soiltemp": "soil_temperature", "totwater": "total_water_content",
    "liqwater": "liquid_water_content", "matric": "matric_potential",
    "cantemp": "canopy_temperature", "canhum": "canopy_humidity", "snowtemp": "snow_temperature",
    "energy": "energy_balance", "water": "water_balance", "flux": "water_flux",
    "roots": "root_extraction", "lateral": "lateral_flow", "frost": "frost", "salt": "salt",
    "solute": "solute", "profile": "profile_comparison", "canopy": "canopy_summary",
    "wind": "canopy_wind",
}
ROLES = {name: role for role, name in FRAME_NAMES.items()}

# Quantities that run.profile() gives as a time x depth table, and the frame that holds each.
PROFILE_FRAMES = {
    "soil_temperature": "soil_temperature", "total_water_content": "total_water_content",
    "liquid_water_content": "liquid_water_content", "matric_potential": "matric_potential",
    "root_extraction": "root_extraction", "lateral_flow": "lateral_flow",
    "ice_content": "frost", "water_flux": "water_flux",
    "measured_water_content": "profile_comparison", "simulated_water_content": "profile_comparison",
    "measured_soil_temperature": "profile_comparison",
    "simulated_soil_temperature": "profile_comparison",
    "instant_soil_temperature": "main_profiles", "instant_liquid_water_content": "main_profiles",
    "instant_ice_content": "main_profiles", "instant_matric_potential": "main_profiles",
    "instant_solute_concentration": "main_profiles", "instant_total_solute": "main_profiles",
}

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class RunReadError(Exception):
    """A run directory that cannot be read: no run file list, or an output file missing."""


class Run:
    """The outputs of one run.

    frames      dict: frame name -> DataFrame (index `time`), one per output file read
    depths      soil node depths, m, positive down (from the main output file, 3 decimals)
    site        dict: title, latitude, slope, aspect, solar noon, elevation, start, end, counts
    options     dict: input format version, run options, time step, output switches
    comparison  measured against simulated profiles (long form), or None
    files       dict: frame name -> path of the output file it was read from
    Each frame is also an attribute: run.soil_temperature, run.water_balance, ...
    """

    def __init__(self, run_dir, runlist, site, depths, frames, tables, files, comparison, program=None):
        self.run_dir = run_dir
        self.runlist = runlist
        self.site = site
        self.depths = np.asarray(depths, dtype=float)
        self.frames = frames
        self.tables = tables
        self.files = files
        self.comparison = comparison
        self.program = program
        self.options = {
            "input_format_version": runlist.version,
            "long_output_form": runlist.long_form,
            "mtstep": runlist.mtstep, "iflagsi": runlist.iflagsi,
            "inph2o": runlist.inph2o, "mwatrxt": runlist.mwatrxt,
            "time_step_hours": site.get("time_step_hours"),
            "lvlout": dict(runlist.lvlout),
        }

    def __getattr__(self, name):
        frames = self.__dict__.get("frames", {})
        if name in frames:
            return frames[name]
        raise AttributeError(f"{name!r}: no such frame in this run (frames: {', '.join(frames)})")

    def __repr__(self):
        return f"<talm.Run {self.run_dir}: {', '.join(self.frames)}>"

    def profile(self, quantity):
        """QUANTITY (e.g. 'soil_temperature', 'matric_potential', 'ice_content',
        'measured_soil_temperature') as a DataFrame time x depth, columns the depths in m
        (water_flux: the depths midway between its two nodes)."""
        if quantity not in PROFILE_FRAMES:
            raise KeyError(f"{quantity!r} is no profile quantity (known: {', '.join(PROFILE_FRAMES)})")
        frame = PROFILE_FRAMES[quantity]
        if frame not in self.tables:
            raise KeyError(f"{quantity!r}: the run wrote no {frame.replace('_', ' ')} output")
        table = self.tables[frame]
        cols = [c for c in table.columns if c.var == quantity]
        key = "interface_depth" if quantity == "water_flux" else "depth"
        df = self.frames[frame][[c.name for c in cols]]
        df.columns = pd.Index([c.coords[key] for c in cols], name="depth_m")
        return df

    def sample(self, quantity, times, depths):
        """QUANTITY at the pairs (TIMES[i], DEPTHS[i]): linear in depth between nodes and linear
        in time between records; NaN outside the records or the nodes."""
        prof = self.profile(quantity)
        times = pd.DatetimeIndex(pd.to_datetime(times))
        depths = np.broadcast_to(np.asarray(depths, dtype=float), (len(times),))
        t_rec = prof.index.values.astype("datetime64[s]").astype(np.int64).astype(float)
        t_q = times.values.astype("datetime64[s]").astype(np.int64).astype(float)
        z = prof.columns.values.astype(float)
        v = prof.values
        # First in depth for every record, then in time.
        out = np.full(len(times), np.nan)
        for i, (tq, zq) in enumerate(zip(t_q, depths)):
            if not (z[0] <= zq <= z[-1]) or len(t_rec) == 0 or not (t_rec[0] <= tq <= t_rec[-1]):
                continue
            k = np.searchsorted(t_rec, tq)
            lo, hi = (k, k) if t_rec[min(k, len(t_rec) - 1)] == tq else (k - 1, k)
            col_lo = np.interp(zq, z, v[lo])
            if hi == lo:
                out[i] = col_lo
            else:
                col_hi = np.interp(zq, z, v[hi])
                w = (tq - t_rec[lo]) / (t_rec[hi] - t_rec[lo])
                out[i] = col_lo + w * (col_hi - col_lo)
        return out

    @property
    def summary(self):
        """The run summary at the end of the main output file (see read_run_summary)."""
        return read_run_summary(self.runlist.outputs["main"])

    def as_xarray(self):
        """The run as an xarray Dataset (CF 1.8), as written by talm-export --netcdf."""
        from .dataset import as_xarray
        return as_xarray(self)

    def program_version(self):
        """'talm <version>' of the program that `program`, $TALM_PROGRAM, build/release/talm or
        `talm` on PATH names, or 'talm (version unknown)'."""
        candidates = [self.program, os.environ.get("TALM_PROGRAM"),
                      os.path.join(ROOT, "build", "release", "talm"), shutil.which("talm")]
        for p in candidates:
            if p and os.path.isfile(p) and os.access(p, os.X_OK):
                try:
                    out = subprocess.run([p, "--version"], capture_output=True, text=True, timeout=10,
                                         stdin=subprocess.DEVNULL)
                except (OSError, subprocess.SubprocessError):
                    continue
                if out.returncode == 0 and out.stdout.strip():
                    return out.stdout.strip().splitlines()[0]
        return "talm (version unknown)"


def read_site(path):
    """Title, period, site and counts: the records A to D of the site file."""
    rec = Records(path)
    title = rec.name()
    jstart, hrstar, yrstar, jend, yrend = rec.values(5, int)
    altdeg, altmin, slope, aspect, hrnoon, elev = rec.values(6, float)
    counts = rec.values(7, float)
    latitude = altdeg + (altmin / 60.0 if altdeg >= 0 else -abs(altmin) / 60.0)
    return {
        "title": title.strip(), "name": title.strip(),
        "latitude": latitude, "slope_percent": slope, "aspect": aspect,
        "solar_noon": hrnoon, "elevation": elev,
        "pressure_kpa": 101.3 * float(np.exp(-elev / 8278.0)),
        "start": layouts.stamp_time(jstart, hrstar, yrstar),
        "end": layouts.stamp_time(jend, 24, yrend),
        "nplant": int(counts[0]), "nsp": int(counts[1]), "nr": int(counts[2]),
        "ns": int(counts[3]), "nsalt": int(counts[4]), "tolerance": counts[5],
        "time_step_hours": int(counts[6]),
    }


def main_output_depths(path):
    """Soil node depths (three decimals) of the first soil profile of the main output file."""
    depths, inside = [], False
    for line in layouts.lines(path):
        if line.strip() == "SOIL LAYERS :":
            inside = True
            continue
        if not inside:
            continue
        s = layouts.stamp(line)
        if s is None:
            if depths:
                break
            continue
        depths.append(layouts.number(line[12:18]))
    return depths


SUMMARY_ITEMS = {  # label of the run summary -> key, and how its value is read
    "Time steps": ("time_steps", int), "Sub-steps": ("sub_steps", int),
    "Newton iterations": ("newton_iterations", int), "Sub-steps given up": ("substeps_given_up", int),
    "Water balance error": ("largest_daily_balance_error_mm", float),
}


def read_main_profiles(main_output):
    """The soil profiles of the main output file MAIN_OUTPUT alone (the main_profiles table of a
    run), as a DataFrame indexed by time."""
    return layouts.main_profile_file(main_output, main_output_depths(main_output)).frame()


def read_run_summary(main_output):
    """The run summary the program writes at the end of the main output file MAIN_OUTPUT, as a
    dict: time_steps, sub_steps, newton_iterations, substeps_given_up and
    largest_daily_balance_error_mm (the daily water balance residual of largest magnitude, as
    printed); empty when the run ended before writing it."""
    with open(main_output, encoding="latin-1") as f:
        lines = f.read().splitlines()
    starts = [i for i, line in enumerate(lines) if line.strip() == "Run summary"]
    summary = {}
    if not starts:
        return summary
    for line in lines[starts[-1] + 1:]:
        label, colon, value = line.partition(":")
        item = SUMMARY_ITEMS.get(label.strip())
        if not colon or item is None or not value.split():
            continue
        key, kind = item
        try:
            summary[key] = kind(value.split()[0])
        except ValueError:
            pass
    return summary


def read_run(run_dir, runfile=RUN_FILE_LIST, program=None):
    """Read the outputs of the run made in RUN_DIR (its run file list RUNFILE names them).
    Raises RunReadError when RUN_DIR has no run file list or an output file it switches on is
    missing; PROGRAM (optional) is the talm executable, asked for its version by as_xarray."""
    if not os.path.isdir(run_dir):
        raise RunReadError(f"{run_dir}: no such directory")
    try:
        runlist = read_run_file_list(run_dir, runfile)
    except (RunListError, OSError) as e:
        raise RunReadError(str(e)) from None
    try:
        site = read_site(runlist.inputs["site"])
    except (RunListError, OSError, ValueError) as e:
        site = {"title": "", "time_step_hours": None, "error": str(e)}

    main = runlist.outputs["main"]
    if not os.path.isfile(main):
        raise RunReadError(f"the main output file {main} is missing (has the run been made in {run_dir}?)")
    depths = main_output_depths(main)
    if not site.get("title"):
        first = layouts.lines(main)
        site["title"] = first[0].strip() if first else ""

    frames, tables, files, comparison = {}, {}, {}, None
    if depths:
        tables["main_profiles"] = layouts.main_profile_file(main, depths)
        frames["main_profiles"] = tables["main_profiles"].frame()
        files["main_profiles"] = main
    for role in runlist.written_roles():
        if role == "main":
            continue
        path = runlist.outputs[role]
        name = FRAME_NAMES[role]
        if not os.path.isfile(path):
            raise RunReadError(f"output file {path} ({name.replace('_', ' ')}) is switched on in "
                               f"{runlist.path} but missing")
        if os.path.getsize(path) == 0:
            continue  # salt and solute files of a run without solutes
        node_depths = depths
        if not node_depths or (role in layouts.NODE_FILES and len(layouts.header_depths(path)) not in (0, len(depths))):
            node_depths = layouts.header_depths(path) or depths
        table = read_table(role, path, node_depths, runlist.lvlout)
        if role == "profile":
            table, comparison = table
        tables[name] = table
        frames[name] = table.frame()
        files[name] = path
    return Run(run_dir, runlist, site, depths, frames, tables, files, comparison, program)


def read_table(role, path, depths, lvlout):
    if role in layouts.NODE_FILES:
        return layouts.node_file(role, path, depths)
    if role == "flux":
        return layouts.flux_file(path, depths)
    if role in ("salt", "solute"):
        return layouts.solute_file(role, path, depths)
    if role == "energy":
        return layouts.energy_file(path)
    if role == "water":
        return layouts.water_file(path)
    if role == "canopy":
        return layouts.canopy_summary_file(path)
    if role == "cantemp":
        return layouts.canopy_layer_file(role, path, lvlout[7])
    if role == "canhum":
        return layouts.canopy_layer_file(role, path, abs(lvlout[8]), lvlout[8])
    if role == "wind":
        return layouts.canopy_layer_file(role, path, lvlout[19])
    if role == "snowtemp":
        return layouts.snow_temperature_file(path)
    if role == "frost":
        return layouts.frost_file(path, depths)
    if role == "profile":
        return layouts.comparison_file(path, depths)
    raise ValueError(role)
