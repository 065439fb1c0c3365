"""talm.run: a copy of an input set with values put in, run by the program."""
import os
import shutil

import pytest

import talm
from talm import inputset, runner

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOP = "0.000 10 70 20 0 3 1300 1.0 0 -0.8 0.45 5.0"


@pytest.fixture
def template(tmp_path):
    """examples/bare-soil with the saturated conductivity of the top node a placeholder, and its
    line ends CR LF, as an editor on Windows leaves them."""
    target = tmp_path / "set"
    shutil.copytree(os.path.join(ROOT, "examples", "bare-soil"), target)
    site = (target / "site.inp").read_text().replace(TOP, "0.000 10 70 20 0 3 1300 {{KSAT}} 0 -0.8 0.45 5.0")
    (target / "site.inp").write_bytes(site.replace("\n", "\r\n").encode())
    return str(target)


def test_run_with_overrides(template, tmp_path, talm_program):
    out = str(tmp_path / "out")
    result = talm.run(template, out, {"KSAT": 2.5, "site.inp:9:10": -0.85}, program=talm_program)
    assert result.status == 0 and result.ok and result.completed, result.screen
    assert result.directory == out and result.screen == ""
    with open(os.path.join(out, "site.inp"), "rb") as f:
        lines = f.read().decode().split("\r\n")
    assert lines[7] == "0.000 10 70 20 0 3 1300 2.5 0 -0.8 0.45 5.0"
    assert lines[8] == "0.025 10 70 20 0 3 1300 1.0 0 -0.85 0.45 5.0"  # field 10 of line 9
    assert "{{KSAT}}" in open(os.path.join(template, "site.inp")).read()  # the set itself is kept
    run = result.read()
    assert len(run.total_water_content) > 700
    # Again in the same directory: the outputs are replaced without a question.
    assert talm.run(template, out, {"KSAT": 0.5}, program=talm_program).status == 0


def test_a_failed_run_says_why(template, tmp_path, talm_program):
    result = talm.run(template, str(tmp_path / "out"), {"KSAT": -1}, program=talm_program)
    assert result.status == 1 and not result.completed
    assert "SATURATED" in result.screen.upper() or "NOT VALID" in result.screen.upper(), result.screen
    assert result.reason == "stopped by an input error"


@pytest.mark.parametrize("values, why", [
    ({}, "placeholder {{KSAT}} has no value"),
    ({"KSAT": " "}, "no value for KSAT"),
    ({"KSAT": 1, "site.inp:99:1": 2}, "no line 99"),
    ({"KSAT": 1, "site.inp:8:40": 2}, "no field 40"),
    ({"KSAT": 1, "../x:1:1": 2}, "inside the input set"),
    ({"KSAT": 1, "not a name": 2}, "neither a placeholder"),
])
def test_values_that_do_not_fit_the_set_are_refused_before_anything_is_written(template, tmp_path, values, why):
    out = tmp_path / "out"
    with pytest.raises(inputset.InputSetError, match=why.replace("{", r"\{").replace("}", r"\}")):
        talm.run(template, str(out), values)
    assert not out.exists()


def test_a_directory_with_other_files_is_not_taken(template, tmp_path):
    out = tmp_path / "busy"
    out.mkdir()
    (out / "thesis.tex").write_text("keep me")
    with pytest.raises(inputset.InputSetError, match="did not make"):
        talm.run(template, str(out), {"KSAT": 1})
    assert (out / "thesis.tex").read_text() == "keep me"


def test_values_are_written_as_the_records_read_them():
    assert [inputset.format_value(v) for v in (1, 2.5, 1e-5, 0.1 + 0.2, 3.0, " 7 ")] == \
        ["1", "2.5", "1E-05", "0.3", "3.0", "7"]


def test_the_program_is_found_in_order(monkeypatch, tmp_path, talm_program):
    monkeypatch.setenv("TALM_PROGRAM", talm_program)
    assert runner.find_program() == talm_program
    monkeypatch.setenv("TALM_PROGRAM", str(tmp_path / "missing"))
    with pytest.raises(runner.ProgramNotFound, match="TALM_PROGRAM"):
        runner.find_program()
    assert runner.find_program(talm_program) == talm_program  # the argument comes first
    monkeypatch.delenv("TALM_PROGRAM")
    assert os.path.isfile(runner.find_program())  # build/release/talm, or talm on the PATH
