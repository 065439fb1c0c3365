"""Input sets: copy one, fill its {{NAME}} placeholders, replace single values.

An input set is a directory with the files of one run (the run file list TALMMOD.FOF, the site
file, the weather file, ...). Any of its text files may hold placeholders {{NAME}}: a name of
letters, digits and underscores between double braces, for example

    0.000 10 70 20 0 3 1300 {{KSAT}} 0 {{AIRENTRY}} 0.45 5.0

`write_input_set` copies the set and replaces every placeholder by its value. A value can also
be put in place of one field of one record without a placeholder: the key "site.inp:8:8" stands
for the eighth blank- or comma-separated field of line 8 of site.inp (both counted from 1).
Files are read and written as Latin-1 with their line ends kept, so that nothing but the
replaced text changes.
"""
import os
import re
import shutil
import tempfile

PLACEHOLDER = re.compile(r"\{\{([A-Za-z_][A-Za-z0-9_]*)\}\}")
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
FIELD_KEY = re.compile(r"(?P<file>.+):(?P<line>\d+):(?P<field>\d+)\Z")
ENCODING = "latin-1"


class InputSetError(Exception):
    """An input set, or the values for it, cannot be used; nothing has been written."""


def format_value(value):
    """The text of a value in a record: strings as they are (blanks around them removed),
    integers as integers, reals with 7 significant digits (single precision holds no more) and
    an upper-case exponent, which every free-format record reads."""
    if isinstance(value, str):
        return value.strip()
    if isinstance(value, bool):
        raise InputSetError(f"{value!r} is not a number")
    if isinstance(value, int):
        return str(value)
    text = f"{float(value):.7g}".replace("e", "E")
    if "E" not in text and "." not in text and text not in ("inf", "-inf", "nan"):
        text += ".0"
    return text


def text_files(inputset):
    """The files of the input set that are text (no NUL byte), as paths relative to it, sorted."""
    found = []
    for root, dirs, files in os.walk(inputset):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if b"\0" not in f.read():
                    found.append(os.path.relpath(path, inputset))
    return found


def placeholders(inputset):
    """{placeholder name: [relative paths of the files that hold it]} of an input set."""
    found = {}
    for rel in text_files(inputset):
        with open(os.path.join(inputset, rel), encoding=ENCODING) as f:
            for m in PLACEHOLDER.finditer(f.read()):
                where = found.setdefault(m.group(1), [])
                if rel not in where:
                    where.append(rel)
    return found


def substitute(text, values, where):
    """TEXT with every {{NAME}} replaced by values[NAME]; a name without a value is refused."""
    def replace(m):
        name = m.group(1)
        if name not in values:
            raise InputSetError(f"{where}: placeholder {{{{{name}}}}} has no value")
        return format_value(values[name])
    return PLACEHOLDER.sub(replace, text)


def replace_field(text, line, field, value, where):
    """TEXT with field FIELD (1-based, fields separated by blanks or a comma) of line LINE
    (1-based) replaced by VALUE; the rest of the line, its spacing and its line end are kept."""
    lines = text.splitlines(keepends=True)
    if not 1 <= line <= len(lines):
        raise InputSetError(f"{where}: there is no line {line} (the file has {len(lines)})")
    body = lines[line - 1].rstrip("\r\n")
    end = lines[line - 1][len(body):]
    spans = [m.span() for m in re.finditer(r"[^\s,]+", body)]
    if not 1 <= field <= len(spans):
        raise InputSetError(f"{where}: line {line} has no field {field} (it has {len(spans)})")
    a, b = spans[field - 1]
    lines[line - 1] = body[:a] + format_value(value) + body[b:] + end
    return "".join(lines)


def split_values(values):
    """(placeholder values, {relative file: [(line, field, value)]}) of a dictionary of values."""
    named, fields = {}, {}
    for key, value in (values or {}).items():
        m = FIELD_KEY.match(key)
        if m:
            rel = os.path.normpath(m.group("file"))
            if rel.startswith("..") or os.path.isabs(rel):
                raise InputSetError(f"{key}: the file must lie inside the input set")
            fields.setdefault(rel, []).append((int(m.group("line")), int(m.group("field")), value))
        elif NAME.match(key):
            named[key] = value
        else:
            raise InputSetError(f"{key!r} is neither a placeholder name nor FILE:LINE:FIELD")
    return named, fields


def check_values(inputset, values, unused="ignore"):
    """Refuse VALUES for INPUTSET when a placeholder of the set has no value or a value is
    empty. A value whose placeholder the set does not hold is returned in a list (or refused
    when UNUSED is "refuse")."""
    named, fields = split_values(values)
    held = placeholders(inputset)
    for name in sorted(held):
        if name not in named:
            raise InputSetError(f"{held[name][0]}: placeholder {{{{{name}}}}} has no value")
    for name, value in named.items():
        if isinstance(value, str) and not value.strip():
            raise InputSetError(f"no value for {name}")
    for rel in fields:
        if not os.path.isfile(os.path.join(inputset, rel)):
            raise InputSetError(f"{rel} is not a file of the input set {inputset}")
    extra = sorted(n for n in named if n not in held)
    if extra and unused == "refuse":
        raise InputSetError(f"{', '.join(extra)}: no such placeholder in {inputset}")
    return extra


def fill(source, target, values):
    """Fill the text files of the directory TARGET, a copy of SOURCE, in place."""
    named, fields = split_values(values)
    for rel in text_files(source):
        path = os.path.join(target, rel)
        with open(path, encoding=ENCODING, newline="") as f:
            text = f.read()
        new = substitute(text, named, rel)
        for line, field, value in fields.get(os.path.normpath(rel), []):
            new = replace_field(new, line, field, value, rel)
        if new != text:
            with open(path, "w", encoding=ENCODING, newline="") as f:
                f.write(new)


def write_input_set(source, target, values=None, replace=False):
    """Copy the input set SOURCE to the directory TARGET with its placeholders filled from
    VALUES (and single fields replaced, see the module text). Every placeholder must have a
    value; the check comes before anything is written. The copy is built beside TARGET and moved
    into place whole. An existing TARGET is refused unless REPLACE, which removes it first.
    Returns TARGET."""
    if not os.path.isdir(source):
        raise InputSetError(f"{source} is not a directory")
    source = os.path.realpath(source)
    target = os.path.abspath(target)
    real_target = os.path.realpath(target)
    if real_target == source or real_target.startswith(source + os.sep):
        raise InputSetError("the copy must not lie inside the input set")
    check_values(source, values)
    if os.path.lexists(target) and not replace:
        raise InputSetError(f"{target} exists")
    parent = os.path.dirname(target)
    os.makedirs(parent, exist_ok=True)
    work = tempfile.mkdtemp(prefix=".talm-set-", dir=parent)
    try:
        copy = os.path.join(work, "set")
        shutil.copytree(source, copy, symlinks=True)
        fill(source, copy, values)
        if os.path.lexists(target):
            if os.path.isdir(target) and not os.path.islink(target):
                shutil.rmtree(target)
            else:
                os.remove(target)
        os.rename(copy, target)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return target


def fill_in_place(directory, values):
    """Fill the placeholders of the input set DIRECTORY itself (a scratch copy): checked first."""
    check_values(directory, values)
    fill(directory, directory, values)
