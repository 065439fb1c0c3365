"""Run the program on a copy of an input set: `talm.run(input_dir, out_dir, overrides=...)`."""
import dataclasses
import os
import shutil
import subprocess
import time

from . import inputset

#: Exit statuses of the program.
STATUS_TEXT = {
    0: "normal completion",
    1: "stopped by an input error",
    2: "a file could not be read or written",
    3: "completed with convergence problems",
    64: "a command line that cannot be used",
    70: "an internal fault of the program",
}

MARK = ".talm-run"  # in a directory made by run(): the input set it is a copy of

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class ProgramNotFound(Exception):
    pass


def find_program(program=None):
    """The talm executable, as an absolute path: PROGRAM when given, else the environment
    variable TALM_PROGRAM, else build/release/talm of this repository, else talm on the PATH."""
    tried = []
    for candidate, origin in ((program, "the argument"), (os.environ.get("TALM_PROGRAM"), "TALM_PROGRAM"),
                              (os.path.join(REPOSITORY, "build", "release", "talm"), "the repository")):
        if not candidate:
            continue
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return os.path.abspath(candidate)
        if origin != "the repository":
            raise ProgramNotFound(f"{candidate} (from {origin}) is not an executable file")
        tried.append(candidate)
    found = shutil.which("talm")
    if found:
        return os.path.abspath(found)
    raise ProgramNotFound("no talm executable: give its path, set TALM_PROGRAM, build it in "
                          "build/release, or put it on the PATH")


@dataclasses.dataclass
class RunResult:
    """The end of one run. `status` is the program's exit status (None when it was killed or
    did not end within the time limit), `directory` the run directory, `screen` what the
    program wrote to standard output and standard error."""
    status: object
    directory: str
    screen: str
    seconds: float = 0.0
    timed_out: bool = False

    @property
    def ok(self):
        """The run went to its end with every sub-step converged."""
        return self.status == 0

    @property
    def completed(self):
        """The run went to its end (status 0, or 3: some sub-steps given up)."""
        return self.status in (0, 3)

    @property
    def reason(self):
        if self.timed_out:
            return "did not end within the time limit"
        if self.status is None:
            return "killed"
        return STATUS_TEXT.get(self.status, f"exit status {self.status}")

    def read(self):
        """The outputs of the run, read by talm.read_run."""
        from .reader import read_run
        return read_run(self.directory)


def run_in(directory, program=None, timeout=None, runfile=None, replace=True, quiet=True):
    """Run the program in DIRECTORY, which holds a complete input set, replacing earlier outputs
    (--yes; with REPLACE false --no, which stops a run whose outputs exist) and without progress
    lines (--quiet). Standard input is empty."""
    exe = find_program(program)
    command = [exe, "-C", os.path.abspath(directory), "--yes" if replace else "--no"]
    if quiet:
        command.append("--quiet")
    if runfile:
        command += ["--", runfile]
    start = time.monotonic()
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        screen = (e.stdout or b"").decode("utf-8", "replace")
        return RunResult(None, os.path.abspath(directory), screen + f"\n(stopped after {timeout} s)\n",
                         time.monotonic() - start, timed_out=True)
    status = done.returncode if done.returncode >= 0 else None
    return RunResult(status, os.path.abspath(directory), done.stdout.decode("utf-8", "replace"),
                     time.monotonic() - start)


def run(input_dir, out_dir, overrides=None, program=None, timeout=None):
    """Copy the input set INPUT_DIR to OUT_DIR with its {{NAME}} placeholders filled (and single
    fields replaced) from OVERRIDES, run the program there and return its RunResult.

    OVERRIDES maps placeholder names, or "FILE:LINE:FIELD" keys, to values (see talm.inputset).
    OUT_DIR must not exist yet, or be empty, or be an earlier run directory of this function:
    its files are then replaced. The program is PROGRAM, else $TALM_PROGRAM, else
    build/release/talm of the repository, else talm on the PATH. TIMEOUT in seconds stops a run
    that takes longer (its status is then None)."""
    exe = find_program(program)
    if os.path.isdir(out_dir) and os.listdir(out_dir) and not os.path.isfile(os.path.join(out_dir, MARK)):
        raise inputset.InputSetError(f"{out_dir} holds files that talm.run did not make: give a new "
                                     "directory")
    inputset.write_input_set(input_dir, out_dir, overrides, replace=True)
    with open(os.path.join(out_dir, MARK), "w", encoding="utf-8") as f:
        f.write(os.path.realpath(input_dir) + "\n")
    return run_in(out_dir, exe, timeout)
