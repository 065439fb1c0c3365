#!/usr/bin/env python3
"""Make the synthetic "measured" water contents of this example: run the input set with the
true parameter values below, take the simulated total water content at the depths of four
water content sensors every hour, and add normal noise of standard deviation SIGMA (a fixed
seed, so that the file is made again the same). Writes observations.csv, with the weight
1/SIGMA^2 on every row.

Run from the project root:  /usr/bin/python3 examples/fit-water-content/make_observations.py
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "python"))

import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import talm  # noqa: E402

TRUE = {"KS_TOP": 0.45, "N_TOP": 1.41, "ALPHA_TOP": 2.0, "KS_SUB": 0.30}
DEPTHS = (0.05, 0.15, 0.30, 0.50)  # m
SIGMA = 0.01                        # m3/m3
SEED = 1998


def main():
    with tempfile.TemporaryDirectory() as scratch:
        done = talm.run(os.path.join(HERE, "inputset"), os.path.join(scratch, "truth"), TRUE)
        if done.status != 0:
            sys.exit(f"the run with the true values failed: {done.screen}")
        run = done.read()
        times = pd.date_range("1998-05-01 01:00", "1998-06-01 00:00", freq="1h")
        rng = np.random.default_rng(SEED)
        parts = []
        for z in DEPTHS:
            value = run.sample("total_water_content", times, np.full(len(times), z))
            parts.append(pd.DataFrame({"variable": "total_water_content", "time": times.strftime("%Y-%m-%dT%H:%M"),
                                       "depth": z, "value": np.round(value + rng.normal(0.0, SIGMA, len(times)), 4),
                                       "weight": 1.0 / SIGMA ** 2}))
    pd.concat(parts).to_csv(os.path.join(HERE, "observations.csv"), index=False, lineterminator="\n")
    print(f"observations.csv: {sum(len(p) for p in parts)} synthetic water contents from {TRUE}, noise {SIGMA}")


if __name__ == "__main__":
    main()
