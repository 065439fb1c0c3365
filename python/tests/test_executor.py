"""talm.executor: runs on scratch copies, in a local pool or on a Dask cluster; a failed run or an
output that cannot be used is a result, never an exception of the batch."""
import os

import pytest

from talm import executor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def title_of_main_output(result):
    with open(os.path.join(result.directory, "main.out"), encoding="latin-1") as f:
        return next(line.strip() for line in f if "Bondville" in line or "residue" in line.lower())


def no_such_output(result):
    with open(os.path.join(result.directory, "nothing.out")) as f:
        return f.read()


def jobs():
    examples = os.path.join(ROOT, "examples")
    return [executor.Job("bare", os.path.join(examples, "bare-soil")),
            executor.Job("residue", os.path.join(examples, "residue")),
            executor.Job("bare, a bad value", os.path.join(examples, "bare-soil"), {"site.inp:8:8": -1})]


def check(results):
    bare, residue, bad = results
    assert (bare.status, residue.status, bad.status) == (0, 0, 1)
    # Each job ran its own input set, although the files have the same names.
    assert "residue" not in bare.value.lower() and bare.value != residue.value
    assert bad.value is None and bad.error == "stopped by an input error"


def test_local_pool(talm_program):
    with executor.LocalExecutor(2, program=talm_program) as ex:
        check(ex.run_jobs(jobs(), extract=title_of_main_output))
        (broken,) = ex.run_jobs(jobs()[:1], extract=no_such_output)
    assert broken.status == 0 and broken.value is None and "could not be used" in broken.error


def test_dask_cluster(talm_program, monkeypatch):
    distributed = pytest.importorskip("distributed")
    monkeypatch.setenv("PYTHONPATH", os.path.join(ROOT, "python"))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster:
        with executor.DaskExecutor(cluster.scheduler_address, program=talm_program) as ex:
            check(ex.run_jobs(jobs(), extract=title_of_main_output))
            hosts = {r.host for r in ex.run_jobs(jobs() * 4)}
    assert len(hosts) == 2  # both workers took runs
