// Physical constants (CONSTN) and the built-in parameter sets. The default member initialisers
// are the built-in values; the site reader overwrites some members.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Kelvin offset used throughout: T(K) = T(C) + 273.16.
inline constexpr float TKELVIN = 273.16f;
// Molar mass of water (kg/mol).
inline constexpr float WMOLAR = 0.018f;
// Matric potential of oven-dry soil (m of water), about -1e6 J/kg: no soil holds its water more
// tightly, so no retention curve is followed below it. Its air is then at 0.07 % humidity, and
// the vapour and retention terms of the balances stay representable in single precision.
inline constexpr float MATDRY = -1.0e5f;

struct CONSTN {
  float LF = 335000.0f;     // latent heat of fusion (J/kg)
  float LV = 2500000.0f;    // latent heat of vaporisation (J/kg)
  float LS = 2835000.0f;    // latent heat of sublimation (J/kg)
  float G = 9.81f;          // gravitational acceleration (m/s2)
  float UGAS = 8.3143f;     // universal gas constant (J/mol/K)
  float RHOL = 1000.0f;     // density of liquid water (kg/m3)
  float RHOI = 920.0f;      // density of ice (kg/m3)
  float RHOM = 2650.0f;     // particle density of mineral soil (kg/m3)
  float RHOOM = 1300.0f;    // particle density of organic matter (kg/m3)
  float RHOA = 1.25f;       // density of air (kg/m3)
  float CL = 4200.0f;       // specific heat of water (J/kg/K)
  float CI = 2100.0f;       // specific heat of ice (J/kg/K)
  float CM = 900.0f;        // specific heat of mineral soil (J/kg/K)
  float COM = 1920.0f;      // specific heat of organic matter (J/kg/K)
  float CA = 1006.0f;       // specific heat of air (J/kg/K)
  float CV = 1860.0f;       // specific heat of water vapour (J/kg/K)
  float CR = 1900.0f;       // specific heat of residue and plant material (J/kg/K)
  float VONKRM = 0.4f;      // von Karman constant (-)
  float VDIFF = 2.12e-05f;  // diffusivity of water vapour in air (m2/s)
  float PRESUR = 0.0f;      // mean air pressure at the site, set from the elevation (Pa)
  float P0 = 101300.0f;     // reference air pressure (Pa)
  float TKL = 0.57f;        // thermal conductivity of water (W/m/K)
  float TKI = 2.2f;         // thermal conductivity of ice (W/m/K)
  float TKA = 0.025f;       // thermal conductivity of air (W/m/K)
  float TKR = 0.05f;        // thermal conductivity of residue (W/m/K)
  float TKRO = 8.8f;        // thermal conductivity of rock (W/m/K)
  float TKSA = 8.8f;        // thermal conductivity of sand (W/m/K)
  float TKSI = 2.92f;       // thermal conductivity of silt (W/m/K)
  float TKCL = 2.92f;       // thermal conductivity of clay (W/m/K)
  float TKOM = 0.25f;       // thermal conductivity of organic matter (W/m/K)
};

// Short-wave coefficients.
struct SWRCOE {
  float SOLCON = 1360.0f;  // solar constant (W/m2)
  float DIFATM = 0.76f;    // maximum clear-sky transmissivity of the atmosphere (-)
  float DIFRES = 0.667f;   // factor on the diffuse transmissivity of a residue node (-)
  float SNOCOF = 0.0f;     // snow depth below which snow albedo blends to the ground's; 0 = off (m)
  float SNOEXP = 1.0f;     // exponent of that blending (-)
};

// Long-wave coefficients.
struct LWRCOF {
  float STEFAN = 5.6697e-8f;  // Stefan-Boltzmann constant (W/m2/K4)
  float EMATM1 = 0.261f;      // clear-sky emissivity parameter, echoed only (-)
  float EMATM2 = 7.77e-4f;    // clear-sky emissivity parameter, echoed only (-)
  float EMITC = 0.95f;        // emissivity of plant material (-)
  float EMITR = 0.95f;        // emissivity of residue (-)
  float EMITSP = 0.9f;        // emissivity of the snowpack (-)
  float EMITS = 0.95f;        // emissivity of the soil surface (-)
};

// Soil parameters per node.
struct SLPARM {
  SLPARM() {
    VAPCOF.fill(0.66f);
    VAPEXP.fill(1.0f);
  }
  Array1<float, MXSOIL> RHOB{};                // dry bulk density (kg/m3)
  Array1<float, MXSOIL> SATK{};                // saturated hydraulic conductivity (m/s)
  Array1<float, MXSOIL> SATKLAT{};             // saturated lateral conductivity (m/s)
  Array2<float, MXSOIL, MXWRC> SOILWRC{};      // retention parameters SOILWRC(I,k) of node I (-)
  int NSALT = 0;                               // number of solute species (-)
  Array2<float, MXSALT, MXSOIL> SALTKQ{};      // adsorption partition coefficient SALTKQ(J,I) (kg/kg)
  Array1<float, MXSOIL> VAPCOF{};              // vapour enhancement coefficient (-)
  Array1<float, MXSOIL> VAPEXP{};              // vapour enhancement exponent (-)
  Array1<float, MXSOIL> ROCK{};                // rock fraction by mass (-)
  Array1<float, MXSOIL> SAND{};                // sand fraction of the fine earth by mass (-)
  Array1<float, MXSOIL> SILT{};                // silt fraction of the fine earth by mass (-)
  Array1<float, MXSOIL> CLAY{};                // clay fraction of the fine earth by mass (-)
  Array1<float, MXSOIL> OM{};                  // organic matter fraction by mass (-)
  int IWRC = 0;                                // retention model: 1 Campbell, 2 Brooks-Corey, 3 van Genuchten
};

// Residue parameters.
struct RSPARM {
  float RESMA = -53.72f;  // moisture parameter of residue (m)
  float RESMB = 1.32f;    // moisture exponent of residue (-)
  float RESMC = 0.0f;     // unused member, kept for the echo (-)
  float RESTKA = 0.007f;  // temperature coefficient of the convective conductivity (1/C)
};

// Snow properties.
struct SPPROP {
  float G1 = 0.16f;       // grain-size parameter of albedo and absorption (-)
  float G2 = 0.0f;        // grain-size parameter (-)
  float G3 = 110.0f;      // grain-size parameter (-)
  float EXTSP = 1.77f;    // short-wave extinction parameter (-)
  float TKSPA = 0.021f;   // thermal conductivity (W/m/K)
  float TKSPB = 2.51f;    // thermal conductivity coefficient (-)
  float TKSPEX = 2.0f;    // thermal conductivity exponent (-)
  float VDIFSP = 9.0e-05f;  // vapour diffusivity in snow at 0 C and reference pressure (m2/s)
  float VAPSPX = 14.0f;   // temperature exponent of the vapour diffusivity (-)
};

// Liquid water in snow.
struct SPWATR {
  float CLAG1 = 10.0f;   // longest lag for a deep pack, sets the lag slots (h)
  float CLAG2 = 1.0f;    // reduction of the lag with outflow rate (-)
  float CLAG3 = 5.0f;    // storage attenuation (-)
  float CLAG4 = 450.0f;  // attenuation decay (-)
  float PLWMAX = 0.1f;   // largest liquid-water holding capacity (fraction of ice) (-)
  float PLWDEN = 200.0f; // density at and above which the capacity is PLWHC (kg/m3)
  float PLWHC = 0.03f;   // smallest liquid-water holding capacity (-)
  float THICK = 0.025f;  // target node thickness near the surface (m)
  float CTHICK = 0.1f;   // increase of the target thickness per m of depth below 0.3 m (-)
};

// Snow metamorphism.
struct METASP {
  float CMET1 = 0.01f;     // compaction coefficient (-)
  float CMET2 = 21.0f;     // compaction coefficient (-)
  float CMET3 = 0.01f;     // settling coefficient (-)
  float CMET4 = 0.04f;     // settling coefficient (-)
  float CMET5 = 2.0f;      // settling coefficient (-)
  float SNOMAX = 150.0f;   // density above which settling stops (kg/m3)
};

}  // namespace talm
