"""The run file list (TALMMOD.FOF) as the program reads it: the input format version from the
first record, the run options, the input file names, the output switches LVLOUT(1..20) and the
output file names, in the short (13 switches, 12 names) or the long form (20 switches, 19 names).

Also the free-format record reader that the first records of the site file need."""
import os
import re
from dataclasses import dataclass, field

RUN_FILE_LIST = "TALMMOD.FOF"

# Output files by role, with the entry of LVLOUT that switches each on. The roles are the names
# the whole package uses for the output files.
OUTPUT_SWITCH = {
    "main": 1, "profile": 2, "soiltemp": 3, "totwater": 4, "liqwater": 5, "matric": 6,
    "cantemp": 7, "canhum": 8, "snowtemp": 9, "energy": 10, "water": 11, "flux": 12,
    "roots": 13, "lateral": 14, "frost": 15, "salt": 16, "solute": 17, "canopy": 18, "wind": 19,
}

# Order of the switches and of the file names in the two forms of the output section.
SHORT_SWITCHES = [1, 2, 3, 4, 6, 10, 11, 12, 13, 15, 16, 17, 20]
SHORT_FILES = ["main", "profile", "soiltemp", "totwater", "matric", "energy", "water", "flux",
               "roots", "frost", "salt", "solute"]
LONG_SWITCHES = [1] + list(range(3, 18)) + [2, 18, 19, 20]
LONG_FILES = ["main", "soiltemp", "totwater", "liqwater", "matric", "cantemp", "canhum",
              "snowtemp", "energy", "water", "flux", "roots", "lateral", "frost", "salt",
              "solute", "profile", "canopy", "wind"]

INPUT_ROLES = ["site", "weather", "moisture", "temperature"]


class RunListError(Exception):
    """A run file list (or site file record) that cannot be read."""


def recognise_version(text):
    """(version, long output form) from the first record of a run file list. Version None: the
    record is no version record (it is the option record of a version 2 list); 0: a version
    record whose version cannot be recognised."""
    t = text[:80].ljust(80)
    for i, c in enumerate(t):
        if c in "012":
            return None, False
        if c not in "Ss":
            continue
        for j in range(i + 1, 80):
            if t[j] == "2":
                return 2, "8" in t[j + 1:79]
            if t[j] == "3":
                return 3, True
        return 0, False
    return 0, False


def si_letters(text, version_column):
    """True when the letters SI (or si) follow the version digit on the version record."""
    t = text[:80].ljust(80)
    return any(t[k:k + 2] in ("SI", "si") for k in range(version_column + 1, 79))


class Records:
    """Records of a text file, read as the program reads them: free-format lists that may run
    over several lines, and names in the first 80 characters of a line."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="latin-1", newline="") as f:
            text = f.read()
        if text.startswith("\ufeff") or text.startswith("ï»¿"):
            text = text[1:] if text.startswith("\ufeff") else text[3:]
        self.lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.pos = 0

    def text(self):
        if self.pos >= len(self.lines):
            raise RunListError(f"{self.path}: the file ends too early (record {self.pos + 1})")
        line = self.lines[self.pos]
        self.pos += 1
        return line

    def back(self):
        self.pos -= 1

    def name(self):
        return self.text()[:80].rstrip()

    def values(self, count, kind=float):
        """COUNT values of a free-format list; values not given (null values, a slash) are 0."""
        values = []
        while len(values) < count:
            line = self.text()
            if not line.strip():
                continue
            ended = False
            items = re.split(r"\s*,\s*|\s+", line.strip())
            if len(items) > 1 and items[-1] == "":
                items.pop()  # a comma at the end of the line only ends its last value
            for item in items:
                if item.startswith("/"):
                    ended = True
                    break
                if item == "":  # two commas with nothing between: a null value
                    values.append(kind(0))
                    if len(values) >= count:
                        break
                    continue
                repeat, star, value = item.partition("*")
                try:
                    if not star:
                        values.append(_number(item, kind))
                    else:  # r*v is r copies of v; r* alone r null values
                        values.extend([_number(value, kind) if value else kind(0)] * int(repeat))
                except ValueError:
                    raise RunListError(f"{self.path}, record {self.pos}: {item!r} is not a number")
                if len(values) >= count:
                    break
            if ended:
                break
        return (values + [kind(0)] * count)[:count]


def _number(text, kind):
    if kind is int:
        return int(text)
    return float(text.replace("D", "E").replace("d", "e"))


@dataclass
class RunFileList:
    """What a run file list says. `lvlout` maps 1..20 to the switch values; `outputs` maps each
    output role of the form to its path (resolved against the run directory), whether or not
    its switch is on; `written(role)` tells whether the run writes that file."""
    path: str
    version: int
    long_form: bool
    mtstep: int
    iflagsi: int
    inph2o: int
    mwatrxt: int
    inputs: dict = field(default_factory=dict)
    lvlout: dict = field(default_factory=dict)
    outputs: dict = field(default_factory=dict)

    def written(self, role):
        """Whether the run file list switches the output file of ROLE on (the main output file
        always; the canopy humidity file for any non-zero switch)."""
        if role not in self.outputs:
            return False
        if role == "main":
            return True
        value = self.lvlout.get(OUTPUT_SWITCH[role], 0)
        return value != 0 if role == "canhum" else value > 0

    def written_roles(self):
        return [role for role in self.outputs if self.written(role)]


def read_run_file_list(run_dir, name=RUN_FILE_LIST):
    """Read the run file list NAME in RUN_DIR; relative file names are taken from RUN_DIR."""
    path = os.path.join(run_dir, name)
    if not os.path.isfile(path):
        raise RunListError(f"no run file list {name} in {run_dir}")
    rec = Records(path)
    first = rec.text()
    version, long_form = recognise_version(first)
    iflagsi = 0
    if version is None:
        rec.back()
        version = 2
    elif version == 0:
        raise RunListError(f"{path}: the input format version cannot be recognised")
    elif version == 2:
        t = first[:80].ljust(80)
        s = next(i for i, c in enumerate(t) if c in "Ss")
        j = next(j for j in range(s + 1, 80) if t[j] == "2")
        iflagsi = 1 if si_letters(first, j) else 0

    def resolve(n):
        return n if os.path.isabs(n) else os.path.join(run_dir, n)

    if version == 2:
        mtstep, inph2o, mwatrxt = rec.values(3, int)
    else:
        mtstep, iflagsi, inph2o, mwatrxt = rec.values(4, int)
    inputs = {role: resolve(rec.name()) for role in INPUT_ROLES}
    if mwatrxt > 0:
        inputs["sink"] = resolve(rec.name())
    order, roles = (LONG_SWITCHES, LONG_FILES) if long_form else (SHORT_SWITCHES, SHORT_FILES)
    lvlout = {k: 0 for k in range(1, 21)}
    lvlout.update(zip(order, rec.values(len(order), int)))
    outputs = {role: resolve(rec.name()) for role in roles}
    return RunFileList(path=path, version=version, long_form=long_form, mtstep=mtstep,
                       iflagsi=iflagsi, inph2o=inph2o, mwatrxt=mwatrxt, inputs=inputs,
                       lvlout=lvlout, outputs=outputs)
