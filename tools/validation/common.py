"""What the validation cases share: complete input sets written from a few numbers, a run of the
executable in a scratch directory, readers of the output files, and the soil physics the cases
need, re-derived in double precision from the relations the program documents (retention and
conductivity of the three models, thermal conductivity and heat capacity, the ice equilibrium).
Nothing here calls or reads the code under test; the program is only run."""
import math
import os
import subprocess
import sys
import time
import types
from dataclasses import dataclass, field

import numpy as np

ROOT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT_DIR, "python"))
import talm  # noqa: E402  (the package of this repository: its reader of the output files)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def load_tool(name, filename):
    """The script tools/FILENAME (which needs no .py suffix) as the module NAME."""
    path = os.path.join(ROOT, "tools", filename)
    module = types.ModuleType(name)
    module.__file__ = path
    sys.modules[name] = module
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


# tools/soil-table: its catalogue of soil parameters and its record reader.
soil_table = load_tool("soil_table", "soil-table")

# Physical constants as the program documents them (SI).
G = 9.81
UGAS = 8.3143
LF = 335000.0
LV = 2.5e6
RHOL, RHOI, RHOA, RHOM, RHOOM = 1000.0, 920.0, 1.25, 2650.0, 1300.0
CL, CI, CA, CM, COM = 4200.0, 2100.0, 1006.0, 900.0, 1920.0
TKL, TKI, TKA = 0.57, 2.2, 0.025
TKRO, TKSA, TKSI, TKCL, TKOM = 8.8, 8.8, 2.92, 2.92, 0.25
GARO, GASA, GASI, GAC, GAOM = 0.333, 0.144, 0.144, 0.125, 0.5
KELVIN = 273.16
YEAR = 2001

OUTPUTS = ["main", "soiltemp", "totwater", "liqwater", "matric", "cantemp", "canhum", "snowtemp",
           "energy", "water", "flux", "roots", "lateral", "frost", "salt", "solute", "profile",
           "canopy", "wind"]


# ---------------------------------------------------------------------------------------------
# The soil.

@dataclass
class Soil:
    """One uniform soil as its site record gives it. Texture in % by weight (sand, silt, clay),
    organic matter in %, bulk density kg/m3, SATCON in cm/h; IWRC 1 Campbell (psi_e, theta_s, b),
    2 Brooks-Corey (psi_e, theta_s, lambda, theta_r, L), 3 van Genuchten (psi_e, theta_s, n,
    theta_r, L, alpha 1/m)."""
    sand: float
    silt: float
    clay: float
    om: float
    rhob: float
    satcon: float
    iwrc: int
    params: list
    rock: float = 0.0

    # Retention, in double precision.
    @property
    def psi_e(self):
        return self.params[0]

    @property
    def theta_s(self):
        return min(self.params[1], self.porosity)

    @property
    def theta_r(self):
        return 0.0 if self.iwrc == 1 else self.params[3]

    @property
    def ks(self):
        """Saturated conductivity (m/s)."""
        return self.satcon / 360000.0

    @property
    def porosity(self):
        om = self.om / 100.0
        return 1.0 - (om / RHOOM + (1.0 - om) / RHOM) * self.rhob

    def saturation(self, psi):
        """Effective saturation at the matric potential PSI (m)."""
        if psi >= self.psi_e:
            return 1.0
        if self.iwrc == 1:
            return (psi / self.psi_e) ** (-1.0 / self.params[2])
        if self.iwrc == 2:
            return abs(psi / self.psi_e) ** (-self.params[2])
        n, alpha = self.params[2], self.params[5]
        m = 1.0 - 1.0 / n
        return (1.0 + abs(alpha * psi) ** n) ** (-m)

    def theta(self, psi):
        return self.theta_r + (self.theta_s - self.theta_r) * self.saturation(psi)

    def psi(self, theta):
        """Matric potential (m) at the liquid content THETA."""
        se = (theta - self.theta_r) / (self.theta_s - self.theta_r)
        if se >= 1.0:
            return self.psi_e if self.iwrc != 3 else 0.0
        if self.iwrc == 1:
            return self.psi_e * se ** (-self.params[2])
        if self.iwrc == 2:
            return self.psi_e * se ** (-1.0 / self.params[2])
        n, alpha = self.params[2], self.params[5]
        m = 1.0 - 1.0 / n
        return -(se ** (-1.0 / m) - 1.0) ** (1.0 / n) / alpha

    def conductivity(self, psi):
        """Hydraulic conductivity (m/s): Campbell K ~ Se^(2b+3); Mualem on Brooks-Corey,
        Se^(L + 2 + 2/lambda); Mualem on van Genuchten."""
        if psi >= self.psi_e:
            return self.ks
        se = self.saturation(psi)
        if self.iwrc == 1:
            return self.ks * se ** (2.0 * self.params[2] + 3.0)
        if self.iwrc == 2:
            return self.ks * se ** (self.params[4] + 2.0 + 2.0 / self.params[2])
        n, L = self.params[2], self.params[4]
        m = 1.0 - 1.0 / n
        return self.ks * se ** L * (1.0 - (1.0 - se ** (1.0 / m)) ** m) ** 2

    def record(self, z, solute=None):
        """The soil record of the site file for a node at depth Z (m)."""
        p = " ".join(f"{v:.6g}" for v in self.params)
        line = (f"{z:.4f} {self.sand:g} {self.silt:g} {self.clay:g} {self.rock:g} {self.om:g} "
                f"{self.rhob:g} {self.satcon:.6g} 0 {p}")
        if solute is not None:
            line += f" {solute[0]:g} {solute[1]:g}"
        return line

    # Thermal properties.
    def fractions(self):
        s = self.sand + self.silt + self.clay
        return self.sand / s, self.silt / s, self.clay / s

    def thermal_conductivity(self, vlc, vic=0.0):
        """Conductivity (W/m/K) of the mixture of particles, water, ice and air: de Vries's
        weighting of each constituent by the ratio of the mean field in it to the field in the
        continuous medium (liquid water when wet, air when dry), with the documented particle
        shape factors; below the water content at which the liquid becomes continuous, linear
        between the dry soil (raised by 1.25) and that content."""
        sand, silt, clay = self.fractions()
        om, rock = self.om / 100.0, self.rock / 100.0
        xsm = 1.0 - rock - om
        v = {"rock": rock * self.rhob / RHOM, "sand": xsm * sand * self.rhob / RHOM,
             "silt": xsm * silt * self.rhob / RHOM, "clay": xsm * clay * self.rhob / RHOM,
             "om": om * self.rhob / RHOOM}
        k = {"rock": TKRO, "sand": TKSA, "silt": TKSI, "clay": TKCL, "om": TKOM}
        ga = {"rock": GARO, "sand": GASA, "silt": GASI, "clay": GAC, "om": GAOM}
        poro = 1.0 - sum(v.values())
        vlmt = min(max(0.1 + 0.2 * clay - 0.1 * sand, 0.05), 0.15)

        def w(kp, g, km):
            r = kp / km - 1.0
            return (1.0 / 3.0) / (1.0 + r * (1.0 - 2.0 * g)) + (2.0 / 3.0) / (1.0 + r * g)

        def wet(theta, vac, gaair):
            num = den = 0.0
            for name in v:
                f = w(k[name], ga[name], TKL)
                num += f * v[name] * k[name]
                den += f * v[name]
            fa = w(TKA, gaair, TKL)
            num += fa * vac * TKA + vic * TKI + theta * TKL
            den += fa * vac + vic + theta
            return num / den

        if vlc > vlmt:
            vac = max(poro - vic - vlc, 0.0)
            return wet(vlc, vac, 0.035 + 0.298 * (vlc - vlmt) / (poro - vlmt))
        vac = max(poro - vic - vlc, 0.0)
        num = den = 0.0
        for name in v:
            f = w(k[name], ga[name], TKA)
            num += f * v[name] * k[name]
            den += f * v[name]
        num += (vac + vlc) * TKA + vic * TKI
        den += (vac + vlc) + vic
        kdry = 1.25 * num / den
        klmt = wet(vlmt, max(poro - vlmt - vic, 0.0), 0.035)
        return kdry + (klmt - kdry) * vlc / vlmt

    def heat_capacity(self, vlc, vic=0.0, temperature=None, psi=None):
        """Volumetric heat capacity (J/m3/K): solids, water, ice and air, and in unsaturated soil
        the latent heat of the vapour that the soil air takes up as it warms."""
        om = self.om / 100.0
        xsm = 1.0 - om
        vac = max(1.0 - xsm * self.rhob / RHOM - om * self.rhob / RHOOM - vlc - vic, 0.0)
        c = vac * RHOA * CA + vic * RHOI * CI + vlc * RHOL * CL + om * self.rhob * COM + xsm * self.rhob * CM
        if temperature is not None and psi is not None and psi < self.psi_e and vac > 0.0:
            humid = math.exp(G * 0.018 / UGAS / (temperature + KELVIN) * psi)
            c += vac * LV * humid * saturated_vapour_slope(temperature)
        return c

    def vapour_conductivity(self, vlc, temperature, psi, vic=0.0):
        """Apparent thermal conductivity of the latent heat carried by vapour diffusing down the
        temperature gradient (W/m/K): LV D_v eta h dRho_s/dT, with the soil vapour diffusivity
        D_v = 2.12e-5 (T/273.16)^2 x 0.66 x air content (Penman's tortuosity) and the enhancement
        factor eta of Cass et al. (1984) as the program documents it; 0 at or above air entry."""
        vac = self.porosity - vlc - vic
        if psi >= self.psi_e or vac <= 0.0:
            return 0.0
        tk = temperature + KELVIN
        dv = 2.12e-5 * (tk / KELVIN) ** 2 * 0.66 * vac
        _, _, clay = self.fractions()
        ts = self.theta_s
        en3 = (1.0 + 2.6 / math.sqrt(max(clay, 0.02))) * ts
        expon = -(en3 * vlc / ts) ** 4
        en = 9.5 + 3.0 * vlc / ts - (9.5 - 1.0) * (math.exp(expon) if expon > -50 else 0.0)
        humid = math.exp(G * 0.018 / UGAS / tk * psi)
        return LV * dv * en * humid * saturated_vapour_slope(temperature)

    def unfrozen_water(self, temperature):
        """Liquid water content (m3/m3) in equilibrium with ice at TEMPERATURE (C, below 0) in a
        soil without solutes: the matric potential of water in contact with ice, LF T / (G T_K)."""
        return self.theta(LF * temperature / (temperature + KELVIN) / G)


def saturated_vapour_slope(t):
    """d(saturated vapour density)/dT (kg/m3/K) at t (C), from the Magnus form of the saturation
    vapour pressure (Alduchov and Eskridge 1996) and the ideal gas law."""
    tk = t + 273.15
    e = 610.94 * math.exp(17.625 * t / (t + 243.04))
    de = e * 17.625 * 243.04 / (t + 243.04) ** 2
    return 0.018 / UGAS * (de / tk - e / tk ** 2)


# ---------------------------------------------------------------------------------------------
# Input sets.

@dataclass
class Solute:
    """One solute species: molecular diffusivity (m2/s), half-life (days, 0 = none), partition
    coefficient (kg water per kg soil), initial total amount per node (mol/kg soil), and the
    node's ASALT and dispersivity (m)."""
    diffusivity: float
    half_life: float
    kd: float
    amounts: list
    asalt: float = 1.0
    dispersivity: float = 0.0


@dataclass
class Run:
    """A complete single-soil bare run: period, nodes, forcing and boundaries."""
    title: str
    soil: Soil
    depths: list
    first_day: int
    last_day: int
    weather: list            # (day, hour, tair C, wind m/s, rh %, precip mm, solar W/m2)
    temperature: list        # initial soil temperatures (C), one per node
    moisture: list           # initial water contents (m3/m3) or potentials (m), one per node
    moisture_is_potential: bool = False
    nhrpdt: int = 1
    ivlcbc: int = 1
    itmpbc: int = 2
    bottom_temperature: float = None    # ITMPBC 0: the lowest node's temperature throughout
    pond_cm: float = 0.5
    albedo: float = 0.25
    solute: Solute = None
    tolerance: float = 0.01
    outputs: dict = field(default_factory=lambda: {"main": 1})  # name: switch

    def files(self):
        ns = len(self.depths)
        nsalt = 1 if self.solute else 0
        site = [self.title, f"{self.first_day} 0 {YEAR} {self.last_day} {YEAR}", "40 0 0 0 12 0",
                f"0 0 0 {ns} {nsalt} {self.tolerance:g} {self.nhrpdt} 0 0 0 0 0 0",
                f"0.1 2.0 {self.pond_cm:g}", "1 0.0 0.5"]
        if self.solute:
            s = self.solute
            site.append(f"{s.diffusivity:g} {s.half_life:g}")
            site.append(" ".join(f"{s.kd:g}" for _ in self.depths))
            site.append(" ".join(f"{a:.6g}" for a in s.amounts))
        site.append(f"{self.ivlcbc} {self.itmpbc} {self.albedo:g} 1.5 {self.soil.iwrc}")
        for z in self.depths:
            site.append(self.soil.record(z, (self.solute.asalt, self.solute.dispersivity) if self.solute else None))
        start = f"{self.first_day - 1} 24 {YEAR}"
        end = f"{self.last_day + 1} 24 {YEAR}"
        moisture = start + " " + " ".join(f"{v:.6g}" for v in self.moisture)
        temps = " ".join(f"{t:.4f}" for t in self.temperature)
        temperature = f"{start} {temps}\n"
        if self.itmpbc == 0:
            bottom = list(self.temperature)
            bottom[-1] = self.bottom_temperature if self.bottom_temperature is not None else bottom[-1]
            temperature = f"{start} {' '.join(f'{t:.4f}' for t in bottom)}\n{end} {' '.join(f'{t:.4f}' for t in bottom)}\n"
        if self.ivlcbc == 0:
            moisture += "\n" + end + " " + " ".join(f"{v:.6g}" for v in self.moisture)
        switches = [self.outputs.get(name, 0) for name in OUTPUTS] + [0]
        fof = ["Run file list, version 3.0 SI", f"0 1 {1 if self.moisture_is_potential else 0} 0",
               "site.inp", "weather.inp", "moisture.inp", "temperature.inp",
               " ".join(str(s) for s in switches)] + [name + ".out" for name in OUTPUTS]
        weather = [f"{d:4d} {h:3d} {YEAR:5d} {t:8.3f} {u:6.2f} {rh:6.1f} {p:8.4f} 0 {sw:7.1f}"
                   for d, h, t, u, rh, p, sw in self.weather]
        return {"TALMMOD.FOF": "\n".join(fof) + "\n", "site.inp": "\n".join(site) + "\n",
                "weather.inp": "\n".join(weather) + "\n", "moisture.inp": moisture + "\n",
                "temperature.inp": temperature}


def steady_weather(first_day, last_day, tair, wind=5.0, rh=100.0, precip=0.0, solar=0.0):
    """Hourly records from functions (or constants) of the time in hours since the start."""
    out = []
    for day in range(first_day, last_day + 1):
        for hour in range(1, 25):
            t = (day - first_day) * 24 + hour  # end of the hour (h since the start)
            value = [f(t) if callable(f) else f for f in (tair, wind, rh, precip, solar)]
            out.append((day, hour, *value))
    return out


@dataclass
class Result:
    directory: str
    status: int
    wall: float
    screen: str


def execute(run, directory, talm, timeout=120.0):
    """Write RUN's input set into DIRECTORY (made empty first) and run TALM there with standard
    input empty."""
    os.makedirs(directory, exist_ok=True)
    for name in os.listdir(directory):
        os.remove(os.path.join(directory, name))
    for name, text in run.files().items():
        with open(os.path.join(directory, name), "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    start = time.monotonic()
    proc = subprocess.run([talm], cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=timeout)
    return Result(directory, proc.returncode, time.monotonic() - start, proc.stdout.decode("latin-1"))


class RunFailed(Exception):
    pass


def checked(result):
    """RESULT when the run completed (exit status 0, or 3 = completed with sub-steps given up)."""
    if result.status not in (0, 3):
        tail = "\n".join(result.screen.strip().splitlines()[-5:])
        raise RunFailed(f"talm exited with status {result.status} in {result.directory}: {tail}")
    return result


# ---------------------------------------------------------------------------------------------
# Outputs.

def hours_since(day, hour, first_day):
    return (day - first_day) * 24 + hour


@dataclass
class Profiles:
    """The soil profiles of the main output file: times (h since the start of the first day) and
    per node depth, temperature, liquid water, ice, matric potential (and solute 1 in solution,
    mol/L, and its total amount, mol/kg soil, in runs with solutes)."""
    t: np.ndarray
    z: np.ndarray
    temp: np.ndarray
    vlc: np.ndarray
    vic: np.ndarray
    mat: np.ndarray
    conc: np.ndarray = None
    salt: np.ndarray = None


def main_profiles(directory, first_day):
    """Every SOIL LAYERS block of main.out, read by the talm package (its main_profiles table)."""
    frame = talm.read_main_profiles(os.path.join(directory, "main.out"))
    start = np.datetime64(f"{frame.index[0].year}-01-01") + np.timedelta64(first_day - 1, "D")
    t = (frame.index.values - start) / np.timedelta64(1, "h")

    def nodes(var):
        cols = [c for c in frame.columns if c.startswith(var + "_")]
        return frame[cols].to_numpy(dtype=float) if cols else None

    z = np.array([float(c[len("instant_soil_temperature_"):].split("m_")[0]) for c in frame.columns
                  if c.startswith("instant_soil_temperature_")])
    return Profiles(np.asarray(t, dtype=float), z, nodes("instant_soil_temperature"),
                    nodes("instant_liquid_water_content"), nodes("instant_ice_content"),
                    nodes("instant_matric_potential"), nodes("instant_solute_concentration"),
                    nodes("instant_total_solute"))


def fixed_records(directory, name, stamp, width):
    """Data records of a fixed-column output file: (day, hour, values) with the values cut in
    fields of WIDTH after a stamp of STAMP characters."""
    out = []
    for line in soil_table.records(os.path.join(directory, name)):
        head = line[:stamp].split()
        values = [float(line[k:k + width]) for k in range(stamp, len(line) - width + 1, width)]
        out.append((int(head[0]), int(head[1]), values))
    return out


def water_balance(directory):
    """water.out: PRECIP SNOWMELT INTRCP ET TRANSP dCANOPY dSNOW dRESIDUE dSOIL DEEP RUNOFF PONDED
    CUMET ERROR (mm) per record."""
    return fixed_records(directory, "water.out", 12, 8)


def water_flux(directory):
    """flux.out: the water moved from node i to i+1 over each interval (mm)."""
    return fixed_records(directory, "flux.out", 12, 6)


# ---------------------------------------------------------------------------------------------
# Analysis helpers.

def harmonic(t, y, period):
    """Least-squares fit y = a + b t + c t^2 + A cos(w t - phi) over the samples (the slowly
    drifting mean of a spin-up that has not quite ended is taken up by the polynomial): (A, phi)
    with w = 2 pi / PERIOD (phi in radians, the time of the maximum being phi / w)."""
    w = 2.0 * math.pi / period
    s = (t - t.mean()) / period
    m = np.column_stack([np.ones_like(t), s, s * s, np.cos(w * t), np.sin(w * t)])
    coef, *_ = np.linalg.lstsq(m, y, rcond=None)
    a, b = coef[3], coef[4]
    return math.hypot(a, b), math.atan2(b, a)


def crossing(z, values, level=0.0):
    """Depth at which VALUES (from the surface down) first rise through LEVEL, linear between
    nodes; None when they never do."""
    for i in range(len(z) - 1):
        if values[i] <= level < values[i + 1]:
            return z[i] + (z[i + 1] - z[i]) * (level - values[i]) / (values[i + 1] - values[i])
    return None


def node_thickness(z):
    z = np.asarray(z, dtype=float)
    dz = np.empty_like(z)
    dz[0] = (z[1] - z[0]) / 2.0
    dz[1:-1] = (z[2:] - z[:-2]) / 2.0
    dz[-1] = (z[-1] - z[-2]) / 2.0
    return dz


@dataclass
class Check:
    """One row of the summary: a quantity, the analytic and the model value, the error as
    reported, and whether it is within the tolerance."""
    case: str
    quantity: str
    analytic: str
    model: str
    error: str
    tolerance: str
    passed: bool


def relative(model, analytic):
    return (model - analytic) / analytic


def pct(x, digits=1):
    return f"{100.0 * x:+.{digits}f} %"


def table(header, rows):
    """A markdown table."""
    out = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    out += ["| " + " | ".join(str(c) for c in r) + " |" for r in rows]
    return "\n".join(out)


def run_counts(directory):
    """(time steps, sub-steps) of the run summary at the end of main.out."""
    steps = subs = None
    with open(os.path.join(directory, "main.out"), encoding="latin-1") as f:
        for line in f:
            if "Time steps  " in line:
                steps = int(line.split(":")[1])
            elif "Sub-steps  " in line and "given up" not in line:
                subs = int(line.split(":")[1])
    return steps, subs
