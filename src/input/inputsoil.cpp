// Site file, soil section: the lower boundary switches, dry-soil albedo and the retention model,
// then one record per soil node with texture, density, conductivities and retention parameters.
// Texture is normalised, saturation limited to the porosity, conductivities turned into m/s, and
// the initial water profile turned into matric potential and liquid water content.
#include <cmath>
#include <string>
#include <utility>

#include "input/inputsections.h"
#include "properties/matvl.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// Column headers of the soil table, by retention model, without and with solutes.
const char* soilHeader(int IWRC, bool solutes) {
  if (IWRC == 1) {
    return solutes
               ? "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     B-VALUE   SALT   PARAMS',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)',5X,'-------------'"
               : "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     B-VALUE',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)'";
  }
  if (IWRC == 2) {
    return solutes
               ? "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     Lambda   ResidSat   L-value   SALT   PARAMS',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)    (cm3/cm3)    (-)',5X,'-------------'"
               : "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     Lambda   ResidSat   L-value',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)    (cm3/cm3)    (-)'";
  }
  return solutes
             ? "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     n-value  ResidSat   L-value  alpha   SALT   PARAMS',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)    (cm3/cm3)    (-)     (-)',5X,'-------------'"
             : "/,5X,'DEPTH   SAND   SILT   CLAY   ROCK    OM    DENSITY    K-SAT  Ks-LATRL  AIR ENTRY    SAT     n-value  ResidSat   L-value  alpha',/,5X,'(m)    (% wt) (% wt) (% wt) (% wt) (% wt)  (kg/m3)   (cm/hr)  (cm/hr)     (m)    (cm3/cm3)    (-)    (cm3/cm3)    (-)     (-)'";
}

// Echo layout of one soil row, by retention model.
const char* soilRow(int IWRC) {
  if (IWRC == 1) return "4X,F6.3,5F7.1,F9.0,1X,2F9.3,F9.2,F11.3,F10.3,4X,F6.1,F8.3";
  if (IWRC == 2) return "4X,F6.3,5F7.1,F9.0,1X,2F9.3,F9.2,F11.3,2F10.3,4X,F6.1,F8.3";
  return "4X,F6.3,5F7.1,F9.0,1X,2F9.3,F9.2,F11.3,2F10.3,F9.2,3X,F6.1,F8.3";
}

// Refuses a soil node whose density or retention parameters give no usable retention curve:
// the water content, potential and conductivity functions would divide by zero or take powers
// of negative numbers. The first fault found is reported with the node's record.
void checkRetention(Streams& io, const SLPARM& sl, int I, float SATCON) {
  const float psiE = sl.SOILWRC(I, 1), thetaS = sl.SOILWRC(I, 2), shape = sl.SOILWRC(I, 3);
  const float thetaR = sl.SOILWRC(I, 4), alpha = sl.SOILWRC(I, 6);
  std::string fault;
  if (!(sl.RHOB(I) > 0.0f)) fault = "THE BULK DENSITY MUST BE ABOVE 0";
  else if (!(SATCON >= 0.0f && SATCON <= 10000.0f)) fault = "THE SATURATED CONDUCTIVITY MUST BE FROM 0 TO 10000 CM/H (COARSE GRAVEL)";
  else if (!(thetaS >= 0.01f && thetaS <= 1.0f)) fault = "THE SATURATED WATER CONTENT (LIMITED TO THE POROSITY) MUST BE FROM 0.01 TO 1";
  else if (sl.IWRC != 3 && !(psiE < 0.0f)) fault = "THE AIR-ENTRY POTENTIAL MUST BE BELOW 0";
  else if (sl.IWRC == 3 && !(psiE <= 0.0f)) fault = "THE AIR-ENTRY POTENTIAL MUST NOT BE ABOVE 0";
  else if (sl.IWRC == 1 && !(shape >= 1.0f)) fault = "THE B-VALUE MUST BE AT LEAST 1";
  else if (sl.IWRC == 2 && !(shape >= 0.02f)) fault = "THE PORE-SIZE INDEX LAMBDA MUST BE AT LEAST 0.02";
  else if (sl.IWRC == 3 && !(shape > 1.0f)) fault = "THE SHAPE EXPONENT N MUST BE ABOVE 1";
  else if (sl.IWRC != 1 && !(thetaR >= 0.0f && thetaR < thetaS)) fault = "THE RESIDUAL WATER CONTENT MUST BE AT LEAST 0 AND BELOW SATURATION";
  else if (sl.IWRC == 3 && !(alpha > 0.0f)) fault = "THE SCALE PARAMETER ALPHA MUST BE ABOVE 0";
  if (fault.empty()) return;
  const std::string frame = " ************************************************";
  inputFault(io, {frame, " THE PROPERTIES OF SOIL NODE " + std::to_string(I) + " ARE NOT VALID",
                  " (" + siteRecord(io, "SOIL RECORD OF INPUT FILE") + "):", " " + fault + ".", frame});
}

// Refuses a soil record with a depth or composition no soil column can have: the nodes start
// at the surface and go down (the node thickness and every gradient divide by the distance
// between nodes), to a depth the echo can show; mass fractions are not negative, nor rock and
// organic matter above the whole; the solute transport parameters (diffusion coefficient and
// dispersivity) are not negative.
void checkNode(Streams& io, const Model& model, int I) {
  const Soil& soil = model.soil;
  const SLPARM& sl = model.slparm;
  const std::string record = siteRecord(io, "SOIL RECORD OF INPUT FILE");
  const std::string node = " OF SOIL NODE " + std::to_string(I);
  const float ZS = soil.ZS(I);
  if (I == 1) {
    checkValue(io, ZS == 0.0f, ZS, "DEPTH" + node, "ZS", record, "THE FIRST NODE MUST LIE AT THE SURFACE, ZS = 0");
  } else {
    checkValue(io, ZS > soil.ZS(I - 1) && ZS <= 99.0f, ZS, "DEPTH" + node, "ZS", record,
               "ZS MUST BE BELOW THE NODE ABOVE (" + valueText(soil.ZS(I - 1)) + " M) AND AT MOST 99 M");
  }
  const std::pair<const char*, float> texture[] = {{"SAND", sl.SAND(I)}, {"SILT", sl.SILT(I)}, {"CLAY", sl.CLAY(I)}};
  for (const auto& [name, value] : texture) {
    checkValue(io, value >= 0.0f && std::isfinite(value), value, std::string(name) + " CONTENT" + node, name, record,
               std::string(name) + " MUST NOT BE BELOW 0 %");
  }
  checkWithin(io, sl.ROCK(I), 0.0f, 100.0f, "ROCK CONTENT" + node, "ROCK", record, "%");
  checkWithin(io, sl.OM(I), 0.0f, 100.0f, "ORGANIC MATTER CONTENT" + node, "OM", record, "%");
  if (sl.NSALT > 0) {
    checkWithin(io, model.solutes.ASALT(I), 0.0f, 100.0f, "SOLUTE DIFFUSION COEFFICIENT" + node, "ASALT", record);
    checkWithin(io, model.solutes.DISPER(I), 0.0f, 100.0f, "DISPERSIVITY" + node, "DISPER", record, "M");
  }
}

// The lower boundary switches: water 0 = from the soil moisture file, 1 or more = unit
// gradient; heat 0 = from the soil temperature file, 1 = estimated from the annual mean,
// 2 or more = no heat flux.
void checkBoundarySwitches(Streams& io, const Soil& soil) {
  const std::string record = siteRecord(io, "SOIL BOUNDARY RECORD OF INPUT FILE");
  checkRange(io, soil.IVLCBC, 0, NO_UPPER_LIMIT, "LOWER BOUNDARY CONDITION FOR WATER", "IVLCBC", record);
  checkRange(io, soil.ITMPBC, 0, NO_UPPER_LIMIT, "LOWER BOUNDARY CONDITION FOR HEAT", "ITMPBC", record);
}

// Lower boundary, dry-soil albedo and the retention model; version 2 asks for the average soil
// temperature at the keyboard. A negative boundary switch has no meaning: the solver would take
// it for a value from the measured file, which is read only for 0.
void readBoundaries(Model& model, Streams& io, bool version2) {
  SLPARM& sl = model.slparm;
  Soil& soil = model.soil;
  if (version2) {
    io.readListOrStop(SITEFILE, {&soil.IVLCBC, &soil.ITMPBC, &soil.ALBDRY, &soil.ALBEXP});
    checkBoundarySwitches(io, soil);
    checkWithin(io, soil.ALBDRY, 0.0f, 1.0f, "ALBEDO OF DRY SOIL", "ALBDRY", siteRecord(io, "SOIL BOUNDARY RECORD OF INPUT FILE"));
    sl.IWRC = 1;
    if (soil.ITMPBC == 1) {
      const std::string record = siteRecord(io, "SOIL BOUNDARY RECORD OF INPUT FILE");
      io.writeFree(SCREEN, {std::string(" Enter the average soil temperature at depth: ")});
      // The boundary estimate cannot do without it: no answer stops the run.
      const ReadOutcome answer = io.readList(KEYBOARD, {&soil.TSAVG});
      if (!answer.ok()) {
        const std::string frame = " ************************************************";
        inputFault(io, {frame, " NO AVERAGE SOIL TEMPERATURE (TSAVG) WAS GIVEN FOR ITMPBC = 1",
                        " (" + record + "):", answer.message + ".", frame});
      }
      checkWithin(io, soil.TSAVG, -60.0f, 60.0f, "AVERAGE ANNUAL SOIL TEMPERATURE", "TSAVG", "KEYBOARD ANSWER", "C");
    }
  } else {
    io.readListOrStop(SITEFILE, {&soil.IVLCBC, &soil.ITMPBC, &soil.ALBDRY, &soil.ALBEXP, &sl.IWRC});
    checkBoundarySwitches(io, soil);
    checkWithin(io, soil.ALBDRY, 0.0f, 1.0f, "ALBEDO OF DRY SOIL", "ALBDRY", siteRecord(io, "SOIL BOUNDARY RECORD OF INPUT FILE"));
    // Only the three retention models with a defined relation are accepted.
    checkRange(io, sl.IWRC, 1, 3, "SOIL WATER RETENTION MODEL", "IWRC",
               siteRecord(io, "SOIL BOUNDARY RECORD OF INPUT FILE"));
    if (soil.ITMPBC == 1) {
      io.readListOrStop(SITEFILE, {&soil.TSAVG});
      checkWithin(io, soil.TSAVG, -60.0f, 60.0f, "AVERAGE ANNUAL SOIL TEMPERATURE", "TSAVG",
                  siteRecord(io, "AVERAGE SOIL TEMPERATURE RECORD OF INPUT FILE"), "C");
    }
  }
}

// Echo of the boundaries and the surface.
void echoBoundaries(const Model& model, Streams& io) {
  const Soil& soil = model.soil;
  io.write(MAINOUT, "/,/,' SOIL PROPERTIES'");
  if (soil.IVLCBC < 1) {
    io.write(MAINOUT, "/,5X,'INPUT WATER CONTENT SPECIFIED FOR LOWER BOUNDARY OF WATER FLUX'");
  } else {
    io.write(MAINOUT, "/,5X,'UNIT GRADIENT SPECIFIED FOR LOWER BOUNDARY OF WATER FLUX'");
  }
  if (soil.ITMPBC < 1) {
    io.write(MAINOUT, "5X,'INPUT SOIL TEMPERATURE SPECIFIED FOR LOWER BOUNDARY'");
  } else if (soil.ITMPBC == 1) {
    io.write(MAINOUT,
             "5X,'SOIL TEMPERATURE AT LOWER BOUNDARY ESTIMATED BY MODEL',/,5X,'     ASSUMING AVERAGE ANNUAL SOIL TEMPERATURE OF',F5.1,'C'",
             {soil.TSAVG});
  } else {
    io.write(MAINOUT, "5X,'ZERO HEAT FLUX ASSUMED AT LOWER BOUNDARY'");
  }
  io.write(MAINOUT, "/,5X,'ALBEDO OF DRY SOIL AND MOISTURE-DEPENDENCE EXPONENT :',F5.2,F7.2,/,5X,'EMISSIVITY OF SOIL:',F5.2",
           {soil.ALBDRY, soil.ALBEXP, model.lwrcof.EMITS});
}

// The soil record of node I, with the saturated conductivities SATCON and lateral SATKL as
// given (cm/h).
void readNode(Model& model, Streams& io, int I, bool version2, int NWRC, float& SATCON,
              float& SATKL) {
  SLPARM& sl = model.slparm;
  Soil& soil = model.soil;
  Solutes& solutes = model.solutes;
  const bool withSalt = sl.NSALT > 0;
  ListItems items;
  if (version2) {
    items = {&soil.ZS(I), &sl.SOILWRC(I, 3), &sl.SOILWRC(I, 1), &SATCON, &sl.RHOB(I), &sl.SOILWRC(I, 2),
             &sl.SAND(I), &sl.SILT(I), &sl.CLAY(I), &sl.OM(I)};
  } else {
    items = {&soil.ZS(I), &sl.SAND(I), &sl.SILT(I), &sl.CLAY(I), &sl.ROCK(I), &sl.OM(I), &sl.RHOB(I), &SATCON, &SATKL};
    for (int k = 1; k <= NWRC; ++k) items.emplace_back(&sl.SOILWRC(I, k));
  }
  if (withSalt) items.insert(items.end(), {&solutes.ASALT(I), &solutes.DISPER(I)});
  io.readListOrStop(SITEFILE, items);
  if (version2) {
    sl.ROCK(I) = 0.0f;
    SATKL = 0.0f;
  }
  checkNode(io, model, I);
  if (sl.IWRC == 3) sl.SOILWRC(I, 7) = 1.0f - 1.0f / sl.SOILWRC(I, 3);

  // No residual water content in the Campbell model.
  if (sl.IWRC == 1) sl.SOILWRC(I, 4) = 0.0f;
}

// The texture fractions, saturation and conductivities of node I as the model uses them.
void settleNode(Model& model, Streams& io, int I, float SATCON, float SATKL) {
  SLPARM& sl = model.slparm;
  const CONSTN& cn = model.constn;
  // Texture fractions of the fine earth sum to 1; a node without any is refused.
  const float TEXTOT = sl.SAND(I) + sl.SILT(I) + sl.CLAY(I);
  if (TEXTOT <= 0.0f) {
    const std::string frame = " ************************************************";
    inputFault(io, {frame, " SAND, SILT AND CLAY OF SOIL NODE " + std::to_string(I) + " ADD UP TO ZERO",
                    " (" + siteRecord(io, "SOIL RECORD OF INPUT FILE") + ").",
                    " THE TEXTURE OF EVERY SOIL NODE MUST BE GIVEN.", frame});
  }
  const float CF = 1.0f / TEXTOT;
  sl.SAND(I) *= CF;
  sl.SILT(I) *= CF;
  sl.CLAY(I) *= CF;
  sl.ROCK(I) /= 100.0f;
  sl.OM(I) /= 100.0f;

  // Saturation is at most the porosity.
  const float POROS = 1.0f - (sl.OM(I) / cn.RHOOM + (1.0f - sl.OM(I)) / cn.RHOM) * sl.RHOB(I);
  if (sl.SOILWRC(I, 2) > POROS) sl.SOILWRC(I, 2) = POROS;
  checkRetention(io, sl, I, SATCON);

  // Conductivities from cm/h to m/s.
  sl.SATK(I) = SATCON / 360000.0f;
  sl.SATKLAT(I) = SATKL / 360000.0f;
}

// The initial water state of node I from the measured profile: no ice before the solver's first
// call, the solute in solution from the total amount.
void initialWater(Model& model, Streams& io, int I) {
  SLPARM& sl = model.slparm;
  Soil& soil = model.soil;
  const CONSTN& cn = model.constn;
  // Initial water state from the measured profile.
  if (model.run.INPH2O == 1) {
    soil.MATDT(I) = soil.VLCDT(I);
    MATVL2(I, soil.MATDT(I), soil.VLCDT(I), sl);
    soil.TSMEAS(I) = soil.TSDT(I);
    soil.VLCMES(I) = soil.MATDT(I);
  } else {
    if (soil.VLCDT(I) > sl.SOILWRC(I, 2)) soil.VLCDT(I) = sl.SOILWRC(I, 2);
    if (soil.VLCDT(I) <= sl.SOILWRC(I, 4)) {
      const Values message{std::string(" *** Input initial soil water content is less ***"),
                           std::string(" *** than or equal to residual water content. ***")};
      io.writeFree(SCREEN, message);
      io.writeFree(MAINOUT, message);
      throw Abort();
    }
    MATVL1(I, soil.MATDT(I), soil.VLCDT(I), sl);
    soil.TSMEAS(I) = soil.TSDT(I);
    soil.VLCMES(I) = soil.VLCDT(I);
  }
  // Extreme parameters can carry the initial potential beyond the single-precision range, or
  // below that of oven-dry soil, where no curve is followed.
  if (!(soil.MATDT(I) > MATDRY) || !std::isfinite(soil.VLCDT(I))) {
    const std::string frame = " ************************************************";
    inputFault(io, {frame, " THE INITIAL WATER STATE OF SOIL NODE " + std::to_string(I) + " CANNOT BE COMPUTED",
                    " FROM ITS RETENTION PARAMETERS (" + siteRecord(io, "SOIL RECORD OF INPUT FILE") + ")",
                    " AND ITS INITIAL WATER CONTENT OR POTENTIAL.", frame});
  }

  // No ice before the solver's first call; solute in solution from the total amount.
  soil.VICDT(I) = 0.0f;
  soil.ICESDT(I) = 0;
  for (int J = 1; J <= sl.NSALT; ++J) {
    soil.CONCDT(J, I) = soil.SALTDT(J, I) / (soil.VLCDT(I) * cn.RHOL / sl.RHOB(I) + sl.SALTKQ(J, I));
  }
}

}  // namespace

void inputSoil(Model& model, Streams& io) {
  SLPARM& sl = model.slparm;
  Soil& soil = model.soil;
  Solutes& solutes = model.solutes;
  const bool version2 = model.run.IVERSION == 2;
  const bool withSalt = sl.NSALT > 0;
  readBoundaries(model, io, version2);
  echoBoundaries(model, io);

  // Column header; retention parameters per node.
  io.write(MAINOUT, soilHeader(sl.IWRC, withSalt));
  const int NWRC = sl.IWRC == 1 ? 3 : (sl.IWRC == 2 ? 5 : 6);

  // The soil nodes, top first.
  for (int I = 1; I <= soil.NS; ++I) {
    float SATCON = 0.0f, SATKL = 0.0f;
    readNode(model, io, I, version2, NWRC, SATCON, SATKL);
    settleNode(model, io, I, SATCON, SATKL);
    // Echo row.
    Values row{soil.ZS(I), 100.0f * sl.SAND(I), 100.0f * sl.SILT(I), 100.0f * sl.CLAY(I), 100.0f * sl.ROCK(I),
               100.0f * sl.OM(I), sl.RHOB(I), SATCON, SATKL};
    for (int k = 1; k <= NWRC; ++k) row.emplace_back(sl.SOILWRC(I, k));
    if (withSalt) row.insert(row.end(), {solutes.ASALT(I), solutes.DISPER(I)});
    io.write(MAINOUT, soilRow(sl.IWRC), row);

    initialWater(model, io, I);
  }
}

}  // namespace talm
