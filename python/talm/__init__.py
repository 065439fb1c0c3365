"""talm: read the outputs of a talm run as pandas DataFrames and xarray Datasets.

    import talm
    run = talm.read_run("runs/bare-soil-year")
    run.soil_temperature                   # DataFrame, index time, a column per node
    run.profile("soil_temperature")        # time x depth (m)
    run.as_xarray().to_netcdf("run.nc")
"""
from .reader import PROFILE_FRAMES, Run, RunReadError, read_main_profiles, read_run, read_run_summary
from .runlist import RunFileList, RunListError, read_run_file_list
from .runner import RunResult, run

__all__ = ["read_run", "read_run_summary", "read_main_profiles", "Run", "RunReadError", "read_run_file_list",
           "RunFileList", "RunListError", "PROFILE_FRAMES", "run", "RunResult"]
