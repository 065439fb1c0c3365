// Records of the canopy files: air and leaf temperatures, humidity and wind of the bottom
// layers of the canopy at every step, and the summary of the air, radiation and heat fluxes
// under the canopy at its interval.
#include "output/canopycolumns.h"
#include "output/outputsections.h"
#include "output/outputunits.h"
#include "properties/vslope.h"

namespace talm {

namespace {

constexpr float PRTZERO7 = 99.9f;   // absent layer, canopy temperature file (C)
constexpr float PRTZERO19 = 99.9f;  // absent layer, canopy wind file (m/s)
constexpr float RHZERO = 999.9f;    // absent layer, relative humidity (%)
constexpr float VPZERO = 9.999f;    // absent layer, vapour pressure (kPa)
constexpr float VPCOEF = 0.4619f;   // gas constant of water vapour (kPa m3/kg/K)

// The stamp that begins every canopy layer record.
Numbers stamp(const Model& m, int JULIAN, int HOUR, int YEAR) {
  Numbers v;
  v.add(JULIAN);
  v.add(HOUR);
  v.add(YEAR);
  v.add(m.canopy.NC);
  return v;
}

}  // namespace

void writeCanopyTemperatures(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Canopy& c = m.canopy;
  const int n = canopyColumnCount(m.run.LVLOUT(7));
  Numbers v = stamp(m, JULIAN, HOUR, YEAR);
  v.add(m.step.TA);
  appendCanopyColumns(v, c.TCDT, n, c.NC, m.step.NCMAX, PRTZERO7);
  // Leaf temperatures; with several species a species absent from a layer shows the marker
  // (only in the record: the leaf temperatures of the model stay as they are).
  for (int J = 1; J <= c.NPLANT; ++J) {
    Array1<float, MXCAN + 1> leaf{};
    for (int I = 1; I <= c.NC; ++I) {
      const bool absent = c.NPLANT > 1 && m.canopyStructure.CANLAI(J, I) <= 0.0f;
      leaf(I) = absent ? PRTZERO7 : c.TLCDT(J, I);
    }
    appendCanopyColumns(v, leaf, n, c.NC, m.step.NCMAX, PRTZERO7);
  }
  io.write(TCNOUT, "1X,2I3,I5,I3,1X,91F6.1", v);
}

void writeCanopyHumidity(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Canopy& c = m.canopy;
  const int n = canopyColumnCount(m.run.LVLOUT(8));
  Numbers v = stamp(m, JULIAN, HOUR, YEAR);
  Array1<float, MXCAN + 1> HUMID{};
  if (m.run.LVLOUT(8) < 0) {
    // Relative humidity (%).
    for (int I = 1; I <= c.NC; ++I) {
      float S = 0.0f, SATV = 0.0f;
      VSLOPE(S, SATV, c.TCDT(I), m.constn);
      HUMID(I) = c.VAPCDT(I) * 100.0f / SATV;
    }
    v.add(m.step.HUM * 100.0f);
    appendCanopyColumns(v, HUMID, n, c.NC, m.step.NCMAX, RHZERO);
    io.write(HUMOUT, "1X,2I3,I5,I3,1X,11F6.1", v);
  } else {
    // Vapour pressure (kPa).
    for (int I = 1; I <= c.NC; ++I) HUMID(I) = (c.TCDT(I) + TKELVIN) * c.VAPCDT(I) * VPCOEF;
    v.add((m.step.TA + TKELVIN) * m.step.VAPA * VPCOEF);
    appendCanopyColumns(v, HUMID, n, c.NC, m.step.NCMAX, VPZERO);
    io.write(HUMOUT, "1X,2I3,I5,I3,1X,11F6.3", v);
  }
}

void writeCanopyWind(const Model& m, const OutputInputs& in, Streams& io, int JULIAN, int HOUR,
                     int YEAR) {
  Numbers v = stamp(m, JULIAN, HOUR, YEAR);
  v.add(m.step.WIND);
  appendCanopyColumns(v, in.WINDC, canopyColumnCount(m.run.LVLOUT(19)), m.canopy.NC,
                      m.step.NCMAX, PRTZERO19);
  io.write(WNDOUT, "1X,2I3,I5,I3,1X,11F6.1", v);
}

void writeCanopySummary(const Model& m, const OutputInputs& in, Streams& io, int JULIAN,
                        int HOUR, int YEAR) {
  const Radiation& r = m.radiation;
  const int NCLST = m.step.NCLST;  // the canopy layers of the step, before any burial at its end
  // 1. Heat fluxes onto the surface beneath: those of the lowest canopy layer, or without a
  //    canopy the fluxes above the column, the latent heat as the mean over the step of the
  //    evaporation from the surface that lay at the top during the step.
  float HNC = in.HNC;
  float XLENC = in.XLENC;
  if (NCLST == 0) {
    const float L = m.step.NSPLST >= 1 ? m.constn.LS : m.constn.LV;
    HNC = in.HFLUX1;
    XLENC = L * m.sums.EVAP1 * m.constn.RHOL / m.clock.DTIME;
  }
  // 2. Albedo of the whole column and of the surface beneath the canopy.
  float ALBTOP = 0.0f, ALBSRF = 0.0f;
  if (r.SWDOWN(1) > 0.0f) {
    ALBTOP = r.SWUP(1) / r.SWDOWN(1);
    if (r.SWDOWN(NCLST + 1) > 0.0f) ALBSRF = r.SWUP(NCLST + 1) / r.SWDOWN(NCLST + 1);
  }
  io.write(CSMOUT, "1X,2I3,I5,2I4,2F7.3,2F6.2,F7.2,F7.2,F7.2,4F9.1,2F8.1,F6.2",
           {JULIAN, HOUR, YEAR, NCLST, m.snow.NSP, ALBTOP, ALBSRF, in.ZERO, in.ZM,
            m.step.WINDSUB, m.step.TEMPSUB, m.step.TSURFACE, r.SWDOWN(NCLST + 1),
            r.SWUP(NCLST + 1), r.LWDOWN(NCLST + 1), r.LWUP(NCLST + 1), HNC, XLENC,
            m.sums.MELT * 1000.0f});
}

}  // namespace talm
