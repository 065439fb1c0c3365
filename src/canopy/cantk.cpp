// Turbulent transfer in the canopy: the diffusivity sigma_w^2 T_L follows five height zones
// scaled by the effective canopy height; each segment's resistance is the integral of
// dz / K(z) over its zones, with the stability of the segment from its bulk Richardson number.
#include "canopy/cantk.h"

#include <cmath>

namespace talm {

namespace {

// The smaller and the greater of X and the number C as std::fmin and std::fmax give them, C
// also when X is not a number (the comparison is then false); a single instruction each where
// the library functions are calls. C is never a NaN here, and X and C are never both zero, so
// the sign of a zero result cannot depend on the form.
float lesser(float X, float C) { return X < C ? X : C; }
float greater(float X, float C) { return X > C ? X : C; }

// Ratio sigma_w / u* and the length of the Lagrangian time scale at a height.
struct Profile {
  float SIG = 0.0f;
  float TL = 0.0f;
};

// The stability a segment takes in this call. Where the wind hardly changes from one node to the
// next, the Richardson number turns from stable to unstable within a few thousandths of a
// degree, and taking it afresh from every iterate makes the canopy temperatures swing from one
// iteration to the next without settling. So the stability moves from the value of the last call
// towards the one of the current temperatures by a fraction that is halved whenever the move
// overshoots (the difference changes sign); this narrows in on the stability that agrees with
// the temperatures, as the iteration does on the temperatures themselves. A new sub-step (FRESH)
// goes on from where the last one ended, the fraction doubled again up to the whole move; a new
// layout of the canopy starts with whole moves.
float relaxedStability(int I, float STABL, bool FRESH, CantkSaved& SV) {
  if (FRESH) {
    SV.OMEGA(I) = lesser(2.0f * SV.OMEGA(I), 1.0f);
    SV.MOVE(I) = 0.0f;
  }
  const float MOVE = STABL - SV.STABL(I);
  if (MOVE * SV.MOVE(I) < 0.0f) SV.OMEGA(I) *= 0.5f;
  if (MOVE != 0.0f) SV.MOVE(I) = MOVE;
  SV.STABL(I) += SV.OMEGA(I) * MOVE;
  return SV.STABL(I);
}

// Resistance R0(I) of each segment I = 1 .. NC for a unit friction velocity in neutral air: the
// integral of dz / (sigma_w^2 T_L) through the zones. With sigma_w = SIG u* PHIW and
// T_L = TL / (u* PHIH PHIW^2), every piece of a segment's resistance is PHIH / u* times its
// neutral unit value (PHIW cancels), so the geometry is integrated once per sub-step and each
// iteration only scales it.
void neutralResistances(int NC, const Array1<float, MXCAN + 1>& ZC, const Roughness& RG, const CONSTN& CN,
                        Array1<float, MXCAN>& R0) {
  const float HCEFF = RG.ZERO / 0.77f;
  const float VK = CN.VONKRM;
  // Zone values at height Z above the surface beneath; DEEPEST limits the zones looked at.
  auto zone = [&](float Z, int DEEPEST) {
    const float H = Z + RG.ZHSUB;
    const float ZZ = H / HCEFF;
    Profile P;
    if (H > 2.3f * HCEFF) {
      P.SIG = 1.0f;
      P.TL = VK * (Z + RG.ZH - RG.ZERO);
    } else if (H > 1.5f * HCEFF) {
      P.SIG = 1.1f + 0.15f * (ZZ - 1.5f) / 0.8f;
      P.TL = 0.4f * HCEFF;
    } else if (H > 0.8f * HCEFF || DEEPEST <= 3) {
      P.SIG = 0.664f + 0.436f * (ZZ - 0.8f) / 0.7f;
      P.TL = 0.4f * HCEFF;
    } else if (H > 0.25f * HCEFF) {
      P.SIG = 0.2f * std::exp(1.5f * ZZ);
      P.TL = 0.4f * HCEFF;
    } else {
      P.SIG = 0.2f * std::exp(1.5f * ZZ);
      P.TL = 1.6f * H;
    }
    return P;
  };

  // 1. Values at the top node.
  float BTM = ZC(NC + 1);
  Profile P2 = zone(BTM, 3);
  for (int I = 1; I <= NC; ++I) {
    // 2.3, 2.4 Pieces of the segment from TOP down to BTM.
    float TOP = BTM;
    Profile P1 = P2;
    BTM = ZC(NC + 1) - ZC(I + 1);
    float RESIST = 0.0f;
    auto piece = [&](float ZTOP, float ZBTM, const Profile& A, const Profile& B) {
      if (ZTOP == ZBTM) return;
      const float SIGMA = (A.SIG + B.SIG) / 2.0f;
      const float TL = (A.TL + B.TL) / 2.0f;
      RESIST += (ZTOP - ZBTM) / (SIGMA * SIGMA * TL);
    };
    const float B23 = 2.3f * HCEFF - RG.ZHSUB;
    if (BTM > B23) {
      // 2.5 Entirely above the canopy's roughness sublayer.
      P2 = zone(BTM, 5);
      piece(TOP, BTM, P1, P2);
    } else {
      // 2.6 Through the zones downward, always from the boundary 2.3 HCEFF.
      Profile PB{1.0f, VK * (B23 + RG.ZH - RG.ZERO)};
      RESIST += (TOP - B23) / ((P1.TL + PB.TL) / 2.0f);
      TOP = B23;
      P1 = Profile{1.25f, 0.4f * HCEFF};
      const float BOUND[3] = {1.5f * HCEFF - RG.ZHSUB, 0.8f * HCEFF - RG.ZHSUB,
                              0.25f * HCEFF - RG.ZHSUB};
      const float SIGB[3] = {1.1f, 0.664f, 0.29f};
      bool DONE = false;
      for (int Z = 0; Z < 3 && !DONE; ++Z) {
        if (BTM > BOUND[Z]) {
          P2 = zone(BTM, 5);
          piece(TOP, BTM, P1, P2);
          DONE = true;
        } else {
          P2 = Profile{SIGB[Z], 0.4f * HCEFF};
          piece(TOP, BOUND[Z], P1, P2);
          TOP = BOUND[Z];
          P1 = P2;
        }
      }
      if (!DONE) {
        P2 = zone(BTM, 5);
        piece(TOP, BTM, P1, P2);
      }
    }
    R0(I) = RESIST;
  }
}

}  // namespace

void CANTK(int ITER, bool FRESH, int NC, Array1<float, MXCAN>& CON, const Array1<float, MXCAN + 1>& TC,
           const Array1<float, MXCAN + 1>& ZC, const Roughness& RG, const Turbulence& TB,
           const CONSTN& CN, CantkSaved& SV) {
  // A canopy laid out anew (another number of layers) starts its stabilities with whole moves.
  if (NC != SV.NCLAST) {
    SV.OMEGA.fill(1.0f);
    SV.NCLAST = NC;
  }
  // The geometry of the segments and the wind profile below the lowest node, once per sub-step.
  if (ITER <= 1) {
    neutralResistances(NC, ZC, RG, CN, SV.R0);
    SV.ZMLOG = std::log((ZC(NC + 1) - ZC(NC) + RG.ZMSUB - RG.ZERSUB) / RG.ZMSUB);
  }
  for (int I = 1; I <= NC; ++I) {
    // 2.1 Stability of the segment. Without wind shear the segment takes the limit of its
    // Richardson number: neutral when isothermal, otherwise the bound of its stability.
    const float DTC = TC(I) - TC(I + 1);
    const float DU = TB.WINDC(I) - TB.WINDC(I + 1);
    float STABL = 0.0f;
    if (DU * DU > 0.0f) {
      const float RI = CN.G * DTC * (ZC(I + 1) - ZC(I)) / (TC(I) + TKELVIN) / (DU * DU);
      STABL = RI <= 0.0f ? RI : lesser(RI, 0.175f) / (1.0f - 5.0f * lesser(RI, 0.175f));
    } else if (DTC != 0.0f) {
      STABL = DTC > 0.0f ? 1.0f : -2.0f;
    }
    STABL = greater(lesser(STABL, 1.0f), -2.0f);
    STABL = relaxedStability(I, STABL, FRESH, SV);
    const float PHIH = STABL >= 0.0f ? 1.0f + 5.0f * STABL : 1.0f / std::sqrt(1.0f - 16.0f * STABL);

    // 2.2 The lowest segment scales with the wind at the lowest node, the others with u*.
    const float USTAR1 = I == NC ? TB.WINDC(NC) * CN.VONKRM / SV.ZMLOG : TB.USTAR;

    // 2.7 Conductance; still-air conduction is the floor, also for a segment without
    // turbulence (no wind) or whose resistance sum is not positive.
    const float RESIST = SV.R0(I) * PHIH / USTAR1;
    const float FLOOR = CN.TKA / (ZC(I + 1) - ZC(I));
    const float TKCAN = CN.RHOA * CN.CA / RESIST;
    CON(I) = (USTAR1 > 0.0f && RESIST > 0.0f && std::isfinite(RESIST)) ? greater(TKCAN, FLOOR)
                                                                        : FLOOR;
  }
}

}  // namespace talm
