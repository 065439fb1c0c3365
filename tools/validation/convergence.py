"""Case 6: convergence of the heat wave of case 1 with the time step and the node spacing.

The time step can only be lengthened (NHRPDT = 1, 2, 3, 4, 6, 8 h; the hourly weather is averaged
over each step, which changes the surface forcing but not the damping between two depths); the
nodes can be refined (0.05, 0.025, 0.0125 m down to 0.5 m). The quantity is the damping depth
from the amplitudes at 0.05 and 0.20 m. Steps of more than an hour are fully implicit (time
weight 1, first order: the error falls as dt when dt is small against the period); hourly steps
have the weight 0.6. The solver may divide a step that does not converge; the table gives the
steps and sub-steps of each run (equal when no step was divided).

The references are exact solutions of the discretised equation, so that one error can be seen
apart from the other. For the time weight w and step dt, a periodic solution exp(i omega t -
lambda z) of the time-discrete equation has lambda^2 = (E - 1)/(kappa dt (w E + 1 - w)), E =
exp(i omega dt) (kappa = k/C); on nodes h apart, cosh(lambda_h h) = 1 + lambda^2 h^2/2. The time
series is compared with the continuous solution; steps of 2 to 8 h are a large part of the
24 h period (omega dt = 0.5 to 2.1), where the error of the exact discrete solution is not yet
proportional to dt, so the model's observed order is checked against the order of the exact
discrete solution over the same steps (which tends to 1), and the model against that solution
itself. The spatial series, run with hourly steps, is compared with the time-discrete,
space-continuous solution (error of order h^2)."""
import cmath
import math

import numpy as np

from . import common as c
from . import heatwave as hw


def discrete_depth(kappa, dt, w, h=None):
    """Damping depth 1/Re(lambda) (m) of the periodic solution of the discretised equation."""
    e = cmath.exp(1j * hw.OMEGA * dt)
    lam2 = (e - 1.0) / (kappa * dt * (w * e + 1.0 - w)) if dt else 1j * hw.OMEGA / kappa
    lam = cmath.sqrt(lam2)
    if lam.real < 0:
        lam = -lam
    if h:
        lam = cmath.acosh(1.0 + lam2 * h * h / 2.0) / h
        if lam.real < 0:
            lam = -lam
    return 1.0 / lam.real


def order(x, e):
    """Observed order: slope of log |error| against log step."""
    return float(np.polyfit(np.log(x), np.log(np.abs(e)), 1)[0])


def evaluate(talm, work, fast, figdir):
    days, fitted = 6, 2  # short runs already; fewer days leave the spin-up in the fit
    steps = [2, 4, 8] if fast else [2, 3, 4, 6, 8]
    spacings = [0.05, 0.025, 0.0125]
    k, C, d = hw.properties()
    kappa = k / C
    wall = 0.0
    trows, t_err, t_theory, t_fit = [], [], [], 0.0
    for n in [1] + steps:
        r, p, harm = hw.model_run(talm, f"{work}/dt{n}", days, h=0.02, nhrpdt=n, fitted=fitted)
        wall += r.wall
        dm = hw.pair_values(p, harm, 0.05, 0.20)["d_amp"]
        w = 0.6 if n == 1 else 1.0
        dd = discrete_depth(kappa, n * 3600.0, w, 0.02)
        e = c.relative(dm, d)
        steps_run, subs = c.run_counts(r.directory)
        trows.append([n, f"{w:g}", f"{steps_run}/{subs}", f"{dm * 100:.3f}", f"{dd * 100:.3f}", c.pct(e, 2), c.pct(c.relative(dm, dd), 2)])
        t_fit = max(t_fit, abs(c.relative(dm, dd)))
        if n > 1:
            t_err.append((n, e))
            t_theory.append(c.relative(dd, d))
    srows, s_err, s_fit = [], [], 0.0
    for h in spacings:
        r, p, harm = hw.model_run(talm, f"{work}/h{h}", days, h=h, nhrpdt=1, fitted=fitted)
        wall += r.wall
        dm = hw.pair_values(p, harm, 0.05, 0.20)["d_amp"]
        ref = discrete_depth(kappa, 3600.0, 0.6)
        dd = discrete_depth(kappa, 3600.0, 0.6, h)
        e = c.relative(dm, ref)
        srows.append([f"{h:g}", f"{dm * 100:.3f}", f"{dd * 100:.3f}", f"{ref * 100:.3f}", c.pct(e, 2)])
        s_err.append((h, e))
        s_fit = max(s_fit, abs(c.relative(dm, dd)))
    pt = order([n for n, _ in t_err], [e for _, e in t_err])
    ps = order([h for h, _ in s_err], [e for _, e in s_err])
    pt_theory = order([n for n, _ in t_err], t_theory)
    checks = [
        c.Check("6 convergence", "d against the exact discrete solution, worst time step", "0", c.pct(t_fit, 2),
                c.pct(t_fit, 2), "1 %", t_fit <= 0.01),
        c.Check("6 convergence", f"order in dt (steps {steps[0]}-{steps[-1]} h, weight 1; tends to 1)",
                f"{pt_theory:.2f}", f"{pt:.2f}", f"{pt - pt_theory:+.2f}", "0.2", abs(pt - pt_theory) <= 0.2),
        c.Check("6 convergence", "d against the exact discrete solution, worst node spacing", "0", c.pct(s_fit, 2),
                c.pct(s_fit, 2), "1 %", s_fit <= 0.01),
        c.Check("6 convergence", f"order in h ({spacings[0]:g}-{spacings[-1]:g} m)", "2", f"{ps:.2f}",
                f"{ps - 2.0:+.2f}", "1.5 - 2.5", 1.5 <= ps <= 2.5),
    ]
    fig = figure(t_err, s_err, kappa, d, figdir)
    md = [
        "## 6. Convergence with the time step and the node spacing",
        "",
        "**Set-up.** " + __doc__.split("\n\n")[1].replace("\n", " "),
        "",
        f"- Runs: the heat wave of case 1, {days} days, harmonics fitted to the last {fitted} day(s).",
        "",
        "**Analytic answer.** " + __doc__.split("\n\n")[2].replace("\n", " "),
        f"Continuous: d = {d * 100:.3f} cm.",
        "",
        "Time step (nodes 0.02 m):",
        "",
        c.table(["NHRPDT (h)", "time weight", "steps/sub-steps", "d model (cm)", "d discrete exact (cm)", "error vs continuous",
                 "model vs discrete exact"], trows),
        "",
        f"Observed order in dt (steps of 2 h and more): model {pt:.2f}, exact discrete solution {pt_theory:.2f} "
        "(1 in the limit of small steps).",
        "",
        "Node spacing (hourly steps):",
        "",
        c.table(["h (m)", "d model (cm)", "d discrete exact (cm)", "d time-discrete reference (cm)",
                 "error vs reference"], srows),
        "",
        f"Observed order in h: {ps:.2f}.",
        "",
        f"![Convergence](validation/{fig})",
        "",
    ]
    return checks, "\n".join(md), wall


def figure(t_err, s_err, kappa, d, figdir):
    import matplotlib.pyplot as plt
    fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(10, 4))
    n = np.array([x for x, _ in t_err], dtype=float)
    e = np.array([abs(y) for _, y in t_err])
    ax1.loglog(n, e * 100, "o", label="model")
    ax1.loglog(n, e[0] * 100 * n / n[0], "--", label="slope 1")
    ax1.set_xlabel("time step (h)")
    ax1.set_ylabel("|error| of d (%)")
    ax1.legend()
    ax1.set_title("Time step (nodes 0.02 m)")
    h = np.array([x for x, _ in s_err])
    e = np.array([abs(y) for _, y in s_err])
    ax2.loglog(h, e * 100, "o", label="model")
    ax2.loglog(h, e[0] * 100 * (h / h[0]) ** 2, "--", label="slope 2")
    ax2.set_xlabel("node spacing (m)")
    ax2.set_ylabel("|error| of d (%)")
    ax2.legend()
    ax2.set_title("Node spacing (1 h steps)")
    fig.tight_layout()
    name = "convergence.png"
    fig.savefig(f"{figdir}/{name}", dpi=90)
    plt.close(fig)
    return name
