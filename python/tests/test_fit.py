"""Inverse estimation (talm.fit): a twin experiment, in which the observations are made by the
program itself from known parameter values plus noise of known size, and the fit started well
away from them must find them again, through the local pool and through a Dask cluster alike."""
import os
import shutil

import numpy as np
import pandas as pd
import pytest

from talm import executor, fit, inputset, runner

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TRUE = {"KS": 0.45, "N": 1.41, "ALBDRY": 0.25}
SIGMA = {"total_water_content": 0.005, "soil_temperature": 0.2}


def make_input_set(target):
    """Eleven days of examples/bare-soil (1 to 11 May 1998: 38 mm of rain on the 3rd, more on
    the 6th to 8th, then drying), hourly soil temperature and total water output, a van
    Genuchten soil whose top layer (nodes 0 to 0.10 m) takes its saturated conductivity KS
    (cm/h) and n from placeholders, and the dry soil albedo ALBDRY. SAND, the sand content of
    the top layer, and UNUSED, which no file the program reads holds, are parameters too."""
    source = os.path.join(ROOT, "examples", "bare-soil")
    os.makedirs(target)
    for name in ("weather.inp", "moisture.inp", "temperature.inp"):
        shutil.copy(os.path.join(source, name), target)
    with open(os.path.join(source, "TALMMOD.FOF")) as f:
        runlist = f.read().splitlines()
    runlist[6] = "0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
    with open(os.path.join(source, "site.inp")) as f:
        site = f.read().splitlines()
    site[1] = "121 0 1998 131 1998"
    site[6] = "1 0 {{ALBDRY}} 1.5 3"
    for i in range(7, len(site)):
        z, sand, silt, clay, _, om, rhob = site[i].split()[:7]
        theta_s = site[i].split()[10]
        if float(z) <= 0.1:
            site[i] = f"{z} {{{{SAND}}}} {silt} {clay} 0 {om} {rhob} {{{{KS}}}} 0 0 {theta_s} {{{{N}}}} 0.067 0.5 2.0"
        else:
            site[i] = f"{z} {sand} {silt} {clay} 0 {om} {rhob} 0.45 0 0 {theta_s} 1.41 0.067 0.5 2.0"
    for name, lines in (("TALMMOD.FOF", runlist), ("site.inp", site), ("notes.txt", ["unused: {{UNUSED}}"])):
        with open(os.path.join(target, name), "w") as f:
            f.write("\n".join(lines) + "\n")
    return target


@pytest.fixture(scope="module")
def twin(tmp_path_factory, talm_program):
    """(input set, observations): hourly water contents at five depths and temperatures at
    four, from the run with the true values, plus normal noise of SIGMA (fixed seed)."""
    base = tmp_path_factory.mktemp("twin")
    inputs = make_input_set(str(base / "set"))
    done = runner.run(inputs, str(base / "truth"), dict(TRUE, SAND=10, UNUSED=1), program=talm_program)
    assert done.status == 0, done.screen
    run = done.read()
    times = pd.date_range("1998-05-01 06:00", "1998-05-11 18:00", freq="1h")
    rng = np.random.default_rng(5)
    parts = []
    for variable, depths in (("total_water_content", (0.025, 0.05, 0.075, 0.15, 0.25)),
                             ("soil_temperature", (0.025, 0.05, 0.10, 0.20))):
        for z in depths:
            value = run.sample(variable, times, np.full(len(times), z))
            parts.append(pd.DataFrame({"kind": variable, "variable": variable, "time": times, "depth": z,
                                       "value": value + rng.normal(0.0, SIGMA[variable], len(times)),
                                       "weight": 1.0 / SIGMA[variable] ** 2}))
    return inputs, pd.concat(parts, ignore_index=True)


def start_parameters():
    """Initial values 30 to 40 % away from the true ones; SAND held fixed."""
    return [fit.Parameter("KS", 0.29, 0.01, 10.0, log=True), fit.Parameter("N", 1.83, 1.05, 3.0),
            fit.Parameter("ALBDRY", 0.35, 0.05, 0.6), fit.Parameter("SAND", 10, 1, 80, fixed=True),
            fit.Parameter("UNUSED", 1, 0, 2, fixed=True)]


@pytest.fixture(scope="module")
def local_fit(twin, talm_program):
    inputs, observations = twin
    with executor.LocalExecutor(program=talm_program) as ex:
        return fit.fit(inputs, start_parameters(), observations, ex)


def test_twin_experiment_recovers_the_true_values(local_fit):
    result = local_fit
    for name, true in TRUE.items():
        assert result.estimates[name] == pytest.approx(true, rel=0.02), name
        low, high = result.intervals[name]
        assert low <= true <= high, f"{name}: {true} outside the 95 % interval {low} .. {high}"
        assert result.standard_errors[name] > 0
    assert result.estimates["SAND"] == 10
    # The residuals are the noise that was added: s^2 of weighted residuals near 1, and the
    # RMSE of each kind near its sigma.
    assert result.s2 == pytest.approx(1.0, abs=0.15)
    for kind, sigma in SIGMA.items():
        assert result.kinds[kind]["rmse"] == pytest.approx(sigma, rel=0.15)
    assert np.allclose(np.diag(result.correlation), 1.0)
    assert result.runs > 7 and result.failed_runs == 0


def test_the_fitted_input_set_runs_and_gives_the_fitted_values(local_fit, twin, tmp_path, talm_program):
    inputs, observations = twin
    fitted = fit.write_results(local_fit, inputs, str(tmp_path / "out"))
    assert not inputset.placeholders(fitted)
    done = runner.run(fitted, str(tmp_path / "again"), program=talm_program)
    assert done.status == 0, done.screen
    again = fit.simulated_values(done.read(), observations)
    assert np.allclose(again, local_fit.observations["simulated"], atol=1e-9)
    for name in ("fit.json", "estimates.csv", "correlation.csv", "observed-simulated.csv", "observed-simulated.png"):
        assert os.path.getsize(tmp_path / "out" / name) > 0, name


def test_the_same_fit_on_a_dask_cluster_gives_the_same_estimates(local_fit, twin, talm_program, monkeypatch):
    distributed = pytest.importorskip("distributed")
    monkeypatch.setenv("PYTHONPATH", os.path.join(ROOT, "python"))  # the workers import talm
    inputs, observations = twin
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with executor.DaskExecutor(cluster.scheduler_address, program=talm_program) as ex:
            assert ex.workers == 2
            result = fit.fit(inputs, start_parameters(), observations, ex)
    for name in TRUE:
        assert result.estimates[name] == pytest.approx(local_fit.estimates[name], rel=1e-9), name
    assert result.runs == local_fit.runs


def test_sensitivity_shows_which_parameters_the_data_determine(twin, talm_program):
    inputs, observations = twin
    parameters = [fit.Parameter("KS", 0.45, 0.01, 10.0, log=True), fit.Parameter("N", 1.41, 1.05, 3.0),
                  fit.Parameter("ALBDRY", 0.25, 0.05, 0.6), fit.Parameter("SAND", 10, 1, 80, fixed=True),
                  fit.Parameter("UNUSED", 1, 0, 2)]
    with executor.LocalExecutor(program=talm_program) as ex:
        table = fit.sensitivities(inputs, parameters, observations, ex)
    assert list(table.index) == ["total_water_content", "soil_temperature", "all"]
    assert (table["UNUSED"] == 0).all()
    # Water contents answer to n far more than to the albedo; temperatures to the albedo.
    assert table.loc["total_water_content", "N"] > 3 * table.loc["total_water_content", "ALBDRY"]
    assert table.loc["soil_temperature", "ALBDRY"] > table.loc["soil_temperature", "KS"]
    assert "UNUSED" in fit.sensitivity_report(table)


def test_a_failed_run_is_a_bad_point_not_a_crash(twin, talm_program):
    """A van Genuchten n of 1 or a little above stops the run with an input error: the objective
    is not finite there, and the derivative at n = 1.08, whose lower neighbour fails, is taken
    one-sided, towards the neighbour that runs."""
    inputs, observations = twin
    parameters = [fit.Parameter("KS", 0.45, 0.01, 10.0, log=True), fit.Parameter("N", 1.08, 0.9, 3.0),
                  fit.Parameter("ALBDRY", 0.25, 0.05, 0.6, fixed=True), fit.Parameter("SAND", 10, 1, 80, fixed=True),
                  fit.Parameter("UNUSED", 1, 0, 2, fixed=True)]
    messages = []
    with executor.LocalExecutor(program=talm_program) as ex:
        problem = fit.Problem(inputs, parameters, observations, ex, log=messages.append)
        assert np.isinf(problem.fun(np.array([np.log10(0.45), 0.95]))).all()
        J = problem.jac(problem.z0)
        up = problem.simulate([np.array([problem.z0[0], 1.08 * 1.05])])[0]
        at = problem.simulate([problem.z0])[0]
    assert problem.failed >= 2 and any("bad point" in m for m in messages)
    assert np.allclose(J[:, 1], problem.sqrt_w * (up - at) / (1.08 * 0.05))
    assert np.abs(J[:, 0]).max() > 0


@pytest.mark.parametrize("rows, why", [
    ("name,initial,lower,upper\nKS,2,1,1\n", "below the upper"),
    ("name,initial,lower,upper\nKS,5,1,2\n", "outside"),
    ("name,initial,lower,upper,log\nKS,1,0,2,yes\n", "above 0"),
    ("name,initial,lower,upper,fixed\nKS,1,0,2,perhaps\n", "yes or no"),
    ("name,initial,lower,upper,fixed\nKS,1,0,2,yes\n", "nothing to fit"),
    ("name,initial,lower\nKS,1,0\n", "upper"),
    ("name,initial,lower,upper\nKS,1,0,2\nKS,1,0,2\n", "twice"),
])
def test_a_bad_parameter_table_is_refused(tmp_path, rows, why):
    path = tmp_path / "p.csv"
    path.write_text(rows)
    with pytest.raises(fit.FitError, match=why):
        fit.read_parameters(str(path))


def test_parameter_table_and_observation_file_are_read(tmp_path):
    (tmp_path / "p.csv").write_text("name,initial,lower,upper,log,fixed\n# a comment\nKS,0.5,0.01,10,yes,\n"
                                    "N,1.4,1.05,3,no,yes\n")
    ks, n = fit.read_parameters(str(tmp_path / "p.csv"))
    assert (ks.log, ks.fixed, n.log, n.fixed) == (True, False, False, True)
    assert ks.from_z(ks.to_z(0.5)) == pytest.approx(0.5)
    (tmp_path / "o.csv").write_text("variable,time,depth,value,weight\n"
                                    "total_water_content,1998-05-03T06:00,0.05,0.35,4\n"
                                    "evaporation_mm,1998-05-04T00:00,,1.2,\n")
    obs = fit.read_observations(str(tmp_path / "o.csv"))
    assert list(obs["kind"]) == ["total_water_content", "evaporation_mm"]
    assert list(obs["weight"]) == [4.0, 1.0]
    assert np.isnan(obs["depth"][1]) and obs["time"][0] == pd.Timestamp("1998-05-03 06:00")


@pytest.fixture(scope="module")
def measured_set(twin, tmp_path_factory, talm_program):
    """The twin input set with daily water content profiles of the true run (at noon, printed
    to three decimals) in its soil moisture file, and the comparison output switched on."""
    inputs, _ = twin
    base = tmp_path_factory.mktemp("measured")
    measured = str(base / "set")
    shutil.copytree(inputs, measured)
    truth = runner.run(inputs, str(base / "truth"), dict(TRUE, SAND=10, UNUSED=1), program=talm_program).read()
    profile = truth.profile("total_water_content")
    with open(os.path.join(measured, "moisture.inp")) as f:
        records = [f.readline().rstrip("\n")]
    for day in range(122, 132):
        row = profile.loc[pd.Timestamp(1998, 1, 1, 12) + pd.Timedelta(day - 1, "D")]
        records.append(f"{day} 12 1998 " + " ".join(f"{v:.3f}" for v in row.to_numpy()))
    with open(os.path.join(measured, "moisture.inp"), "w") as f:
        f.write("\n".join(records) + "\n")
    with open(os.path.join(measured, "TALMMOD.FOF")) as f:
        runlist = f.read().splitlines()
    switches = runlist[6].split()
    switches[16] = "1"  # LVLOUT(2): the comparison of predicted and measured profiles
    runlist[6] = " ".join(switches)
    with open(os.path.join(measured, "TALMMOD.FOF"), "w") as f:
        f.write("\n".join(runlist) + "\n")
    return measured


def only_ks_free():
    return [fit.Parameter("KS", 0.29, 0.01, 10.0, log=True), fit.Parameter("N", 1.41, 1.05, 3.0, fixed=True),
            fit.Parameter("ALBDRY", 0.25, 0.05, 0.6, fixed=True), fit.Parameter("SAND", 10, 1, 80, fixed=True),
            fit.Parameter("UNUSED", 1, 0, 2, fixed=True)]


def test_measured_profiles_of_the_run_are_observations(measured_set, tmp_path, talm_program):
    """The measured profiles are observations: at the values that made them the simulated
    values equal them to their printed precision, and a fit of one parameter finds it again."""
    done = runner.run(measured_set, str(tmp_path / "first"), dict(TRUE, SAND=10, UNUSED=1), program=talm_program)
    observations = fit.measured_observations(done.read(), ["water"])
    assert len(observations) == 10 * 15 and (observations["kind"] == "total_water_content").all()
    at_truth = fit.simulated_values(done.read(), observations)
    assert np.abs(at_truth - observations["value"]).max() <= 0.0005 + 1e-9
    with executor.LocalExecutor(program=talm_program) as ex:
        result = fit.fit(measured_set, only_ks_free(), observations, ex)
    assert result.estimates["KS"] == pytest.approx(TRUE["KS"], rel=0.02)


def talm_fit(*args):
    import subprocess
    import sys
    done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "talm-fit"), *args],
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def test_talm_fit_command(twin, measured_set, tmp_path, talm_program):
    inputs, observations = twin
    table = tmp_path / "parameters.csv"
    table.write_text("name,initial,lower,upper,log,fixed\nKS,0.29,0.01,10,yes,no\nN,1.83,1.05,3,no,no\n"
                     "ALBDRY,0.35,0.05,0.6,no,no\nSAND,10,1,80,no,yes\nUNUSED,1,0,2,no,yes\n")
    obs = observations.assign(time=observations["time"].dt.strftime("%Y-%m-%dT%H:%M"))
    obs.to_csv(tmp_path / "obs.csv", index=False)
    common = ["--talm", talm_program, "-j", "4"]

    status, text = talm_fit(inputs, str(table), "--observations", str(tmp_path / "obs.csv"),
                            "--out", str(tmp_path / "s"), "--sensitivity", *common)
    assert status == 0, text
    assert "ALBDRY" in text and (tmp_path / "s" / "sensitivity.csv").is_file()

    status, text = talm_fit(inputs, str(table), "--observations", str(tmp_path / "obs.csv"),
                            "--out", str(tmp_path / "f"), *common)
    assert status == 0, text
    estimates = pd.read_csv(tmp_path / "f" / "estimates.csv", index_col="name")
    for name, true in TRUE.items():
        assert estimates.loc[name, "estimate"] == pytest.approx(true, rel=0.02)
    assert (tmp_path / "f" / "fitted" / "site.inp").is_file() and "runs (0 failed)" in text

    # The run's own measured water contents, with a weight.
    ks_table = tmp_path / "ks.csv"
    ks_table.write_text("name,initial,lower,upper,log,fixed\nKS,0.29,0.01,10,yes,no\nN,1.41,1.05,3,,yes\n"
                        "ALBDRY,0.25,0.05,0.6,,yes\nSAND,10,1,80,,yes\nUNUSED,1,0,2,,yes\n")
    status, text = talm_fit(measured_set, str(ks_table), "--measured", "water", "--weight", "water=40000",
                            "--out", str(tmp_path / "m"), *common)
    assert status == 0, text
    result = pd.read_json(tmp_path / "m" / "fit.json", typ="series")
    assert result["estimates"]["KS"] == pytest.approx(TRUE["KS"], rel=0.02)
    assert result["kinds"]["total_water_content"]["n"] == 150

    # A placeholder without a row is refused, saying which.
    (tmp_path / "short.csv").write_text("name,initial,lower,upper\nKS,0.3,0.01,10\n")
    status, text = talm_fit(inputs, str(tmp_path / "short.csv"), "--observations", str(tmp_path / "obs.csv"),
                            "--out", str(tmp_path / "x"), *common)
    assert status == 2 and "{{ALBDRY}}" in text, text
