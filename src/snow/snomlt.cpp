// Percolation and outflow of liquid water in the snowpack: nodes hold water up to a capacity
// that falls with density; the water leaving the bottom node is spread over lag slots by the
// depth of the pack and the outflow rate, and passes a store before it leaves the pack.
#include "snow/snomlt.h"

#include <algorithm>
#include <cmath>

#include "snow/wbsnow.h"

namespace talm {

namespace {

constexpr int MAXSLICES = 100;  // most slices the hour's outflow is spread over (-)

// All water held in the lag slots and the store leaves the pack.
void emptyLagStore(Snow& sn, const SnomltSaved& saved, float& SCOUT) {
  for (int J = 1; J <= saved.NLAG; ++J) {
    SCOUT += sn.WLAG(J);
    sn.WLAG(J) = 0.0f;
  }
  SCOUT += sn.STORE;
  sn.STORE = 0.0f;
}

}  // namespace

float snowHoldingCapacity(const Snow& sn, int I, const SPWATR& SW, const CONSTN& CN) {
  float PLW = SW.PLWHC;
  if (sn.RHOSP(I) < SW.PLWDEN)
    PLW = (SW.PLWMAX - SW.PLWHC) * (SW.PLWDEN - sn.RHOSP(I)) / SW.PLWDEN + SW.PLWHC;
  return PLW * sn.RHOSP(I) * sn.DZSP(I) / CN.RHOL;
}

void SNOMLT(Snow& sn, SnomltSaved& saved, float& SCOUT, float DT, const SPWATR& SW,
            const CONSTN& CN) {
  const int NSP = sn.NSP;
  // 1. Number of lag slots, once.
  if (saved.IFIRST == 0) {
    const int JDT = static_cast<int>(SW.CLAG1 + 0.01f);
    saved.NLAG = std::clamp(JDT + 2, 2, sn.WLAG.capacity());
    saved.IFIRST = 1;
  }
  const int NLAG = saved.NLAG;

  // 2. No pack: the lag store drains.
  if (NSP == 0) {
    emptyLagStore(sn, saved, SCOUT);
    return;
  }

  // 4. Liquid of a wet bottom node above its own capacity drains without lag.
  float BOTTOM = 0.0f;
  if (NSP > 1 && sn.ICESPT(NSP) == 1)
    BOTTOM = std::max(sn.DLWDT(NSP) - snowHoldingCapacity(sn, NSP, SW, CN), 0.0f);

  // 5. Percolation from the top; cold nodes refreeze what arrives, wet nodes keep their capacity.
  float EXCESS = 0.0f;
  float WE = 0.0f;
  float TDEPTH = 0.0f;
  for (int I = 1; I <= NSP; ++I) {
    const float WMAX = snowHoldingCapacity(sn, I, SW, CN);  // 3. Liquid the node can hold
    if (sn.ICESPT(I) == 0 && EXCESS > 0.0f) refreezeInColdNode(sn, I, EXCESS, CN);
    if (sn.ICESPT(I) == 1) {
      const float LIQUID = sn.DLWDT(I) + EXCESS;  // the node's liquid with what arrives (m)
      sn.DLWDT(I) = std::min(LIQUID, WMAX);
      EXCESS = LIQUID - sn.DLWDT(I);
    }
    WE += sn.RHOSP(I) * sn.DZSP(I) / CN.RHOL;
    TDEPTH += sn.DZSP(I);
  }

  // 6. A single node passes its excess and the lag store straight out.
  if (NSP == 1) {
    SCOUT = EXCESS;
    emptyLagStore(sn, saved, SCOUT);
    return;
  }

  // 7. A dry bottom node lets nothing out.
  EXCESS -= BOTTOM;
  if (sn.ICESPT(NSP) == 0) {
    SCOUT = 0.0f;
    return;
  }

  // 8. Lagged outflow, hour by hour.
  const float EXCSHR = EXCESS * 3600.0f / DT;  // outflow rate into the lag (m/h)
  int IDT = static_cast<int>(DT / 3600.0f);
  if (DT - static_cast<float>(IDT) * 3600.0f > 1.0e-5f) ++IDT;
  IDT = std::max(IDT, 1);
  const float DENSE = WE / TDEPTH;
  SCOUT = 0.0f;
  for (int IHR = 1; IHR <= IDT; ++IHR) {
    const float HOURS = IHR < IDT ? 1.0f : DT / 3600.0f - static_cast<float>(IDT - 1);
    // 8.1 The hour's excess into the lag slots.
    const float EXHR = EXCSHR * HOURS;
    if (EXCSHR < 1.0e-5f) {
      sn.WLAG(1) += EXHR;
    } else {
      // The excess is spread over NI slices; beyond MAXSLICES (an outflow of some 460 m/h, which
      // no pack holds) more slices change nothing but the time taken.
      const float SLICES = std::pow(EXCSHR * 10000.0f, 0.3f);
      const int NI = SLICES < static_cast<float>(MAXSLICES) ? std::max(1, static_cast<int>(SLICES + 0.5f)) : MAXSLICES;
      const float FLMAX = SW.CLAG1 * (1.0f - std::exp(-0.25f * TDEPTH / DENSE));
      for (int J = 1; J <= NI; ++J) {
        float FLAG = FLMAX / ((static_cast<float>(J) - 0.5f) * SW.CLAG2 * EXCSHR * 100.0f /
                                  static_cast<float>(NI) +
                              1.0f);  // hours of lag
        if (!(FLAG > 0.0f)) FLAG = 0.0f;  // never negative, whatever the pack's depth
        int K = NLAG - 1;  // a lag beyond the slots in use goes to the last slot
        float POR = 0.0f;
        if (FLAG < static_cast<float>(NLAG - 1)) {
          K = static_cast<int>(FLAG + 1.0f);
          POR = static_cast<float>(K) - FLAG;
        }
        sn.WLAG(K) += EXHR * POR / static_cast<float>(NI);
        sn.WLAG(K + 1) += EXHR * (1.0f - POR) / static_cast<float>(NI);
      }
    }
    // 8.2 Release from the store.
    if (sn.STORE + sn.WLAG(1) != 0.0f) {
      const float R =
          1.0f / (SW.CLAG3 * std::exp(-SW.CLAG4 * sn.WLAG(1) * DENSE / TDEPTH) + 1.0f);
      const float OUTHR = (sn.STORE + sn.WLAG(1)) * R;
      sn.STORE += (sn.WLAG(1) - OUTHR) * HOURS;
      SCOUT += OUTHR * HOURS;
      if (sn.STORE <= 1.0e-5f) {
        SCOUT += sn.STORE;
        sn.STORE = 0.0f;
      }
    }
    // 8.3 The slots move on by the hour.
    for (int J = 1; J <= NLAG - 1; ++J) {
      sn.WLAG(J) = HOURS * sn.WLAG(J + 1) + (1.0f - HOURS) * sn.WLAG(J);
      if (sn.WLAG(J + 1) <= 1.0e-6f) {
        sn.WLAG(J) += (1.0f - HOURS) * sn.WLAG(J + 1);
        sn.WLAG(J + 1) = 0.0f;
      }
    }
    sn.WLAG(NLAG) = 0.0f;
  }

  // 9. The bottom node's own excess.
  SCOUT += BOTTOM;
}

}  // namespace talm
