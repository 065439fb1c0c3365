// Site file, first records: run title and period, the site (latitude, slope, aspect, solar noon,
// elevation and from it the mean air pressure), the node counts and the time step, and the
// roughness and ponding limit of the bare surface.
#include <cmath>
#include <string>
#include <vector>

#include "input/inputsections.h"
#include "model/calendar.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// The time step must divide the day, and the start hour must be a step end. The screen
// message follows one empty record, the main output file's two.
void checkTimeStep(Streams& io, int NHRPDT, int HRSTAR) {
  std::vector<std::string> screen, mainFile;
  if (NHRPDT <= 0 || 24 % NHRPDT != 0) {
    const std::string frame = " ************************************************";
    screen = {frame, " PARAMETER FOR THE NUMBER OF HOURS PER TIME STEP", " (NHRPDT; LINE D OF INPUT FILE) IS NOT VALID. ",
              " NHRPDT MUST BE EVENLY DIVISIBLE INTO 24 HOURS.", frame};
    mainFile = screen;
    mainFile[1] = " THE PARAMETER FOR THE NUMBER OF HOURS PER TIME";
  } else if (HRSTAR % NHRPDT != 0) {
    const std::string frame = " **************************************************";
    screen = {frame,
              " THE PARAMETER FOR THE NUMBER OF HOURS PER TIME",
              " STEP (NHRPDT; LINE D OF INPUT FILE) IS NOT",
              " COMPATIBLE WITH THE BEGINNING HOUR FOR THE",
              " SIMULATION (HRSTAR; LINE B OF INPUT FILE). ",
              " HRSTAR MUST BE ZERO OR EVENLY DIVISIBLE BY NHRPDT.",
              frame};
    mainFile = screen;
    mainFile[4] = " SIMULATION (HRSTAR; LINE B OF INPUT FILE).";
  } else {
    return;
  }
  io.writeFree(SCREEN);
  for (const std::string& line : screen) io.writeFree(SCREEN, {line});
  io.writeFree(MAINOUT);
  io.writeFree(MAINOUT);
  for (const std::string& line : mainFile) io.writeFree(MAINOUT, {line});
  throw Abort();
}

}  // namespace

void inputSite(Model& model, Streams& io) {
  Clock& clock = model.clock;
  Site& site = model.site;
  const RunOptions& run = model.run;

  // 1.-3. Title, period and site.
  io.readTextOrStop(SITEFILE, site.TITLE);
  io.readListOrStop(SITEFILE, {&clock.JSTART, &clock.HRSTAR, &clock.YRSTAR, &clock.JEND, &clock.YREND});
  const std::string recordB = siteRecord(io, "LINE B OF INPUT FILE");
  checkRange(io, clock.JSTART, 1, 366, "BEGINNING DAY OF THE SIMULATION", "JSTART", recordB);
  checkRange(io, clock.HRSTAR, 0, 24, "BEGINNING HOUR OF THE SIMULATION", "HRSTAR", recordB);
  checkRange(io, clock.YRSTAR, FIRST_YEAR, LAST_YEAR, "BEGINNING YEAR OF THE SIMULATION", "YRSTAR", recordB);
  checkRange(io, clock.JEND, 1, 366, "LAST DAY OF THE SIMULATION", "JEND", recordB);
  checkRange(io, clock.YREND, FIRST_YEAR, LAST_YEAR, "YEAR OF THE LAST DAY OF THE SIMULATION", "YREND", recordB);
  checkRange(io, clock.JSTART, 1, daysInYear(clock.YRSTAR), "BEGINNING DAY OF THE SIMULATION", "JSTART", recordB);
  checkRange(io, clock.JEND, 1, daysInYear(clock.YREND), "LAST DAY OF THE SIMULATION", "JEND", recordB);
  // The run ends at hour 24 of its last day, which must lie after the start; a start at hour 24
  // is the end of its day.
  const long long startDay = 1000LL * clock.YRSTAR + clock.JSTART;
  const long long endDay = 1000LL * clock.YREND + clock.JEND;
  if (endDay < startDay || (endDay == startDay && clock.HRSTAR == 24)) {
    const std::string frame = " ************************************************";
    inputFault(io, {frame,
                    " THE LAST DAY OF THE SIMULATION (JEND = " + std::to_string(clock.JEND) + ", YREND = " +
                        std::to_string(clock.YREND) + ";",
                    " " + recordB + ") IS NOT VALID.",
                    " THE RUN MUST END AFTER IT BEGINS (DAY " + std::to_string(clock.JSTART) + ", HOUR " +
                        std::to_string(clock.HRSTAR) + ", OF " + std::to_string(clock.YRSTAR) + ").",
                    frame});
  }
  float ALTDEG = 0.0f, ALTMIN = 0.0f, SLP = 0.0f, ASPEC = 0.0f, ELEV = 0.0f;
  io.readListOrStop(SITEFILE, {&ALTDEG, &ALTMIN, &SLP, &ASPEC, &site.HRNOON, &ELEV});
  const std::string recordC = siteRecord(io, "LINE C OF INPUT FILE");
  {
    // Minutes take the sign of the degrees (step 9).
    const float minutes = ALTDEG < 0.0f && ALTMIN > 0.0f ? -ALTMIN : ALTMIN;
    const float latitude = ALTDEG + minutes / 60.0f;
    checkValue(io, ALTMIN >= 0.0f && ALTMIN < 60.0f, ALTMIN, "MINUTES OF THE LATITUDE", "ALTMIN", recordC,
               "ALTMIN MUST BE FROM 0 TO BELOW 60; THE MINUTES TAKE THE SIGN OF THE DEGREES");
    checkValue(io, std::fabs(latitude) <= 90.0f, latitude, "LATITUDE", "ALTDEG + ALTMIN/60", recordC,
               "THE LATITUDE MUST BE FROM -90 TO 90 DEGREES");
  }
  // Slopes of 45 degrees and more are beyond a column of soil (and beyond the field of the echo).
  checkValue(io, SLP >= 0.0f && SLP < 100.0f, SLP, "SLOPE OF THE GROUND", "SLP", recordC,
             "SLP MUST BE FROM 0 TO BELOW 100 %");
  checkWithin(io, ASPEC, 0.0f, 360.0f, "ASPECT OF THE SLOPE", "ASPEC", recordC, "DEGREES");
  checkWithin(io, site.HRNOON, 0.0f, 24.0f, "HOUR OF SOLAR NOON", "HRNOON", recordC, "H");
  // From the shore of the Dead Sea to above the highest summit: the pressure stays finite and
  // the echo within its field.
  checkWithin(io, ELEV, -500.0f, 9000.0f, "ELEVATION OF THE SITE", "ELEV", recordC, "M");

  // 4. Counts, tolerance, time step and debug schedule; every count is checked at once.
  int NPLANT = 0, NSP = 0, NR = 0, NS = 0, NSALT = 0;
  ListItems items{&NPLANT, &NSP, &NR, &NS, &NSALT, &site.TOLER, &clock.NHRPDT};
  appendItems(items, clock.LEVEL, 1, 6);
  io.readListOrStop(SITEFILE, items);
  const std::string recordD = siteRecord(io, "LINE D OF INPUT FILE");
  checkRange(io, NPLANT, 0, MXPLNT, "NUMBER OF PLANT SPECIES", "NPLANT", recordD);
  checkRange(io, NSP, 0, MXSNOW, "NUMBER OF SNOW NODES", "NSP", recordD);
  checkRange(io, NR, 0, MXRES, "NUMBER OF RESIDUE NODES", "NR", recordD);
  checkRange(io, NS, 2, MXSOIL, "NUMBER OF SOIL NODES", "NS", recordD);
  checkRange(io, NSALT, 0, MXSALT, "NUMBER OF SOLUTE SPECIES", "NSALT", recordD);
  // No iteration can meet a tolerance of 0.
  checkValue(io, site.TOLER > 0.0f && std::isfinite(site.TOLER), site.TOLER, "CONVERGENCE TOLERANCE", "TOLER", recordD,
             "TOLER MUST BE ABOVE 0");
  model.canopy.NPLANT = NPLANT;
  model.snow.NSP = NSP;
  model.residue.NR = NR;
  model.soil.NS = NS;
  model.slparm.NSALT = NSALT;

  // 5. A start at hour 0 is held as hour 24 of the day before; pressure from the elevation.
  if (clock.HRSTAR == 0) {
    clock.HRSTAR = 24;
    clock.JSTART -= 1;
  }
  model.constn.PRESUR = 101300.0f * std::exp(-ELEV / 8278.0f);

  // 6.-8. Echo of the period, the input version and the site.
  io.write(MAINOUT, "' ',A80", {site.TITLE});
  io.write(MAINOUT,
           "/,5X,'SIMULATION BEGINS ON DAY',I4,', HOUR',I3,', OF ',I4,/,5X,'SIMULATION ENDS   ON DAY',I4,', HOUR 24  OF ',I4",
           {clock.JSTART, clock.HRSTAR, clock.YRSTAR, clock.JEND, clock.YREND});
  io.writeFree(SCREEN);
  io.writeFree(MAINOUT);
  if (run.IVERSION == 2) {
    io.writeFree(SCREEN, {std::string("     Input format follows version 2.x")});
    io.writeFree(MAINOUT, {std::string("     INPUT FORMAT FOLLOWS VERSION 2.x")});
  } else {
    io.writeFree(SCREEN, {std::string("     Input format follows version 3.x")});
    io.writeFree(MAINOUT, {std::string("     INPUT FORMAT FOLLOWS VERSION 3.x")});
  }
  if (run.IFLAGSI == 0) {
    io.writeFree(SCREEN, {std::string("     with weather file in mixed English/SI units")});
    io.writeFree(MAINOUT, {std::string("     WITH WEATHER FILE IN MIXED ENGLISH/SI UNITS")});
  } else {
    io.writeFree(SCREEN, {std::string("     with weather file in metric units only")});
    io.writeFree(MAINOUT, {std::string("     WITH WEATHER FILE IN METRIC UNITS ONLY")});
  }
  io.write(MAINOUT,
           "/,/,' GENERAL SITE DESCRIPTION',/,/,5X,'LATITUDE  :',F5.1,' DEGREES ',F5.2,' MINUTES',/,5X,'SLOPE     : ',F5.2,' %',/,5X,'ASPECT    : ',F5.1,' DEGREES FROM NORTH',/,5X,'SOLAR NOON: ',F5.2,' HOURS',/,5X,'ELEVATION : ',F5.0,' M',/,5X,'PRESSURE  : ',F5.1,' KPA'",
           {ALTDEG, ALTMIN, SLP, ASPEC, site.HRNOON, ELEV, model.constn.PRESUR / 1000.0f});

  // 9. Site geometry in radians; minutes take the sign of the degrees.
  if (ALTDEG < 0.0f && ALTMIN > 0.0f) ALTMIN = -ALTMIN;
  site.ALATUD = (ALTMIN / 60.0f + ALTDEG) * 3.14159f / 180.0f;
  site.SLOPE = std::atan(SLP / 100.0f);
  site.ASPECT = ASPEC * 3.14159f / 180.0f;
  site.WDT = clock.NHRPDT == 1 ? 0.6f : 1.0f;

  // 10. The time step.
  checkTimeStep(io, clock.NHRPDT, clock.HRSTAR);

  // 11. Surface roughness, measurement height and ponding limit.
  float ZMCM = 0.0f, PONDCM = 0.0f;
  io.readListOrStop(SITEFILE, {&ZMCM, &site.HEIGHT, &PONDCM});
  // The wind profile above the surface needs a measurement height above the roughness, and the
  // roughness of a soil or residue surface is below a metre.
  const std::string surface = siteRecord(io, "SURFACE RECORD OF INPUT FILE");
  checkValue(io, site.HEIGHT > 0.0f && site.HEIGHT <= 999.0f, site.HEIGHT, "HEIGHT OF INSTRUMENTATION", "HEIGHT",
             surface, "HEIGHT MUST BE ABOVE 0 AND AT MOST 999 M");
  checkValue(io, ZMCM > 0.0f && ZMCM < 100.0f && ZMCM / 100.0f < site.HEIGHT, ZMCM,
             "ROUGHNESS LENGTH OF THE SOIL OR RESIDUE SURFACE", "ZMCM", surface,
             "ZMCM MUST BE ABOVE 0, BELOW 100 CM AND BELOW THE HEIGHT OF INSTRUMENTATION");
  site.ZMSRF = ZMCM / 100.0f;
  site.ZHSRF = 0.2f * site.ZMSRF;
  const float ZHCM = 100.0f * site.ZHSRF;
  checkWithin(io, PONDCM, 0.0f, 99.9f, "MAXIMUM DEPTH OF PONDING", "PONDMX", surface, "CM");
  site.PONDMX = PONDCM / 100.0f;
  site.ZERSRF = 0.0f;
  io.write(MAINOUT,
           "/,/,' WIND PROFILE AND SURFACE PARAMETERS',/,/,5X,'ZM :',F5.2,' CM FOR SOIL OR RESIDUE SURFACE ',/,5X,'ZH :',F5.2,' CM FOR SOIL OR RESIDUE SURFACE ',/,5X,'ZERO PLANE DISPLACEMENT :',F5.2,' M',/,5X,'HEIGHT OF INSTRUMENTATION :',F5.1,' M',/,5X,'MAXIMUM DEPTH OF PONDING :',F4.1,' CM',/,/,/,1X,'ATMOSPHERIC CONDITIONS',/,/,5X,'MAXIMUM CLEAR-SKY TRANSMISSIVITY :',F5.2,/,5X,'CLEAR-SKY LONG-WAVE EMISSIVITY PARAMETERS :',F6.3,E15.3",
           {ZMCM, ZHCM, site.ZERSRF, site.HEIGHT, PONDCM, model.swrcoe.DIFATM, model.lwrcof.EMATM1, model.lwrcof.EMATM2});
}

}  // namespace talm
