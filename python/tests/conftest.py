"""Shared fixtures of the Python tests: the program (TALM_PROGRAM, else build/release/talm) and
runs of the examples in temporary copies, each made once per test session."""
import os
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "python"))

EXAMPLES = sorted(d for d in os.listdir(os.path.join(ROOT, "examples"))
                  if os.path.isfile(os.path.join(ROOT, "examples", d, "TALMMOD.FOF")))


@pytest.fixture(scope="session")
def talm_program():
    program = os.environ.get("TALM_PROGRAM") or os.path.join(ROOT, "build", "release", "talm")
    if not (os.path.isfile(program) and os.access(program, os.X_OK)):
        pytest.fail(f"no talm program at {program} (set TALM_PROGRAM)")
    return os.path.abspath(program)


def run_in(directory, program):
    """Run the program in DIRECTORY (replacing outputs, quiet); fails the test on a bad status."""
    done = subprocess.run([program, "-C", directory, "--yes", "--quiet"], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300)
    if done.returncode not in (0, 3):
        pytest.fail(f"talm in {directory} exited with {done.returncode}: {done.stderr}")
    return directory


@pytest.fixture(scope="session")
def example_run(tmp_path_factory, talm_program):
    """example_run(NAME): the directory of a finished run of examples/NAME (a temporary copy)."""
    made = {}

    def make(name):
        if name not in made:
            directory = str(tmp_path_factory.mktemp("run") / name)
            shutil.copytree(os.path.join(ROOT, "examples", name), directory)
            made[name] = run_in(directory, talm_program)
        return made[name]

    return make
