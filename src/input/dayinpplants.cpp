// Plant sizes of the day from the plant growth files, one per species: height, leaf dimension,
// clumping, biomass, leaf area index and rooting depth interpolated between dated records.
#include <string>

#include "input/dayinpsections.h"
#include "textio/runstop.h"

namespace talm {

void plantGrowth(Model& model, Streams& io, int INITAL) {
  const Clock& c = model.clock;
  Plants& p = model.plants;
  DailyInputSaved& s = model.dailyInput;
  const bool version2 = model.run.IVERSION == 2;
  for (int J = 1; J <= model.canopy.NPLANT; ++J) {
    const int UNIT = GROWTHFILE + J;
    const DailySeries series{{&p.PLTHGT(J), &p.DCHAR(J), &p.CLUMPNG(J), &p.PLTWGT(J), &p.PLTLAI(J), &p.ROOTDP(J)},
                             {&s.ZCLST(J), &s.DCHLST(J), &s.CLMPLST(J), &s.WLST(J), &s.TLALST(J), &s.RDPLST(J)},
                             &s.LCANDY(J),
                             &s.LCANYR(J),
                             &s.IFLAGC(J)};
    // One record: day, year, height (m), leaf dimension (cm), clumping (version 3 only),
    // biomass, leaf area index, rooting depth (m).
    const SeriesReader read = [&]() {
      ListItems items{&s.LCANDY(J), &s.LCANYR(J), &s.ZCLST(J), &s.DCHLST(J)};
      if (!version2) items.emplace_back(&s.CLMPLST(J));
      for (float* x : {&s.WLST(J), &s.TLALST(J), &s.RDPLST(J)}) items.emplace_back(x);
      if (!readRecordOrEnd(io, UNIT, items)) return false;
      checkRecordTime(io, UNIT, s.LCANDY(J), 0, s.LCANYR(J));
      if (s.RDPLST(J) <= 0.0f) {
        dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                        " THE ROOTING DEPTH IS NOT ABOVE 0 M IN " + dailyRecord(io, UNIT)});
      }
      // Sizes no plant can have. The weather is measured above the canopy; a leaf without size
      // has no boundary layer.
      checkRecordValue(io, UNIT, "PLANT HEIGHT", s.ZCLST(J), 0.0f, 200.0f, "M");
      if (!(s.ZCLST(J) < model.site.HEIGHT)) {
        dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                        " THE PLANT HEIGHT " + valueText(s.ZCLST(J)) + " M IS NOT BELOW THE HEIGHT OF INSTRUMENTATION " +
                            valueText(model.site.HEIGHT) + " M IN " + dailyRecord(io, UNIT)});
      }
      if (!(s.DCHLST(J) >= MINLEAF)) {
        dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                        " THE LEAF DIMENSION " + valueText(s.DCHLST(J)) + " CM IS BELOW 0.01 CM IN " + dailyRecord(io, UNIT)});
      }
      checkRecordValue(io, UNIT, "LEAF DIMENSION", s.DCHLST(J), 0.0f, 1000.0f, "CM");
      if (!version2) checkRecordValue(io, UNIT, "CLUMPING FACTOR", s.CLMPLST(J), 0.0f, 10.0f, "");
      checkRecordValue(io, UNIT, "BIOMASS", s.WLST(J), 0.0f, 1.0e5f, "KG/M2");
      checkRecordValue(io, UNIT, "LEAF AREA INDEX", s.TLALST(J), 0.0f, 100.0f, "");
      checkRecordValue(io, UNIT, "ROOTING DEPTH", s.RDPLST(J), 0.0f, 100.0f, "M");
      s.DCHLST(J) = s.DCHLST(J) / 100.0f;
      if (version2) s.CLMPLST(J) = 1.0f;
      return true;
    };
    if (INITAL == 0) {
      if (!startSeries(io, UNIT, series, read, c.JULIAN, c.YEAR, c.MAXJUL)) {
        const char* layout = "' INITIAL CONDITIONS FOR PLANT #',I2,' CANNOT BE INTERPOLATED FROM PLANT GROWTH FILE'";
        for (const int unit : {SCREEN, MAINOUT}) {
          if (io.isOpen(unit)) io.write(unit, layout, {J});
        }
        throw Abort();
      }
    } else if (!advanceSeries(io, UNIT, series, read, c.JULIAN, c.YEAR, c.MAXJUL)) {
      const char* layout = "' *** LAST DATA FOR GROWTH OF PLANT #',I1,' WAS ON DAY',I4,' OF YEAR ',I4,' ***',/";
      for (const int unit : {MAINOUT, SCREEN}) {
        if (io.isOpen(unit)) io.write(unit, layout, {J, c.JULIAN, c.YEAR});
      }
    }
  }
}

}  // namespace talm
