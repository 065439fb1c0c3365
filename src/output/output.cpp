// OUTPUT: adds the end-of-step soil state and the step's flows to running sums and writes the
// profile comparison, the soil, canopy, flux and solute time series and the main-file profile,
// each file at its own interval; the averages cover the steps since the file's last record.
#include "output/output.h"

#include "model/calendar.h"
#include "output/outputsections.h"
#include "output/outputunits.h"
#include "properties/matvl.h"

namespace talm {

namespace {

// Whether a measured profile belongs to the hour stamp; a measurement at hour 0 of the next
// day (day 1 of the next year after the last day of the year) is that of hour 24. The start of
// a run at hour 0 is held as hour 24 of the day before, and its records are stamped hour 0.
bool measuredNow(const Model& m, int JULIAN, int HOUR) {
  const Soil& s = m.soil;
  if (HOUR == s.MEASHR && JULIAN == s.MEASDY) return true;
  const int nextDay = JULIAN >= m.clock.MAXJUL ? 1 : JULIAN + 1;
  if (HOUR == 24 && s.MEASHR == 0) return s.MEASDY == nextDay;
  const int dayBefore = JULIAN > 1 ? JULIAN - 1 : daysInYear(m.clock.YEAR - 1);
  return HOUR == 0 && s.MEASHR == 24 && s.MEASDY == dayBefore;
}

// Step 1: measured against predicted water, temperature and (predicted) salt at every node.
void profileComparison(const Model& m, OutputSaved& S, Streams& io, int JULIAN, int HOUR,
                       int YEAR) {
  const Soil& s = m.soil;
  const CONSTN& CN = m.constn;
  for (int I = 1; I <= s.NS; ++I) {
    const float TOTVLC = s.VICDT(I) * CN.RHOI / CN.RHOL + s.VLCDT(I);
    // A measured matric potential is shown as its water content (the measurement is kept).
    float measured = s.VLCMES(I);
    if (m.run.INPH2O == 1) MATVL2(I, s.VLCMES(I), measured, m.slparm);
    Values v{S.NOUT, JULIAN, HOUR, YEAR, s.ZS(I), measured, TOTVLC, s.TSMEAS(I), s.TSDT(I)};
    for (int J = 1; J <= m.slparm.NSALT; ++J) v.emplace_back(s.SALTDT(J, I));
    io.write(CMPOUT, "1X,I2,I4,I3,I5,F6.2,3X,2F6.3,3X,2F6.1,3X,10(E10.3)", v);
  }
  S.NOUT += 1;
  io.writeFree(CMPOUT);
}

// Step 2: the end-of-step state and the step's flows into the sums.
void accumulate(const Model& m, OutputSaved& S) {
  const Soil& s = m.soil;
  const StepSums& t = m.sums;
  const CONSTN& CN = m.constn;
  for (int I = 1; I <= s.NS; ++I) {
    S.AVGTMP(I) += s.TSDT(I);
    S.AVGMAT(I) += s.MATDT(I);
    S.AVGVLC(I) += s.VLCDT(I);
    S.AVGVWC(I) = (s.VICDT(I) * CN.RHOI / CN.RHOL + S.AVGVWC(I)) + s.VLCDT(I);
    S.SUMFLO(I) += t.TOTFLO(I);
    S.SUMRXT(I) += t.ROOTXT(I);
    S.SUMLAT(I) += t.TOTLAT(I);
    for (int J = 1; J <= m.slparm.NSALT; ++J) {
      S.AVGSLT(J, I) += s.SALTDT(J, I);
      S.AVGCON(J, I) += s.CONCDT(J, I);
    }
  }
  S.NAVTMP += 1;
  S.NAVMAT += 1;
  S.NAVVLC += 1;
  S.NAVVWC += 1;
  S.NAVSLT += 1;
  S.NAVCON += 1;
}

// The stamp that begins the records of the interval files.
Numbers dated(int JULIAN, int HOUR, int YEAR) {
  Numbers v;
  v.add(JULIAN);
  v.add(HOUR);
  v.add(YEAR);
  return v;
}

// Steps 3 to 6: the mean of a soil sum since the last record, then the sum starts again.
void writeMean(Streams& io, int unit, const char* layout, int JULIAN, int HOUR, int YEAR,
               Array1<float, MXSOIL>& sum, int& count, int NS) {
  Numbers v = dated(JULIAN, HOUR, YEAR);
  const float samples = static_cast<float>(count);
  for (int I = 1; I <= NS; ++I) v.add(sum(I) / samples);
  io.write(unit, layout, v);
  sum.fill(0.0f);
  count = 0;
}

// Step 12: one record per solute of the mean of a solute sum, then the sums start again.
void writeSoluteMeans(Streams& io, int unit, int JULIAN, int HOUR, int YEAR,
                      Array2<float, MXSALT, MXSOIL>& sum, int& count, int NSALT, int NS) {
  const float samples = static_cast<float>(count);
  for (int J = 1; J <= NSALT; ++J) {
    Numbers v = dated(JULIAN, HOUR, YEAR);
    v.add(J);
    for (int I = 1; I <= NS; ++I) {
      v.add(sum(J, I) / samples);
      sum(J, I) = 0.0f;
    }
    io.write(unit, "1X,2I3,I5,I3,50E10.3", v);
  }
  count = 0;
}

}  // namespace

void OUTPUT(Model& m, OutputSaved& S, const OutputInputs& in, Streams& io, int NOTALL,
            int JULIAN, int HOUR, int YEAR, int INITAL) {
  if (NOTALL == 1) {
    writeMainProfile(m, io, JULIAN, HOUR, YEAR);
    return;
  }
  const auto& LVLOUT = m.run.LVLOUT;
  const int NS = m.soil.NS;
  const int NPLANT = m.canopy.NPLANT;
  const int NSALT = m.slparm.NSALT;
  const float RHOL = m.constn.RHOL;
  const bool first = INITAL == 0;
  // An interval file is due at multiples of its interval, and on the first call at once.
  const auto due = [&](int k) { return first ? k > 0 : dueAt(HOUR, k); };
  // Files without a record of the initial state.
  const auto dueLater = [&](int k) { return !first && dueAt(HOUR, k); };

  if (first) {
    S = OutputSaved{};
    for (int I = 1; I <= NS; ++I) {
      m.sums.TOTFLO(I) = 0.0f;
      m.sums.ROOTXT(I) = 0.0f;
      m.sums.TOTLAT(I) = 0.0f;
    }
    writeOutputHeaders(m, io);
  }

  // 1. Profile comparison at the time of a measured profile.
  if (LVLOUT(2) > 0 && measuredNow(m, JULIAN, HOUR)) profileComparison(m, S, io, JULIAN, HOUR, YEAR);
  // 2. Sums.
  accumulate(m, S);
  // 3 - 6. Mean soil temperature, total water, liquid water and matric potential.
  if (due(LVLOUT(3))) writeMean(io, TMPOUT, "1X,2I3,I5,50F6.1", JULIAN, HOUR, YEAR, S.AVGTMP, S.NAVTMP, NS);
  if (due(LVLOUT(4))) writeMean(io, VWCOUT, "1X,2I3,I5,50F6.3", JULIAN, HOUR, YEAR, S.AVGVWC, S.NAVVWC, NS);
  if (due(LVLOUT(5))) writeMean(io, VLCOUT, "1X,2I3,I5,50F6.3", JULIAN, HOUR, YEAR, S.AVGVLC, S.NAVVLC, NS);
  if (due(LVLOUT(6))) writeMean(io, MATOUT, "I4,I3,I5,50F10.1", JULIAN, HOUR, YEAR, S.AVGMAT, S.NAVMAT, NS);
  // 7, 8. Canopy temperatures and humidity, every step.
  if (LVLOUT(7) > 0 && NPLANT > 0) writeCanopyTemperatures(m, io, JULIAN, HOUR, YEAR);
  if (LVLOUT(8) != 0 && NPLANT > 0) writeCanopyHumidity(m, io, JULIAN, HOUR, YEAR);
  // 9. Water flux between the nodes, totals over the interval (mm).
  if (dueLater(LVLOUT(12))) {
    Numbers v = dated(JULIAN, HOUR, YEAR);
    for (int I = 1; I <= NS - 1; ++I) v.add(S.SUMFLO(I) * 1000.0f);
    io.write(FLOOUT, "1X,2I3,I5,50F6.2", v);
    S.SUMFLO.fill(0.0f);
  }
  // 10. Root extraction (m); without plants the sums are kept.
  if (due(LVLOUT(13)) && NPLANT > 0) {
    Numbers v = dated(JULIAN, HOUR, YEAR);
    for (int I = 1; I <= NS; ++I) v.add(S.SUMRXT(I) / RHOL);
    io.write(RXTOUT, "I4,I3,I5,50E10.2", v);
    S.SUMRXT.fill(0.0f);
  }
  // 11. Lateral flow (m), negative as a loss from the profile.
  if (due(LVLOUT(14))) {
    Numbers v = dated(JULIAN, HOUR, YEAR);
    for (int I = 1; I <= NS; ++I) v.add(-S.SUMLAT(I));
    io.write(LATOUT, "I4,I3,I5,50E10.2", v);
    S.SUMLAT.fill(0.0f);
  }
  // 12. Mean total salt and solution concentration of each solute.
  if (NSALT > 0 && due(LVLOUT(16))) writeSoluteMeans(io, SLTOUT, JULIAN, HOUR, YEAR, S.AVGSLT, S.NAVSLT, NSALT, NS);
  if (NSALT > 0 && due(LVLOUT(17))) writeSoluteMeans(io, CONOUT, JULIAN, HOUR, YEAR, S.AVGCON, S.NAVCON, NSALT, NS);
  // 13, 14. Canopy summary at its interval, canopy wind every step.
  if (dueLater(LVLOUT(18))) writeCanopySummary(m, in, io, JULIAN, HOUR, YEAR);
  if (!first && LVLOUT(19) > 0 && NPLANT > 0) writeCanopyWind(m, in, io, JULIAN, HOUR, YEAR);
  // 15. Profile of the main output file.
  if (first || dueAt(HOUR, LVLOUT(1))) writeMainProfile(m, io, JULIAN, HOUR, YEAR);
}

OutputInputs outputInputs(const Model& m) {
  OutputInputs in;
  in.WINDC = m.turbulence.WINDC;
  in.ZERO = m.roughness.ZERO;
  in.ZM = m.roughness.ZM;
  in.HFLUX1 = m.turbulence.HFLUX1;
  in.HNC = m.ebcanSaved.HNC;
  in.XLENC = m.wbcanSaved.XLENC;
  return in;
}

}  // namespace talm
