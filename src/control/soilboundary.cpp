// Initial soil water, lower boundary conditions and the sink check of each time step.
#include "control/soilboundary.h"

#include <cmath>
#include <string>

#include "control/frozenfailure.h"
#include "properties/frozen.h"
#include "properties/matvl.h"
#include "properties/soluteconc.h"
#include "soil/propertycache.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// Annual frequency of the temperature wave that the boundary estimate damps (1/s).
constexpr float OMEGA = 1.99238e-07f;

void frozen(Model& m, Streams& io, int I) {
  Soil& s = m.soil;
  FrozenFailure failure;
  if (FROZEN(I, s.VLCDT, s.VICDT, s.MATDT, s.CONCDT, s.TSDT, s.SALTDT, s.ICESDT, m.slparm,
             m.constn, failure) != FrozenStatus::Converged)
    stopOnFrozenFailure(failure, io);
}

// A fatal error reported on the screen and in the main output file.
[[noreturn]] void fatal(Streams& io, const char* line1, const char* line2) {
  const Values text = {std::string(line1), std::string(line2)};
  io.writeFree(SCREEN, text);
  io.writeFree(21, text);
  throw Abort();
}

}  // namespace

void initialSoilWater(Model& m, Streams& io) {
  Soil& s = m.soil;
  const SLPARM& sl = m.slparm;
  for (int I = 1; I <= s.NS; ++I) {
    if (m.run.INPH2O == 1) {
      MATVL2(I, s.MATDT(I), s.VLCDT(I), sl);
      s.VICDT(I) = 0.0f;
      s.ICESDT(I) = 0;
    } else {
      if (s.VLCDT(I) <= sl.SOILWRC(I, 4))
        fatal(io, " *** Input initial soil water content is less ***",
              " *** than or equal to residual water content. ***");
      MATVL1(I, s.MATDT(I), s.VLCDT(I), sl);
    }
    if (s.TSDT(I) <= 0.0f) frozen(m, io, I);
  }
}

void lowerBoundaryTemperature(Model& m, Streams& io, float TMPBC) {
  Soil& s = m.soil;
  const int NS = s.NS;
  if (s.ITMPBC <= 0) {
    s.TSDT(NS) = TMPBC;
    return;
  }
  if (s.ITMPBC >= 2) {
    s.TSDT(NS) = s.TSDT(NS - 1);
    return;
  }
  // Estimated from the annual mean: the boundary node relaxes towards TSAVG and its neighbour
  // as the bottom of a layer one damping depth of the annual wave thick.
  // Only the boundary node's conductivity and capacity count.
  SoilPropertyCache& cache = m.soilProperties;
  cache.prepare(NS, m.slparm, m.constn);
  float TLCONC = 0.0f;
  for (int J = 1; J <= m.slparm.NSALT; ++J) TLCONC += s.CONCDT(J, NS);
  const float TK = cache.thermalConductivity(NS, s.VLCDT(NS), s.VICDT(NS), m.constn);
  float CS = cache.heatCapacity(NS, s.VLCDT(NS), s.VICDT(NS), s.TSDT(NS), s.MATDT(NS), TLCONC, m.slparm, m.constn);
  if (s.TSDT(NS) <= 0.0f) {
    // A frozen node stores latent heat too: the liquid released by one degree of warming.
    const float TSNS = s.TSDT(NS);
    const float VLCNS = s.VLCDT(NS);
    s.TSDT(NS) += s.TSDT(NS - 1) <= s.TSDT(NS) ? -1.0f : 1.0f;
    frozen(m, io, NS);
    CS += std::fabs((VLCNS - s.VLCDT(NS)) * m.constn.RHOL * m.constn.LF);
    s.TSDT(NS) = TSNS;
    frozen(m, io, NS);
  }
  const float DT = m.step.W.DT;
  const float DAMPNG = std::sqrt(2.0f * TK / (CS * OMEGA));
  const float DZS = s.ZS(NS) - s.ZS(NS - 1);
  const float C1DDT = (2.0f * DZS / DAMPNG + 1.0f) / DT;
  s.TSDT(NS) = s.TSDT(NS) - (2.0f * TK / (CS * DAMPNG * DZS * C1DDT)) * (s.TSDT(NS) - s.TSDT(NS - 1)) -
               (OMEGA / C1DDT) * (s.TSDT(NS) - s.TSAVG);
}

void lowerBoundaryWater(Model& m, Streams& io, float VLCBC) {
  Soil& s = m.soil;
  const SLPARM& sl = m.slparm;
  const CONSTN& cn = m.constn;
  const int NS = s.NS;
  if (s.IVLCBC <= 0) {
    if (m.run.INPH2O == 1) {
      s.MATDT(NS) = VLCBC;
      MATVL2(NS, s.MATDT(NS), s.VLCDT(NS), sl);
    } else {
      s.VLCDT(NS) = VLCBC;
      if (s.VLCDT(NS) <= sl.SOILWRC(NS, 4))
        fatal(io, " *** Input soil water content at lower boundary   ***",
              " *** less than or equal to residual water content.***");
      MATVL1(NS, s.MATDT(NS), s.VLCDT(NS), sl);
    }
    s.VICDT(NS) = 0.0f;
  } else {
    // Unit gradient: the boundary takes the potential of the node above, unless that node is
    // frozen while the boundary is not.
    if (!(s.VICDT(NS - 1) > 0.0f && s.VICDT(NS) <= 0.0f)) s.MATDT(NS) = s.MATDT(NS - 1);
    const float VLC1 = s.VLCDT(NS) + s.VICDT(NS) * cn.RHOI / cn.RHOL;
    s.VICDT(NS) = 0.0f;
    MATVL2(NS, s.MATDT(NS), s.VLCDT(NS), sl);
    if (s.TSDT(NS) < 0.0f) {
      s.VICDT(NS) = (VLC1 - s.VLCDT(NS)) * cn.RHOL / cn.RHOI;
      if (s.VICDT(NS) < 0.0f) s.VICDT(NS) = 0.0f;
    }
  }
  s.ICESDT(NS) = 0;
  soluteConcentrations(NS, s.VLCDT(NS), s.CONCDT, s.SALTDT, sl, cn);
  if (s.TSDT(NS) <= 0.0f) frozen(m, io, NS);
}

void sinkAvailability(Model& m, Array2<float, MXSOIL, MXHOUR>& SOILXT, int HOUR) {
  const Soil& s = m.soil;
  const int NS = s.NS;
  if (m.run.MWATRXT != 1) {
    for (int I = 1; I <= NS; ++I) SOILXT(I, HOUR) = 0.0f;
    return;
  }
  const float DT = m.step.W.DT;
  for (int I = 1; I <= NS; ++I) {
    const float upper = I == 1 ? s.ZS(1) : s.ZS(I - 1);
    const float lower = I == NS ? s.ZS(NS) : s.ZS(I + 1);
    const float water = (lower - upper) * s.VLCDT(I) / 2.0f;
    if (water < SOILXT(I, HOUR) * DT) SOILXT(I, HOUR) = 0.0f;
  }
}

}  // namespace talm
