"""Where runs are evaluated: a pool of local processes, or a Dask distributed cluster.

Both executors take a list of Jobs and return a list of JobResults in the same order. Each job
runs the program on its own scratch copy of an input set (made in the temporary directory of the
process that runs it, removed afterwards), with the job's placeholder values filled in; an
EXTRACT function, called there on the finished run, returns what the caller needs from it (for a
fit, the simulated values at the observation times), so that only that travels back. With
`collect` the output files come back instead (an ensemble writes them into its run
directories).

    with talm.executor.make_executor() as ex:            # one process per core
        results = ex.run_jobs([Job("a", "set", {"KSAT": 0.5}), Job("b", "set", {"KSAT": 2.0})])

    with talm.executor.make_executor(dask="tcp://scheduler:8786") as ex:
        ...

On a Dask cluster the files of an input set are sent to the workers once (scattered), so the
workers need no shared file system; each needs the talm Python package and the program (found
on the worker as talm.runner.find_program finds it, or the path given as PROGRAM).
"""
import concurrent.futures
import dataclasses
import multiprocessing
import os
import shutil
import socket
import tempfile
import traceback

from . import inputset, runner


@dataclasses.dataclass
class Job:
    """One run: NAME for messages, SOURCE the input set (a directory, or {relative path:
    bytes}), VALUES its placeholder values (see talm.inputset)."""
    name: str
    source: object
    values: dict = None


@dataclasses.dataclass
class JobResult:
    name: str
    status: object            # exit status; None when killed, timed out or not started
    screen: str = ""
    seconds: float = 0.0
    timed_out: bool = False
    value: object = None      # what EXTRACT returned
    error: str = ""           # why there is no value (the run failed, or EXTRACT raised)
    files: dict = None        # with collect: {relative path: bytes} of the files the run wrote
    host: str = ""

    @property
    def completed(self):
        return self.status in (0, 3)

    @property
    def reason(self):
        if self.error:
            return self.error
        return runner.RunResult(self.status, "", "", timed_out=self.timed_out).reason


def read_files(directory):
    """{relative path: bytes} of every regular file below DIRECTORY."""
    files = {}
    for root, dirs, names in os.walk(directory):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    files[os.path.relpath(path, directory)] = f.read()
    return files


def write_files(directory, files):
    for rel, data in files.items():
        path = os.path.join(directory, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def execute(job, files=None, program=None, timeout=None, extract=None, collect=False, replace=True,
            quiet=True):
    """Run JOB on a scratch copy of its input set and return its JobResult. FILES, when given,
    is the input set's content and stands for job.source. Runs where it is called: in a pool
    process or on a Dask worker. Never raises for a failed run: the result says what failed."""
    host = f"{socket.gethostname()}:{os.getpid()}"
    scratch = tempfile.mkdtemp(prefix="talm-job-")
    try:
        work = os.path.join(scratch, "run")
        content = files if files is not None else (job.source if isinstance(job.source, dict) else None)
        if content is not None:
            os.makedirs(work)
            write_files(work, content)
        else:
            shutil.copytree(job.source, work, symlinks=True)
        before = {rel: os.stat(os.path.join(work, rel)).st_mtime_ns for rel in read_files(work)} if collect else {}
        try:
            inputset.fill_in_place(work, job.values)
        except inputset.InputSetError as e:
            return JobResult(job.name, None, error=f"input set: {e}", host=host)
        done = runner.run_in(work, program, timeout, replace=replace, quiet=quiet)
        result = JobResult(job.name, done.status, done.screen, done.seconds, done.timed_out, host=host)
        if collect:
            result.files = {rel: data for rel, data in read_files(work).items()
                            if rel not in before or os.stat(os.path.join(work, rel)).st_mtime_ns != before[rel]}
        if extract is not None:
            if not done.completed:
                result.error = done.reason
            else:
                try:
                    result.value = extract(done)
                except Exception as e:  # a run whose outputs cannot be used is a failed point
                    result.error = f"its outputs could not be used: {type(e).__name__}: {e}"
                    result.screen += "\n" + traceback.format_exc()
        return result
    except Exception as e:
        return JobResult(job.name, None, error=f"{type(e).__name__}: {e}", host=host)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class LocalExecutor:
    """A pool of processes on this machine, WORKERS runs at a time (default: one per core)."""

    def __init__(self, workers=None, program=None, timeout=None):
        self.workers = workers or os.cpu_count() or 1
        self.program = runner.find_program(program)
        self.timeout = timeout
        self._pool = concurrent.futures.ProcessPoolExecutor(
            self.workers, mp_context=multiprocessing.get_context("forkserver"))

    @property
    def description(self):
        return f"local pool of {self.workers} processes"

    def run_jobs(self, jobs, extract=None, collect=False, replace=True, quiet=True):
        futures = [self._pool.submit(execute, job, None, self.program, self.timeout, extract, collect,
                                     replace, quiet) for job in jobs]
        return [f.result() for f in futures]

    def close(self):
        self._pool.shutdown()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class DaskExecutor:
    """The workers of a Dask distributed cluster whose scheduler is at ADDRESS (for example
    tcp://host:8786), or of a distributed.Client given as CLIENT. PROGRAM is the program's path
    on the workers (default: found there)."""

    def __init__(self, address=None, program=None, timeout=None, client=None):
        import distributed
        self._own = client is None
        self.client = client if client is not None else distributed.Client(address)
        self.program = program
        self.timeout = timeout
        self._scattered = {}

    @property
    def workers(self):
        return max(1, sum(w.get("nthreads", 1) for w in self.client.scheduler_info()["workers"].values()))

    @property
    def description(self):
        info = self.client.scheduler_info()
        hosts = {w["host"] for w in info["workers"].values()}
        return (f"Dask cluster at {info['address']}: {len(info['workers'])} workers, {self.workers} "
                f"threads on {len(hosts)} host(s)")

    def _files(self, source):
        """The scattered content of an input set directory, sent once per directory."""
        if isinstance(source, dict):
            return None
        key = os.path.realpath(source)
        if key not in self._scattered:
            # In a list: a dict would be scattered value by value, keyed by its file names.
            self._scattered[key] = self.client.scatter([read_files(key)], broadcast=True)[0]
        return self._scattered[key]

    def run_jobs(self, jobs, extract=None, collect=False, replace=True, quiet=True):
        futures = [self.client.submit(execute, job, self._files(job.source), self.program, self.timeout,
                                      extract, collect, replace, quiet, pure=False) for job in jobs]
        return self.client.gather(futures)

    def close(self):
        if self._own:
            self.client.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def make_executor(dask=None, workers=None, program=None, timeout=None):
    """A DaskExecutor when DASK (a scheduler address) is given, else a LocalExecutor."""
    if dask:
        return DaskExecutor(dask, program=program, timeout=timeout)
    return LocalExecutor(workers, program=program, timeout=timeout)


def run_directories(directories, executor, replace=False, screen="talm.screen", quiet=False):
    """Run the program once in each prepared run directory (an ensemble of tools/talm-runs):
    each run works on a scratch copy where the executor runs it, and the files it writes come
    back into its directory, its screen text into DIRECTORY/SCREEN. Without REPLACE a directory
    that holds the outputs of an earlier run is refused by the program (status 1), as a run that
    is asked whether to overwrite and gets no answer. Returns the JobResults in order."""
    jobs = [Job(os.path.abspath(d), os.path.abspath(d), None) for d in directories]
    results = executor.run_jobs(jobs, collect=True, replace=replace, quiet=quiet)
    for d, result in zip(directories, results):
        if result.files:
            write_files(d, result.files)
        with open(os.path.join(d, screen), "w", encoding="utf-8") as f:
            f.write(result.screen if result.status is not None or not result.error else result.error + "\n")
    return results


# ---------------------------------------------------------------------------------------------
# Ensembles of tools/talm-batch: `python3 -m talm.executor run|summary ...`


def run_summary(main_output):
    """(sub-steps given up, largest daily water balance error in mm, as printed) from the run
    summary at the end of the main output file; "" for what it does not hold."""
    from .reader import read_run_summary
    summary = read_run_summary(main_output)
    error = summary.get("largest_daily_balance_error_mm", "")
    return (str(summary.get("substeps_given_up", "")), "" if error == "" else f"{error:.2f}")


# Totals of summary.csv: column of summary.csv -> columns of the water balance frame added up.
WATER_TOTALS = {
    "precipitation_mm": ["precipitation_mm"], "et_mm": ["evapotranspiration_mm"],
    "transpiration_mm": ["transpiration_mm"], "deep_percolation_mm": ["deep_percolation_mm"],
    "runoff_mm": ["runoff_mm"],
    "storage_change_mm": ["storage_change_canopy_mm", "storage_change_snow_mm", "storage_change_residue_mm",
                          "storage_change_soil_mm"],
}
SUMMARY_COLUMNS = ["status", "substeps_given_up"] + list(WATER_TOTALS) + ["largest_daily_balance_error_mm"]


def summary_row(directory, status):
    """The values of summary.csv for one run directory that ended with STATUS ("" when it was
    not run or was killed): the run name and parameters of its talm-run.csv (tools/talm-runs),
    and for a completed run the run summary and the water balance totals, read by
    talm.read_run."""
    import csv
    import math
    import sys
    row = {"run": os.path.basename(os.path.normpath(directory)), "params": {}, "status": status}
    record = os.path.join(directory, "talm-run.csv")
    if os.path.isfile(record):
        with open(record, newline="", encoding="utf-8") as f:
            table = list(csv.reader(f))
        if len(table) >= 2:
            row["run"] = table[1][0]
            row["params"] = dict(zip(table[0][1:], table[1][1:]))
    if status not in ("0", "3"):  # only a run that went to its end wrote its summary afresh
        return row
    try:
        from .reader import read_run
        from .runlist import read_run_file_list
        runlist = read_run_file_list(directory)
        row["substeps_given_up"], row["largest_daily_balance_error_mm"] = run_summary(runlist.outputs["main"])
        if runlist.written("water"):
            balance = read_run(directory).water_balance
            for name, columns in WATER_TOTALS.items():
                total = balance[columns].to_numpy(dtype=float).sum(axis=0) if len(balance) else [0.0]
                value = float(sum(total))
                row[name] = "" if not math.isfinite(value) else f"{value:.2f}"
    except Exception as e:  # a summary without totals, not a failed batch
        print(f"talm-batch: {directory}: no totals for summary.csv ({type(e).__name__}: {e})", file=sys.stderr)
    return row


def write_summary(target, runs):
    """summary.csv of tools/talm-batch: RUNS is a list of (directory, status text)."""
    import csv
    rows = [summary_row(d, s) for d, s in runs]
    params = []
    for row in rows:
        params += [p for p in row["params"] if p not in params]
    with open(target, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["run"] + params + SUMMARY_COLUMNS)
        for row in rows:
            out.writerow([row["run"]] + [row["params"].get(p, "") for p in params]
                         + [row.get(c, "") for c in SUMMARY_COLUMNS])


def main(argv):
    """`run`: run the directories on a Dask cluster (--dask ADDRESS) or the local pool and write
    a job log in GNU parallel's form; `summary`: write summary.csv (arguments: the file, then
    for each run its directory, its exit status ("-" when not run) and its signal)."""
    import argparse
    import time
    if argv[:1] == ["summary"]:
        target, items = argv[1], argv[2:]
        runs = [(items[k], "" if items[k + 1] == "-" or items[k + 2] != "0" else items[k + 1])
                for k in range(0, len(items), 3)]
        write_summary(target, runs)
        return 0
    parser = argparse.ArgumentParser(prog="python3 -m talm.executor run")
    parser.add_argument("command", choices=["run"])
    parser.add_argument("--dask", metavar="ADDRESS")
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--talm", metavar="PATH")
    parser.add_argument("--overwrite", action="store_true")
    parser.add_argument("--screen", default="talm.screen")
    parser.add_argument("--joblog", required=True)
    parser.add_argument("directories", nargs="+")
    args = parser.parse_args(argv)
    start = time.time()
    with make_executor(args.dask, args.jobs, args.talm) as ex:
        print(f"talm-batch: on {ex.description}", flush=True)
        results = run_directories(args.directories, ex, replace=args.overwrite, screen=args.screen)
    with open(args.joblog, "w", encoding="utf-8") as f:
        f.write("Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand\n")
        for k, (d, r) in enumerate(zip(args.directories, results), start=1):
            exitval, signal = (r.status, 0) if r.status is not None else (-1, 9)
            f.write(f"{k}\t{r.host}\t{start:.3f}\t{r.seconds:.3f}\t0\t0\t{exitval}\t{signal}\ttalm -C {d}\n")
    return 0


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
