// Fuzz target of the weather file reader: hourly, daily or per-step records (chosen by the first
// byte, with the weather units and the step length), read day after day as the run reads them,
// with the day's cloud cover after each day. A clean stop is fine; a crash, a hang or a driving
// value that is not a finite number is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dailysetup.h"
#include "input/cloudy.h"
#include "input/dayinp.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 2) return 0;
  const unsigned options = data[0];
  const int MTSTEP = static_cast<int>(options % 3u);
  const int NHRPDT = fuzz::STEP_LENGTHS[(options >> 2) & 7u];
  const int IFLAGSI = (options >> 5) & 1u;
  const float latitudes[] = {0.7f, -0.3f, 1.4f, 0.0f};
  const float ALATUD = latitudes[(options >> 6) & 3u];
  const int INHOUR = (static_cast<int>(data[1]) * NHRPDT) % 24;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  try {
    fuzz::DailyRun r;
    Model& m = *r.model;
    m.run.MTSTEP = MTSTEP;
    m.run.IFLAGSI = IFLAGSI;
    m.site.ALATUD = ALATUD;
    m.site.HRNOON = 12.0f;
    r.startAt(text, MTSTEP != 1, NHRPDT);
    r.file(12, "weather.inp", text);
    try {
      r.run(INHOUR, fuzz::MAX_DAYS, [&](int inhour, int INITAL) { DAYINP(m, r.io, inhour, INITAL); },
            [&] {
              const Driving& d = m.driving;
              for (const auto* a : {&d.SUNHOR, &d.TMPDAY, &d.WINDAY, &d.HUMDAY, &d.PRECIP, &d.SNODEN})
                fuzz::requireFinite(*a, 1, 24);
              CLOUDY(m.driving, ALATUD, m.clock.JULIAN, NHRPDT, m.swrcoe.SOLCON);
              fuzz::requireFinite(d.CLOUDS);
              fuzz::requireFinite(d.DECLIN);
              fuzz::requireFinite(d.HAFDAY);
            });
    } catch (const Abort&) {
    }
    r.io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
