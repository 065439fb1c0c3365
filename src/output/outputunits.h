// Stream numbers of the output files, fixed for the whole run; the run file list opens them.
#pragma once

namespace talm {

inline constexpr int MAINOUT = 21;  // main output file: profiles of the column
inline constexpr int CMPOUT = 22;   // predicted against measured soil profiles
inline constexpr int TMPOUT = 23;   // soil temperature
inline constexpr int VWCOUT = 24;   // total (liquid + ice) soil water content
inline constexpr int VLCOUT = 25;   // liquid soil water content
inline constexpr int MATOUT = 26;   // soil matric potential
inline constexpr int TCNOUT = 27;   // canopy air and leaf temperatures
inline constexpr int HUMOUT = 28;   // canopy humidity
inline constexpr int SNTOUT = 29;   // snow temperature profile
inline constexpr int NRGOUT = 30;   // surface energy balance
inline constexpr int WBLOUT = 31;   // water balance
inline constexpr int FLOOUT = 32;   // water flux between soil nodes
inline constexpr int RXTOUT = 33;   // root extraction
inline constexpr int LATOUT = 34;   // lateral flow
inline constexpr int FRSOUT = 35;   // frost and snow depth
inline constexpr int SLTOUT = 36;   // total salt
inline constexpr int CONOUT = 37;   // solute concentration
inline constexpr int CSMOUT = 38;   // canopy summary
inline constexpr int WNDOUT = 39;   // canopy wind

// A file with an interval of k hours is due when the hour stamp is a whole multiple of k;
// an interval of 0 or less switches the file off.
inline bool dueAt(int HOUR, int k) { return k > 0 && HOUR % k == 0; }

}  // namespace talm
