// Residue description of the day from the residue file: thickness, loading, cover, albedo,
// vapour transfer resistance and the wind coefficient of thermal convection interpolated
// between dated records.
#include <string>

#include "input/dayinpsections.h"
#include "textio/runstop.h"

namespace talm {

void residueFile(Model& model, Streams& io, int INITAL) {
  const Clock& c = model.clock;
  Residue& r = model.residue;
  DailyInputSaved& s = model.dailyInput;
  const DailySeries series{{&r.ZRTHIK, &r.RLOAD, &r.COVER, &r.ALBRES, &r.RESCOF, &r.RESTKB},
                           {&s.ZRLST, &s.RLLST, &s.COVLST, &s.ALBLST, &s.RESCLST, &s.RESTLST},
                           &s.LRESDY,
                           &s.LRESYR,
                           &s.IFLAGR};
  // One record: day, year, thickness (cm), loading (kg/ha), cover, albedo, vapour transfer
  // resistance, wind coefficient for thermal convection.
  const SeriesReader read = [&]() {
    if (!readRecordOrEnd(io, RESFILE, {&s.LRESDY, &s.LRESYR, &s.ZRLST, &s.RLLST, &s.COVLST, &s.ALBLST,
                                       &s.RESCLST, &s.RESTLST})) {
      return false;
    }
    checkRecordTime(io, RESFILE, s.LRESDY, 0, s.LRESYR);
    // Values no residue layer can have.
    checkRecordValue(io, RESFILE, "RESIDUE THICKNESS", s.ZRLST, 0.0f, 1000.0f, "CM");
    checkRecordValue(io, RESFILE, "RESIDUE LOADING", s.RLLST, 0.0f, 1.0e7f, "KG/HA");
    checkRecordValue(io, RESFILE, "RESIDUE COVER", s.COVLST, 0.0f, 1.0f, "");
    checkRecordValue(io, RESFILE, "RESIDUE ALBEDO", s.ALBLST, 0.0f, 1.0f, "");
    checkRecordValue(io, RESFILE, "VAPOUR TRANSFER RESISTANCE", s.RESCLST, 0.0f, 1.0e7f, "S/M");
    if (!(s.RESCLST > 0.0f)) {
      dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                      " THE VAPOUR TRANSFER RESISTANCE 0 S/M IS NOT ABOVE 0 IN " + dailyRecord(io, RESFILE)});
    }
    checkRecordValue(io, RESFILE, "CONVECTION WIND COEFFICIENT", s.RESTLST, 0.0f, 1.0e4f, "");
    s.ZRLST = s.ZRLST / 100.0f;
    s.RLLST = s.RLLST / 10000.0f;
    return true;
  };
  if (INITAL == 0) {
    if (!startSeries(io, RESFILE, series, read, c.JULIAN, c.YEAR, c.MAXJUL)) {
      io.writeFree(SCREEN, {std::string(" INITIAL CONDITIONS FOR RESIDUE COVER "),
                            std::string(" CANNOT BE INTERPOLATED FROM RESIDUE FILE")});
      throw Abort();
    }
  } else if (!advanceSeries(io, RESFILE, series, read, c.JULIAN, c.YEAR, c.MAXJUL)) {
    const char* layout = "' *** LAST DATA FOR RESIDUE COVER WAS ON DAY',I4,' OF YEAR ',I4,' ***',/";
    for (const int unit : {MAINOUT, SCREEN}) {
      if (io.isOpen(unit)) io.write(unit, layout, {c.JULIAN, c.YEAR});
    }
  }
}

}  // namespace talm
