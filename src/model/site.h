// The site of the run as the site file describes it: title, geometry of the ground surface,
// roughness of the bare surface, ponding limit and the solver settings given with the counts.
#pragma once

#include <string>

namespace talm {

struct Site {
  std::string TITLE;    // run title, 80 characters as read (-)
  float ALATUD = 0.0f;  // latitude, negative south (rad)
  float SLOPE = 0.0f;   // slope angle of the ground (rad)
  float ASPECT = 0.0f;  // aspect of the slope, clockwise from north (rad)
  float HRNOON = 12.0f; // hour of solar noon (h)
  float TOLER = 0.0f;   // convergence tolerance of the time-step solver (-)
  float WDT = 1.0f;     // end-of-step weight of the time discretisation: 0.6 for 1-hour steps (-)
  float ZMSRF = 0.0f;   // roughness length for momentum of the soil or residue surface (m)
  float ZHSRF = 0.0f;   // roughness length for heat and vapour of that surface, 0.2 ZMSRF (m)
  float ZERSRF = 0.0f;  // zero-plane displacement of that surface, always 0 (m)
  float HEIGHT = 0.0f;  // height of the weather measurements above the surface (m)
  float PONDMX = 0.0f;  // maximum depth of ponded water (m)
  float POND = 0.0f;    // water ponded on the soil surface, carried from step to step (m)
};

}  // namespace talm
