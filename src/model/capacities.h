// Design limits of the column. Counts read from input are checked against these.
#pragma once

namespace talm {

inline constexpr int MXCAN = 10;   // canopy layers (NC)
inline constexpr int MXPLNT = 8;   // plant species (NPLANT)
inline constexpr int MXSNOW = 99;  // snow nodes (NSP)
inline constexpr int MXRES = 9;    // residue nodes (NR)
inline constexpr int MXSOIL = 50;  // soil nodes (NS)
inline constexpr int MXSALT = 10;  // solute species (NSALT)
inline constexpr int MXHOUR = 24;  // hour slots of a day
inline constexpr int MXWRC = 10;   // retention parameters per soil node

// Rows of each combined system: the largest column the capacities allow,
// MXCAN + MXSNOW + MXRES + MXSOIL - 1 = 167, plus the one coupling entry that the soil
// energy and water balances write below the last row.
inline constexpr int MXROWS = MXCAN + MXSNOW + MXRES + MXSOIL - 1;
inline constexpr int MXSYS = MXROWS + 1;

}  // namespace talm
