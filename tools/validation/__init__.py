"""The validation report of talm: whole runs set up so that one piece of physics can be checked
against an answer computed independently (tools/validate writes docs/validation.md from them).

Modules: pythonenv (use the system Python that has numpy, scipy and matplotlib), common
(input sets, running, reading the outputs, soil physics in double precision), one module per
case (heatwave, freezing, drainage, greenampt, solute, convergence) and report (markdown)."""
