"""Case 4: ponded infiltration of a storm against Green-Ampt.

Rain of 50 mm/h for 6 h on a deep, uniform silt (SATCON 1 cm/h = 10 mm/h), dry (-121 m) and
moist (-3 m), for the three retention models with the same silt curve: the Carsel-Parrish van
Genuchten silt (theta_r 0.034, theta_s 0.46, alpha 1.6 1/m, n 1.37), its Brooks-Corey equivalent
by the Lenhard-Parker-Mishra conversion (air entry -0.454 m, lambda 0.3416) and Campbell with
b = 1/lambda; Mualem's L = 0.5. The cumulative infiltration of every hour of the storm (rain less
runoff and ponded water, hourly water balance output) against Green-Ampt with the Mein-Larson
ponding time, whose wetting-front suction psi_f is the integral of K(psi)/Ks from the initial
potential to saturation, taken here by adaptive quadrature."""
import math
import warnings

from scipy.integrate import IntegrationWarning, quad
from scipy.optimize import brentq

from . import common as c

KSAT = 10.0  # mm/h
RAIN = 50.0  # mm/h
HOURS = 6
FILL = 0.9  # the wetted zone holds this fraction of the saturated content (entrapped air)
TEXTURE = dict(sand=5, silt=88, clay=7, om=1.0, rhob=1400.0, satcon=KSAT / 10.0)


def soils():
    tr, ts, alpha_cm, n, _ = c.soil_table.CARSEL_PARRISH["silt"]
    hb_cm, lam = c.soil_table.brooks_corey_from_van_genuchten(alpha_cm, n)
    psi_b = -round(hb_cm, 1) / 100.0
    lam = round(lam, 4)
    return {
        "van Genuchten": c.Soil(iwrc=3, params=[0.0, ts, n, tr, 0.5, alpha_cm * 100.0], **TEXTURE),
        "Brooks-Corey": c.Soil(iwrc=2, params=[psi_b, ts, lam, tr, 0.5], **TEXTURE),
        "Campbell": c.Soil(iwrc=1, params=[psi_b, ts, round(1.0 / lam, 2)], **TEXTURE),
    }


STARTS = [("dry", -121.0), ("moist", -3.0)]


def depths():
    z = [0.025 * i for i in range(21)] + [0.5 + 0.1 * i for i in range(1, 16)] + [2.25, 2.5, 3.0, 4.0]
    return [round(v, 4) for v in z]


def run(soil, psi0):
    z = depths()
    rain = lambda t: RAIN if t <= HOURS else 0.0  # noqa: E731
    return c.Run(title="Validation: Green-Ampt storm on silt", soil=soil, depths=z, first_day=182,
                 last_day=182, weather=c.steady_weather(182, 182, 20.0, wind=2.0, rh=95.0, precip=rain),
                 temperature=[20.0] * len(z), moisture=[psi0] * len(z), moisture_is_potential=True,
                 ivlcbc=1, itmpbc=2, pond_cm=1.0, outputs={"main": 0, "water": 1})


def suction(soil, psi0):
    """Effective wetting-front suction (m): the integral of K/Ks over the suction from 0 to -psi0,
    on doubling intervals so that every decade of the curve gets its share of points."""
    ui = -psi0
    ue = -soil.psi_e
    total = min(ue, ui)
    a = ue if ue > 0 else 1e-9
    if ue <= 0:
        total += quad(lambda u: soil.conductivity(-u) / soil.ks, 0.0, a)[0]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", IntegrationWarning)  # at the double-precision floor
        while a < ui:
            b = min(2.0 * a, ui)
            total += quad(lambda u: soil.conductivity(-u) / soil.ks, a, b, epsabs=0, epsrel=1e-11, limit=200)[0]
            a = b
    return total


def green_ampt(ks, s, rain, t):
    """Cumulative infiltration (mm) after T (h) of rain at RAIN (mm/h) on a soil of conductivity
    KS (mm/h), with S = suction x water deficit (mm): all rain enters until the ponding time
    tp = Fp / rain, Fp = Ks S / (rain - Ks); then F - Fp - S ln((S + F)/(S + Fp)) = Ks (t - tp)."""
    if rain <= ks:
        return rain * t
    fp = ks * s / (rain - ks)
    tp = fp / rain
    if t <= tp:
        return rain * t
    g = lambda f: f - fp - s * math.log((s + f) / (s + fp)) - ks * (t - tp)  # noqa: E731
    return brentq(g, fp, fp + rain * t + s, xtol=1e-12)


def evaluate(talm, work, fast, figdir):
    checks, rows, curves, wall = [], [], [], 0.0
    for model, soil in soils().items():
        for start, psi0 in STARTS:
            r = c.checked(c.execute(run(soil, psi0), f"{work}/{model.split()[-1].lower()}-{start}", talm))
            wall += r.wall
            balance = c.water_balance(r.directory)
            psi_f = suction(soil, psi0)
            deficit = FILL * soil.theta_s - soil.theta(psi0)
            s = 1000.0 * psi_f * deficit
            rain = runoff = 0.0
            worst, series = 0.0, []
            for hour in range(1, HOURS + 1):
                day, hr, v = balance[hour - 1]
                assert hr == hour
                rain += v[0]
                runoff += v[10]
                f = rain - runoff - v[11]
                ga = green_ampt(KSAT, s, RAIN, hour)
                series.append((hour, ga, f))
                e = c.relative(f, ga)
                worst = e if abs(e) > abs(worst) else worst
            h, ga, f = series[-1]
            rows.append([model, f"{start} ({psi0:g} m)", f"{psi_f:.3f}", f"{deficit:.4f}", f"{s:.1f}",
                         f"{ga:.1f}", f"{f:.1f}", c.pct(c.relative(f, ga)), c.pct(worst)])
            checks.append(c.Check("4 Green-Ampt", f"F(6 h), {model}, {start} (mm); worst hour {c.pct(worst)}",
                                   f"{ga:.1f}", f"{f:.1f}", c.pct(c.relative(f, ga)), "15 % every hour",
                                   abs(worst) <= 0.15))
            curves.append((f"{model}, {start}", series))
    fig = figure(curves, figdir)
    md = [
        "## 4. Ponded infiltration: Green-Ampt",
        "",
        "**Set-up.** " + __doc__.split("\n\n", 1)[1].replace("\n", " "),
        "",
        "- Soil: sand/silt/clay 5/88/7 %, organic matter 1 %, bulk density 1400 kg/m3, SATCON 1 cm/h; the "
        "retention parameters above; free drainage below, no heat flow through the bottom.",
        f"- Forcing: rain {RAIN:g} mm/h in hours 1 to {HOURS} of day 182, then none; air 20 C, relative "
        "humidity 95 %, wind 2 m/s, no sun; largest ponding depth 1 cm.",
        "- Period: one day; hourly water balance. Nodes: every 0.025 m to 0.5 m, every 0.1 m to 2 m, "
        f"then 2.25, 2.5, 3, 4 m ({len(depths())} nodes); time step 1 h.",
        "",
        "**Analytic answer.** psi_f = integral of K(psi)/Ks dpsi from psi_0 to 0 (the relative conductivity "
        "of each model in double precision, adaptive Gauss-Kronrod quadrature on doubling intervals of the "
        "suction); water deficit = 0.9 theta_s - theta(psi_0) (the wetted zone is taken at 0.9 of saturation, "
        "for the air it traps); S = psi_f x deficit; ponding at Fp = Ks S/(r - Ks), tp = Fp/r; afterwards "
        "F - Fp - S ln((S + F)/(S + Fp)) = Ks (t - tp).",
        "",
        c.table(["model", "start", "psi_f (m)", "deficit", "S (mm)", "F(6 h) Green-Ampt (mm)",
                 "F(6 h) model (mm)", "error at 6 h", "worst hour"], rows),
        "",
        f"![Green-Ampt](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), wall


def figure(curves, figdir):
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(7, 4.5))
    for k, (label, series) in enumerate(curves):
        color = f"C{k}"
        h = [0] + [s[0] for s in series]
        ax.plot(h, [0] + [s[1] for s in series], "-", color=color, label=label)
        ax.plot(h, [0] + [s[2] for s in series], "o", color=color, ms=4)
    ax.set_xlabel("hours of storm")
    ax.set_ylabel("cumulative infiltration (mm)")
    ax.legend(fontsize=8)
    ax.set_title("50 mm/h on silt, Ks 10 mm/h: Green-Ampt (lines) and the model (points)")
    fig.tight_layout()
    name = "greenampt.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
