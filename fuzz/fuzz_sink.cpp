// Fuzz target of the water sink file: the sink rate of every soil node at every step end of the
// day, read day after day. The first bytes choose the node count, the step and the start hour.
// A clean stop is fine; a crash, a hang or a non-finite sink rate is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dailysetup.h"
#include "input/dayinpsections.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 3) return 0;
  const int NHRPDT = fuzz::STEP_LENGTHS[data[0] & 7u];
  const int NS = 2 + static_cast<int>(data[1]) % (MXSOIL - 1);
  const int INHOUR = (static_cast<int>(data[2]) * NHRPDT) % 24;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

  try {
    fuzz::DailyRun r;
    Model& m = *r.model;
    m.soil.NS = NS;
    m.run.MWATRXT = 1;
    r.startAt(text, true, NHRPDT);
    r.file(SINKFILE, "sink.inp", text);
    try {
      r.run(INHOUR, fuzz::MAX_DAYS, [&](int inhour, int INITAL) { waterSink(m, r.io, inhour, INITAL); },
            [&] {
              for (int h = NHRPDT; h <= 24; h += NHRPDT)
                for (int I = 1; I <= NS; ++I) fuzz::requireFinite(m.driving.SOILXT(I, h));
            });
    } catch (const Abort&) {
    }
    r.io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
