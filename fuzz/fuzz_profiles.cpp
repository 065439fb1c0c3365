// Fuzz target of the soil moisture and soil temperature files as the daily reader takes them:
// the lower-boundary values interpolated from record to record and the measured profiles kept.
// The input holds the moisture file and the temperature file, separated by a line "%%"; the
// first bytes choose which of them the run uses, the node count, the step and the start hour.
// A clean stop is fine; a crash, a hang or a non-finite boundary value is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dailysetup.h"
#include "input/dayinpsections.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 3) return 0;
  const unsigned options = data[0];
  const int NHRPDT = fuzz::STEP_LENGTHS[options & 7u];
  const bool moisture = (options & 8u) != 0;
  const bool temperature = (options & 16u) != 0 || !moisture;
  const bool compare = (options & 32u) != 0;  // the profile comparison output asks for both
  const int NS = 2 + static_cast<int>(data[1]) % (MXSOIL - 1);
  const int INHOUR = (static_cast<int>(data[2]) * NHRPDT) % 24;
  const std::vector<std::string> parts = fuzz::splitParts(data + 3, size - 3);

  try {
    fuzz::DailyRun r;
    Model& m = *r.model;
    m.soil.NS = NS;
    m.soil.IVLCBC = moisture ? 0 : 1;
    m.soil.ITMPBC = temperature ? 0 : 2;
    m.run.LVLOUT(2) = compare ? 1 : 0;
    const std::string& first = moisture ? parts[0] : (parts.size() > 1 ? parts[1] : std::string());
    r.startAt(first, true, NHRPDT);
    r.file(13, "moisture.inp", parts[0]);
    r.file(14, "temperature.inp", parts.size() > 1 ? parts[1] : std::string());
    const int slot = INHOUR == 0 ? 24 : INHOUR;
    m.driving.VLCDAY(slot) = 0.3f;
    m.driving.SOITMP(slot) = 10.0f;
    const bool readMoisture = m.soil.IVLCBC == 0 || compare;
    const bool readTemperature = m.soil.ITMPBC == 0 || compare;
    try {
      r.run(
          INHOUR, fuzz::MAX_DAYS,
          [&](int inhour, int INITAL) {
            if (readMoisture) measuredMoisture(m, r.io, inhour, INITAL);
            if (readTemperature) measuredTemperature(m, r.io, inhour, INITAL);
          },
          [&] {
            fuzz::requireFinite(m.driving.VLCDAY, 1, 24);
            fuzz::requireFinite(m.driving.SOITMP, 1, 24);
          });
    } catch (const Abort&) {
    }
    r.io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
