// Profile of the whole column on the main output file: depth, temperature and water of every
// canopy layer, snow node, residue node and soil node, each material under its own heading.
#include <string>

#include "output/outputsections.h"
#include "output/outputunits.h"

namespace talm {

namespace {

Values text(const char* a) { return {std::string(a)}; }

// Records follow a Fortran-style layout whose order the values must match. Both the heading and
// the records have room for eight species, one leaf area column each.
void canopyBlock(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Canopy& c = m.canopy;
  const char* layout = "I4,I3,I5,F6.3,F7.3,F10.6,F7.3,1X,8F6.2";
  io.writeFree(MAINOUT, text("CANOPY LAYERS :"));
  Values heads;
  // Each species gives two values that 8(A,I1) prints as one heading: " LAI#" and 2 become "
  // LAI#2", six characters, the width of the F6.2 column beneath.
  for (int J = 1; J <= c.NPLANT; ++J) {
    heads.emplace_back(std::string(" LAI#"));
    heads.emplace_back(J);
  }
  io.write(MAINOUT, "' DAY HR  YR  DEPTH   TEMP   VAPOR  MOISTURE ',8(A,I1)", heads);
  io.writeFree(MAINOUT, text("              (M)     (C)  (KG/M3)  (KG/KG)"));
  for (int I = 1; I <= c.NC; ++I) {
    Numbers v;
    v.add(JULIAN);
    v.add(HOUR);
    v.add(YEAR);
    for (const float x : {c.ZC(I), c.TCDT(I), c.VAPCDT(I), c.WCANDT(I)}) v.add(x);
    for (int J = 1; J <= c.NPLANT; ++J) v.add(m.canopyStructure.CANLAI(J, I));
    io.write(MAINOUT, layout, v);
  }
  // Closes the block with the depth at NC + 1, below the last layer; the list ends there, so the
  // remaining columns stay empty.
  io.write(MAINOUT, layout, {JULIAN, HOUR, YEAR, c.ZC(c.NC + 1)});
}

// Same scheme as the canopy block: one record per node, then a record with only the depth at NSP +
// 1. Liquid water is a depth in metres here, not a fraction.
void snowBlock(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Snow& s = m.snow;
  const char* layout = "I4,I3,I5,F6.3,F7.3,F8.4,F8.2";
  io.writeFree(MAINOUT, text("SNOW LAYERS :"));
  io.writeFree(MAINOUT, text(" DAY HR  YR  DEPTH  TEMP   LIQUID  DENSITY"));
  io.writeFree(MAINOUT, text("              (M)    (C)     (M)   (KG/M3)"));
  for (int I = 1; I <= s.NSP; ++I) {
    io.write(MAINOUT, layout, {JULIAN, HOUR, YEAR, s.ZSP(I), s.TSPDT(I), s.DLWDT(I), s.RHOSP(I)});
  }
  io.write(MAINOUT, layout, {JULIAN, HOUR, YEAR, s.ZSP(s.NSP + 1)});
}

void residueBlock(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Residue& r = m.residue;
  const char* layout = "I4,I3,I5,F6.3,F7.3,F10.6,F7.3";
  io.writeFree(MAINOUT, text("RESIDUE LAYERS :"));
  io.writeFree(MAINOUT, text(" DAY HR  YR  DEPTH   TEMP   VAPOR  MOISTURE"));
  io.writeFree(MAINOUT, text("              (M)     (C)  (KG/M3)  (KG/KG)"));
  for (int I = 1; I <= r.NR; ++I) {
    io.write(MAINOUT, layout, {JULIAN, HOUR, YEAR, r.ZR(I), r.TRDT(I), r.VAPRDT(I), r.GMCDT(I)});
  }
  io.write(MAINOUT, layout, {JULIAN, HOUR, YEAR, r.ZR(r.NR + 1)});
}

// Ends at node NS without a closing depth record, unlike the other blocks. Only solute 1 is shown,
// even when NSALT is larger.
void soilBlock(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  const Soil& s = m.soil;
  const bool solutes = m.slparm.NSALT > 0;
  io.writeFree(MAINOUT, text("SOIL LAYERS :"));
  if (solutes) {
    io.writeFree(MAINOUT, text(" DAY HR  YR  DEPTH   TEMP WATER  ICE   MATRIC    SOLUTE #1   "
                               "TOTAL SALT #1"));
    io.writeFree(MAINOUT, text("              (M)     (C) (M/M) (M/M)    (M)      (MOLE/L)     "
                               "(MOLES/KG)"));
  } else {
    io.writeFree(MAINOUT, text(" DAY HR  YR  DEPTH   TEMP WATER  ICE   MATRIC"));
    io.writeFree(MAINOUT, text("              (M)     (C) (M/M) (M/M)    (M)"));
  }
  for (int I = 1; I <= s.NS; ++I) {
    Numbers v;
    v.add(JULIAN);
    v.add(HOUR);
    v.add(YEAR);
    // Ice goes out as its own volume fraction, not converted to liquid by RHOI / RHOL as in the
    // total water sums.
    for (const float x : {s.ZS(I), s.TSDT(I), s.VLCDT(I), s.VICDT(I), s.MATDT(I)}) v.add(x);
    // Dry soil reaches -1e5 m, beyond what F8.2 holds (-9999.99 .. 99999.99), and an iterate of
    // the debugging profile may overshoot to a large pressure: such a potential is written in
    // the exponent form of the same width (-.12E+05) rather than as asterisks.
    const bool fixed = s.MATDT(I) > -9999.995f && s.MATDT(I) < 1.0e5f;
    // The fixed limit allows for rounding: -9999.995 would print as -10000.00, nine characters in
    // a field of eight. So -150.25 keeps F8.2, while -12000 takes E8.2.
    if (solutes) {
      v.add(s.CONCDT(1, I));
      v.add(s.SALTDT(1, I));
      io.write(MAINOUT, fixed ? "I4,I3,I5,F6.3,F7.3,F6.3,F6.3,F8.2,E14.5,E14.5"
                              : "I4,I3,I5,F6.3,F7.3,F6.3,F6.3,E8.2,E14.5,E14.5", v);
    } else {
      io.write(MAINOUT, fixed ? "I4,I3,I5,F6.3,F7.3,F6.3,F6.3,F8.2" : "I4,I3,I5,F6.3,F7.3,F6.3,F6.3,E8.2", v);
    }
  }
}

}  // namespace

// Writes the column from top to bottom and changes nothing in the model, so OUTPUT can also call
// it for debugging without disturbing its sums.
void writeMainProfile(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR) {
  io.writeFree(MAINOUT);
  // The tests on the layer counts matter because a block called with none would still write its
  // headings and closing depth record.
  if (m.canopy.NC > 0) canopyBlock(m, io, JULIAN, HOUR, YEAR);
  if (m.snow.NSP > 0) snowBlock(m, io, JULIAN, HOUR, YEAR);
  if (m.residue.NR > 0) residueBlock(m, io, JULIAN, HOUR, YEAR);
  soilBlock(m, io, JULIAN, HOUR, YEAR);
}

}  // namespace talm
