"""Case 1: a daily heat wave in a bare soil of known, constant thermal properties.

A moderately dry loam (0.25 m3/m3 against a saturated content of 0.45) whose saturated
conductivity of 1e-5 cm/h lets no liquid water move, so that below the top centimetres (which
dry out) the water content stays as it started and k and C are those of the composition and that
water content; the soil air carries vapour down the temperature gradient, whose latent heat adds
an apparent conductivity that is counted in k (at the mean temperature). The air temperature
swings by 8 C about 15 C once a day, under a strong wind, no sun and relative humidity 60 %; the
soil starts at 15 C and its lowest node (2 m) is held at 15 C. After a spin-up
the daily harmonic of the temperature at each depth (fitted with a mean and a quadratic drift
over the last days) is damped and delayed with depth as conduction under a periodic surface
temperature says: A(z2)/A(z1) = exp(-(z2 - z1)/d), lag (z2 - z1)/(d omega), d = sqrt(2 k/(C omega))."""
import math

import numpy as np

from . import common as c

LOAM = c.Soil(sand=40, silt=40, clay=20, om=1.0, rhob=1400.0, satcon=1.0e-5, iwrc=1,
              params=[-0.3, 0.45, 5.0])
THETA = 0.25
MEAN, SWING = 15.0, 8.0
PERIOD = 24.0  # h
RH = 60.0
OMEGA = 2.0 * math.pi / (PERIOD * 3600.0)  # 1/s
PAIRS = [(0.05, 0.10), (0.05, 0.20), (0.10, 0.30)]


def depths(h, fine_to=0.5):
    """Nodes H apart down to FINE_TO (m), then coarser to 2 m."""
    n = int(round(fine_to / h))
    z = [round(h * i, 6) for i in range(n + 1)]
    for extra in (0.6, 0.75, 1.0, 1.25, 1.5, 2.0):
        if extra > z[-1] + 1e-9:
            z.append(extra)
    return z


def run(days, h=0.02, nhrpdt=1):
    z = depths(h)
    air = lambda t: MEAN + SWING * math.sin(2.0 * math.pi * (t - 0.5 - 9.0) / PERIOD)  # noqa: E731
    return c.Run(title=f"Validation: daily heat wave, {h:g} m nodes, {nhrpdt} h steps", soil=LOAM,
                 depths=z, first_day=182, last_day=182 + days - 1,
                 weather=c.steady_weather(182, 182 + days - 1, air, wind=8.0, rh=RH),
                 temperature=[MEAN] * len(z), moisture=[THETA] * len(z), nhrpdt=nhrpdt,
                 ivlcbc=1, itmpbc=0, bottom_temperature=MEAN)


def properties():
    """k (W/m/K: particles, water and air, plus the vapour's latent heat), C (J/m3/K) and the
    damping depth d (m) at the mean temperature."""
    psi = LOAM.psi(THETA)
    k = LOAM.thermal_conductivity(THETA) + LOAM.vapour_conductivity(THETA, MEAN, psi)
    C = LOAM.heat_capacity(THETA, 0.0, MEAN, psi)
    return k, C, math.sqrt(2.0 * k / (C * OMEGA))


def fit(profiles, days_fitted):
    """Amplitude and phase (rad) of the daily harmonic at every node over the last days."""
    keep = profiles.t > profiles.t[-1] - days_fitted * PERIOD - 1e-9
    t = profiles.t[keep]
    out = []
    for i in range(len(profiles.z)):
        out.append(c.harmonic(t, profiles.temp[keep, i], PERIOD))
    return out


def pair_values(profiles, harmonics, z1, z2):
    i1 = int(np.argmin(abs(profiles.z - z1)))
    i2 = int(np.argmin(abs(profiles.z - z2)))
    (a1, p1), (a2, p2) = harmonics[i1], harmonics[i2]
    lag = (p2 - p1) % (2.0 * math.pi)  # rad, the deeper maximum comes later
    dz = profiles.z[i2] - profiles.z[i1]
    return {"dz": dz, "d_amp": dz / math.log(a1 / a2), "lag_h": lag / (2.0 * math.pi) * PERIOD,
            "d_lag": dz / lag, "a1": a1, "a2": a2}


def model_run(talm, work, days, h=0.02, nhrpdt=1, fitted=2):
    r = c.checked(c.execute(run(days, h, nhrpdt), work, talm))
    p = c.main_profiles(work, 182)
    return r, p, fit(p, fitted)


def evaluate(talm, work, fast, figdir):
    days = 4 if fast else 8
    fitted = 1 if fast else 3
    r, p, harm = model_run(talm, work, days, fitted=fitted)
    k, C, d = properties()
    psi = LOAM.psi(THETA)
    k0 = LOAM.thermal_conductivity(THETA)
    kv = k - k0
    cv = C - LOAM.heat_capacity(THETA)
    checks, rows = [], []
    for z1, z2 in PAIRS:
        v = pair_values(p, harm, z1, z2)
        lag_exact = v["dz"] / (d * OMEGA) / 3600.0
        e_amp = c.relative(v["d_amp"], d)
        e_lag = v["lag_h"] - lag_exact
        rows.append([f"{z1:.2f}-{z2:.2f}", f"{v['a1']:.3f}", f"{v['a2']:.3f}",
                     f"{math.exp(-v['dz'] / d):.4f}", f"{v['a2'] / v['a1']:.4f}",
                     f"{d * 100:.2f}", f"{v['d_amp'] * 100:.2f}", c.pct(e_amp),
                     f"{lag_exact:.2f}", f"{v['lag_h']:.2f}", f"{e_lag:+.2f}"])
        checks.append(c.Check("1 heat wave", f"damping depth from A({z1:.2f})/A({z2:.2f}) (cm)",
                              f"{d * 100:.2f}", f"{v['d_amp'] * 100:.2f}", c.pct(e_amp), "5 %",
                              abs(e_amp) <= 0.05))
        checks.append(c.Check("1 heat wave", f"phase lag {z1:.2f} to {z2:.2f} m (h)",
                              f"{lag_exact:.2f}", f"{v['lag_h']:.2f}", f"{e_lag:+.2f} h", "1 h",
                              abs(e_lag) <= 1.0))
    fig = figure(p, harm, d, figdir)
    water = float(np.max(abs(p.vlc[:, p.z >= 0.04 - 1e-9] - THETA)))
    md = [
        "## 1. Daily heat wave: damping and phase lag",
        "",
        "**Set-up.** " + __doc__.split("\n\n", 1)[1].replace("\n", " "),
        "",
        f"- Soil: sand/silt/clay 40/40/20 %, organic matter 1 %, bulk density 1400 kg/m3 (porosity "
        f"{LOAM.porosity:.3f}), Campbell air entry -0.3 m, b 5, saturated content 0.45, water content "
        f"{THETA} m3/m3 (matric potential {LOAM.psi(THETA):.2f} m), SATCON 1e-5 cm/h; free drainage below.",
        f"- Forcing: air {MEAN:g} +- {SWING:g} C (sine, warmest at 15 h), wind 8 m/s, relative humidity "
        f"{RH:g} %, no solar radiation, no precipitation.",
        f"- Period: {days} days from day 182 of {c.YEAR}; the harmonics are fitted to the hourly profiles "
        f"of the last {fitted} day(s) (the days before are the spin-up from a uniform 15 C).",
        f"- Nodes: every 0.02 m to 0.5 m, then 0.6, 0.75, 1, 1.25, 1.5, 2 m ({len(p.z)} nodes); time step 1 h "
        "(time weight 0.6); the lowest node held at 15 C.",
        f"- Water: the largest departure of any node from 0.04 m down from {THETA} m3/m3 during the run "
        f"was {water:.4f} m3/m3 (the surface node dried to {p.vlc[-1, 0]:.3f}, the node at 0.02 m to "
        f"{p.vlc[-1, 1]:.3f}).",
        "",
        "**Analytic answer.** With k and C from the composition and water content (the mixing rule of the "
        "particles, water and air with the program's constants and shape factors, re-derived in double "
        "precision):",
        f"k = {k0:.4f} + {kv:.4f} (vapour) = {k:.4f} W/m/K, C = {C / 1e6:.4f} MJ/m3/K (with {cv / 1e3:.2f} kJ/m3/K of vapour storage), omega = 2 pi / 24 h, "
        f"d = sqrt(2 k / (C omega)) = {d * 100:.2f} cm. Between depths z1 < z2 the amplitude ratio is "
        "exp(-(z2 - z1)/d) and the lag (z2 - z1)/(d omega).",
        "",
        "**Model.** The damping depth is (z2 - z1) / ln(A1/A2) from the fitted amplitudes; the lag is the "
        "difference of the fitted phases.",
        "",
        c.table(["depths (m)", "A1 (C)", "A2 (C)", "ratio analytic", "ratio model", "d analytic (cm)",
                 "d model (cm)", "error", "lag analytic (h)", "lag model (h)", "lag error (h)"], rows),
        "",
        f"![Heat wave](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), r.wall


def figure(p, harm, d, figdir):
    import matplotlib.pyplot as plt
    fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(11, 4.2))
    keep = p.t > p.t[-1] - 48 - 1e-9
    for zz in (0.0, 0.05, 0.10, 0.20, 0.30):
        i = int(np.argmin(abs(p.z - zz)))
        ax1.plot(p.t[keep] - p.t[keep][0], p.temp[keep, i], label=f"{p.z[i]:.2f} m")
    ax1.set_xlabel("hours (last two days)")
    ax1.set_ylabel("soil temperature (C)")
    ax1.legend(fontsize=8)
    ax1.set_title("Model temperatures")
    i0 = int(np.argmin(abs(p.z - 0.05)))
    a0 = harm[i0][0]
    zs = np.array(p.z)
    sel = (zs >= 0.05) & (zs <= 0.5)
    ax2.semilogy(zs[sel], [harm[i][0] / a0 for i in np.nonzero(sel)[0]], "o", label="model")
    zz = np.linspace(0.05, 0.5, 100)
    ax2.semilogy(zz, np.exp(-(zz - 0.05) / d), "-", label=f"analytic, d = {d * 100:.1f} cm")
    ax2.set_xlabel("depth (m)")
    ax2.set_ylabel("amplitude / amplitude at 0.05 m")
    ax2.legend(fontsize=8)
    ax2.set_title("Damping of the daily harmonic")
    fig.tight_layout()
    name = "heatwave.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
