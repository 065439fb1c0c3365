// Site file, plant section: the dead plant material, one record of parameters per species
// (resistances of transpiring species turned into conductances), the stomatal parameters, and
// the plant description: sizes, canopy layers with root fractions, or plant growth files.
#include <algorithm>
#include <cmath>
#include <string>

#include "input/inputsections.h"
#include "properties/canhum.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// One value per plant species J = 1 .. NPLANT.
template <typename T>
Values perPlant(const Array1<T, MXPLNT>& a, int NPLANT, T factor = T{1}) {
  Values v;
  for (int J = 1; J <= NPLANT; ++J) v.emplace_back(a(J) * factor);
  return v;
}

// The characteristic dimension of a leaf sets its boundary-layer conductance: a leaf without
// size would exchange heat and vapour without resistance.
void checkLeafSize(Streams& io, float DCHAR, int J, const std::string& record) {
  checkValue(io, DCHAR >= MINLEAF && DCHAR <= 1000.0f, DCHAR, "CHARACTERISTIC LEAF DIMENSION OF PLANT #" + std::to_string(J),
             "DCHAR", record, "DCHAR MUST BE AT LEAST 0.01 AND AT MOST 1000 CM");
}

// The weather is measured above the canopy: the exchange between the canopy top and the air
// spans the distance between them.
void checkPlantHeight(Streams& io, float value, float HEIGHT, const std::string& WHAT, const std::string& NAME,
                      const std::string& record) {
  checkValue(io, value >= 0.0f && value < HEIGHT, value, WHAT, NAME, record,
             NAME + " MUST BE AT LEAST 0 AND BELOW THE HEIGHT OF INSTRUMENTATION");
}

// Per-layer biomass and leaf area, root fractions and their echo, then the plant sizes, leaf
// conductances and root conductances they imply.
void canopyLayers(Model& model, Streams& io) {
  Plants& p = model.plants;
  Canopy& canopy = model.canopy;
  CanopyStructure& cs = model.canopyStructure;
  const int NPLANT = canopy.NPLANT;
  const int NS = model.soil.NS;
  const bool version2 = model.run.IVERSION == 2;

  // a. Version 2 gives the root fractions before the layers.
  auto readRoots = [&](int J) {
    ListItems roots;
    for (int K = 1; K <= NS; ++K) roots.emplace_back(&cs.ROOTDN(J, K));
    io.readListOrStop(SITEFILE, roots);
    // Only the proportions count, but a negative share would turn a root into a source.
    const std::string record = siteRecord(io, "ROOT RECORD OF INPUT FILE");
    for (int K = 1; K <= NS; ++K) {
      const float F = cs.ROOTDN(J, K);
      if (F >= 0.0f && std::isfinite(F)) continue;
      checkValue(io, false, F, "ROOT FRACTION OF PLANT " + std::to_string(J) + " IN SOIL NODE " + std::to_string(K),
                 "ROOTDN", record, "ROOTDN MUST BE 0 OR MORE");
    }
  };
  if (version2) {
    for (int J = 1; J <= NPLANT; ++J) readRoots(J);
  }

  // b. Number of layers.
  int NC = 0;
  io.readListOrStop(SITEFILE, {&NC});
  checkRange(io, NC, 1, MXCAN, "NUMBER OF CANOPY LAYERS", "NC", siteRecord(io, "CANOPY LAYER RECORD OF INPUT FILE"));
  canopy.NC = NC;
  p.MZCINP = NC * p.MZCINP;

  // c. Column header.
  Values head;
  Values names{std::string("     DEPTH  DEAD MATL ")};
  Values units{std::string("      (M)     (KG/KG)  ")};
  const Value speciesName = std::string("  CHAR.DIM. CLUMPING BIOMASS  LAI");
  const Value speciesUnits = std::string("     (CM)    FACTOR  (KG/M2)     ");
  for (int J = 1; J <= NPLANT; ++J) {
    head.insert(head.end(), {std::string("---------PLANT SPECIES #"), J, std::string("------- ")});
    names.push_back(speciesName);
    units.push_back(speciesUnits);
  }
  io.write(MAINOUT, "/,5X,'        H2O IN     ',8(A,I1,A)", head);
  io.write(MAINOUT, "A,8A", names);
  io.write(MAINOUT, "A,8A", units);

  // d. The whole layer table in one read; the last layer's leaf dimension and clumping remain.
  ListItems table;
  for (int I = 1; I <= NC; ++I) {
    table.emplace_back(&canopy.ZC(I));
    for (int J = 1; J <= NPLANT; ++J) {
      table.emplace_back(&p.DCHAR(J));
      if (!version2) table.emplace_back(&p.CLUMPNG(J));
      table.emplace_back(&cs.DRYCAN(J, I));
      table.emplace_back(&cs.CANLAI(J, I));
    }
  }
  io.readListOrStop(SITEFILE, table);
  const std::string tableRecord = siteRecord(io, "CANOPY LAYER TABLE OF INPUT FILE");
  for (int J = 1; J <= NPLANT; ++J) checkLeafSize(io, p.DCHAR(J), J, tableRecord);
  if (version2) p.CLUMPNG.fill(1.0f);

  // e. One echo line per layer.
  for (int I = 1; I <= NC; ++I) {
    Values row{canopy.ZC(I), canopy.WCANDT(I)};
    for (int J = 1; J <= NPLANT; ++J) row.insert(row.end(), {p.DCHAR(J), p.CLUMPNG(J), cs.DRYCAN(J, I), cs.CANLAI(J, I)});
    io.write(MAINOUT, "5X,F5.2,F9.2,4X,8(F8.2,F9.2,F9.2,F7.2)", row);
  }

  // f. Bottom of the canopy.
  io.readListOrStop(SITEFILE, {&canopy.ZC(NC + 1)});
  checkPlantHeight(io, canopy.ZC(NC + 1), model.site.HEIGHT, "BOTTOM DEPTH OF THE CANOPY", "ZC(NC+1)",
                   siteRecord(io, "CANOPY BOTTOM RECORD OF INPUT FILE"));
  io.write(MAINOUT, "5X,F5.2,'  ==>  BOTTOM DEPTH OF CANOPY'", {canopy.ZC(NC + 1)});

  // g. Root fractions per soil node.
  Values nodes;
  for (int K = 1; K <= NS; ++K) nodes.emplace_back(K);
  io.write(MAINOUT, "/,5X,'ROOT DENSITY PROFILE:',/,5X,'SOIL LAYER            :',50I5", nodes);
  for (int J = 1; J <= NPLANT; ++J) {
    if (!version2) readRoots(J);
    Values row{J};
    for (int K = 1; K <= NS; ++K) row.emplace_back(cs.ROOTDN(J, K));
    io.write(MAINOUT, "5X,'PLANT #',I1,' ROOT FRACTION: ',50F5.2", row);
  }

  // h. Plant size from its layers (height from the canopy bottom to the highest layer with
  // leaves); conductances shared out by leaf area and by root fraction. A transpiring species
  // without leaf area, or without roots, gets no conductance rather than 0/0.
  for (int J = 1; J <= NPLANT; ++J) {
    p.DCHAR(J) /= 100.0f;
    p.PLTHGT(J) = 0.0f;
    p.PLTWGT(J) = 0.0f;
    p.PLTLAI(J) = 0.0f;
    cs.TOTROT(J) = 0.0f;
    for (int I = NC; I >= 1; --I) {
      if (cs.CANLAI(J, I) > 0.0f) p.PLTHGT(J) = canopy.ZC(NC + 1) - canopy.ZC(I);
      p.PLTWGT(J) += cs.DRYCAN(J, I);
      p.PLTLAI(J) += cs.CANLAI(J, I);
    }
    cs.TOTLAI(J) = p.PLTLAI(J);
    if (p.ITYPE(J) == 0) continue;
    for (int K = 1; K <= NS; ++K) cs.TOTROT(J) += cs.ROOTDN(J, K);
    for (int I = 1; I <= NC; ++I) {
      cs.RLEAF(J, I) = cs.TOTLAI(J) > 0.0f ? p.RLEAF0(J) * cs.CANLAI(J, I) / cs.TOTLAI(J) : 0.0f;
    }
    for (int K = 1; K <= NS; ++K) {
      cs.RROOT(J, K) = cs.TOTROT(J) > 0.0f ? p.RROOT0(J) * cs.ROOTDN(J, K) / cs.TOTROT(J) : 0.0f;
    }
  }
}

// The plant growth files, one per species on streams 41 ..; with given layer heights also the
// layer depths below the canopy top.
void growthFiles(Model& model, Streams& io) {
  Plants& p = model.plants;
  Canopy& canopy = model.canopy;
  io.write(MAINOUT, "/,5X,A", {std::string("INPUT FILES FOR PLANT GROWTH:")});
  bool failed = false;
  for (int I = 1; I <= canopy.NPLANT; ++I) {
    std::string record;
    const ReadOutcome outcome = io.readRecord(SITEFILE, record);
    if (!outcome.ok()) throw IoFailure(outcome.message);
    const std::string field = checkNamedInput(io, record, "PLANT GROWTH FILE OF PLANT #" + std::to_string(I));
    const bool opened = io.openExisting(GROWTHFILE + I, fileName(field));
    io.write(MAINOUT, "10X,'PLANT #',I1,': ',A80", {I, field});
    if (!opened) {
      io.write(SCREEN, "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A80", {field});
      failed = true;
    }
  }
  if (failed) {
    io.write(SCREEN,
             "/,' Check that filenames and paths for the plant growth',/,' files listed in the site characteristics file are correct.',/");
    throw Abort();
  }
  if (p.MZCINP == 0) return;

  int NC = 0;
  io.readListOrStop(SITEFILE, {&NC});
  checkRange(io, NC, 1, MXCAN, "NUMBER OF CANOPY LAYERS", "NC", siteRecord(io, "CANOPY LAYER RECORD OF INPUT FILE"));
  canopy.NC = NC;
  p.MZCINP = NC * p.MZCINP;
  Array1<float, MXCAN> HEIGHTS{};  // layer heights above the ground, lowest first (m)
  ListItems items;
  appendItems(items, HEIGHTS, 1, NC);
  io.readListOrStop(SITEFILE, items);
  checkPlantHeight(io, HEIGHTS(NC), model.site.HEIGHT, "HEIGHT OF THE TOP CANOPY LAYER", "HEIGHTS(NC)",
                   siteRecord(io, "CANOPY LAYER HEIGHT RECORD OF INPUT FILE"));
  for (int I = 1; I <= NC; ++I) canopy.ZC(I) = HEIGHTS(NC) - HEIGHTS(NC - I + 1);
  canopy.ZC(NC + 1) = HEIGHTS(NC);
}

}  // namespace

void inputPlants(Model& model, Streams& io) {
  Plants& p = model.plants;
  Canopy& canopy = model.canopy;
  const int NPLANT = canopy.NPLANT;
  const bool version2 = model.run.IVERSION == 2;

  // 12. Dead plant material and the canopy flag.
  float WCAN = 0.0f;
  if (version2) {
    io.readListOrStop(SITEFILE, {&p.MCANFLG, &p.CANMA, &p.CANMB, &WCAN});
    p.ISTOMATE = 1;
  } else {
    io.readListOrStop(SITEFILE, {&p.MCANFLG, &p.ISTOMATE, &p.CANMA, &p.CANMB, &WCAN});
  }
  float HUM = 0.999f, DHDW = 0.0f;
  CANHUM(2, HUM, DHDW, p.WCMAX, 0.0f, p.CANMA, p.CANMB, model.constn);
  checkValue(io, std::isfinite(p.WCMAX) && p.WCMAX >= 0.0f, p.WCMAX, "MAXIMUM WATER CONTENT OF DEAD PLANT MATERIAL", "WCMAX",
             siteRecord(io, "DEAD PLANT MATERIAL RECORD OF INPUT FILE"),
             "CANMA AND CANMB MUST GIVE A WATER CONTENT AT 99.9 % HUMIDITY THAT IS A NUMBER OF 0 OR MORE");
  canopy.WCANDT.fill(std::min(WCAN, p.WCMAX));
  p.MPLTGRO = (p.MCANFLG == 1 || p.MCANFLG >= 3) ? 1 : 0;
  p.MZCINP = p.MCANFLG == 2 ? 1 : (p.MCANFLG >= 3 ? -1 : 0);

  // 13. Plant records; version 2 has a fixed interception, version 3 gives it in mm.
  for (int J = 1; J <= NPLANT; ++J) {
    if (version2) {
      io.readListOrStop(SITEFILE, {&p.ITYPE(J), &p.XANGLE(J), &p.CANALB(J), &p.TCCRIT(J), &p.RSTOM0(J),
                                   &p.RSTEXP(J), &p.PLEAF0(J), &p.RLEAF0(J), &p.RROOT0(J)});
      p.PINTRCP(J) = 0.001f;
    } else {
      io.readListOrStop(SITEFILE, {&p.ITYPE(J), &p.PINTRCP(J), &p.XANGLE(J), &p.CANALB(J), &p.TCCRIT(J),
                                   &p.RSTOM0(J), &p.RSTEXP(J), &p.PLEAF0(J), &p.RLEAF0(J), &p.RROOT0(J)});
      p.PINTRCP(J) /= 1000.0f;
    }
    const std::string record = siteRecord(io, "PLANT RECORD OF INPUT FILE");
    const std::string plant = " OF PLANT #" + std::to_string(J);
    checkWithin(io, p.CANALB(J), 0.0f, 1.0f, "ALBEDO" + plant, "CANALB", record);
    // The interception store, the leaf-angle parameter and the resistances to water flow of a
    // transpiring plant are magnitudes: a negative one stores water that was never there.
    checkWithin(io, 1000.0f * p.PINTRCP(J), 0.0f, 100.0f, "PRECIPITATION INTERCEPTED PER LEAF AREA" + plant, "PINTRCP",
                record, "MM");
    checkValue(io, p.XANGLE(J) >= 0.0f && p.XANGLE(J) <= 1000.0f, p.XANGLE(J), "LEAF ANGLE PARAMETER" + plant, "XANGLE",
               record, "XANGLE MUST BE FROM 0 (VERTICAL) TO 1000 (HORIZONTAL)");
    if (p.ITYPE(J) != 0) {
      checkValue(io, p.RSTOM0(J) >= 0.0f, p.RSTOM0(J), "MINIMUM STOMATAL RESISTANCE" + plant, "RSTOM0", record,
                 "RSTOM0 MUST NOT BE BELOW 0");
      checkValue(io, p.RLEAF0(J) >= 0.0f, p.RLEAF0(J), "LEAF RESISTANCE" + plant, "RLEAF0", record,
                 "RLEAF0 MUST NOT BE BELOW 0");
      checkValue(io, p.RROOT0(J) >= 0.0f, p.RROOT0(J), "ROOT RESISTANCE" + plant, "RROOT0", record,
                 "RROOT0 MUST NOT BE BELOW 0");
    }
  }

  // 14. Canopy echo.
  Values head{model.lwrcof.EMITC, p.CANMA, p.CANMB, canopy.WCANDT(1), p.WCMAX};
  for (int J = 1; J <= NPLANT; ++J) head.insert(head.end(), {std::string("  PLANT #"), J});
  io.write(MAINOUT,
           "/,/,' CANOPY PARAMETERS',/,/,5X,'EMISSIVITY OF PLANT MATERIAL :',F5.2,/,5X,'MOISTURE PARAMETERS FOR ANY DEAD PLANT MATERIAL :',F7.2,F5.2,/,5X,'INITIAL MOISTURE CONTENT FOR DEAD PLANT MATERIAL :',F5.2,' KG/KG',/,5X,'MAXIMUM MOISTURE CONTENT FOR DEAD PLANT MATERIAL :',F5.2,' KG/KG',/,/,43X,8(A,I1)",
           head);
  io.write(MAINOUT, "5X,'PLANT TYPE (0=DEAD,1=TRANSPIRING)    :',8I10", perPlant(p.ITYPE, NPLANT));
  io.write(MAINOUT, "5X,'MAX PRECIP INTERCEPTION PER LAI (MM) :',8F10.2", perPlant(p.PINTRCP, NPLANT, 1000.0f));
  io.write(MAINOUT, "5X,'LEAF ANGLE (0=VERT,1=RANDOM,INF=HORZ):',8F10.2", perPlant(p.XANGLE, NPLANT));
  io.write(MAINOUT, "5X,'ALBEDO                               :',8F10.2", perPlant(p.CANALB, NPLANT));
  io.write(MAINOUT, "5X,'MIN. TRANSPIRATION TEMPERATURE (C)   :',8F10.1", perPlant(p.TCCRIT, NPLANT));
  io.write(MAINOUT, "5X,'MINIMUM STOMATAL RESISTANCE (S/M)    :',8F10.0", perPlant(p.RSTOM0, NPLANT));
  io.write(MAINOUT, "5X,'STOMATAL RESISTANCE EXPONENT         :',8F10.1", perPlant(p.RSTEXP, NPLANT));
  io.write(MAINOUT, "5X,'CRITICAL LEAF WATER POTENTIAL (M)    :',8F10.0", perPlant(p.PLEAF0, NPLANT));
  io.write(MAINOUT, "5X,'LEAF RESISTANCE (KG/M2-S)            :',8E10.3", perPlant(p.RLEAF0, NPLANT));
  io.write(MAINOUT, "5X,'ROOT RESISTANCE (KG/M2-S)            :',8E10.3", perPlant(p.RROOT0, NPLANT));

  // 15. Stomatal parameters; column 10 is the ratio of the distances of the high and the low
  // temperature limit from the optimum.
  if (p.ISTOMATE == 2) {
    for (int J = 1; J <= NPLANT; ++J) {
      ListItems items;
      for (int k = 1; k <= 7; ++k) items.emplace_back(&p.STOMATE(J, k));
      io.readListOrStop(SITEFILE, items);
      p.STOMATE(J, 10) = (p.STOMATE(J, 3) - p.STOMATE(J, 4)) / (p.STOMATE(J, 4) - p.STOMATE(J, 2));
    }
    auto column = [&](int k) {
      Values v;
      for (int J = 1; J <= NPLANT; ++J) v.emplace_back(p.STOMATE(J, k));
      return v;
    };
    io.write(MAINOUT, "5X,'STEWART-JARVIS STOMATAL PARAMETERS:',/,5X,'   SOLAR PARAMETER                   :',8F10.1", column(1));
    io.write(MAINOUT, "5X,'   LOW TEMPERATURE LIMIT FOR TRANSP. :',8F10.1", column(2));
    io.write(MAINOUT, "5X,'   HIGH TEMPERATURE LIMIT FOR TRANSP.:',8F10.1", column(3));
    io.write(MAINOUT, "5X,'   OPTIMAL TEMPERATURE FOR TRANSP.   :',8F10.1", column(4));
    io.write(MAINOUT, "5X,'   MAX REDUCTION FOR VPD             :',8F10.3", column(5));
    io.write(MAINOUT, "5X,'   VAPOR PRESSURE DEFICIT PARAMETER  :',8F10.3", column(6));
  }

  // 16. Transpiring plants keep conductances.
  for (int J = 1; J <= NPLANT; ++J) {
    if (p.ITYPE(J) > 0) {
      p.RLEAF0(J) = 1.0f / p.RLEAF0(J);
      p.RROOT0(J) = 1.0f / p.RROOT0(J);
    }
  }

  // 17. Plant description.
  if (p.MPLTGRO == 1) {
    growthFiles(model, io);
  } else if (p.MZCINP != 0) {
    canopyLayers(model, io);
  } else {
    for (int J = 1; J <= NPLANT; ++J) {
      if (version2) {
        io.readListOrStop(SITEFILE, {&p.PLTHGT(J), &p.DCHAR(J), &p.PLTWGT(J), &p.PLTLAI(J), &p.ROOTDP(J)});
        p.CLUMPNG(J) = 1.0f;
      } else {
        io.readListOrStop(SITEFILE, {&p.PLTHGT(J), &p.DCHAR(J), &p.CLUMPNG(J), &p.PLTWGT(J), &p.PLTLAI(J), &p.ROOTDP(J)});
      }
      const std::string record = siteRecord(io, "PLANT SIZE RECORD OF INPUT FILE");
      checkPlantHeight(io, p.PLTHGT(J), model.site.HEIGHT, "HEIGHT OF PLANT #" + std::to_string(J), "PLTHGT", record);
      checkLeafSize(io, p.DCHAR(J), J, record);
      checkWithin(io, p.PLTLAI(J), 0.0f, 20.0f, "LEAF AREA INDEX OF PLANT #" + std::to_string(J), "PLTLAI", record, "M2/M2");
      p.DCHAR(J) /= 100.0f;
    }
  }
}

}  // namespace talm
