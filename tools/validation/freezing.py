"""Case 2: a freezing front in a moist soil against the two-phase Neumann solution.

A coarse soil (Campbell air entry -0.05 m, b 2) gives up nearly all of its water to ice just below
0 C, and its saturated conductivity of 1e-10 m/s lets too little water move towards the front
for suction to matter: the front then moves as heat conduction with a latent heat at one
temperature says. The soil starts at 2 C and 0.30 m3/m3; cold air (-10 C, relative humidity 90 %,
about saturation over ice) blows at 10 m/s without sun, rain or snow, and no heat crosses the
bottom of the 1.5 m column. The surface temperature is what the surface exchange makes of that
air: the Neumann solution is taken with the mean temperature of the surface node over the run."""
import math

import numpy as np
from scipy.optimize import brentq
from scipy.special import erf, erfc

from . import common as c

SOIL = c.Soil(sand=40, silt=40, clay=20, om=2.0, rhob=1400.0, satcon=3.6e-5, iwrc=1,
              params=[-0.05, 0.45, 2.0])
THETA = 0.30
TINIT = 2.0
TAIR = -10.0


def depths():
    z = [round(0.02 * i, 4) for i in range(46)]  # 0 .. 0.9 m
    return z + [1.0, 1.2, 1.5]


def run(days):
    z = depths()
    return c.Run(title="Validation: Neumann freezing front", soil=SOIL, depths=z, first_day=1,
                 last_day=days, weather=c.steady_weather(1, days, TAIR, wind=10.0, rh=90.0),
                 temperature=[TINIT] * len(z), moisture=[THETA] * len(z), ivlcbc=1, itmpbc=2)


def neumann_lambda(kf, ku, af, au, tsurf, tinit, latent):
    """Root of the heat balance at the front X = 2 lambda sqrt(af t): latent heat of the advance
    = heat conducted away through the frozen zone - heat conducted up from the unfrozen zone."""
    def f(l):
        frozen = kf * (-tsurf) * math.exp(-l * l) / (math.sqrt(af) * erf(l))
        r = l * math.sqrt(af / au)
        unfrozen = ku * tinit * math.exp(-r * r) / (math.sqrt(au) * erfc(r))
        return frozen - unfrozen - l * latent * math.sqrt(math.pi * af)
    return brentq(f, 1e-6, 5.0, xtol=1e-14)


def evaluate(talm, work, fast, figdir):
    days = 4 if fast else 8
    r = c.checked(c.execute(run(days), work, talm))
    p = c.main_profiles(work, 1)
    tsurf = float(np.mean(p.temp[1:, 0]))
    tf = tsurf / 2.0
    theta_u = SOIL.unfrozen_water(tf)
    vic = (THETA - theta_u) * c.RHOL / c.RHOI
    psi_f = c.LF * tf / (tf + c.KELVIN) / c.G
    kf = SOIL.thermal_conductivity(theta_u, vic)
    cf = SOIL.heat_capacity(theta_u, vic, tf, psi_f)
    ku = SOIL.thermal_conductivity(THETA)
    cu = SOIL.heat_capacity(THETA, 0.0, TINIT, SOIL.psi(THETA))
    latent = c.RHOL * c.LF * (THETA - theta_u)
    af, au = kf / cf, ku / cu
    lam = neumann_lambda(kf, ku, af, au, tsurf, TINIT, latent)
    ste = cf * (-tsurf) / latent
    rows, worst, worst_row = [], 0.0, None
    front_t, front_m = [], []
    for k, t in enumerate(p.t):
        x = c.crossing(p.z, p.temp[k], 0.0)
        if x is not None:
            front_t.append(t)
            front_m.append(x)
    front_t, front_m = np.array(front_t), np.array(front_m)
    for day in range(1, days + 1):
        t = day * 24.0
        i = np.nonzero(abs(front_t - t) < 1e-6)[0]
        if not len(i):
            continue
        x = front_m[i[0]]
        xa = 2.0 * lam * math.sqrt(af * t * 3600.0)
        e = c.relative(x, xa)
        rows.append([day, f"{xa * 100:.1f}", f"{x * 100:.1f}", c.pct(e)])
        if xa >= 0.1 and abs(e) >= abs(worst):
            worst, worst_row = e, (day, xa, x)
    day, xa, x = worst_row
    checks = [c.Check("2 freezing front", f"front depth, worst day (day {day}) (cm)", f"{xa * 100:.1f}",
                      f"{x * 100:.1f}", c.pct(worst), "15 %", abs(worst) <= 0.15)]
    fig = figure(front_t, front_m, lam, af, figdir)
    md = [
        "## 2. Freezing front against the Neumann solution",
        "",
        "**Set-up.** " + __doc__.split("\n\n", 1)[1].replace("\n", " "),
        "",
        "- Soil: sand/silt/clay 40/40/20 %, organic matter 2 %, bulk density 1400 kg/m3, Campbell air entry "
        "-0.05 m, saturated content 0.45, b 2, SATCON 3.6e-5 cm/h (1e-10 m/s); free drainage below, no heat "
        "flow through the bottom.",
        f"- Forcing: air {TAIR:g} C, wind 10 m/s, relative humidity 90 %, no solar radiation, no precipitation.",
        f"- Period: {days} days from day 1 of {c.YEAR}, from a uniform {TINIT:g} C and {THETA} m3/m3.",
        f"- Nodes: every 0.02 m to 0.9 m, then 1.0, 1.2, 1.5 m ({len(p.z)} nodes); time step 1 h.",
        f"- The front is the 0 C isotherm of the hourly profiles of the main output file, linear between nodes. "
        f"Mean surface-node temperature over the run: {tsurf:.2f} C.",
        "",
        "**Analytic answer.** The frozen zone, at its mean temperature Ts/2 = "
        f"{tf:.2f} C, holds the unfrozen water of the ice equilibrium, theta_u = theta(psi = LF T / (g T_K)) = "
        f"{theta_u:.4f} m3/m3, and ice {vic:.4f} m3/m3. Its conductivity and heat capacity, from the same mixing "
        f"rules as case 1: k_f = {kf:.3f} W/m/K, C_f = {cf / 1e6:.3f} MJ/m3/K; the unfrozen soil "
        f"k_u = {ku:.3f} W/m/K, C_u = {cu / 1e6:.3f} MJ/m3/K; the latent heat of the freezable water "
        f"L = rho_w LF (theta - theta_u) = {latent / 1e6:.1f} MJ/m3 (Stefan number C_f |Ts| / L = {ste:.3f}). "
        "The front is X(t) = 2 lambda sqrt(alpha_f t), with lambda the root of "
        "k_f |Ts| e^(-l^2) / (sqrt(alpha_f) erf l) - k_u T0 e^(-l^2 alpha_f/alpha_u) / (sqrt(alpha_u) "
        "erfc(l sqrt(alpha_f/alpha_u))) = l L sqrt(pi alpha_f): "
        f"lambda = {lam:.4f}, alpha_f = {af * 1e7:.3f}e-7 m2/s.",
        "",
        "Days on which the analytic front is shallower than 0.1 m (five nodes) are shown but not checked.",
        "",
        c.table(["day", "analytic (cm)", "model (cm)", "error"], rows),
        "",
        f"![Freezing front](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), r.wall


def figure(t, x, lam, af, figdir):
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(6.5, 4.2))
    ax.plot(t / 24.0, x * 100, ".", ms=3, label="model (0 C isotherm)")
    tt = np.linspace(0.0, t[-1], 200)
    ax.plot(tt / 24.0, 200 * lam * np.sqrt(af * tt * 3600.0), "-", label="Neumann")
    ax.invert_yaxis()
    ax.set_xlabel("days")
    ax.set_ylabel("front depth (cm)")
    ax.legend()
    ax.set_title("Freezing front")
    fig.tight_layout()
    name = "freezing.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
