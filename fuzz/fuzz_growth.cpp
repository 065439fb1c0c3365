// Fuzz target of the dated plant growth and residue files: the input holds up to two plant
// growth files and a residue file, separated by lines "%%"; the first byte chooses the input
// version and which of them the run uses. The values of the day are interpolated day after
// day. A clean stop is fine; a crash, a hang or a non-finite plant or residue value is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dailysetup.h"
#include "input/dayinpsections.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 1) return 0;
  const unsigned options = data[0];
  const int NPLANT = static_cast<int>(options % 3u);
  const bool residue = (options & 4u) != 0 || NPLANT == 0;
  const bool version2 = (options & 8u) != 0;
  const std::vector<std::string> parts = fuzz::splitParts(data + 1, size - 1);
  auto part = [&](std::size_t k) { return k < parts.size() ? parts[k] : std::string(); };

  try {
    fuzz::DailyRun r;
    Model& m = *r.model;
    m.run.IVERSION = version2 ? 2 : 3;
    m.canopy.NPLANT = NPLANT;
    m.plants.MPLTGRO = 1;
    m.residue.NRCHANG = residue ? 1 : 0;
    r.startAt(NPLANT > 0 ? part(0) : part(2), false, 1);
    for (int J = 1; J <= NPLANT; ++J)
      r.file(GROWTHFILE + J, "plant" + std::to_string(J) + ".grw", part(static_cast<std::size_t>(J - 1)));
    if (residue) r.file(RESFILE, "residue.res", part(2));
    try {
      r.run(
          0, fuzz::MAX_DAYS,
          [&](int, int INITAL) {
            if (NPLANT > 0) plantGrowth(m, r.io, INITAL);
            if (residue) residueFile(m, r.io, INITAL);
          },
          [&] {
            const Plants& p = m.plants;
            for (const auto* a : {&p.PLTHGT, &p.DCHAR, &p.CLUMPNG, &p.PLTWGT, &p.PLTLAI, &p.ROOTDP})
              fuzz::requireFinite(*a, 1, NPLANT);
            const Residue& s = m.residue;
            for (float x : {s.ZRTHIK, s.RLOAD, s.COVER, s.ALBRES, s.RESCOF, s.RESTKB}) fuzz::requireFinite(x);
          });
    } catch (const Abort&) {
    }
    r.io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
