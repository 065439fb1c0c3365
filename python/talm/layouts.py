"""Readers of the fixed-column output files. Every record is cut by column, never split at
blanks: neighbouring values may touch (`-100.0-100.0`), and a value too large for its field is
written as asterisks, which becomes NaN.

Each reader returns a Table: the times of the records and one Column per value, with the
metadata the NetCDF form needs (variable name, its coordinates, units and long name)."""
import datetime as dt
import math
from dataclasses import dataclass, field

import numpy as np
import pandas as pd

# Units: the suffix of the column names, and the CF (udunits) form.
UNITS = {
    "C": "degC", "m3m3": "m3 m-3", "m": "m", "mm": "mm", "cm": "cm", "mol_kg": "mol kg-1",
    "mol_L": "mol L-1", "W_m2": "W m-2", "kPa": "kPa", "pct": "%", "m_s": "m s-1", "": "1",
}

# Variables that hold counts (integers in the tables).
COUNTS = {"canopy_layers", "canopy_layers_above_snow", "snow_layers", "snow_temperature_count"}


@dataclass
class Column:
    """One column of a table: NAME (with its unit suffix) and the NetCDF variable VAR it belongs
    to, at the coordinates COORDS (e.g. {"depth": 0.1}); UNIT is a key of UNITS."""
    name: str
    var: str
    unit: str
    long_name: str
    coords: dict = field(default_factory=dict)
    standard_name: str = ""
    values: list = field(default_factory=list)

    @property
    def cf_units(self):
        return UNITS[self.unit]


@dataclass
class Table:
    """The records of one output file: their times and one Column per value."""
    times: list
    columns: list

    def frame(self):
        """The table as a DataFrame indexed by time; of records with the same time only the
        first is kept (the salt, solute and comparison readers have kept the first record of
        each solute or node already)."""
        index = pd.DatetimeIndex(self.times, name="time")
        data = {c.name: np.asarray(c.values, dtype=float) for c in self.columns}
        df = pd.DataFrame(data, index=index)
        for c in self.columns:  # counts stay integers
            if c.var in COUNTS:
                df[c.name] = df[c.name].round().astype("Int64")
        return df[~index.duplicated(keep="first")]


def depth_text(z):
    """A node depth in a column name: two decimals, three when the third is not 0."""
    s = f"{z:.3f}"
    return s[:-1] if s.endswith("0") else s


def stamp_time(day, hour, year):
    """The instant of a record stamped day of year, hour 0 .. 24 and year: hour 24 is 00:00 of
    the next day."""
    return dt.datetime(year, 1, 1) + dt.timedelta(days=day - 1, hours=hour)


def number(text):
    """A fixed-column value; blanks or asterisks (a value too large for its field) give NaN."""
    text = text.strip()
    if not text or "*" in text:
        return math.nan
    try:
        return float(text)
    except ValueError:
        return math.nan


def lines(path):
    with open(path, encoding="latin-1", newline="") as f:
        text = f.read()
    return text.replace("\r\n", "\n").replace("\r", "\n").split("\n")


def stamp(line, widths=(4, 3, 5), start=0):
    """(day, hour, year) of a data record, or None for a header or an empty record."""
    pos, parts = start, []
    for w in widths:
        field_ = line[pos:pos + w]
        if not field_.strip() or not field_.strip().isdigit():
            return None
        parts.append(int(field_))
        pos += w
    if len(line) <= pos:
        return None
    return tuple(parts)


def cut(line, start, width, count):
    return [number(line[p:p + width]) for p in range(start, start + count * width, width)]


def header_depths(path, title_start="  DY HR  YR"):
    """Node depths of the depth record of a soil node file (rounded to two decimals)."""
    for line in lines(path):
        if line.startswith(title_start):
            out = []
            for item in line[len(title_start):].split():
                try:
                    out.append(float(item))
                except ValueError:
                    pass
            return out
    return []


# ---------------------------------------------------------------------------------------------
# Soil node files: one value per node after the stamp.

NODE_FILES = {
    # role: (variable, unit, value width, first value column, long name, standard name)
    "soiltemp": ("soil_temperature", "C", 6, 12, "soil temperature, mean over the interval",
                 "soil_temperature"),
    "totwater": ("total_water_content", "m3m3", 6, 12,
                 "total (liquid + ice as liquid) volumetric soil water content, mean over the interval",
                 ""),
    "liqwater": ("liquid_water_content", "m3m3", 6, 12,
                 "liquid volumetric soil water content, mean over the interval", ""),
    "matric": ("matric_potential", "m", 10, 12,
               "soil matric potential (m of water, negative when unsaturated), mean over the interval", ""),
    "roots": ("root_extraction", "m", 10, 12,
              "water taken up by roots from the node during the interval (m of water)", ""),
    "lateral": ("lateral_flow", "m", 10, 12,
                "lateral flow of the node during the interval (m of water; negative = loss from the profile)", ""),
}


def node_file(role, path, depths):
    var, unit, width, start, long_name, std = NODE_FILES[role]
    times, columns = [], [Column(f"{var}_{depth_text(z)}m_{unit}", var, unit, long_name, {"depth": z}, std)
                          for z in depths]
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        times.append(stamp_time(*s))
        for c, v in zip(columns, cut(line, start, width, len(depths))):
            c.values.append(v)
    return Table(times, columns)


# The soil profiles of the main output file: the state at the end of the step at every print
# time (LVLOUT(1)) and at the start, to more decimals than the interval files: depth F6.3,
# temperature F7.3, liquid water F6.3, ice F6.3, matric potential F8.2 after the stamp I4,I3,I5.
MAIN_PROFILE_COLUMNS = [
    # (variable, unit, first column, width, long name, standard name)
    ("instant_soil_temperature", "C", 18, 7, "soil temperature at the print time (main output file)",
     "soil_temperature"),
    ("instant_liquid_water_content", "m3m3", 25, 6,
     "liquid volumetric soil water content at the print time (main output file)", ""),
    ("instant_ice_content", "m3m3", 31, 6, "volumetric ice content at the print time (main output file)", ""),
    ("instant_matric_potential", "m", 37, 8,
     "soil matric potential at the print time (main output file; m of water)", ""),
]


# A run with solutes adds solute 1 in solution (E14.5, mol/L) and its total amount (E14.5, mol/kg
# of soil).
MAIN_SOLUTE_COLUMNS = [
    ("instant_solute_concentration", "mol_L", 45, 14,
     "concentration of solute 1 in the soil solution at the print time (main output file)", ""),
    ("instant_total_solute", "mol_kg", 59, 14,
     "total amount of solute 1 per kg of soil at the print time (main output file)", ""),
]


def main_profile_file(path, depths):
    """The SOIL LAYERS blocks of the main output file, one record per block."""
    text = lines(path)
    solutes = any(line.lstrip().startswith("DAY HR  YR  DEPTH") and "SOLUTE #1" in line for line in text)
    specs = MAIN_PROFILE_COLUMNS + (MAIN_SOLUTE_COLUMNS if solutes else [])
    times, columns = [], []
    for var, unit, _, _, long_name, std in specs:
        columns += [Column(f"{var}_{depth_text(z)}m_{unit}", var, unit, long_name, {"depth": z}, std) for z in depths]
    n = len(depths)
    block = None
    for line in text + [""]:
        if line.strip() == "SOIL LAYERS :":
            block = []
            continue
        if block is None:
            continue
        s = stamp(line)
        if s is not None:
            block.append((s, line))
            continue
        if block and len(block) == n:
            times.append(stamp_time(*block[0][0]))
            for k, (_, _, start, width, _, _) in enumerate(specs):
                for i, (_, text) in enumerate(block):
                    columns[k * n + i].values.append(number(text[start:start + width]))
        if block:
            block = None
    return Table(times, columns)


def flux_file(path, depths):
    """Water flux output: NS-1 totals (mm, downward positive), the flow from node i to i+1."""
    mids = [(a + b) / 2.0 for a, b in zip(depths[:-1], depths[1:])]
    columns = [Column(f"water_flux_{depth_text(a)}m_{depth_text(b)}m_mm", "water_flux", "mm",
                      "water flowing downward from a soil node to the next one during the interval",
                      {"interface_depth": m})
               for a, b, m in zip(depths[:-1], depths[1:], mids)]
    times = []
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        times.append(stamp_time(*s))
        for c, v in zip(columns, cut(line, 12, 6, len(columns))):
            c.values.append(v)
    return Table(times, columns)


def solute_file(role, path, depths):
    """Salt or solute concentration output: one record per solute per interval."""
    if role == "salt":
        var, unit, long_name = "salt", "mol_kg", "total amount of solute {j} (in solution and adsorbed) per kg of soil, mean over the interval"
    else:
        var, unit, long_name = "solute", "mol_L", "concentration of solute {j} in the soil water, mean over the interval"
    records = {}
    order = []
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        try:
            j = int(line[12:15])
        except ValueError:
            continue
        key = (stamp_time(*s), j)
        if key in records:  # a repeated record: the first is kept
            continue
        records[key] = cut(line, 15, 10, len(depths))
        order.append(key)
    solutes = sorted({j for _, j in order})
    times = sorted({t for t, _ in order})
    columns = []
    for j in solutes:
        for i, z in enumerate(depths):
            c = Column(f"{var}_{j}_{depth_text(z)}m_{unit}", "total_solute" if var == "salt" else "solute_concentration",
                       unit, long_name.format(j=j),
                       {"solute": j, "depth": z})
            c.values = [records.get((t, j), [math.nan] * len(depths))[i] for t in times]
            columns.append(c)
    return Table(times, columns)


# ---------------------------------------------------------------------------------------------
# Balances.

ENERGY_COLUMNS = [
    ("solar_incoming", "incoming solar radiation on the slope", "surface_downwelling_shortwave_flux_in_air"),
    ("solar_reflected", "reflected solar radiation", "surface_upwelling_shortwave_flux_in_air"),
    ("solar_net_canopy", "net solar radiation absorbed by the canopy", ""),
    ("solar_net_snow", "net solar radiation absorbed by the snowpack", ""),
    ("solar_net_residue", "net solar radiation absorbed by the residue", ""),
    ("solar_net_soil", "net solar radiation absorbed by the soil surface", ""),
    ("solar_net_total", "net solar radiation absorbed by the column", "surface_net_downward_shortwave_flux"),
    ("longwave_incoming", "incoming long-wave radiation", "surface_downwelling_longwave_flux_in_air"),
    ("longwave_outgoing", "outgoing long-wave radiation", "surface_upwelling_longwave_flux_in_air"),
    ("longwave_net_canopy", "net long-wave radiation gained by the canopy", ""),
    ("longwave_net_snow", "net long-wave radiation gained by the snowpack", ""),
    ("longwave_net_residue", "net long-wave radiation gained by the residue", ""),
    ("longwave_net_soil", "net long-wave radiation gained by the soil surface", ""),
    ("longwave_net_total", "net long-wave radiation gained by the column", "surface_net_downward_longwave_flux"),
    ("sensible_heat", "sensible heat flux at the top of the column, positive towards the surface",
     "surface_downward_sensible_heat_flux"),
    ("latent_heat", "latent heat flux at the top of the column, positive towards the surface",
     "surface_downward_latent_heat_flux"),
    ("soil_heat_flux", "heat flux into the soil at its surface, positive downward", "downward_heat_flux_in_soil"),
]

WATER_COLUMNS = [
    ("precipitation", "mm", "precipitation during the interval, before interception",
     "lwe_thickness_of_precipitation_amount"),
    ("snowmelt", "mm", "melt water leaving the bottom of the snowpack during the interval", ""),
    ("interception", "mm", "water held on the leaves of living plants at the end of the interval", ""),
    ("evapotranspiration", "mm",
     "evapotranspiration (evaporation and sublimation plus transpiration) during the interval; condensation negative", ""),
    ("transpiration", "mm", "transpiration of the living plants during the interval (part of evapotranspiration)", ""),
    ("storage_change_canopy", "mm", "change of the water in dead plant material and canopy air", ""),
    ("storage_change_snow", "mm", "change of the snow water equivalent", ""),
    ("storage_change_residue", "mm", "change of the water in the residue", ""),
    ("storage_change_soil", "mm", "change of the soil water (liquid and ice as liquid) above the lowest node", ""),
    ("deep_percolation", "mm", "drainage through the bottom of the soil profile during the interval", ""),
    ("runoff", "mm", "surface runoff during the interval", ""),
    ("ponded", "mm", "water ponded on the surface at the end of the interval", ""),
    ("cumulative_evapotranspiration", "mm", "evapotranspiration since the start of the run", ""),
    ("balance_error", "mm", "residual of the water balance over the interval", ""),
]


def fixed_series(path, start, widths, specs):
    """Records of stamp I4,I3,I5 then fields of the given widths; SPECS (name, unit, long name,
    standard name) for each field."""
    columns = [Column(f"{n}_{u}" if u else n, n, u, ln, {}, sn) for n, u, ln, sn in specs]
    times = []
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        times.append(stamp_time(*s))
        pos = start
        for c, w in zip(columns, widths):
            c.values.append(number(line[pos:pos + w]))
            pos += w
    return Table(times, columns)


def energy_file(path):
    specs = [(n, "W_m2", ln + " (mean over the interval)", sn) for n, ln, sn in ENERGY_COLUMNS]
    return fixed_series(path, 12, [9] * len(specs), specs)


def water_file(path):
    return fixed_series(path, 12, [8] * len(WATER_COLUMNS), WATER_COLUMNS)


CANOPY_SUMMARY_COLUMNS = [
    ("canopy_layers_above_snow", "", 4, "number of canopy layers above the snow", ""),
    ("snow_layers", "", 4, "number of snow layers", ""),
    ("albedo_column", "", 7, "albedo of the whole column", "surface_albedo"),
    ("albedo_surface", "", 7, "albedo of the surface below the canopy", ""),
    ("zero_plane_displacement", "m", 6, "zero-plane displacement of the column", ""),
    ("roughness_length", "m", 6, "momentum roughness length of the column", "surface_roughness_length"),
    ("wind_speed_below_canopy", "m_s", 7, "wind speed in the lowest canopy layer (above the surface without canopy)", ""),
    ("air_temperature_below_canopy", "C", 7, "air temperature in the lowest canopy layer (above the surface without canopy)", ""),
    ("surface_temperature", "C", 7, "temperature of the surface below the canopy", "surface_temperature"),
    ("solar_down_below_canopy", "W_m2", 9, "solar radiation down at the top of the ground cover", ""),
    ("solar_up_below_canopy", "W_m2", 9, "solar radiation up at the top of the ground cover", ""),
    ("longwave_down_below_canopy", "W_m2", 9, "long-wave radiation down at the top of the ground cover", ""),
    ("longwave_up_below_canopy", "W_m2", 9, "long-wave radiation up at the top of the ground cover", ""),
    ("sensible_heat_below_canopy", "W_m2", 8, "sensible heat flux from the lowest canopy layer (the surface without canopy)", ""),
    ("latent_heat_below_canopy", "W_m2", 8, "latent heat flux from the lowest canopy layer (the surface without canopy)", ""),
    ("snowmelt_last_step", "mm", 6, "snowmelt of the last step of the interval", ""),
]


def canopy_summary_file(path):
    specs = [(n, u, ln, sn) for n, u, _, ln, sn in CANOPY_SUMMARY_COLUMNS]
    return fixed_series(path, 12, [w for _, _, w, _, _ in CANOPY_SUMMARY_COLUMNS], specs)


# ---------------------------------------------------------------------------------------------
# Canopy layer files: NC, the value above the canopy, n layer columns (top to bottom), and in
# the temperature file n leaf temperature columns per plant species. Absent layers hold a
# marker, read as NaN.

CANOPY_LAYER_FILES = {
    # role: (above, layer variable, unit, marker, long names, standard name of the above value)
    "cantemp": ("air_temperature_above_canopy", "canopy_air_temperature", "C", 99.9,
                ("air temperature above the canopy", "air temperature in canopy layer column {k}"),
                "air_temperature"),
    "wind": ("wind_speed_above_canopy", "canopy_wind_speed", "m_s", 99.9,
             ("wind speed above the canopy", "wind speed in canopy layer column {k}"), "wind_speed"),
}


def canopy_layer_file(role, path, n, humidity_switch=0):
    if role == "canhum":
        if humidity_switch < 0:
            above, var, unit, marker = "relative_humidity_above_canopy", "canopy_relative_humidity", "pct", 999.9
            names = ("relative humidity above the canopy", "relative humidity in canopy layer column {k}")
            std = "relative_humidity"
        else:
            above, var, unit, marker = "vapour_pressure_above_canopy", "canopy_vapour_pressure", "kPa", 9.999
            names = ("vapour pressure above the canopy", "vapour pressure in canopy layer column {k}")
            std = "water_vapor_partial_pressure_in_air"
    else:
        above, var, unit, marker, names, std = CANOPY_LAYER_FILES[role]
    # The title names the number of layer columns written (the switch, at most 10).
    all_lines = lines(path)
    title = all_lines[0] if all_lines else ""
    if "BOTTOM" in title and "CANOPY LAYERS" in title:
        try:
            n = int(title.split("BOTTOM", 1)[1].split("CANOPY", 1)[0])
        except ValueError:
            n = min(n, 10)
    else:
        n = min(n, 10)
    n = max(n, 1)
    data = []
    for line in all_lines:
        s = stamp(line)
        if s is None:
            continue
        fields = max(0, (len(line.rstrip()) - 16 + 5) // 6)
        data.append((stamp_time(*s), number(line[12:15]), cut(line, 16, 6, fields)))
    width = max((len(v) for _, _, v in data), default=1 + n)
    nplant = max(0, (width - 1) // n - 1) if role == "cantemp" else 0
    columns = [Column("canopy_layers", "canopy_layers", "", "number of canopy layers present"),
               Column(f"{above}_{unit}", above, unit, names[0], {}, std)]
    columns += [Column(f"{var}_layer{k}_{unit}", var, unit, names[1].format(k=k), {"canopy_column": k})
                for k in range(1, n + 1)]
    for j in range(1, nplant + 1):
        columns += [Column(f"leaf_temperature_plant{j}_layer{k}_C", "leaf_temperature", "C",
                           f"leaf temperature of plant species {j} in canopy layer column {k}",
                           {"plant": j, "canopy_column": k}) for k in range(1, n + 1)]
    times = []
    for t, nc, values in data:
        times.append(t)
        columns[0].values.append(nc)
        values = values + [math.nan] * (len(columns) - 1 - len(values))
        for c, v in zip(columns[1:], values):
            c.values.append(math.nan if c.var != above and abs(v - marker) < 1e-6 else v)
    return Table(times, columns)


# ---------------------------------------------------------------------------------------------
# Winter files.

def snow_temperature_file(path):
    """Snow temperatures at 0, 10, 20 ... cm above the base of the pack, then the surface."""
    records = []
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        n = int(number(line[12:15])) if line[12:15].strip() else 0
        records.append((stamp_time(*s), n, number(line[15:21]), cut(line, 23, 6, n)))
    levels = max((n - 1 for _, n, _, _ in records), default=0)
    columns = [Column("snow_temperature_count", "snow_temperature_count", "",
                      "number of snow temperatures of the record"),
               Column("snow_depth_cm", "snow_depth_snow_temperature_file", "cm", "snow depth")]
    columns += [Column(f"snow_temperature_{depth_text(k * 0.1)}m_above_base_C", "snow_temperature", "C",
                       "snow temperature at the height above the base of the pack (the base at most 0 C)",
                       {"snow_height": round(k * 0.1, 3)}) for k in range(levels)]
    columns.append(Column("snow_surface_temperature_C", "snow_surface_temperature", "C",
                          "temperature of the snow surface node", {}, "surface_temperature"))
    times = []
    for t, n, depth, temps in records:
        times.append(t)
        columns[0].values.append(n)
        columns[1].values.append(depth)
        inner = temps[:-1] if n >= 1 else []
        for k in range(levels):
            columns[2 + k].values.append(inner[k] if k < len(inner) else math.nan)
        columns[-1].values.append(temps[-1] if n >= 1 else math.nan)
    return Table(times, columns)


def frost_file(path, depths):
    """Frost depth output, layout I4,I3,I5,4F8.1,6X,50F6.3."""
    columns = [Column("thaw_depth_cm", "thaw_depth", "cm",
                      "depth of the top of the frozen zone when thawed soil lies above it"),
               Column("frost_depth_cm", "frost_depth", "cm", "depth of the bottom of the frozen zone"),
               Column("snow_depth_cm", "snow_depth", "cm", "depth of the snowpack", {}, "surface_snow_thickness"),
               Column("swe_mm", "snow_water_equivalent", "mm", "snow water equivalent (depth of liquid water)",
                      {}, "lwe_thickness_of_surface_snow_amount")]
    columns += [Column(f"ice_content_{depth_text(z)}m_m3m3", "ice_content", "m3m3",
                       "volumetric ice content of the soil node", {"depth": z}) for z in depths]
    times = []
    for line in lines(path):
        s = stamp(line)
        if s is None:
            continue
        times.append(stamp_time(*s))
        values = cut(line, 12, 8, 4) + cut(line, 50, 6, len(depths))
        for c, v in zip(columns, values):
            c.values.append(v)
    return Table(times, columns)


# ---------------------------------------------------------------------------------------------
# Profile comparison: layout 1X,I2,I4,I3,I5,F6.2,3X,2F6.3,3X,2F6.1,3X,10(E10.3), one record per
# node, an empty record after each comparison.

def comparison_records(path):
    """Rows (comparison number, time, depth, measured and simulated water content and
    temperature, [salts]) of the profile comparison output."""
    rows = []
    for line in lines(path):
        s = stamp(line, (3, 4, 3, 5))
        if s is None:
            continue
        nout, day, hour, year = s
        salts = []
        p = 54
        while line[p:p + 10].strip():
            salts.append(number(line[p:p + 10]))
            p += 10
        rows.append((nout, stamp_time(day, hour, year), number(line[15:21]), number(line[24:30]),
                     number(line[30:36]), number(line[39:45]), number(line[45:51]), salts))
    return rows


COMPARISON_QUANTITIES = [
    ("measured_water_content", "m3m3", "measured volumetric water content"),
    ("simulated_water_content", "m3m3", "simulated total (liquid + ice) volumetric water content"),
    ("measured_soil_temperature", "C", "measured soil temperature"),
    ("simulated_soil_temperature", "C", "simulated soil temperature"),
]


def comparison_long(rows, depths=None):
    """The comparison as a long DataFrame: one row per node and time."""
    data = []
    seen = {}
    for nout, t, z, wm, ws, tm, ts, salts in rows:
        # The records of a comparison run over the nodes from the top: the exact depth of the
        # i-th record is that of node i (the file prints it to two decimals).
        i = seen.get((nout, t), 0)
        seen[(nout, t)] = i + 1
        if depths and i < len(depths) and abs(depths[i] - z) < 0.006:
            z = depths[i]
        row = {"comparison": nout, "time": t, "depth_m": z}
        for (name, unit, _), v in zip(COMPARISON_QUANTITIES, (wm, ws, tm, ts)):
            row[f"{name}_{unit}"] = v
        for j, v in enumerate(salts, 1):
            row[f"simulated_salt_{j}_mol_kg"] = v
        data.append(row)
    df = pd.DataFrame(data)
    if len(df):
        df = df.drop_duplicates(subset=["time", "depth_m"], keep="first").reset_index(drop=True)
    return df


def comparison_file(path, depths):
    long = comparison_long(comparison_records(path), depths)
    times = sorted(set(long["time"])) if len(long) else []
    zs = sorted(set(long["depth_m"])) if len(long) else list(depths)
    columns = []
    nsalt = max((int(c.split("_")[2]) for c in long.columns if c.startswith("simulated_salt_")), default=0)
    specs = [(n, u, ln, {}) for n, u, ln in COMPARISON_QUANTITIES]
    specs += [(f"simulated_salt_{j}", "mol_kg", f"simulated total amount of solute {j} per kg of soil", {"solute": j})
              for j in range(1, nsalt + 1)]
    index = {(t, z): i for i, (t, z) in enumerate(zip(long.get("time", []), long.get("depth_m", [])))}
    for name, unit, long_name, extra in specs:
        var = "simulated_salt" if extra else name
        col = f"{name}_{unit}"
        for z in zs:
            c = Column(f"{name}_{depth_text(z)}m_{unit}", var, unit, long_name, dict(extra, depth=z),
                       "soil_temperature" if name.endswith("soil_temperature") else "")
            c.values = [long[col].iat[index[(t, z)]] if (t, z) in index else math.nan for t in times]
            columns.append(c)
    return Table(times, columns), long
