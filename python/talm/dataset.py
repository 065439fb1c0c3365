"""A run as an xarray Dataset following the CF conventions 1.8: coordinates `time` (the end of
each output interval) and `depth` (soil node depth, m, positive down); node profiles as
(time, depth) variables, balances, canopy and snow series as time series. The output files have
records at different times (the soil files begin with the initial state, the flux and balance
files with the first interval, the canopy layer files have a record every step, the frost file
only while there is frost or snow): `time` is the union of all, and a variable is NaN at the
times its file has no record."""
import datetime as dt

import numpy as np
import pandas as pd
import xarray as xr

# Order of the dimensions of a variable after `time`.
DIM_ORDER = ["solute", "plant", "canopy_column", "snow_height", "interface_depth", "depth"]

COORD_ATTRS = {
    "depth": {"units": "m", "positive": "down", "axis": "Z", "standard_name": "depth",
              "long_name": "depth of the soil node below the soil surface"},
    "interface_depth": {"units": "m", "positive": "down", "axis": "Z", "standard_name": "depth",
                        "long_name": "depth midway between two soil nodes (water flux from the upper to the lower node)"},
    "snow_height": {"units": "m", "positive": "up", "axis": "Z",
                    "long_name": "height above the base of the snowpack"},
    "solute": {"units": "1", "long_name": "number of the solute species"},
    "plant": {"units": "1", "long_name": "number of the plant species"},
    "canopy_column": {"units": "1",
                      "long_name": "canopy layer column, 1 = top; absent layers (above the canopy top or buried by snow) are NaN"},
}


def _attr(value):
    if isinstance(value, bool):
        return int(value)
    if isinstance(value, (dt.datetime, pd.Timestamp)):
        return value.isoformat()
    if value is None:
        return ""
    return value


def variables(run):
    """DataArrays of every variable of the run's tables, keyed by name."""
    out = {}
    for frame_name, table in run.tables.items():
        frame = run.frames[frame_name]
        groups = {}
        for c in table.columns:
            groups.setdefault(c.var, []).append(c)
        for var, cols in groups.items():
            if var in out:  # the number of canopy layers, in each canopy layer file
                continue
            first = cols[0]
            dims = [d for d in DIM_ORDER if d in first.coords]
            attrs = {"units": first.cf_units, "long_name": first.long_name.format(j="").replace("  ", " ")}
            if first.standard_name:
                attrs["standard_name"] = first.standard_name
            if len({c.long_name for c in cols}) > 1:
                attrs["long_name"] = _common_long_name(cols)
            values = frame[[c.name for c in cols]].to_numpy(dtype="float64", na_value=np.nan)
            if not dims:
                da = xr.DataArray(values[:, 0], dims=["time"], coords={"time": frame.index.values}, attrs=attrs)
            else:
                axes = [sorted({c.coords[d] for c in cols}) for d in dims]
                shape = [len(frame.index)] + [len(a) for a in axes]
                data = np.full(shape, np.nan, dtype="float64")
                pos = [{v: i for i, v in enumerate(a)} for a in axes]
                for k, c in enumerate(cols):
                    idx = tuple(p[c.coords[d]] for p, d in zip(pos, dims))
                    data[(slice(None),) + idx] = values[:, k]
                coords = {"time": frame.index.values}
                coords.update({d: np.asarray(a) for d, a in zip(dims, axes)})
                da = xr.DataArray(data, dims=["time"] + dims, coords=coords, attrs=attrs)
            da.attrs["comment"] = f"from the {frame_name.replace('_', ' ')} output file"
            out[var] = da
    return out


def _common_long_name(cols):
    name = cols[0].long_name
    for word in ("column 1", "species 1", "solute 1"):
        name = name.replace(word, word.split()[0])
    return name


def as_xarray(run):
    """The Dataset of RUN (a talm.Run)."""
    arrays = variables(run)
    ds = xr.merge(list(xr.Dataset({k: v}) for k, v in arrays.items()), join="outer",
                  compat="no_conflicts", combine_attrs="drop_conflicts") if arrays else xr.Dataset()
    for name, da in arrays.items():  # merge drops nothing, but keep the attributes for sure
        ds[name].attrs = da.attrs
    if "time" not in ds.coords:
        ds = ds.assign_coords(time=("time", np.array([], dtype="datetime64[ns]")))
    ds["time"].attrs = {"standard_name": "time", "axis": "T",
                        "long_name": "end of the output interval, local time of the weather file's clock"}
    start = run.site.get("start")
    ref = start if isinstance(start, dt.datetime) else (pd.Timestamp(ds.time.values[0]).to_pydatetime()
                                                           if ds.sizes.get("time") else dt.datetime(2000, 1, 1))
    ds["time"].encoding = {"units": f"hours since {ref:%Y-%m-%d %H:%M:%S}", "calendar": "proleptic_gregorian",
                           "dtype": "float64"}
    for d, attrs in COORD_ATTRS.items():
        if d in ds.coords:
            ds[d].attrs = dict(attrs)
            ds[d].encoding["_FillValue"] = None
    ds["time"].encoding["_FillValue"] = None
    if "latitude" in run.site:
        ds["lat"] = xr.DataArray(np.float64(run.site["latitude"]),
                                 attrs={"units": "degrees_north", "standard_name": "latitude",
                                        "long_name": "latitude of the site"})
        ds = ds.set_coords("lat")
    for name in ds.data_vars:
        ds[name].encoding.update({"zlib": True, "complevel": 4, "_FillValue": np.nan})

    site, opts = run.site, run.options
    attrs = {
        "Conventions": "CF-1.8",
        "title": site.get("title") or "talm run",
        "source": run.program_version(),
        "history": f"{dt.datetime.now(dt.timezone.utc):%Y-%m-%dT%H:%M:%SZ} read from the output files of the "
                   f"run in {run.run_dir} by the talm Python package",
        "comment": "Times are the ends of the output intervals on the clock of the weather file "
                   "(local time, no time zone); hour 24 of a day is 00:00 of the next day. Depths are "
                   "below the soil surface. A variable is NaN at times its output file has no record.",
    }
    for key in ("latitude", "slope_percent", "aspect", "solar_noon", "elevation", "pressure_kpa",
                "start", "end", "nplant", "nsp", "nr", "ns", "nsalt", "tolerance"):
        if key in site:
            attrs[f"site_{key}"] = _attr(site[key])
    attrs["site_name"] = site.get("title", "")
    for key in ("input_format_version", "long_output_form", "mtstep", "iflagsi", "inph2o", "mwatrxt",
                "time_step_hours"):
        attrs[f"run_{key}"] = _attr(opts.get(key))
    attrs["run_output_switches"] = np.array([opts["lvlout"][k] for k in range(1, 21)], dtype="int32")
    attrs["run_output_switches_comment"] = "LVLOUT(1) .. LVLOUT(20) of the run file list"
    ds.attrs = attrs
    return ds
