"""Run a tool under the system Python when the Python that started it lacks the Debian packages
(numpy, scipy, matplotlib): a pyenv or venv Python earlier on PATH may shadow /usr/bin/python3.
Standard library only, so that it can be imported before anything else."""
import importlib.util
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"
GUARD = "TALM_PLOT_REEXEC"  # set once the tool has been started again, so that it is tried once


def ensure(modules, script, argv, tool):
    """Return when every module of MODULES can be imported; otherwise start SCRIPT with ARGV again
    under the system Python (once), or stop with a message naming TOOL and the Debian packages."""
    missing = [m for m in modules if importlib.util.find_spec(m) is None]
    if not missing:
        return
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and not os.environ.get(GUARD):
        os.environ[GUARD] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(script)] + list(argv))
    packages = " ".join("python3-" + m for m in missing)
    sys.exit(f"{tool}: {', '.join(missing)} missing; install them (Debian: apt-get install {packages})")
