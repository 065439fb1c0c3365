"""Case 3: steady drainage at unit gradient.

A deep uniform column (Campbell, air entry -0.5 m, b 4, SATCON 5 cm/h) under a steady rain of
0.5 mm/h with free drainage below. In the steady state the matric potential is uniform, the
hydraulic gradient is one, and the flux at every depth equals the conductivity at the uniform
water content: K(psi) = q. The column starts at the potential where K = q (computed here), so
the steady state is reached within hours; the air is saturated, at the soil's temperature, with
no sun, so that little water evaporates or condenses; q is the rain less the evaporation of the
last day (water balance output)."""
import math

import numpy as np
from scipy.optimize import brentq

from . import common as c

SOIL = c.Soil(sand=65, silt=25, clay=10, om=1.0, rhob=1450.0, satcon=5.0, iwrc=1,
              params=[-0.5, 0.42, 4.0])
RAIN = 0.5  # mm/h
T = 15.0


def depths():
    return [round(0.05 * i, 4) for i in range(41)]  # 0 .. 2 m


def potential_for(soil, q):
    """Matric potential (m) at which the conductivity is Q (m/s)."""
    return brentq(lambda psi: math.log(soil.conductivity(psi) / q), -1e4, soil.psi_e * (1 + 1e-12), xtol=1e-12)


def column(title, soil, z, days, rain_mm_h, solute=None, outputs=None, nhrpdt=1):
    psi0 = potential_for(soil, rain_mm_h / 1000.0 / 3600.0)
    return c.Run(title=title, soil=soil, depths=z, first_day=182, last_day=182 + days - 1,
                 weather=c.steady_weather(182, 182 + days - 1, T, wind=2.0, rh=100.0, precip=rain_mm_h),
                 temperature=[T] * len(z), moisture=[psi0] * len(z), moisture_is_potential=True,
                 ivlcbc=1, itmpbc=0, bottom_temperature=T, solute=solute,
                 outputs=outputs or {"main": 1}, nhrpdt=nhrpdt)


def evaluate(talm, work, fast, figdir):
    days = 2 if fast else 4
    z = depths()
    run = column("Validation: steady drainage at unit gradient", SOIL, z, days, RAIN,
                 outputs={"main": 1, "water": 24, "flux": 24})
    r = c.checked(c.execute(run, work, talm))
    p = c.main_profiles(work, 182)
    balance = c.water_balance(work)[-1][2]
    flux = c.water_flux(work)[-1][2]  # mm over the last day, interfaces 1 .. NS-1
    q_net = (balance[0] - balance[3]) / 24.0  # mm/h: rain less evaporation
    psi_star = potential_for(SOIL, q_net / 1000.0 / 3600.0)
    last = p.t > p.t[-1] - 24 + 1e-9
    mat = p.mat[last].mean(axis=0)
    zs = np.array(z)
    mid = (zs >= 0.5) & (zs <= 1.5)
    psi_model = float(mat[mid].mean())
    k_model = SOIL.conductivity(psi_model) * 3600.0 * 1000.0  # mm/h
    # Interface i lies between nodes i and i+1: those between 0.5 and 1.5 m.
    zi = 0.5 * (zs[1:] + zs[:-1])
    sel = (zi >= 0.5) & (zi <= 1.5)
    f_model = float(np.mean(np.array(flux)[sel])) / 24.0
    e_unit = c.relative(f_model, k_model)
    e_q = c.relative(f_model, q_net)
    e_psi = c.relative(psi_model, psi_star)
    checks = [
        c.Check("3 unit-gradient drainage", "flux 0.5-1.5 m = K(psi model) (mm/h)", f"{k_model:.4f}",
                f"{f_model:.4f}", c.pct(e_unit, 2), "2 %", abs(e_unit) <= 0.02),
        c.Check("3 unit-gradient drainage", "flux 0.5-1.5 m = steady infiltration q (mm/h)", f"{q_net:.4f}",
                f"{f_model:.4f}", c.pct(e_q, 2), "2 %", abs(e_q) <= 0.02),
        c.Check("3 unit-gradient drainage", "uniform potential where K = q (m)", f"{psi_star:.3f}",
                f"{psi_model:.3f}", c.pct(e_psi, 2), "report", True),
    ]
    rows = [[f"{zs[i]:.2f}", f"{mat[i]:.3f}", f"{p.vlc[last][:, i].mean():.4f}"] for i in range(0, len(zs), 4)]
    frows = [[f"{zi[i]:.3f}", f"{flux[i] / 24.0:.4f}"] for i in range(0, len(zi), 4)]
    fig = figure(zs, mat, zi, np.array(flux) / 24.0, psi_star, q_net, figdir)
    md = [
        "## 3. Steady drainage at unit gradient",
        "",
        "**Set-up.** " + __doc__.split("\n\n", 1)[1].replace("\n", " "),
        "",
        "- Soil: sand/silt/clay 65/25/10 %, organic matter 1 %, bulk density 1450 kg/m3, Campbell air entry "
        "-0.5 m, saturated content 0.42, b 4, SATCON 5 cm/h; free drainage (unit gradient) below.",
        f"- Forcing: rain {RAIN} mm every hour; air {T:g} C, relative humidity 100 %, wind 2 m/s, no sun. "
        f"Soil at {T:g} C throughout (lowest node held at it).",
        f"- Period: {days} days from day 182; the last day is compared (the days before are the spin-up).",
        f"- Nodes: every 0.05 m to 2 m ({len(z)} nodes); time step 1 h.",
        "",
        f"**Analytic answer.** q = rain - evaporation of the last day = {RAIN} - {balance[3] / 24.0:.4f} = "
        f"{q_net:.4f} mm/h. At unit gradient the flux is K(psi) = Ks (psi_e/psi)^(2 + 3/b) at the uniform "
        f"potential, so psi* = psi_e (q/Ks)^(-1/(2 + 3/b)) = {psi_star:.3f} m.",
        "",
        "**Model.** The flux is the mean over the interfaces between 0.5 and 1.5 m of the water flux output "
        "(mm over the last day); the potential is the mean over those nodes of the hourly profiles of the "
        "main output file (printed to 0.01 m, which alone allows about 0.7 % in K).",
        "",
        c.table(["depth (m)", "psi (m)", "theta (m3/m3)"], rows),
        "",
        c.table(["interface depth (m)", "flux (mm/h)"], frows),
        "",
        f"![Unit-gradient drainage](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), r.wall


def figure(z, mat, zi, flux, psi_star, q, figdir):
    import matplotlib.pyplot as plt
    fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(9, 4.2), sharey=True)
    ax1.plot(mat, z, "o-", ms=3, label="model")
    ax1.axvline(psi_star, color="k", ls="--", label="analytic psi*")
    ax1.set_xlabel("matric potential (m)")
    ax1.set_ylabel("depth (m)")
    ax1.invert_yaxis()
    ax1.legend(fontsize=8)
    ax2.plot(flux, zi, "o-", ms=3, label="model flux")
    ax2.axvline(q, color="k", ls="--", label="q")
    ax2.set_xlabel("water flux (mm/h)")
    ax2.legend(fontsize=8)
    fig.suptitle("Steady drainage: last day")
    fig.tight_layout()
    name = "drainage.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
