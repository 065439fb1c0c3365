// WBALNC: sums the changes of the water stored in every material of the column and the water
// that entered and left it, and writes them as totals in mm with the residual of the balance.
#include "output/wbalnc.h"

#include "model/nodethickness.h"
#include "output/outputunits.h"
#include "output/snowwater.h"

namespace talm {

namespace {

void writeHeader(Streams& io) {
  io.write(WBLOUT,
           "/,39X,'SUMMARY OF WATER BALANCE',/,/,62X,'CHANGE IN STORAGE',/,29X,'  PRECIP',8X,"
           "'  PLANT   ',30('-'),2X,'DEEP',20X,' CUM.',/,' DAY HR  YR   PRECIP  SNOWMELT INTRCP"
           "    ET    TRANSP  CANOPY   SNOW  RESIDUE   SOIL   PERC   RUNOFF   PONDED    ET    "
           "ERROR',/,11X,14(6X,'MM')");
}

}  // namespace

void startWaterBalance(const Model& m, BalanceSaved& W) { W.SWE = snowWaterEquivalent(m.snow, m.constn.RHOL); }

void addStepWater(const Model& m, const BeginState& B, BalanceSaved& W, int HOUR) {
  const CONSTN& CN = m.constn;
  const float RHOL = CN.RHOL;
  const Canopy& c = m.canopy;
  const Residue& r = m.residue;
  const Soil& s = m.soil;
  const StepSums& t = m.sums;
  const int NS = s.NS;

  // 1. Canopy: water of the dead plant material and vapour of the canopy air.
  for (int I = 1; I <= c.NC; ++I) {
    for (int J = 1; J <= c.NPLANT; ++J) {
      if (m.plants.ITYPE(J) == 0) {
        W.DCAN += (c.WCANDT(I) - B.WCAN(I)) * m.canopyStructure.DRYCAN(J, I) * 1000.0f / RHOL;
      }
    }
    W.DCAN += (c.VAPCDT(I) - B.VAPC(I)) * nodeThickness(c.ZC, I, c.NC) * 1000.0f / RHOL;
  }
  // 2. Snow water equivalent.
  W.SWEDT = snowWaterEquivalent(m.snow, RHOL);
  W.DSNOW += (W.SWEDT - W.SWE) * 1000.0f;
  W.SWE = W.SWEDT;
  // 3. Residue: vapour and the water held by the residue.
  for (int I = 1; I <= r.NR; ++I) {
    W.DRES += ((r.VAPRDT(I) - B.VAPR(I)) + (r.GMCDT(I) - B.GMC(I)) * r.RHOR(I)) *
              nodeThickness(r.ZR, I, r.NR) * 1000.0f / RHOL;
  }
  // 4. Soil above the boundary node.
  for (int I = 1; I <= NS - 1; ++I) {
    const float DZ = soilNodeThickness(I, s.ZS);
    W.DSOIL += ((s.VICDT(I) - B.VIC(I)) * CN.RHOI / RHOL + s.VLCDT(I) - B.VLC(I)) * DZ * 1000.0f;
  }
  // 5. Water held on the leaves of living plants.
  W.TPCAN = 0.0f;
  for (int J = 1; J <= c.NPLANT; ++J) {
    if (m.plants.ITYPE(J) != 0) {
      W.TPCAN += c.PCANDT(J);
      W.DPCAN += c.PCANDT(J) - B.PCAN(J);
    }
  }
  // 6. Water that entered and left: at the top, past the last balance node, sideways out of the
  //    balance nodes, into the external sink, and taken by roots from the boundary node.
  W.RAIN += m.driving.PRECIP(HOUR);
  W.TRUNOF += t.RUNOFF;
  W.TETSUM += t.ETSUM;
  W.TEVAP += t.EVAP1;
  W.TMELT += t.MELT;
  W.TPERC += t.TOTFLO(NS - 1);
  for (int I = 1; I <= NS - 1; ++I) {
    W.TLAT += t.TOTLAT(I);
    W.TSINK += m.driving.SOILXT(I, HOUR) * m.clock.DTIME;
  }
  W.TRXTBC += t.ROOTXT(NS) / RHOL;
}

void closeWaterInterval(const Model& m, BalanceSaved& W) {
  W.TPCAN *= 1000.0f;
  W.DPCAN *= 1000.0f;
  W.DPOND = m.site.POND * 1000.0f - W.POND2;
  W.POND2 = m.site.POND * 1000.0f;
  W.RAIN *= 1000.0f;
  W.TRUNOF *= 1000.0f;
  W.TETSUM *= 1000.0f;
  W.TEVAP *= 1000.0f;
  W.TMELT *= 1000.0f;
  W.TPERC *= 1000.0f;
  W.TLAT *= 1000.0f;
  W.TSINK *= 1000.0f;
  W.TRXTBC *= 1000.0f;
  W.CUMVAP += W.TEVAP;
  W.ERROR = W.RAIN + W.TEVAP - W.TPERC - W.TRUNOF - W.DPOND - W.DPCAN - W.DCAN - W.DSNOW -
            W.DRES - W.DSOIL - W.TLAT - W.TSINK + W.TRXTBC;
}

void nextWaterInterval(BalanceSaved& W) {
  W.RAIN = W.DPCAN = W.TRUNOF = W.TETSUM = W.TEVAP = W.TMELT = W.TPERC = 0.0f;
  W.DCAN = W.DSNOW = W.DRES = W.DSOIL = 0.0f;
  W.TLAT = W.TSINK = W.TRXTBC = 0.0f;
}

void WBALNC(const Model& m, const BeginState& B, BalanceSaved& W, Streams& io, int JULIAN,
            int HOUR, int YEAR, int INITAL) {
  const int LVLOUT = m.run.LVLOUT(11);
  if (LVLOUT <= 0) return;
  if (INITAL == 0) {
    writeHeader(io);
    startWaterBalance(m, W);
    return;
  }
  addStepWater(m, B, W, HOUR);
  // 7. Record at the end of the interval.
  if (!dueAt(HOUR, LVLOUT)) return;
  closeWaterInterval(m, W);
  // Evaporation is shown positive; 0 - x keeps a zero from showing as -0.00.
  io.write(WBLOUT, "1X,I3,I3,I5,12(1X,F7.2),1X,F7.1,1X,F7.2",
           {JULIAN, HOUR, YEAR, W.RAIN, W.TMELT, W.TPCAN, 0.0f - W.TEVAP, W.TETSUM, W.DCAN,
            W.DSNOW, W.DRES, W.DSOIL, W.TPERC, W.TRUNOF, W.POND2, 0.0f - W.CUMVAP, W.ERROR});
  nextWaterInterval(W);
}

}  // namespace talm
