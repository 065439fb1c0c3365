"""Case 5: a solute pulse under steady flow against the advection-dispersion equation.

The column of case 3 under a steady rain of 5 mm/h, so that the water content is uniform and
the Darcy flux q the same at every depth, carries a Gaussian pulse of solute (centre 0.3 m,
standard deviation 0.06 m) placed in it at the start: once a conservative solute, once a solute
that is adsorbed (partition coefficient 0.25 kg water per kg soil) and decays (half-life 1 day).
For the equation R theta dc/dt = d/dz(theta D dc/dz) - q dc/dz - R theta mu c, with
theta D = D_soil + lambda |q|, the moments of the total amount (dissolved and adsorbed) are:
mass M0 exp(-mu t), mean z0 + v t with v = q/(theta R), and variance s0^2 + 2 D_eff t. The
program's scheme (upstream concentrations at the interfaces, time weight w) adds to D_eff the
numerical dispersion of its truncation error, v dz/2 + v^2 dt (w - 1/2), which is counted in the
analytic answer and reported apart."""
import math

import numpy as np

from . import common as c
from .drainage import SOIL, column

RAIN = 5.0  # mm/h
DISPERSIVITY = 0.10  # m
DIFFUSIVITY = 1.0e-9  # m2/s
CENTRE, WIDTH, PEAK = 0.3, 0.06, 1.0e-3
SPECIES = [("conservative", 0.0, 0.0), ("adsorbed, decaying", 0.25, 1.0)]  # name, Kd, half-life (d)
T = 15.0


def depths():
    return [round(0.04 * i, 4) for i in range(41)] + [1.8, 2.0, 2.5]


def run(kd, half_life, days):
    z = depths()
    amounts = [PEAK * math.exp(-0.5 * ((zz - CENTRE) / WIDTH) ** 2) for zz in z]
    sol = c.Solute(DIFFUSIVITY, half_life, kd, amounts, asalt=1.0, dispersivity=DISPERSIVITY)
    return column("Validation: solute pulse under steady flow", SOIL, z, days, RAIN, solute=sol,
                  outputs={"main": 1, "flux": 24, "water": 24})


def moments(p, z, dz, rhob):
    m = p.salt[:, :-1] * rhob * dz[:-1]  # mol/m2 per node above the lowest
    mass = m.sum(axis=1)
    mean = (m * z[:-1]).sum(axis=1) / mass
    var = (m * (z[:-1, None].T - mean[:, None]) ** 2).sum(axis=1) / mass
    return mass, mean, var


def slope(t, y):
    return float(np.polyfit(t, y, 1)[0])


def evaluate(talm, work, fast, figdir):
    days = 1
    z = np.array(depths())
    dz = c.node_thickness(z)
    checks, rows, series, wall = [], [], [], 0.0
    for name, kd, half_life in SPECIES:
        r = c.checked(c.execute(run(kd, half_life, days), f"{work}/{'k' if kd else 'c'}", talm))
        wall += r.wall
        p = c.main_profiles(r.directory, 182)
        flux = np.array(c.water_flux(r.directory)[-1][2]) / 1000.0 / 86400.0  # m/s per interface
        mass, mean, var = moments(p, z, dz, SOIL.rhob)
        # Steady flow over the nodes the pulse crosses.
        t_h = p.t
        span = (z >= 0.1) & (z <= 1.2)
        theta = float(p.vlc[:, span].mean())
        q = float(flux[span[:-1]].mean())
        R = 1.0 + kd * SOIL.rhob / (theta * c.RHOL)
        mu = math.log(2.0) / half_life / 86400.0 if half_life else 0.0
        v = q / (theta * R)
        d_soil = theta ** 3 * DIFFUSIVITY * (T + c.KELVIN) / c.KELVIN  # ASALT theta^3 Dw T/T0
        d_phys = (d_soil + DISPERSIVITY * q) / (theta * R)
        w = time_weight(p, z, dz, flux, kd)
        d_num = v * 0.04 / 2.0 + v * v * 3600.0 * (w - 0.5)
        d_eff = d_phys + d_num
        ts = t_h * 3600.0
        fit = t_h >= 2.0  # the first two hours carry the start
        v_model = slope(ts[fit], mean[fit])
        dvar_model = slope(ts[fit], var[fit]) / 2.0
        m_end = mass[-1] / mass[0]
        m_exact = math.exp(-mu * ts[-1])
        e_m = c.relative(m_end, m_exact)
        e_v = c.relative(v_model, v)
        e_d = c.relative(dvar_model, d_eff)
        e_phys = c.relative(dvar_model, d_phys)
        rows.append([name, f"{theta:.4f}", f"{q * 3.6e6:.3f}", f"{R:.3f}", f"{v * 86400:.4f}", f"{v_model * 86400:.4f}",
                     f"{d_phys * 1e8:.2f}", f"{d_num * 1e8:.2f}", f"{w:.1f}", f"{dvar_model * 1e8:.2f}",
                     f"{m_exact:.4f}", f"{m_end:.4f}"])
        label = f"5 solute pulse ({name})"
        checks += [
            c.Check(label, "mass left after 1 day (fraction)", f"{m_exact:.4f}", f"{m_end:.4f}", c.pct(e_m, 2),
                    "2 %", abs(e_m) <= 0.02),
            c.Check(label, "speed of the mean (m/day)", f"{v * 86400:.4f}", f"{v_model * 86400:.4f}", c.pct(e_v),
                    "5 %", abs(e_v) <= 0.05),
            c.Check(label, "variance growth d(s^2)/dt / 2 (1e-8 m2/s)", f"{d_eff * 1e8:.2f}",
                    f"{dvar_model * 1e8:.2f}", c.pct(e_d) + f" ({c.pct(e_phys)} against the physical part alone)",
                    "10 %", abs(e_d) <= 0.10),
        ]
        series.append((name, t_h, mass / mass[0], mean, var, mu, v, d_eff, p, z))
    fig = figure(series, figdir)
    md = [
        "## 5. Solute pulse against the advection-dispersion equation",
        "",
        "**Set-up.** " + __doc__.split("\n\n", 1)[1].replace("\n", " "),
        "",
        "- Soil: that of case 3 (Campbell, air entry -0.5 m, b 4, SATCON 5 cm/h, bulk density 1450 kg/m3), "
        f"started at the uniform potential where K = q; solute diffusivity in water {DIFFUSIVITY:g} m2/s "
        f"(ASALT 1), dispersivity {DISPERSIVITY:g} m at every node.",
        f"- Forcing: rain {RAIN:g} mm every hour (the rain carries no solute); air {T:g} C, relative humidity "
        "100 %, wind 2 m/s, no sun; soil at 15 C.",
        f"- Period: {days} day; moments of the hourly profiles of the main output file (total amount of "
        "solute 1, mol/kg soil, times bulk density and node thickness), nodes above the lowest; speeds and "
        "variance growth are least-squares slopes from hour 2 on.",
        f"- Nodes: every 0.04 m to 1.6 m, then 1.8, 2.0, 2.5 m ({len(z)} nodes); time step 1 h. One run per "
        "species, each as solute 1.",
        "- theta and q are the model's own steady water content and flux (means over 0.1-1.2 m; the flux "
        "from the water flux output); they are checked against physics in case 3.",
        "",
        "**Numerical dispersion.** Upstream weighting of the advective flux has the truncation error of a "
        "diffusion v dz/2 (modified-equation analysis), and the time weighting w of the concentrations adds "
        "v^2 dt (w - 1/2); w is 0.6 unless the begin-of-step outflow of some node exceeds what it holds, when "
        "the step is fully implicit (w = 1): the column 'w' is that test evaluated on the steady state.",
        "",
        c.table(["solute", "theta", "q (mm/h)", "R", "v analytic (m/d)", "v model (m/d)",
                 "D physical (1e-8 m2/s)", "D numerical", "w", "D model", "mass analytic", "mass model"], rows),
        "",
        f"![Solute pulse](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), wall


def time_weight(p, z, dz, flux, kd):
    """The time weight of the concentrations in the steady state: 0.6, or 1 when the
    begin-of-step share of some node's outflow would exceed the solute it holds."""
    theta = p.vlc[-1]
    con = DISPERSIVITY * abs(flux) / np.diff(z)
    for i in range(len(z) - 1):
        out = max(flux[i], 0.0) + con[i] + (con[i - 1] - min(flux[i - 1], 0.0) if i > 0 else 0.0)
        hold = (theta[i] + kd * SOIL.rhob / c.RHOL) * dz[i] / 3600.0
        if 0.4 * out > hold:
            return 1.0
    return 0.6


def figure(series, figdir):
    import matplotlib.pyplot as plt
    fig, axes = plt.subplots(1, 3, figsize=(13, 4))
    for k, (name, t, m, mean, var, mu, v, d_eff, p, z) in enumerate(series):
        color = f"C{k}"
        axes[0].plot(t, m, "o", ms=3, color=color, label=f"{name}: model")
        axes[0].plot(t, np.exp(-mu * t * 3600.0), "-", color=color, label=f"{name}: ADE")
        axes[1].plot(t, mean, "o", ms=3, color=color)
        axes[1].plot(t, mean[0] + v * (t - t[0]) * 3600.0, "-", color=color)
        axes[2].plot(t, var * 1e4, "o", ms=3, color=color)
        axes[2].plot(t, (var[0] + 2.0 * d_eff * (t - t[0]) * 3600.0) * 1e4, "-", color=color)
    axes[0].set_ylabel("mass / initial mass")
    axes[1].set_ylabel("mean depth (m)")
    axes[2].set_ylabel("variance (cm2)")
    for ax in axes:
        ax.set_xlabel("hours")
    axes[0].legend(fontsize=7)
    fig.suptitle("Solute pulse: moments, model (points) and advection-dispersion equation (lines)")
    fig.tight_layout()
    name = "solute.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
