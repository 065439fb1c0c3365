"""Figures of a talm run.

`draw_all(series_of(run), outdir)` writes every figure a run read by talm.read_run has the data
for and returns what it wrote and what it skipped (with the reason); each `plot_...` function
draws one figure from a `Series` (the time series and node profiles of one run) and returns a
matplotlib Figure, or None when the run lacks what the figure shows. docs/plots.md describes
the figures.

Conventions of every figure: depth positive downward, the top metre of a deeper profile drawn on
its own panel (two thirds of the height) above the deeper soil, so that it is not squeezed;
times are the ends of the output intervals (a daily record stamped 24:00 of a day belongs to that
day); temperatures on a blue-red scale centred on 0 °C.
"""
import dataclasses
import os
import textwrap

import numpy as np
import pandas as pd
from matplotlib import colormaps, colors, dates as mdates
from matplotlib.figure import Figure
from matplotlib.ticker import FuncFormatter, LogLocator, MaxNLocator

ACTIVE_DEPTH = 1.0   # m: the top panel of every depth axis ends here
SPLIT_BELOW = 1.3    # m: profiles reaching deeper than this get a second panel
FIGURE_WIDTH = 11.0  # inches
DPI = 120


@dataclasses.dataclass
class Series:
    """What the figures draw, in the units of the figures.

    Node profiles are DataFrames with a DatetimeIndex (end of each output interval) and one
    column per soil node, named by its depth in m. Missing values (fields of asterisks, absent
    layers) are NaN. Every member is None (or empty) when the run did not write it."""
    title: str = "talm run"
    soil_temperature: pd.DataFrame = None   # °C
    total_water: pd.DataFrame = None        # m³/m³, liquid + ice as liquid water
    liquid_water: pd.DataFrame = None       # m³/m³
    matric_potential: pd.DataFrame = None   # m of water, negative when unsaturated
    # Water balance, mm per interval: precip snowmelt intercept et transp d_canopy d_snow
    # d_residue d_soil perc runoff ponded error (intercept and ponded are stored amounts).
    water_balance: pd.DataFrame = None
    # Energy balance, W/m² means over each interval: sw_net lw_net sensible latent soil
    # (sensible and latent positive towards the surface, soil positive downward).
    energy_balance: pd.DataFrame = None
    # Frost and snow depth records: thaw_cm frost_cm snow_cm swe_mm (only while there is frost
    # or snow, each period framed by zero records).
    frost: pd.DataFrame = None
    # Snow temperature records: base_C surface_C (only while there is snow).
    snow_temperature: pd.DataFrame = None
    # Canopy temperatures: air above the canopy (Series, °C) and per plant species a DataFrame
    # of leaf temperatures by canopy layer column (NaN where the species has no leaves).
    air_temperature: pd.Series = None
    leaf_temperature: dict = dataclasses.field(default_factory=dict)
    # Solutes: number -> node profile of the concentration in the soil water (mol/L).
    solute_concentration: dict = dataclasses.field(default_factory=dict)
    # Salt: number -> node profile of the total amount (mol/kg of soil).
    salt: dict = dataclasses.field(default_factory=dict)
    # Measured against simulated profiles: columns time depth moisture_meas moisture_pred
    # temp_meas temp_pred, one row per node and comparison.
    comparison: pd.DataFrame = None


def present(frame):
    return frame is not None and len(frame) > 0


# ---------------------------------------------------------------------------------------------
# From a run read by talm.read_run

WATER_NAMES = {"precip": "precipitation_mm", "snowmelt": "snowmelt_mm", "intercept": "interception_mm",
               "et": "evapotranspiration_mm", "transp": "transpiration_mm",
               "d_canopy": "storage_change_canopy_mm", "d_snow": "storage_change_snow_mm",
               "d_residue": "storage_change_residue_mm", "d_soil": "storage_change_soil_mm",
               "perc": "deep_percolation_mm", "runoff": "runoff_mm", "ponded": "ponded_mm",
               "error": "balance_error_mm"}
ENERGY_NAMES = {"sw_net": "solar_net_total_W_m2", "lw_net": "longwave_net_total_W_m2",
                "sensible": "sensible_heat_W_m2", "latent": "latent_heat_W_m2", "soil": "soil_heat_flux_W_m2"}
FROST_NAMES = {"thaw_cm": "thaw_depth_cm", "frost_cm": "frost_depth_cm", "snow_cm": "snow_depth_cm",
               "swe_mm": "swe_mm"}


def renamed(frame, names):
    """The columns NAMES.values() of FRAME under the keys of NAMES, or None without them all."""
    if frame is None or any(v not in frame.columns for v in names.values()):
        return None
    return frame[list(names.values())].set_axis(list(names), axis=1)


def by_coords(run, frame_name, var, key):
    """Columns of variable VAR of a frame grouped by the coordinate KEY (solute, plant):
    {key value: DataFrame with the remaining coordinate (depth, canopy column) as columns}."""
    table = run.tables.get(frame_name)
    if table is None:
        return {}
    frame = run.frames[frame_name]
    groups = {}
    for c in table.columns:
        if c.var == var and key in c.coords:
            other = [v for k, v in c.coords.items() if k != key]
            groups.setdefault(c.coords[key], []).append((other[0] if other else c.name, c.name))
    return {j: frame[[name for _, name in cols]].set_axis([o for o, _ in cols], axis=1)
            for j, cols in groups.items()}


def series_of(run):
    """The Series of a run read by talm.read_run."""
    frames = run.frames

    def profile(quantity):
        try:
            return run.profile(quantity)
        except KeyError:
            return None

    s = Series(title=run.site.get("title") or "talm run")
    s.soil_temperature = profile("soil_temperature")
    s.total_water = profile("total_water_content")
    s.liquid_water = profile("liquid_water_content")
    s.matric_potential = profile("matric_potential")
    s.water_balance = renamed(frames.get("water_balance"), WATER_NAMES)
    s.energy_balance = renamed(frames.get("energy_balance"), ENERGY_NAMES)
    s.frost = renamed(frames.get("frost"), FROST_NAMES)
    temps = frames.get("snow_temperature")
    if temps is not None and len(temps) and "snow_surface_temperature_C" in temps.columns:
        base = [c for c in temps.columns if c.startswith("snow_temperature_0.00m")]
        s.snow_temperature = pd.DataFrame({"base_C": temps[base[0]] if base else np.nan,
                                           "surface_C": temps["snow_surface_temperature_C"]})
    canopy = frames.get("canopy_temperature")
    if canopy is not None and len(canopy) and "air_temperature_above_canopy_C" in canopy.columns:
        s.air_temperature = canopy["air_temperature_above_canopy_C"]
        s.leaf_temperature = by_coords(run, "canopy_temperature", "leaf_temperature", "plant")
        s.leaf_temperature = {j: f for j, f in s.leaf_temperature.items() if f.notna().any().any()}
    s.solute_concentration = by_coords(run, "solute", "solute_concentration", "solute")
    s.salt = by_coords(run, "salt", "total_solute", "solute")
    c = run.comparison
    if c is not None and len(c):
        s.comparison = pd.DataFrame({
            "time": c["time"], "depth": c["depth_m"],
            "moisture_meas": c["measured_water_content_m3m3"], "moisture_pred": c["simulated_water_content_m3m3"],
            "temp_meas": c["measured_soil_temperature_C"], "temp_pred": c["simulated_soil_temperature_C"]})
    return s


# ---------------------------------------------------------------------------------------------
# Axes helpers

def depths_of(frame):
    return np.array([float(c) for c in frame.columns])


def node_bounds(depths):
    """Layer boundaries around the nodes: midway between nodes, the end nodes at the edges."""
    mid = (depths[1:] + depths[:-1]) / 2.0
    return np.concatenate(([depths[0]], mid, [depths[-1]]))


def time_bounds(index):
    """Cell edges in time: each record covers the interval that ends at its stamp."""
    t = mdates.date2num(index.to_pydatetime())
    if len(t) == 1:
        return np.array([t[0] - 1.0, t[0]])
    return np.concatenate(([t[0] - (t[1] - t[0])], t))


def date_axis(ax):
    locator = mdates.AutoDateLocator(minticks=4, maxticks=9)
    ax.xaxis.set_major_locator(locator)
    ax.xaxis.set_major_formatter(mdates.ConciseDateFormatter(locator))


def depth_panels(fig, cell, bottom, sharex=None, label="depth (m)"):
    """One axes for a profile no deeper than SPLIT_BELOW, else two stacked axes: the top metre on
    two thirds of the height and the deeper soil below it, with break marks between them.
    Returns the list of axes, top first; each has its depth range set."""
    if bottom <= SPLIT_BELOW:
        ax = fig.add_subplot(cell, sharex=sharex)
        ax.set_ylim(bottom, 0.0)
        ax.set_ylabel(label)
        return [ax]
    inner = cell.subgridspec(2, 1, height_ratios=[2, 1], hspace=0.06)
    top = fig.add_subplot(inner[0], sharex=sharex)
    deep = fig.add_subplot(inner[1], sharex=top if sharex is None else sharex)
    top.set_ylim(ACTIVE_DEPTH, 0.0)
    deep.set_ylim(bottom, ACTIVE_DEPTH)
    top.spines["bottom"].set_visible(False)
    deep.spines["top"].set_visible(False)
    top.tick_params(axis="x", which="both", bottom=False, labelbottom=False)
    # Break marks: short slanted strokes where the two panels meet.
    mark = dict(marker=[(-1, -0.5), (1, 0.5)], markersize=8, linestyle="none", color="k", mec="k",
                mew=1, clip_on=False)
    top.plot([0, 1], [0, 0], transform=top.transAxes, **mark)
    deep.plot([0, 1], [1, 1], transform=deep.transAxes, **mark)
    top.set_ylabel(label)
    return [top, deep]


def legend_room(ax, fraction=0.3):
    """Raise the top of AX's value range so that a legend in the upper corner covers no data."""
    low, high = ax.get_ylim()
    ax.set_ylim(low, high + fraction * (high - low))


def wrapped(text, width=80):
    return "\n".join(textwrap.wrap(text, width)) if text else text


def new_figure(height, title):
    fig = Figure(figsize=(FIGURE_WIDTH, height), layout="constrained")
    fig.suptitle(wrapped(title, 100), fontsize="large")
    return fig


def colour_map(fig, cell, frame, cmap, norm, label, title, sharex=None):
    """A time-depth colour map of a node profile frame, with its colour bar."""
    depths = depths_of(frame)
    axes = depth_panels(fig, cell, depths[-1], sharex=sharex)
    tb, db = time_bounds(frame.index), node_bounds(depths)
    values = frame.to_numpy(dtype=float).T
    for ax in axes:
        mesh = ax.pcolormesh(tb, db, values, cmap=cmap, norm=norm, shading="flat")
    axes[0].set_title(title, loc="left")
    bar = fig.colorbar(mesh, ax=axes, pad=0.01, fraction=0.04, aspect=25 * len(axes))
    bar.set_label(label)
    if isinstance(norm, colors.TwoSlopeNorm):
        # Each half of the bar has its own spacing: ticks for each half.
        steps = [1, 2, 2.5, 5, 10]
        ticks = np.concatenate((MaxNLocator(4, steps=steps).tick_values(norm.vmin, 0.0),
                                MaxNLocator(6, steps=steps).tick_values(0.0, norm.vmax)))
        bar.set_ticks(np.unique(ticks[(ticks >= norm.vmin) & (ticks <= norm.vmax)]))
        bar.ax.yaxis.set_major_formatter(FuncFormatter(lambda v, _: f"{v:g}"))
    if isinstance(norm, colors.LogNorm):
        plain_log_labels(bar.ax.yaxis)
    for ax in axes:
        date_axis(ax)
    return axes


def temperature_scale(values):
    """Colour map and norm for temperatures: blue below 0 °C, red above, white at 0 °C. A field
    that stays on one side of 0 °C uses that half of the scale only, still from 0 °C."""
    low, high = np.nanmin(values), np.nanmax(values)
    full = colormaps["RdBu_r"]
    if low < 0.0 < high:
        return full, colors.TwoSlopeNorm(vcenter=0.0, vmin=low, vmax=high)
    if low >= 0.0:
        half = colors.LinearSegmentedColormap.from_list("warm", full(np.linspace(0.5, 1.0, 128)))
        return half, colors.Normalize(0.0, max(high, 0.1))
    half = colors.LinearSegmentedColormap.from_list("cold", full(np.linspace(0.0, 0.5, 128)))
    return half, colors.Normalize(min(low, -0.1), 0.0)


def plain_log_labels(axis):
    """Numbers such as 0.1, 1, 10 on a log axis instead of powers of ten."""
    axis.set_major_locator(LogLocator(subs=(1.0, 2.0, 5.0)))
    axis.set_major_formatter(FuncFormatter(lambda v, _: f"{v:g}"))
    axis.set_minor_formatter(FuncFormatter(lambda v, _: ""))


def with_gaps(frame):
    """FRAME with a row of NaN after every record followed by a gap of more than one and a half
    usual intervals, so that lines break where the file has no records."""
    if len(frame) < 3:
        return frame
    steps = frame.index.to_series().diff()
    usual = steps.median()
    after = frame.index[:-1][(steps.iloc[1:] > 1.5 * usual).to_numpy()]
    if len(after) == 0:
        return frame
    blanks = pd.DataFrame(np.nan, index=after + usual / 2, columns=frame.columns)
    return pd.concat([frame, blanks]).sort_index()


def day_stamp(index):
    """The day each record belongs to: a stamp at 00:00 closes the day before (hour 24)."""
    return (index - pd.Timedelta(seconds=1)).normalize()


# ---------------------------------------------------------------------------------------------
# Soil

def plot_soil_temperature(s):
    if not present(s.soil_temperature) or len(s.soil_temperature) < 2:
        return None
    frame = s.soil_temperature
    fig = new_figure(6.0, f"Soil temperature — {s.title}")
    cmap, norm = temperature_scale(frame.to_numpy(dtype=float))
    axes = colour_map(fig, fig.add_gridspec(1, 1)[0], frame, cmap, norm, "temperature (°C)",
                      "Mean soil temperature of each output interval")
    values = frame.to_numpy(dtype=float)
    if np.nanmin(values) < 0.0 < np.nanmax(values):
        edges = time_bounds(frame.index)
        t = (edges[:-1] + edges[1:]) / 2.0  # the middle of each record's interval, as in the map
        for ax in axes:
            ax.contour(t, depths_of(frame), values.T, levels=[0.0], colors="k", linewidths=0.8)
        axes[0].plot([], [], color="k", linewidth=0.8, label="0 °C")
        axes[0].legend(loc="lower right", fontsize="small")
    return fig


def plot_soil_water(s):
    total = s.total_water if present(s.total_water) else None
    liquid = s.liquid_water if present(s.liquid_water) else None
    if total is None and liquid is None:
        return None
    main = total if total is not None else liquid
    if len(main) < 2:
        return None
    ice = None
    if total is not None and liquid is not None:
        common = total.index.intersection(liquid.index)
        ice = (total.loc[common] - liquid.loc[common]).clip(lower=0.0)
        if not np.nanmax(ice.to_numpy(dtype=float)) >= 0.005:
            ice = None
    if ice is not None:
        ice = top_part(ice, 0.02, 0.3)  # only the soil that froze, with a margin below
    panels = 2 if ice is not None else 1
    fig = new_figure(6.0 if ice is None else 9.0, f"Soil water — {s.title}")
    grid = fig.add_gridspec(panels, 1, height_ratios=[2, 1] if ice is not None else [1])
    name = "Total water content (liquid + ice as liquid water)" if total is not None else "Liquid water content"
    values = main.to_numpy(dtype=float)
    axes = colour_map(fig, grid[0], main, "YlGnBu", colors.Normalize(np.nanmin(values), np.nanmax(values)),
                      "water content (m³/m³)", name)
    if ice is not None:
        colour_map(fig, grid[1], ice, "PuBu", colors.Normalize(0.0, np.nanmax(ice.to_numpy(dtype=float))),
                   "ice content (m³/m³, as liquid water)", "Ice content (total − liquid water)", sharex=axes[0])
    return fig


SUCTION_FLOOR = 0.01  # m: saturated nodes (potential ≥ 0) are drawn at this suction


def plot_matric_potential(s):
    if not present(s.matric_potential) or len(s.matric_potential) < 2:
        return None
    suction = (-s.matric_potential).clip(lower=SUCTION_FLOOR)
    values = suction.to_numpy(dtype=float)
    low, high = np.nanmin(values), np.nanmax(values)
    if high <= low * 1.01:
        high = low * 10.0
    fig = new_figure(6.0, f"Matric potential — {s.title}")
    colour_map(fig, fig.add_gridspec(1, 1)[0], suction, "YlOrBr", colors.LogNorm(low, high),
               "suction −ψ (m of water, log scale)",
               f"Soil water suction (saturated nodes drawn at {SUCTION_FLOOR:g} m)")
    return fig


def choose_records(index, dates, count=5):
    """Records to draw for the dates asked for (the record of each date: the last one stamped
    within the day, 24:00 included), or `count` records spread evenly over the run."""
    if not dates:
        picks = np.unique(np.linspace(0, len(index) - 1, min(count, len(index))).round().astype(int))
        return [(index[i], None) for i in picks]
    days = day_stamp(index)
    chosen = []
    for d in dates:
        day = pd.Timestamp(d).normalize()
        hits = np.flatnonzero(days == day)
        if hits.size:
            chosen.append((index[hits[-1]], None))
        else:
            i = int(np.argmin(np.abs((days - day).total_seconds())))
            chosen.append((index[i], f"{day:%Y-%m-%d}: no record of that day, drawn the nearest, {stamp_label(index[i])}"))
    return chosen


def stamp_label(t):
    """A record's time as the reader counts it: 00:00 shown as 24:00 of the day before."""
    if t.hour == 0 and t.minute == 0:
        return f"{t - pd.Timedelta(days=1):%Y-%m-%d} 24:00"
    return f"{t:%Y-%m-%d %H:%M}"


def plot_profiles(s, dates=None, notes=None):
    """Profiles of temperature, water content and suction at chosen dates."""
    frames = [(s.soil_temperature, "temperature (°C)", False),
              (s.total_water if present(s.total_water) else s.liquid_water, "water content (m³/m³)", False),
              (None if not present(s.matric_potential) else (-s.matric_potential).clip(lower=SUCTION_FLOOR),
               "suction −ψ (m, log scale)", True)]
    frames = [f for f in frames if present(f[0])]
    if not frames:
        return None
    base = frames[0][0]
    chosen = choose_records(base.index, dates)
    if notes is not None:
        notes.extend(n for _, n in chosen if n)
    fig = new_figure(7.0, f"Soil profiles — {s.title}")
    outer = fig.add_gridspec(2, 1, height_ratios=[12, 1])
    grid = outer[0].subgridspec(1, len(frames), wspace=0.08)
    palette = colormaps["viridis"](np.linspace(0.0, 0.9, len(chosen)))
    handles = None
    ice_drawn = False
    for k, (frame, label, log) in enumerate(frames):
        depths = depths_of(frame)
        axes = depth_panels(fig, grid[k], depths[-1])
        for ax in axes:
            for colour, (t, _) in zip(palette, chosen):
                if t in frame.index:
                    ax.plot(frame.loc[t].to_numpy(dtype=float), depths, color=colour, marker=".",
                            markersize=4, label=stamp_label(t) + (" (initial)" if t == base.index[0] else ""))
                if frame is s.total_water and present(s.liquid_water) and t in s.liquid_water.index:
                    liquid = s.liquid_water.loc[t].to_numpy(dtype=float)
                    if np.nanmax(frame.loc[t].to_numpy(dtype=float) - liquid) >= 0.005:
                        ax.plot(liquid, depths, color=colour, linestyle="--", linewidth=0.9)
                        ice_drawn = True
            if log:
                ax.set_xscale("log")
                plain_log_labels(ax.xaxis)
            ax.grid(True, linewidth=0.3)
        if k > 0:
            for ax in axes:
                ax.set_ylabel("")
        if len(axes) == 2:  # the shared quantity axis: one range on both panels
            lo = min(a.get_xlim()[0] for a in axes)
            hi = max(a.get_xlim()[1] for a in axes)
            for a in axes:
                a.set_xlim(lo, hi)
        axes[-1].set_xlabel(label + ("\ndashed: liquid water alone" if frame is s.total_water and ice_drawn else ""))
        if handles is None:
            handles = axes[0].get_legend_handles_labels()
    key = fig.add_subplot(outer[1])
    key.axis("off")
    key.legend(*handles, loc="center", ncol=min(len(chosen), 5), fontsize="small", frameon=False,
               title="record (mean of the output interval ending at)")
    return fig


# ---------------------------------------------------------------------------------------------
# Balances

def plot_energy_balance(s):
    e = s.energy_balance
    if not present(e):
        return None
    days = day_stamp(e.index)
    terms = pd.DataFrame({"rn": e["sw_net"] + e["lw_net"], "h": -e["sensible"], "le": -e["latent"],
                          "g": e["soil"]}).groupby(days).mean()
    terms["residual"] = terms["rn"] - terms["h"] - terms["le"] - terms["g"]
    t = terms.index + pd.Timedelta(hours=12)
    fig = new_figure(7.5, f"Surface energy balance — {s.title}")
    grid = fig.add_gridspec(2, 1, height_ratios=[2, 1])
    top = fig.add_subplot(grid[0])
    bottom = fig.add_subplot(grid[1], sharex=top)
    curves = [("rn", "net radiation Rn", "tab:red"), ("h", "sensible heat H", "tab:orange"),
              ("le", "latent heat LE", "tab:blue"), ("g", "soil heat flux G", "tab:brown")]
    smooth = len(terms) > 90  # long runs: the daily values faint, a 15-day running mean over them
    for key, label, colour in curves:
        top.plot(t, terms[key], color=colour, linewidth=0.6 if smooth else 1.0, alpha=0.35 if smooth else 1.0,
                 label=None if smooth else f"{label} (mean {terms[key].mean():.1f})")
        if smooth:
            top.plot(t, terms[key].rolling(15, center=True, min_periods=8).mean(), color=colour, linewidth=1.6,
                     label=f"{label} (mean {terms[key].mean():.1f})")
    top.axhline(0.0, color="grey", linewidth=0.5)
    legend_room(top, 0.35)
    top.set_ylabel("daily mean (W/m²)")
    top.set_title("Daily means" + (" (faint) and their 15-day running means" if smooth else "")
                  + "; H, LE and G positive away from the surface", loc="left")
    top.legend(loc="upper left", fontsize="small", ncol=2, title="term (mean over the run, W/m²)")
    top.tick_params(labelbottom=False)
    bottom.bar(t, terms["residual"], width=0.8, color="tab:grey")
    bottom.axhline(0.0, color="k", linewidth=0.5)
    bottom.set_ylabel("Rn − H − LE − G (W/m²)")
    bottom.set_title(f"Daily residual: heat stored in canopy, snow and residue, melt, and balance error "
                     f"(mean {terms['residual'].mean():.1f} W/m², largest "
                     f"{terms['residual'].abs().max():.1f} W/m²)", loc="left", fontsize="medium")
    date_axis(bottom)
    return fig


WATER_CURVES = [("precip", "precipitation", "tab:blue", "-"),
                ("et", "ET (evaporation + transpiration)", "tab:orange", "-"),
                ("transp", "transpiration (part of ET)", "tab:green", "--"),
                ("perc", "deep percolation", "tab:brown", "-"),
                ("runoff", "runoff", "tab:red", "-"),
                ("snowmelt", "snowmelt", "tab:cyan", ":")]
STORAGE_CURVES = [("d_soil", "soil", "tab:brown"), ("d_snow", "snowpack", "tab:cyan"),
                  ("d_residue", "residue", "tab:olive"), ("d_canopy", "canopy", "tab:green")]


def plot_water_balance(s):
    w = s.water_balance
    if not present(w):
        return None
    # Sums from 0 at the start of the run: one interval before the first record.
    start = w.index[0] - (w.index[1] - w.index[0] if len(w) > 1 else pd.Timedelta(days=1))
    cum = pd.concat([pd.DataFrame(0.0, index=[start], columns=w.columns), w.fillna(0.0).cumsum()])
    fig = new_figure(8.0, f"Water balance — {s.title}")
    grid = fig.add_gridspec(2, 1, height_ratios=[3, 2])
    top = fig.add_subplot(grid[0])
    bottom = fig.add_subplot(grid[1], sharex=top)
    for key, label, colour, style in WATER_CURVES:
        if (w[key].fillna(0.0) != 0.0).any():
            top.plot(cum.index, cum[key], color=colour, linestyle=style, label=f"{label}: {cum[key].iloc[-1]:.0f} mm")
    top.axhline(0.0, color="grey", linewidth=0.5)
    top.set_ylabel("cumulative since the start (mm)")
    top.set_title("Fluxes (totals over the run in the legend)", loc="left")
    legend_room(top, 0.15)
    top.legend(loc="upper left", fontsize="small")
    top.tick_params(labelbottom=False)
    for key, label, colour in STORAGE_CURVES:
        if (w[key].fillna(0.0) != 0.0).any():
            bottom.plot(cum.index, cum[key], color=colour, label=f"change in {label} water: {cum[key].iloc[-1]:+.0f} mm")
    if (w["ponded"].fillna(0.0) != 0.0).any():
        bottom.plot(w.index, w["ponded"], color="tab:blue", linestyle=":", label="ponded water (stored)")
    if (w["intercept"].fillna(0.0) != 0.0).any():
        bottom.plot(w.index, w["intercept"], color="tab:olive", linestyle=":", label="water on the leaves (stored)")
    bottom.plot(cum.index, cum["error"], color="black", linestyle="--",
                label=f"balance error: {cum['error'].iloc[-1]:+.2f} mm")
    bottom.axhline(0.0, color="grey", linewidth=0.5)
    bottom.set_ylabel("cumulative change (mm)")
    bottom.set_title("Storage", loc="left")
    bottom.legend(loc="best", fontsize="small")
    date_axis(bottom)
    return fig


# ---------------------------------------------------------------------------------------------
# Winter

def plot_snow(s):
    f = s.frost
    if not present(f) or not (f["snow_cm"] > 0.0).any():
        return None
    snowy = f["snow_cm"] >= 1.0
    density = (f["swe_mm"] / (f["snow_cm"] / 100.0)).where(snowy)
    temps = with_gaps(s.snow_temperature) if present(s.snow_temperature) else None
    rows = 4 if temps is not None else 3
    fig = new_figure(2.4 * rows + 0.8, f"Snowpack — {s.title}")
    grid = fig.add_gridspec(rows, 1)
    axes = [fig.add_subplot(grid[0])]
    axes += [fig.add_subplot(grid[k], sharex=axes[0]) for k in range(1, rows)]
    axes[0].fill_between(f.index, 0.0, f["snow_cm"], color="lightsteelblue", step=None)
    axes[0].plot(f.index, f["snow_cm"], color="tab:blue")
    axes[0].set_ylabel("depth (cm)")
    axes[0].set_title(f"Snow depth (largest {f['snow_cm'].max():.0f} cm)", loc="left")
    axes[1].plot(f.index, f["swe_mm"], color="tab:purple")
    axes[1].set_ylabel("SWE (mm)")
    axes[1].set_title(f"Snow water equivalent, ice and liquid water (largest {f['swe_mm'].max():.0f} mm)", loc="left")
    axes[2].plot(f.index, density, color="tab:olive", marker=".", markersize=3, linewidth=0.8)
    axes[2].set_ylabel("density (kg/m³)")
    axes[2].set_title("Bulk density, SWE / depth (packs of at least 1 cm)", loc="left")
    if temps is not None:
        axes[3].plot(temps.index, temps["surface_C"], color="tab:blue", linewidth=0.9, marker=".", markersize=2.5, label="snow surface")
        axes[3].plot(temps.index, temps["base_C"], color="tab:red", linewidth=0.9, marker=".", markersize=2.5, label="base of the pack")
        axes[3].axhline(0.0, color="grey", linewidth=0.5)
        axes[3].set_ylabel("temperature (°C)")
        axes[3].set_title("Snow temperature at the end of each output interval", loc="left")
        axes[3].legend(loc="lower left", fontsize="small")
    for ax in axes[:-1]:
        ax.tick_params(labelbottom=False)
    for ax in axes[:3]:
        ax.set_ylim(bottom=0.0)
    for ax in axes:
        ax.grid(True, linewidth=0.3)
    date_axis(axes[-1])
    return fig


def plot_frost(s):
    f = s.frost
    if not present(f) or not (f["frost_cm"] > 0.0).any():
        return None
    fig = new_figure(4.8, f"Frozen soil — {s.title}")
    ax = fig.add_subplot(fig.add_gridspec(1, 1)[0])
    ax.fill_between(f.index, f["thaw_cm"], f["frost_cm"], where=f["frost_cm"] > f["thaw_cm"],
                    color="lightblue", label="frozen soil")
    ax.plot(f.index, f["frost_cm"], color="tab:blue", linewidth=0.9, label="frost depth (bottom of the frozen zone)")
    if (f["thaw_cm"] > 0.0).any():
        ax.plot(f.index, f["thaw_cm"], color="tab:orange", linewidth=0.9, label="thaw depth (top of the frozen zone)")
    ax.set_ylim(max(1.0, f["frost_cm"].max() * 1.15), 0.0)
    ax.set_ylabel("depth below the soil surface (cm)")
    ax.set_title(f"Deepest frozen zone (largest frost depth {f['frost_cm'].max():.1f} cm)", loc="left")
    ax.legend(loc="lower right", fontsize="small")
    ax.grid(True, linewidth=0.3)
    date_axis(ax)
    return fig


# ---------------------------------------------------------------------------------------------
# Canopy and solutes

def plot_canopy(s):
    if s.air_temperature is None or not s.leaf_temperature:
        return None
    # The first record holds the initial state, before any weather: its air temperature is 0.
    air = s.air_temperature.iloc[1:]
    leaf = {j: frame.iloc[1:].mean(axis=1, skipna=True) for j, frame in s.leaf_temperature.items()}
    span = (air.index[-1] - air.index[0]) / pd.Timedelta(days=1)
    w = s.water_balance if present(s.water_balance) else None
    rows = 3 if w is not None else 2
    fig = new_figure(2.9 * rows + 0.8, f"Canopy — {s.title}")
    grid = fig.add_gridspec(rows, 1)
    top = fig.add_subplot(grid[0])
    mid = fig.add_subplot(grid[1], sharex=top)
    palette = ["tab:green", "tab:olive", "tab:cyan", "tab:purple", "tab:pink", "tab:brown", "tab:grey", "tab:blue"]
    daily = span > 45.0  # long runs: daily means, the hourly values would be a solid band
    def shown(x):
        return x.groupby(day_stamp(x.index)).mean() if daily else x
    a = shown(air)
    top.plot(a.index, a, color="black", linewidth=0.8, label="air above the canopy")
    for k, (j, series) in enumerate(sorted(leaf.items())):
        l = shown(series)
        colour = palette[k % len(palette)]
        top.plot(l.index, l, color=colour, linewidth=0.8, label=f"leaves of plant species {j}")
        diff = shown(series - air)
        mid.plot(diff.index, diff, color=colour, linewidth=0.8, label=f"plant species {j}")
    what = "daily means" if daily else "hourly values"
    top.set_ylabel("temperature (°C)")
    top.set_title(f"Air and leaf temperature ({what}; leaves: mean of the layers holding leaves)", loc="left")
    legend_room(top, 0.2)
    top.legend(loc="upper left", fontsize="small", ncol=3)
    legend_room(mid, 0.2)
    mid.axhline(0.0, color="grey", linewidth=0.5)
    mid.set_ylabel("leaf − air (°C)")
    mid.set_title("Leaf temperature minus air temperature above the canopy", loc="left")
    mid.legend(loc="upper left", fontsize="small", ncol=3)
    axes = [top, mid]
    if w is not None:
        bottom = fig.add_subplot(grid[2], sharex=top)
        days = w.groupby(day_stamp(w.index))[["et", "transp"]].sum()
        t = days.index + pd.Timedelta(hours=12)
        evap = days["et"] - days["transp"]
        bottom.bar(t, days["transp"], width=0.8, color="tab:green",
                   label=f"transpiration: {days['transp'].sum():.0f} mm")
        bottom.bar(t, evap, width=0.8, bottom=days["transp"].where(evap >= 0.0, 0.0), color="tab:orange",
                   label=f"evaporation (ET − transpiration): {evap.sum():.0f} mm")
        bottom.set_ylabel("mm per day")
        bottom.set_title("ET of each day split into transpiration of all species and evaporation", loc="left")
        bottom.legend(loc="upper left", fontsize="small")
        axes.append(bottom)
    for ax in axes[:-1]:
        ax.tick_params(labelbottom=False)
    for ax in axes:
        ax.grid(True, linewidth=0.3)
    date_axis(axes[-1])
    return fig


def top_part(frame, share, floor):
    """The nodes of FRAME down to one and a half times the deepest depth where a value reaches
    SHARE of the largest (at least down to FLOOR m), and the node below that."""
    depths = depths_of(frame)
    values = frame.to_numpy(dtype=float)
    reached = depths[(values >= share * np.nanmax(values)).any(axis=0)]
    limit = max(floor, 1.5 * reached.max()) if reached.size else depths[-1]
    keep = depths <= limit
    keep[min(int(keep.sum()), len(keep) - 1)] = True
    return frame.loc[:, keep]


def concentration_unit(largest, unit):
    """A scale factor and unit prefix that give numbers of about 0.1 to 1000."""
    for factor, prefix in ((1.0, ""), (1e3, "m"), (1e6, "µ"), (1e9, "n")):
        if largest * factor >= 0.1:
            return factor, prefix + unit
    return 1e9, "n" + unit


def plot_solutes(s):
    frames = s.solute_concentration or {}
    unit, what, where = "mol/L", "Solute", "concentration in the soil water"
    if not frames:
        frames, unit, what, where = s.salt or {}, "mol/kg", "Salt", "total amount per kg of soil"
    frames = {j: f for j, f in frames.items() if present(f) and len(f) >= 2 and np.nanmax(f.to_numpy(dtype=float)) > 0.0}
    if not frames:
        return None
    fig = new_figure(4.6 * len(frames) + 0.6, f"{what}s — {s.title}")
    grid = fig.add_gridspec(len(frames), 1)
    first = None
    for k, (j, frame) in enumerate(sorted(frames.items())):
        frame = top_part(frame, 0.02, 0.5)
        factor, shown = concentration_unit(np.nanmax(frame.to_numpy(dtype=float)), unit)
        frame = frame * factor
        values = frame.to_numpy(dtype=float)
        axes = colour_map(fig, grid[k], frame, "viridis", colors.Normalize(np.nanmin(values), np.nanmax(values)),
                          f"{where} ({shown})", f"{what} {j}: mean {where} of each output interval", sharex=first)
        first = first or axes[0]
    return fig


def rmse(simulated, measured):
    return float(np.sqrt(np.nanmean((np.asarray(simulated, float) - np.asarray(measured, float)) ** 2)))


COMPARED = [("moisture", "water content (m³/m³)", "m³/m³", "{:.3f}"), ("temp", "temperature (°C)", "°C", "{:.2f}")]


def plot_comparison(s, count=3):
    """Measured (points) and simulated (lines) water content and temperature at the times of
    the measured profiles; at most COUNT of them, spread over the run, with the RMSE of each
    profile in its legend and the RMSE over all comparisons in the title."""
    c = s.comparison
    if not present(c):
        return None
    times = list(pd.unique(c["time"]))
    overall = ", ".join(f"{label.split(' (')[0]} {fmt.format(rmse(c[f'{key}_pred'], c[f'{key}_meas']))} {unit}"
                        for key, label, unit, fmt in COMPARED)
    title = f"Measured and simulated profiles — {s.title}"
    if len(times) > 1:
        title += f"\nRMSE over all {len(times)} comparisons: {overall}"
    if len(times) > count:
        times = [times[i] for i in np.unique(np.linspace(0, len(times) - 1, count).round().astype(int))]
    bottom = float(c["depth"].max())
    fig = Figure(figsize=(11.0 if len(times) <= 2 else 16.0, 7.0), layout="constrained")
    fig.suptitle(title, fontsize="large")
    grid = fig.add_gridspec(1, 2 * len(times))
    for col, t in enumerate(times):
        part = c[c["time"] == t]
        pair = [grid[2 * col], grid[2 * col + 1]]
        for k, (key, label, unit, fmt) in enumerate(COMPARED):
            meas, pred = part[f"{key}_meas"], part[f"{key}_pred"]
            axes = depth_panels(fig, pair[k], bottom)
            for ax in axes:
                ax.plot(meas, part["depth"], "o", color="black", markersize=3.5, label="measured")
                ax.plot(pred, part["depth"], "-", color="tab:red",
                        label=f"simulated\nRMSE {fmt.format(rmse(pred, meas))} {unit}")
                ax.grid(True, linewidth=0.3)
                if col > 0 or k > 0:
                    ax.set_ylabel("")
            axes[-1].legend(loc="best", fontsize="x-small")
            axes[0].set_title(stamp_label(pd.Timestamp(t)), fontsize="medium")
            axes[-1].set_xlabel(label)
    return fig


# ---------------------------------------------------------------------------------------------
# All figures

FIGURES = [("soil-temperature", plot_soil_temperature, "no soil temperature output (LVLOUT(3))"),
           ("soil-water", plot_soil_water, "no total or liquid water output (LVLOUT(4), LVLOUT(5))"),
           ("matric-potential", plot_matric_potential, "no matric potential output (LVLOUT(6))"),
           ("profiles", plot_profiles, "no soil profile output"),
           ("energy-balance", plot_energy_balance, "no energy balance output (LVLOUT(10))"),
           ("water-balance", plot_water_balance, "no water balance output (LVLOUT(11))"),
           ("snow", plot_snow, "no snow on the ground (or no frost and snow output, LVLOUT(15))"),
           ("frost", plot_frost, "no frozen soil (or no frost and snow output, LVLOUT(15))"),
           ("canopy", plot_canopy, "no plants or no canopy temperature output (LVLOUT(7))"),
           ("solutes", plot_solutes, "no solutes or no solute and salt outputs (LVLOUT(16), LVLOUT(17))"),
           ("profile-comparison", plot_comparison, "no comparison with measured profiles (LVLOUT(2))")]


def draw_all(series, outdir, dates=None, dpi=DPI):
    """Write every figure the run has the data for into outdir. Returns (written paths,
    [(figure name, reason skipped)], notes)."""
    written, skipped, notes = [], [], []
    for name, plot, reason in FIGURES:
        fig = plot(series, dates, notes) if plot is plot_profiles else plot(series)
        if fig is None:
            skipped.append((name, reason))
            continue
        path = os.path.join(outdir, f"{name}.png")
        fig.savefig(path, dpi=dpi)
        written.append(path)
    return written, skipped, notes
