// Site file, solute section: for each solute its diffusivity in water and half-life (turned into
// a first-order degradation rate), its partition coefficient between soil matrix and solution
// and its initial total amount at every soil node.
#include <cmath>
#include <string>

#include "input/inputsections.h"

namespace talm {

namespace {
constexpr float SALTMX = 100.0f;  // largest initial amount of a solute (mol/kg of soil)
}  // namespace

void inputSolutes(Model& model, Streams& io) {
  SLPARM& sl = model.slparm;
  Solutes& solutes = model.solutes;
  Soil& soil = model.soil;
  const int NS = soil.NS;

  // 1. Header.
  io.write(MAINOUT, "/,/,' SOLUTE PROPERTIES'");

  // 2. Three records per solute, the echo, and the degradation rate.
  for (int I = 1; I <= sl.NSALT; ++I) {
    // Values no solute can have: a negative diffusivity or half-life would make the solute
    // gather or grow, a negative partition coefficient or amount has no meaning; the upper
    // bounds keep the echo within its fields. An amount above SALTMX is more than a soil made
    // of salt holds (sodium chloride is 17 mol/kg); far above it the concentration of the
    // solution is no longer a finite number.
    const std::string species = " OF SOLUTE " + std::to_string(I);
    float HAFLIF = 0.0f;
    io.readListOrStop(SITEFILE, {&solutes.SLTDIF(I), &HAFLIF});
    const std::string record = siteRecord(io, "SOLUTE RECORD OF INPUT FILE");
    checkWithin(io, solutes.SLTDIF(I), 0.0f, 1.0e-6f, "DIFFUSIVITY IN WATER" + species, "SLTDIF", record, "M2/S");
    checkWithin(io, HAFLIF, 0.0f, 9999.0f, "HALF-LIFE" + species, "HAFLIF", record, "DAYS");
    ListItems kq, salt;
    for (int K = 1; K <= NS; ++K) {
      kq.emplace_back(&sl.SALTKQ(I, K));
      salt.emplace_back(&soil.SALTDT(I, K));
    }
    io.readListOrStop(SITEFILE, kq);
    const std::string kqRecord = siteRecord(io, "PARTITION COEFFICIENT RECORD OF INPUT FILE");
    for (int K = 1; K <= NS; ++K) {
      checkWithin(io, sl.SALTKQ(I, K), 0.0f, 9999.0f,
                  "PARTITION COEFFICIENT" + species + " AT SOIL NODE " + std::to_string(K), "SALTKQ", kqRecord);
    }
    io.readListOrStop(SITEFILE, salt);
    const std::string saltRecord = siteRecord(io, "SOLUTE AMOUNT RECORD OF INPUT FILE");
    for (int K = 1; K <= NS; ++K) {
      checkValue(io, soil.SALTDT(I, K) >= 0.0f && std::isfinite(soil.SALTDT(I, K)), soil.SALTDT(I, K),
                 "AMOUNT" + species + " AT SOIL NODE " + std::to_string(K), "SALTDT", saltRecord,
                 "SALTDT MUST BE AT LEAST 0 MOL/KG");
      checkValue(io, soil.SALTDT(I, K) <= SALTMX, soil.SALTDT(I, K),
                 "AMOUNT" + species + " AT SOIL NODE " + std::to_string(K), "SALTDT", saltRecord,
                 "SALTDT MUST BE AT MOST 100 MOL/KG");
    }
    io.write(MAINOUT,
             "/,5X,'SALT SPECIES #',I1,':',/,5X,'DIFFUSIVITY  =',E10.3,' M**2/S',/,5X,'HALF-LIFE =',F6.1,' DAYS (ZERO INDICATES NO DEGRADATION)',/,5X,'SOIL MATRIX-SOIL SOLUTION PARTITIONING COEEF (Kd) ','FOR EACH SOIL NODE:'",
             {I, solutes.SLTDIF(I), HAFLIF});
    Values row;
    for (int K = 1; K <= NS; ++K) row.emplace_back(sl.SALTKQ(I, K));
    io.write(MAINOUT, "5X,15F7.2,/,5X,5F7.2", row);
    solutes.DGRADE(I) = HAFLIF == 0.0f ? 0.0f : 0.693147f / HAFLIF;
  }
}

}  // namespace talm
