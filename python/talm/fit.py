"""Inverse estimation: fit parameters of an input set to observations.

The input set holds {{NAME}} placeholders (see talm.inputset); a parameter table gives each
parameter's initial value, bounds, whether it is fitted on a log scale and whether it is held
fixed. The observations are values of any output variable at given times (and depths), with
weights. The objective is the weighted sum of squares

    S(b) = sum_i w_i (y_i(b) - o_i)^2

of the differences between the simulated values y_i, interpolated linearly in depth between the
soil nodes and in time between output records, and the observed values o_i. It is minimised by
scipy.optimize.least_squares (trust-region reflective, within the bounds). The Jacobian is formed
by finite differences whose runs go to an executor (talm.executor) all at once; a run that fails
or gives up sub-steps (exit status 1, 2 or 3) is a bad point: the optimiser is told that the
objective is not finite there and shortens its step.

At the optimum: the estimates, their standard errors and correlations from the Jacobian,
    C = s^2 (J'WJ)^-1,   s^2 = S / (m - p),
(for a parameter fitted on a log scale the standard error is that of log10 b carried over to b,
and the interval is formed on the log scale), RMSE and R^2 per kind of observation, the number
of runs, a figure of observed against simulated values, and the fitted input set.

`sensitivities` gives, at the initial values, the composite scaled sensitivity of each kind of
observation to each parameter,
    css_kj = sqrt( (1/n_k) sum_{i in k} (dy_i/db_j * b_j)^2 w_i ),
the change of the weighted simulated values per relative change of the parameter; with weights
1/sigma^2 it counts in measurement errors. A parameter whose css is small against the others (or
below about 1 with such weights) is poorly determined by the data.
"""
import csv
import dataclasses
import json
import math
import os
import time

import numpy as np

from . import inputset

LN10 = math.log(10.0)
TRUE_WORDS = {"1", "yes", "y", "true", "t", "log", "fixed", "x"}
FALSE_WORDS = {"", "0", "no", "n", "false", "f", "lin", "linear", "free"}


class FitError(Exception):
    """The fit cannot be done as asked (bad table, observations, or initial run)."""


# ---------------------------------------------------------------------------------------------
# Parameters


@dataclasses.dataclass
class Parameter:
    name: str
    initial: float
    lower: float
    upper: float
    log: bool = False
    fixed: bool = False

    def to_z(self, value):
        return math.log10(value) if self.log else float(value)

    def from_z(self, z):
        return 10.0 ** z if self.log else float(z)


def _flag(text, column, row):
    word = (text or "").strip().lower()
    if word in TRUE_WORDS:
        return True
    if word in FALSE_WORDS:
        return False
    raise FitError(f"parameter table, row {row}: {column} is {text!r}; write yes or no")


def read_parameters(path):
    """The parameter table: a CSV file with the columns name, initial, lower, upper and the
    optional columns log (yes: fit log10 of the value) and fixed (yes: hold at the initial
    value). Rows whose first cell begins with # are skipped."""
    with open(path, newline="", encoding="utf-8") as f:
        rows = [r for r in csv.reader(f) if any(c.strip() for c in r) and not r[0].strip().startswith("#")]
    if not rows:
        raise FitError(f"{path}: the parameter table is empty")
    header = [c.strip().lower() for c in rows[0]]
    for need in ("name", "initial", "lower", "upper"):
        if need not in header:
            raise FitError(f"{path}: the parameter table has no column {need!r} "
                           "(its header row must name: name,initial,lower,upper[,log][,fixed])")
    unknown = [c for c in header if c not in ("name", "initial", "lower", "upper", "log", "fixed")]
    if unknown:
        raise FitError(f"{path}: unknown column(s) {', '.join(unknown)}")
    parameters = []
    for n, row in enumerate(rows[1:], start=2):
        cell = dict(zip(header, (c.strip() for c in row)))
        try:
            p = Parameter(cell["name"], float(cell["initial"]), float(cell["lower"]), float(cell["upper"]),
                          _flag(cell.get("log"), "log", n), _flag(cell.get("fixed"), "fixed", n))
        except ValueError as e:
            raise FitError(f"{path}, row {n}: {e}") from None
        parameters.append(p)
    check_parameters(parameters, where=path)
    return parameters


def check_parameters(parameters, where="parameters"):
    names = [p.name for p in parameters]
    if len(set(names)) != len(names):
        raise FitError(f"{where}: a parameter name appears twice")
    for p in parameters:
        if not p.name:
            raise FitError(f"{where}: a parameter has no name")
        if not all(math.isfinite(v) for v in (p.initial, p.lower, p.upper)):
            raise FitError(f"{where}: {p.name}: the values must be finite numbers")
        if p.fixed:
            continue
        if not p.lower < p.upper:
            raise FitError(f"{where}: {p.name}: the lower bound {p.lower:g} must be below the upper {p.upper:g}")
        if not p.lower <= p.initial <= p.upper:
            raise FitError(f"{where}: {p.name}: the initial value {p.initial:g} is outside "
                           f"{p.lower:g} .. {p.upper:g}")
        if p.log and p.lower <= 0:
            raise FitError(f"{where}: {p.name}: a parameter on a log scale needs a lower bound above 0")
    if not any(not p.fixed for p in parameters):
        raise FitError(f"{where}: every parameter is fixed: nothing to fit")


# ---------------------------------------------------------------------------------------------
# Observations


OBS_COLUMNS = ["kind", "variable", "time", "depth", "value", "weight"]


def read_observations(path):
    """Observations from a CSV file with the columns variable, time, value and the optional
    columns depth (m; for the variables of the soil nodes), weight (default 1) and kind (the
    group for RMSE and R^2; default: the variable). VARIABLE names an output variable as
    talm.read_run names it: a node variable (soil_temperature, total_water_content,
    liquid_water_content, matric_potential, ...) with a depth, or a column of an output file
    (for example et_mm of the water balance) without one. TIME is a local time stamp
    (ISO 8601, 1998-05-03T06:00)."""
    import pandas as pd
    try:
        frame = pd.read_csv(path, skipinitialspace=True, comment=None)
    except Exception as e:
        raise FitError(f"{path}: {e}") from None
    frame.columns = [c.strip().lower() for c in frame.columns]
    for need in ("variable", "time", "value"):
        if need not in frame.columns:
            raise FitError(f"{path}: no column {need!r} (columns: variable,time[,depth],value[,weight][,kind])")
    frame = frame[~frame["variable"].astype(str).str.startswith("#")].copy()
    frame["variable"] = frame["variable"].astype(str).str.strip()
    if "depth" not in frame.columns:
        frame["depth"] = np.nan
    if "weight" not in frame.columns:
        frame["weight"] = 1.0
    if "kind" not in frame.columns:
        frame["kind"] = frame["variable"]
    frame["kind"] = frame["kind"].fillna(frame["variable"]).astype(str)
    try:
        frame["time"] = pd.to_datetime(frame["time"])
        for c in ("depth", "value", "weight"):
            frame[c] = pd.to_numeric(frame[c])
    except (ValueError, TypeError) as e:
        raise FitError(f"{path}: {e}") from None
    frame["weight"] = frame["weight"].fillna(1.0)
    if not np.isfinite(frame["value"]).all():
        raise FitError(f"{path}: an observation has no value")
    if (frame["weight"] < 0).any():
        raise FitError(f"{path}: a weight is negative")
    if frame.empty:
        raise FitError(f"{path}: no observations")
    return frame[OBS_COLUMNS].reset_index(drop=True)


MEASURED_KINDS = {"water": "total_water_content", "temperature": "soil_temperature"}
# Columns of the reader's profile comparison (measured, simulated) by kind.
COMPARED = {"water": ("measured_water_content_m3m3", "simulated_water_content_m3m3"),
            "temperature": ("measured_soil_temperature_C", "simulated_soil_temperature_C")}


# ---------------------------------------------------------------------------------------------
# Simulated values at the observations (runs where the executor runs them)


def simulated_values(run, request):
    """The simulated values of RUN (a talm Run) at the observations of REQUEST (a frame with the
    columns variable, time, depth): node variables interpolated linearly in depth between the
    nodes, every variable linearly in time between output records. NaN where the run has no
    value (outside its depths or times)."""
    out = np.full(len(request), np.nan)
    for variable, group in request.groupby("variable", sort=False):
        rows = group.index.to_numpy()
        if variable.startswith("measured:"):
            out[rows] = _compared(run, variable.split(":", 1)[1], group)
        elif group["depth"].notna().all():
            out[rows] = run.sample(variable, group["time"], group["depth"].to_numpy(dtype=float))
        else:
            series = _series(run, variable)
            out[rows] = np.interp(_seconds(group["time"]), _seconds(series.index), series.to_numpy(dtype=float),
                                  left=np.nan, right=np.nan)
    return out


def _series(run, name):
    """The column NAME of whichever output frame of RUN holds it."""
    for frame in run.frames.values():
        if name in frame.columns:
            return frame[name].dropna()
    raise FitError(f"no output of the run has a column {name!r} (a node variable needs a depth)")


def _seconds(times):
    import pandas as pd
    return pd.DatetimeIndex(times).asi8.astype(float) / 1e9


def _compared(run, which, group):
    """Predicted values of the profile comparison output at the times and node depths of GROUP."""
    table = run.comparison  # long form: time, depth, measured and simulated columns
    column = COMPARED[which][1]
    index = {(t, round(float(z), 4)): v for t, z, v in zip(table["time"], table["depth_m"], table[column])}
    return np.array([index.get((t, round(float(z), 4)), np.nan) for t, z in zip(group["time"], group["depth"])])


def measured_observations(run, kinds):
    """Observations from the profile comparison output of RUN: the measured water contents
    and/or temperatures of the soil moisture and soil temperature files at their times, each
    compared with the predicted value of its node. A profile at the start of the run (the
    initial state, equal to the measured profile by construction) is left out. The comparison
    is printed at the times of the records of the soil moisture file; the measured temperature
    there is that of the soil temperature file's latest record, so measured temperatures are
    observations only when that file has its records at the same times."""
    table = run.comparison
    if "water" in kinds and run.options.get("inph2o") == 1:
        # The comparison turns measured matric potentials into water contents through the
        # retention curve of the run, which changes with the parameters being fitted.
        raise FitError("the soil moisture file holds matric potentials (INPH2O = 1): their water contents "
                       "depend on the fitted retention curve; give them as matric_potential observations "
                       "in a CSV file instead")
    if table is None or len(table) == 0:
        raise FitError("the run wrote no comparison of predicted and measured profiles: switch it on "
                       "(output switch LVLOUT(2) > 0 in the run file list) and give measured profiles")
    import pandas as pd
    start = pd.Timestamp(run.site["start"]) if run.site.get("start") else table["time"].min() - pd.Timedelta(1, "s")
    rows = []
    for kind in kinds:
        column = COMPARED[kind][0]
        part = table[table["time"] > start]
        rows.append(pd.DataFrame({"kind": MEASURED_KINDS[kind], "variable": "measured:" + kind,
                                  "time": part["time"].to_numpy(), "depth": part["depth_m"].to_numpy(dtype=float),
                                  "value": part[column].to_numpy(dtype=float), "weight": 1.0}))
    frame = pd.concat(rows, ignore_index=True)
    if frame.empty:
        raise FitError("the profile comparison holds no measured profile after the start of the run")
    return frame[OBS_COLUMNS]


def extract(result, request):
    """Run on the worker: the simulated values of a finished run at the observations."""
    from .reader import read_run
    return simulated_values(read_run(result.directory), request)


# ---------------------------------------------------------------------------------------------
# The problem: parameters in the fitted space z (log10 b for log-scale parameters)


class Problem:
    """The least-squares problem of an input set, its parameters and observations, with runs
    evaluated by EXECUTOR. All runs asked for at one point of the fit go to the executor at once."""

    def __init__(self, input_dir, parameters, observations, executor, diff_step=0.05, central=True,
                 speculative=True, log=None):
        check_parameters(parameters)
        self.input_dir = os.path.abspath(input_dir)
        self.parameters = list(parameters)
        self.free = [p for p in self.parameters if not p.fixed]
        self.observations = observations.reset_index(drop=True)
        self.request = self.observations[["variable", "time", "depth"]].copy()
        self.sqrt_w = np.sqrt(self.observations["weight"].to_numpy(dtype=float))
        self.obs = self.observations["value"].to_numpy(dtype=float)
        self.executor = executor
        self.diff_step = diff_step
        self.central = central
        self.speculative = speculative
        self.runs = 0
        self.failed = 0
        self.batches = 0
        self._cache = {}
        self._failures = {}
        self.log = log or (lambda text: None)
        self.lower = np.array([p.to_z(p.lower) for p in self.free])
        self.upper = np.array([p.to_z(p.upper) for p in self.free])
        self.z0 = np.array([p.to_z(p.initial) for p in self.free])
        missing = [n for n in inputset.placeholders(self.input_dir) if n not in {p.name for p in self.parameters}]
        if missing:
            raise FitError(f"placeholder(s) {', '.join('{{' + n + '}}' for n in missing)} of the input set "
                           "have no row in the parameter table")

    # Values ------------------------------------------------------------------------------
    def values(self, z):
        """{name: value} of every parameter at the point z of the free parameters."""
        values = {p.name: p.initial for p in self.parameters if p.fixed}
        for p, zj in zip(self.free, z):
            values[p.name] = p.from_z(zj)
        return values

    def _key(self, z):
        # Values as the input files hold them: points that give the same files are one run.
        return tuple(inputset.format_value(v) for v in self.values(z).values())

    # Runs ---------------------------------------------------------------------------------
    def simulate(self, points):
        """The simulated values at every point of POINTS (NaN arrays for failed runs), the runs
        not yet made sent to the executor at once."""
        from .executor import Job
        import functools
        todo, jobs = [], []
        for z in points:
            key = self._key(z)
            if key not in self._cache and key not in todo:
                todo.append(key)
                jobs.append(Job(f"run {self.runs + len(jobs) + 1}", self.input_dir, self.values(z)))
        if jobs:
            self.batches += 1
            results = self.executor.run_jobs(jobs, extract=functools.partial(extract, request=self.request))
            self.runs += len(jobs)
            for key, result in zip(todo, results):
                if result.value is None or not result.completed or result.status != 0:
                    self.failed += 1
                    why = result.error or result.reason
                    self._failures[key] = why
                    self._cache[key] = None
                    self.log(f"  bad point ({why}): " + ", ".join(f"{n}={v}" for n, v in
                                                                    zip([p.name for p in self.parameters], key)))
                else:
                    self._cache[key] = np.asarray(result.value, dtype=float)
        return [self._cache[self._key(z)] for z in points]

    def _residual(self, sim):
        if sim is None:
            return np.full(len(self.obs), np.inf)
        return self.sqrt_w * (sim - self.obs)

    def steps(self, z):
        """The finite-difference points of z: for each free parameter a step of DIFF_STEP
        relative to its value (on the log scale log10(1 + DIFF_STEP)), forward, or backward at
        the upper bound; both ways with CENTRAL."""
        points = []
        for j, p in enumerate(self.free):
            h = math.log10(1.0 + self.diff_step) if p.log else self.diff_step * (abs(z[j]) or (p.upper - p.lower))
            up = z.copy()
            up[j] = z[j] + h
            down = z.copy()
            down[j] = z[j] - h
            if self.central and down[j] >= self.lower[j] and up[j] <= self.upper[j]:
                points.append((j, up, down))
            elif up[j] <= self.upper[j]:
                points.append((j, up, z))
            else:
                points.append((j, z, down))
        return points

    def fun(self, z):
        z = np.asarray(z, dtype=float)
        wanted = [z]
        if self.speculative:  # the Jacobian's runs in the same batch: one wait per iteration
            for _, a, b in self.steps(z):
                wanted += [a, b]
        sim = self.simulate(wanted)[0]
        if sim is not None and not np.isfinite(sim).all():
            bad = self.observations[~np.isfinite(sim)].iloc[0]
            raise FitError(f"the run has no value of {bad['variable']} at {bad['time']}"
                           + (f", depth {bad['depth']} m" if math.isfinite(bad["depth"]) else "")
                           + " (outside the depths or times of its outputs?)")
        return self._residual(sim)

    def jac(self, z):
        z = np.asarray(z, dtype=float)
        steps = self.steps(z)
        self.simulate([z] + [q for _, a, b in steps for q in (a, b)])  # one batch
        (y0,) = self.simulate([z])
        J = np.zeros((len(self.obs), len(self.free)))
        for j, a, b in steps:
            ya, yb = self.simulate([a, b])
            if (ya is None or yb is None) and y0 is not None:
                # A failed run beside the point: a one-sided difference from the point itself,
                # towards the side that runs, or else one step beyond the other side.
                if ya is not None and a[j] != z[j]:
                    yb, b = y0, z
                elif yb is not None and b[j] != z[j]:
                    ya, a = y0, z
                else:
                    h = max(abs(a[j] - z[j]), abs(b[j] - z[j]))
                    other = z.copy()
                    other[j] = z[j] - h if ya is None else z[j] + h
                    if self.lower[j] <= other[j] <= self.upper[j]:
                        (yo,) = self.simulate([other])
                        if yo is not None:
                            (ya, a, yb, b) = (y0, z, yo, other) if ya is None else (yo, other, y0, z)
            if ya is None or yb is None:
                self.log(f"  no derivative for {self.free[j].name}: the runs beside the point failed")
                continue
            J[:, j] = self.sqrt_w * (ya - yb) / (a[j] - b[j])
        return J

    # Sensitivity --------------------------------------------------------------------------
    def scaled_jacobian(self, z, J):
        """dy/db * b * sqrt(w) from the Jacobian J = sqrt(w) dy/dz in the fitted space."""
        S = J.copy()
        for j, p in enumerate(self.free):
            S[:, j] = J[:, j] / LN10 if p.log else J[:, j] * z[j]
        return S


# ---------------------------------------------------------------------------------------------
# Results


@dataclasses.dataclass
class FitResult:
    parameters: list           # every Parameter of the table
    estimates: dict            # name -> fitted value (fixed ones: their value)
    standard_errors: dict      # name -> standard error (fixed ones: 0)
    intervals: dict            # name -> (low, high), about 95 %
    correlation: np.ndarray    # between the free parameters, in the order of `free`
    free: list                 # names of the free parameters
    kinds: dict                # kind -> {"n":, "rmse":, "r2":}
    observations: object       # the observations with the simulated values (column simulated)
    initial_simulated: object  # simulated values at the initial values
    cost: float                # the weighted sum of squares at the optimum
    s2: float                  # its variance estimate S / (m - p)
    runs: int
    failed_runs: int
    batches: int
    seconds: float
    workers: int
    where: str
    success: bool
    message: str
    iterations: int

    def table(self):
        lines = [f"{'parameter':<14} {'estimate':>12} {'std. error':>11} {'95 % interval':>27}  scale"]
        for p in self.parameters:
            if p.fixed:
                lines.append(f"{p.name:<14} {self.estimates[p.name]:>12.6g} {'fixed':>11}")
                continue
            lo, hi = self.intervals[p.name]
            lines.append(f"{p.name:<14} {self.estimates[p.name]:>12.6g} {self.standard_errors[p.name]:>11.3g} "
                         f"{lo:>13.6g} .. {hi:<11.6g}  {'log' if p.log else 'linear'}")
        return "\n".join(lines)

    def to_json(self):
        return {
            "estimates": self.estimates, "standard_errors": self.standard_errors,
            "intervals_95": {k: list(v) for k, v in self.intervals.items()},
            "free": self.free, "correlation": self.correlation.tolist(),
            "kinds": self.kinds, "weighted_sum_of_squares": self.cost, "s2": self.s2,
            "observations": int(len(self.observations)), "runs": self.runs, "failed_runs": self.failed_runs,
            "batches": self.batches, "seconds": self.seconds, "workers": self.workers, "where": self.where,
            "success": self.success, "message": self.message, "iterations": self.iterations,
            "parameters": [dataclasses.asdict(p) for p in self.parameters],
        }


def goodness(observations, simulated):
    """{kind: {"n", "rmse", "r2"}} of simulated against observed values."""
    kinds = {}
    for kind, group in observations.assign(simulated=simulated).groupby("kind", sort=False):
        o = group["value"].to_numpy(dtype=float)
        s = group["simulated"].to_numpy(dtype=float)
        ok = np.isfinite(s)
        o, s = o[ok], s[ok]
        ss_res = float(np.sum((s - o) ** 2))
        ss_tot = float(np.sum((o - o.mean()) ** 2)) if len(o) else 0.0
        kinds[kind] = {"n": int(len(o)), "rmse": math.sqrt(ss_res / len(o)) if len(o) else math.nan,
                       "r2": 1.0 - ss_res / ss_tot if ss_tot > 0 else math.nan}
    return kinds


def fit(input_dir, parameters, observations, executor, diff_step=0.05, central=True, max_runs=None,
        xtol=1e-6, ftol=1e-8, gtol=1e-8, log=None):
    """Fit the free PARAMETERS of the input set INPUT_DIR to OBSERVATIONS (a frame as
    read_observations returns), the runs evaluated by EXECUTOR. Returns a FitResult."""
    from scipy.optimize import least_squares
    start = time.monotonic()
    problem = Problem(input_dir, parameters, observations, executor, diff_step, central, log=log)
    r0 = problem.fun(problem.z0)
    if not np.isfinite(r0).all():
        key = problem._key(problem.z0)
        raise FitError(f"the run at the initial values failed ({problem._failures.get(key, 'no values')}): "
                       "start from values with which the input set runs")
    initial = problem.simulate([problem.z0])[0]
    nfev = max(1, (max_runs or 0) // (len(problem.free) * (2 if central else 1) + 1)) if max_runs else None
    z0 = np.clip(problem.z0, problem.lower, problem.upper)
    solution = least_squares(problem.fun, z0, jac=problem.jac, bounds=(problem.lower, problem.upper),
                             method="trf", x_scale="jac", xtol=xtol, ftol=ftol, gtol=gtol, max_nfev=nfev)
    z = solution.x
    J = problem.jac(z)
    sim = problem.simulate([z])[0]
    r = problem._residual(sim)
    m, p = len(r), len(problem.free)
    cost = float(r @ r)
    s2 = cost / (m - p) if m > p else math.nan
    cov = s2 * np.linalg.pinv(J.T @ J)
    se_z = np.sqrt(np.clip(np.diag(cov), 0.0, None))
    with np.errstate(invalid="ignore", divide="ignore"):
        corr = cov / np.outer(se_z, se_z)
    from scipy.stats import t as student
    tq = float(student.ppf(0.975, max(m - p, 1)))
    estimates = problem.values(z)
    errors = {q.name: 0.0 for q in problem.parameters if q.fixed}
    intervals = {}
    for j, q in enumerate(problem.free):
        if q.log:
            errors[q.name] = estimates[q.name] * LN10 * se_z[j]
            intervals[q.name] = (10.0 ** (z[j] - tq * se_z[j]), 10.0 ** (z[j] + tq * se_z[j]))
        else:
            errors[q.name] = float(se_z[j])
            intervals[q.name] = (z[j] - tq * se_z[j], z[j] + tq * se_z[j])
    obs = problem.observations.assign(simulated=sim, initial=initial)
    return FitResult(problem.parameters, estimates, errors, intervals, corr, [q.name for q in problem.free],
                     goodness(problem.observations, sim), obs, initial, cost, s2, problem.runs, problem.failed,
                     problem.batches, time.monotonic() - start, executor.workers, executor.description,
                     bool(solution.success), str(solution.message), int(solution.nfev))


def sensitivities(input_dir, parameters, observations, executor, diff_step=0.05, central=True, log=None):
    """Composite scaled sensitivities at the initial values: a frame kinds x free parameters
    (and a row "all"), with the Problem's run count as attribute `runs`."""
    import pandas as pd
    problem = Problem(input_dir, parameters, observations, executor, diff_step, central, log=log)
    r0 = problem.fun(problem.z0)
    if not np.isfinite(r0).all():
        raise FitError("the run at the initial values failed: start from values with which the input set runs")
    S = problem.scaled_jacobian(problem.z0, problem.jac(problem.z0))
    kinds = problem.observations["kind"].to_numpy()
    rows = {}
    for kind in list(dict.fromkeys(kinds)) + ["all"]:
        part = S if kind == "all" else S[kinds == kind]
        rows[kind] = np.sqrt(np.mean(part ** 2, axis=0))
    table = pd.DataFrame(rows, index=[p.name for p in problem.free]).T
    table.attrs["runs"] = problem.runs
    table.attrs["observations"] = {k: int((kinds == k).sum()) for k in dict.fromkeys(kinds)}
    return table


def sensitivity_report(table):
    """The sensitivity table as text, with each parameter's share of the largest."""
    names = list(table.columns)
    width = max(len(k) for k in table.index)
    lines = ["composite scaled sensitivity (change of the weighted simulated values per relative change",
             "of the parameter) at the initial values:",
             f"{'kind':<{width}} {'n':>6} " + " ".join(f"{n[:12]:>12}" for n in names)]
    counts = table.attrs.get("observations", {})
    for kind, row in table.iterrows():
        n = counts.get(kind, sum(counts.values()))
        lines.append(f"{kind:<{width}} {n:>6} " + " ".join(f"{v:>12.4g}" for v in row))
    top = float(table.loc["all"].max()) or 1.0
    weak = [n for n in names if table.loc["all", n] < 0.01 * top]
    if weak:
        lines.append(f"below 1 % of the largest, poorly determined by these observations: {', '.join(weak)}")
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------
# Writing the results


UNITS = {"total_water_content": " (m³/m³)", "liquid_water_content": " (m³/m³)", "soil_temperature": " (°C)",
         "matric_potential": " (m)", "ice_content": " (m³/m³)"}


def plot(result, path, title=None):
    """Observed against simulated values, one panel per kind, at the initial and the fitted
    values, with the 1:1 line and RMSE and R^2 of the fit."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    groups = list(result.observations.groupby("kind", sort=False))
    fig, axes = plt.subplots(1, len(groups), figsize=(4.6 * len(groups) + 0.4, 4.6), squeeze=False)
    for ax, (kind, g) in zip(axes[0], groups):
        stats = result.kinds[kind]
        ax.scatter(g["value"], g["initial"], s=9, color="0.7", label="initial values", zorder=2)
        ax.scatter(g["value"], g["simulated"], s=9, color="tab:blue",
                   label=f"fitted (RMSE {stats['rmse']:.3g}, R² {stats['r2']:.3f})", zorder=3)
        values = np.concatenate([g["value"], g["simulated"], g["initial"]])
        values = values[np.isfinite(values)]
        lo, hi = values.min(), values.max()
        pad = 0.05 * (hi - lo or 1.0)
        ax.plot([lo - pad, hi + pad], [lo - pad, hi + pad], color="k", lw=0.8, label="1:1", zorder=1)
        ax.set_xlim(lo - pad, hi + pad)
        ax.set_ylim(lo - pad, hi + pad)
        ax.set_aspect("equal")
        label = kind.replace("_", " ")
        unit = UNITS.get(kind, "")
        ax.set_xlabel(f"observed {label}{unit}")
        ax.set_ylabel(f"simulated {label}{unit}")
        ax.set_title(f"{label} (n = {stats['n']})", fontsize=10)
        ax.legend(fontsize=8, loc="upper left")
        ax.grid(alpha=0.3)
    if title:
        fig.suptitle(title, fontsize=11)
    fig.tight_layout()
    fig.savefig(path, dpi=150)
    plt.close(fig)


def plot_series(result, path, title=None, panels=8):
    """Observed values (dots) and simulated values at the initial (grey) and the fitted values
    (line) against time, one panel per kind and depth (at most PANELS)."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.dates as mdates
    import matplotlib.pyplot as plt
    obs = result.observations
    groups = list(obs.groupby(["kind", obs["depth"].fillna(-1.0)], sort=False))[:panels]
    fig, axes = plt.subplots(len(groups), 1, figsize=(9, 1.9 * len(groups) + 0.8), sharex=True, squeeze=False)
    for ax, ((kind, depth), g) in zip(axes[:, 0], groups):
        g = g.sort_values("time")
        ax.plot(g["time"], g["value"], ".", ms=2.5, color="k", label="observed")
        ax.plot(g["time"], g["initial"], "-", lw=0.9, color="0.65", label="initial values")
        ax.plot(g["time"], g["simulated"], "-", lw=1.2, color="tab:blue", label="fitted")
        where = f" at {depth:.2f} m" if depth >= 0 else ""
        ax.set_ylabel(kind.replace("_", " ").replace("total water content", "water content") + where
                      + UNITS.get(kind, ""), fontsize=8)
        ax.grid(alpha=0.3)
    axes[0, 0].legend(fontsize=8, ncol=3, loc="lower right", bbox_to_anchor=(1.0, 1.0), frameon=False,
                      borderaxespad=0.1)
    axes[-1, 0].xaxis.set_major_formatter(mdates.DateFormatter("%d %b"))
    if title:
        fig.suptitle(title, fontsize=11)
    fig.tight_layout()
    fig.savefig(path, dpi=150)
    plt.close(fig)


def write_results(result, input_dir, out_dir, plot_title=None):
    """Write the results into OUT_DIR: fit.json, estimates.csv, correlation.csv,
    observed-simulated.csv, the figures observed-simulated.png (observed against simulated) and
    observed-simulated-time.png (both against time), and the fitted input set fitted/ (the input
    set with every placeholder filled with its estimate, ready to run)."""
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "fit.json"), "w", encoding="utf-8") as f:
        json.dump(result.to_json(), f, indent=2, default=float)
        f.write("\n")
    with open(os.path.join(out_dir, "estimates.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["name", "estimate", "standard_error", "low_95", "high_95", "log", "fixed"])
        for p in result.parameters:
            lo, hi = result.intervals.get(p.name, (p.initial, p.initial))
            w.writerow([p.name, f"{result.estimates[p.name]:.7g}", f"{result.standard_errors[p.name]:.4g}",
                        f"{lo:.7g}", f"{hi:.7g}", "yes" if p.log else "no", "yes" if p.fixed else "no"])
    with open(os.path.join(out_dir, "correlation.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow([""] + result.free)
        for name, row in zip(result.free, result.correlation):
            w.writerow([name] + [f"{v:.4f}" for v in row])
    obs = result.observations.copy()
    obs["time"] = obs["time"].dt.strftime("%Y-%m-%dT%H:%M")
    obs.to_csv(os.path.join(out_dir, "observed-simulated.csv"), index=False, lineterminator="\n",
               float_format="%.6g")
    plot(result, os.path.join(out_dir, "observed-simulated.png"), plot_title)
    plot_series(result, os.path.join(out_dir, "observed-simulated-time.png"), plot_title)
    fitted = os.path.join(out_dir, "fitted")
    inputset.write_input_set(input_dir, fitted, result.estimates, replace=True)
    return fitted


def report(result):
    """The text printed at the end of a fit."""
    lines = [result.table(), ""]
    if len(result.free) > 1:
        lines.append("correlation of the estimates:")
        width = max(len(n) for n in result.free)
        lines.append(" " * (width + 1) + " ".join(f"{n[:8]:>8}" for n in result.free))
        for name, row in zip(result.free, result.correlation):
            lines.append(f"{name:<{width}} " + " ".join(f"{v:8.3f}" for v in row))
        lines.append("")
    lines.append(f"{'kind':<26} {'n':>6} {'RMSE':>10} {'R²':>8}")
    for kind, s in result.kinds.items():
        lines.append(f"{kind:<26} {s['n']:>6} {s['rmse']:>10.4g} {s['r2']:>8.4f}")
    lines.append("")
    lines.append(f"weighted sum of squares {result.cost:.6g}, s² = {result.s2:.4g} "
                 f"({len(result.observations)} observations, {len(result.free)} parameters)")
    lines.append(f"{result.runs} runs ({result.failed_runs} failed) in {result.batches} batches, "
                 f"{result.seconds:.1f} s on {result.where}")
    lines.append(f"optimiser: {result.message} ({result.iterations} evaluations of the objective)")
    return "\n".join(lines)
