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

void startWaterBalance(const Model& m, BalanceSaved& BAL) { BAL.SWE = snowWaterEquivalent(m.snow, m.constn.RHOL); }

void addStepWater(const Model& m, const BeginState& B, BalanceSaved& BAL, int HOUR) {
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
        BAL.DCAN += (c.WCANDT(I) - B.WCAN(I)) * m.canopyStructure.DRYCAN(J, I) * 1000.0f / RHOL;
      }
    }
    BAL.DCAN += (c.VAPCDT(I) - B.VAPC(I)) * nodeThickness(c.ZC, I, c.NC) * 1000.0f / RHOL;
  }
  // 2. Snow water equivalent.
  BAL.SWEDT = snowWaterEquivalent(m.snow, RHOL);
  BAL.DSNOW += (BAL.SWEDT - BAL.SWE) * 1000.0f;
  BAL.SWE = BAL.SWEDT;
  // 3. Residue: vapour and the water held by the residue.
  for (int I = 1; I <= r.NR; ++I) {
    BAL.DRES += ((r.VAPRDT(I) - B.VAPR(I)) + (r.GMCDT(I) - B.GMC(I)) * r.RHOR(I)) *
              nodeThickness(r.ZR, I, r.NR) * 1000.0f / RHOL;
  }
  // 4. Soil above the boundary node.
  for (int I = 1; I <= NS - 1; ++I) {
    const float DZ = soilNodeThickness(I, s.ZS);
    BAL.DSOIL += ((s.VICDT(I) - B.VIC(I)) * CN.RHOI / RHOL + s.VLCDT(I) - B.VLC(I)) * DZ * 1000.0f;
  }
  // 5. Water held on the leaves of living plants.
  BAL.TPCAN = 0.0f;
  for (int J = 1; J <= c.NPLANT; ++J) {
    if (m.plants.ITYPE(J) != 0) {
      BAL.TPCAN += c.PCANDT(J);
      BAL.DPCAN += c.PCANDT(J) - B.PCAN(J);
    }
  }
  // 6. Water that entered and left: at the top, past the last balance node, sideways out of the
  //    balance nodes, into the external sink, and taken by roots from the boundary node.
  BAL.RAIN += m.driving.PRECIP(HOUR);
  BAL.TRUNOF += t.RUNOFF;
  BAL.TETSUM += t.ETSUM;
  BAL.TEVAP += t.EVAP1;
  BAL.TMELT += t.MELT;
  BAL.TPERC += t.TOTFLO(NS - 1);
  for (int I = 1; I <= NS - 1; ++I) {
    BAL.TLAT += t.TOTLAT(I);
    BAL.TSINK += m.driving.SOILXT(I, HOUR) * m.clock.DTIME;
  }
  BAL.TRXTBC += t.ROOTXT(NS) / RHOL;
}

void closeWaterInterval(const Model& m, BalanceSaved& BAL) {
  BAL.TPCAN *= 1000.0f;
  BAL.DPCAN *= 1000.0f;
  BAL.DPOND = m.site.POND * 1000.0f - BAL.POND2;
  BAL.POND2 = m.site.POND * 1000.0f;
  BAL.RAIN *= 1000.0f;
  BAL.TRUNOF *= 1000.0f;
  BAL.TETSUM *= 1000.0f;
  BAL.TEVAP *= 1000.0f;
  BAL.TMELT *= 1000.0f;
  BAL.TPERC *= 1000.0f;
  BAL.TLAT *= 1000.0f;
  BAL.TSINK *= 1000.0f;
  BAL.TRXTBC *= 1000.0f;
  BAL.CUMVAP += BAL.TEVAP;
  BAL.ERROR = BAL.RAIN + BAL.TEVAP - BAL.TPERC - BAL.TRUNOF - BAL.DPOND - BAL.DPCAN - BAL.DCAN - BAL.DSNOW -
            BAL.DRES - BAL.DSOIL - BAL.TLAT - BAL.TSINK + BAL.TRXTBC;
}

void nextWaterInterval(BalanceSaved& BAL) {
  BAL.RAIN = BAL.DPCAN = BAL.TRUNOF = BAL.TETSUM = BAL.TEVAP = BAL.TMELT = BAL.TPERC = 0.0f;
  BAL.DCAN = BAL.DSNOW = BAL.DRES = BAL.DSOIL = 0.0f;
  BAL.TLAT = BAL.TSINK = BAL.TRXTBC = 0.0f;
}

void WBALNC(const Model& m, const BeginState& B, BalanceSaved& BAL, Streams& io, int JULIAN,
            int HOUR, int YEAR, int INITAL) {
  const int LVLOUT = m.run.LVLOUT(11);
  if (LVLOUT <= 0) return;
  if (INITAL == 0) {
    writeHeader(io);
    startWaterBalance(m, BAL);
    return;
  }
  addStepWater(m, B, BAL, HOUR);
  // 7. Record at the end of the interval.
  if (!dueAt(HOUR, LVLOUT)) return;
  closeWaterInterval(m, BAL);
  // Evaporation is shown positive; 0 - x keeps a zero from showing as -0.00.
  io.write(WBLOUT, "1X,I3,I3,I5,12(1X,F7.2),1X,F7.1,1X,F7.2",
           {JULIAN, HOUR, YEAR, BAL.RAIN, BAL.TMELT, BAL.TPCAN, 0.0f - BAL.TEVAP, BAL.TETSUM, BAL.DCAN,
            BAL.DSNOW, BAL.DRES, BAL.DSOIL, BAL.TPERC, BAL.TRUNOF, BAL.POND2, 0.0f - BAL.CUMVAP, BAL.ERROR});
  nextWaterInterval(BAL);
}

}  // namespace talm
