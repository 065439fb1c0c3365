// Site file, solute section: for each solute its diffusivity in water and half-life (turned into
// a first-order degradation rate), its partition coefficient between soil matrix and solution
// and its initial total amount at every soil node.
#include <string>

#include "input/inputsections.h"

namespace talm {

void inputSolutes(Model& model, Streams& io) {
  SLPARM& sl = model.slparm;
  Solutes& solutes = model.solutes;
  Soil& soil = model.soil;
  const int NS = soil.NS;

  // 1. Header.
  io.write(MAINOUT, "/,/,' SOLUTE PROPERTIES'");

  // 2. Three records per solute, the echo, and the degradation rate.
  for (int I = 1; I <= sl.NSALT; ++I) {
    float HAFLIF = 0.0f;
    io.readListOrStop(SITEFILE, {&solutes.SLTDIF(I), &HAFLIF});
    ListItems kq, salt;
    for (int K = 1; K <= NS; ++K) {
      kq.emplace_back(&sl.SALTKQ(I, K));
      salt.emplace_back(&soil.SALTDT(I, K));
    }
    io.readListOrStop(SITEFILE, kq);
    io.readListOrStop(SITEFILE, salt);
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
