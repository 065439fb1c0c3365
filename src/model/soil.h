// State of the soil column: the prognostic state of every node in its three copies (begin of
// sub-step, end of step, begin of step), the boundary settings and the last measured profiles.
#pragma once

#include <tuple>

#include "model/array.h"
#include "model/capacities.h"
#include "model/prognostic.h"

namespace talm {

// Soil column.
struct Soil {
  int NS = 0;                        // number of soil nodes; node NS is the lower boundary (-)
  Array1<float, MXSOIL> ZS{};        // node depth below the soil surface (m)
  Array1<float, MXSOIL> TS{};        // temperature, begin of sub-step (C)
  Array1<float, MXSOIL> TSDT{};      // temperature, end of step (C)
  Array1<float, MXSOIL> BTS{};       // temperature, begin of step (C)
  Array1<float, MXSOIL> MAT{};       // matric potential, begin of sub-step (m)
  Array1<float, MXSOIL> MATDT{};     // matric potential, end of step (m)
  Array1<float, MXSOIL> BMAT{};      // matric potential, begin of step (m)
  Array1<float, MXSOIL> VLC{};       // liquid water content, begin of sub-step (m3/m3)
  Array1<float, MXSOIL> VLCDT{};     // liquid water content, end of step (m3/m3)
  Array1<float, MXSOIL> BVLC{};      // liquid water content, begin of step (m3/m3)
  Array1<float, MXSOIL> VIC{};       // ice content, begin of sub-step (m3/m3)
  Array1<float, MXSOIL> VICDT{};     // ice content, end of step (m3/m3)
  Array1<float, MXSOIL> BVIC{};      // ice content, begin of step (m3/m3)
  Array1<int, MXSOIL> ICES{};        // 1 = node holds ice, begin of sub-step (-)
  Array1<int, MXSOIL> ICESDT{};      // 1 = node holds ice, end of step (-)
  Array1<int, MXSOIL> IBICES{};      // 1 = node holds ice, begin of step (-)
  Array2<float, MXSALT, MXSOIL> CONC{};    // solute in solution CONC(J,I), begin of sub-step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> CONCDT{};  // solute in solution, end of step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> BCONC{};   // solute in solution, begin of step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> SALT{};    // total solute SALT(J,I), begin of sub-step (mol/kg soil)
  Array2<float, MXSALT, MXSOIL> SALTDT{};  // total solute, end of step (mol/kg soil)
  Array2<float, MXSALT, MXSOIL> BSALT{};   // total solute, begin of step (mol/kg soil)
  int IVLCBC = 0;                    // lower boundary for water: 0 given values, 1+ unit gradient (-)
  int ITMPBC = 0;                    // lower boundary for heat: 0 given, 1 from TSAVG, 2+ zero flux (-)
  float TSAVG = 0.0f;                // average annual soil temperature, used with ITMPBC = 1 (C)
  float ALBDRY = 0.0f;               // albedo of dry soil (-)
  float ALBEXP = 0.0f;               // exponent of the dependence of the albedo on water content (-)
  Array1<float, MXSOIL> TSMEAS{};    // last measured temperature profile (C)
  Array1<float, MXSOIL> VLCMES{};    // last measured water content (m3/m3) or potential (m) profile
  int MEASDY = 0;                    // day of the last measured profile (-)
  int MEASHR = 0;                    // hour of the last measured profile (h)
};

// The prognostic variables of the soil: begin of sub-step, end of step, begin of step
// (the solute arrays by solute and node).
inline constexpr std::tuple SOIL_STATE{
    Prognostic{&Soil::TS, &Soil::TSDT, &Soil::BTS},
    Prognostic{&Soil::MAT, &Soil::MATDT, &Soil::BMAT},
    Prognostic{&Soil::VLC, &Soil::VLCDT, &Soil::BVLC},
    Prognostic{&Soil::VIC, &Soil::VICDT, &Soil::BVIC},
    Prognostic{&Soil::ICES, &Soil::ICESDT, &Soil::IBICES},
    Prognostic{&Soil::SALT, &Soil::SALTDT, &Soil::BSALT},
    Prognostic{&Soil::CONC, &Soil::CONCDT, &Soil::BCONC},
};

}  // namespace talm
