// Site file, residue section: the largest water content of residue, the residue description
// (constant, given here, or changing with time and read from the residue file on stream 51),
// and the initial water content of the residue.
#include <algorithm>
#include <string>

#include "input/inputsections.h"
#include "properties/reshum.h"
#include "textio/runstop.h"

namespace talm {

void inputResidue(Model& model, Streams& io) {
  Residue& res = model.residue;
  const RSPARM& rs = model.rsparm;

  // 21. No residue nodes: nothing is read.
  if (res.NR < 1) {
    res.NRCHANG = 0;
    res.ZRTHIK = 0.0f;
    return;
  }

  // 22. Largest water content, then the residue record(s).
  float HUM = 0.999f, DHDW = 0.0f;
  RESHUM(2, HUM, DHDW, res.GMCMAX, 0.0f, rs, model.constn);
  float& GMCDT = res.GMCDT(1);
  if (model.run.IVERSION == 2) {
    io.readListOrStop(SITEFILE, {&res.COVER, &res.ALBRES, &res.RLOAD, &res.ZRTHIK, &GMCDT, &res.RESCOF});
    res.NRCHANG = 0;
    res.RESTKB = 4.0f;
  } else {
    io.readListOrStop(SITEFILE, {&res.NRCHANG, &GMCDT});
    checkRange(io, res.NRCHANG, 0, NO_UPPER_LIMIT, "RESIDUE CHANGE SWITCH", "NRCHANG",
               siteRecord(io, "RESIDUE SWITCH RECORD OF INPUT FILE"));
    if (res.NRCHANG == 0) {
      io.readListOrStop(SITEFILE, {&res.ZRTHIK, &res.RLOAD, &res.COVER, &res.ALBRES, &res.RESCOF, &res.RESTKB});
    }
  }

  if (res.NRCHANG == 0) {
    // Values no residue layer can have; the echo shows each within its field.
    const std::string record = siteRecord(io, "RESIDUE RECORD OF INPUT FILE");
    checkWithin(io, res.ZRTHIK, 0.0f, 99.0f, "THICKNESS OF THE RESIDUE LAYER", "ZRTHIK", record, "CM");
    checkWithin(io, res.RLOAD, 0.0f, 999999.0f, "RESIDUE LOADING", "RLOAD", record, "KG/HA");
    checkWithin(io, res.COVER, 0.0f, 1.0f, "FRACTION OF GROUND COVERED BY RESIDUE", "COVER", record);
    checkWithin(io, res.ALBRES, 0.0f, 1.0f, "ALBEDO OF THE RESIDUE", "ALBRES", record);
    checkValue(io, res.RESCOF > 0.0f && res.RESCOF <= 999999.0f, res.RESCOF, "VAPOUR TRANSFER RESISTANCE OF THE RESIDUE",
               "RESCOF", record, "RESCOF MUST BE ABOVE 0 AND AT MOST 999999");
    checkWithin(io, res.RESTKB, 0.0f, 999.0f, "WIND COEFFICIENT FOR THERMAL CONVECTION", "RESTKB", record);
    // 23. Echo (thickness in cm and loading in kg/ha as read), then internal units. A layer of
    // some thickness without mass would have no density: it is refused.
    io.write(MAINOUT,
             "/,/,' RESIDUE PARAMETERS',/,/,5X,'THICKNESS OF RESIDUE LAYER :',F5.2,' CM',/,5X,'RESIDUE LOADING :',F7.0,' KG/HA',/,5X,'FRACTION OF GROUND COVERED BY RESIDUE :',F5.2,/,5X,'ALBEDO OF RESIDUE :',F5.2,/,5X,'VAPOR TRANSFER RESISTANCE FROM RESIDUE :',F7.0,/,5X,'WIND COEFFICIENT FOR THERMAL CONVECTION :',F6.2,/,5X,'TEMPERATURE COEFF. FOR THERMAL CONVECTION :',F6.3,/,5X,'EMISSIVITY OF RESIDUE :',F5.2,/,5X,'MOISTURE PARAMETERS FOR RESIDUE :',F7.2,F5.2,/,5X,'MAXIMUM MOISTURE CONTENT FOR RESIDUE :',F5.2,' KG/KG'",
             {res.ZRTHIK, res.RLOAD, res.COVER, res.ALBRES, res.RESCOF, res.RESTKB, rs.RESTKA,
              model.lwrcof.EMITR, rs.RESMA, rs.RESMB, res.GMCMAX});
    if (res.ZRTHIK > 0.0f && res.RLOAD <= 0.0f) {
      const std::string frame = " ************************************************";
      inputFault(io, {frame, " THE RESIDUE LAYER HAS A THICKNESS (ZRTHIK) BUT NO",
                      " POSITIVE LOADING (RLOAD; RESIDUE RECORD OF INPUT FILE).",
                      " RLOAD MUST BE GREATER THAN ZERO WHEN ZRTHIK IS.", frame});
    }
    res.RLOAD /= 10000.0f;
    res.ZRTHIK /= 100.0f;
  } else {
    // 24. The residue file.
    std::string record;
    const ReadOutcome outcome = io.readRecord(SITEFILE, record);
    if (!outcome.ok()) throw IoFailure(outcome.message);
    const std::string field = checkNamedInput(io, record, "RESIDUE FILE");
    const bool opened = io.openExisting(RESFILE, fileName(field));
    io.write(MAINOUT,
             "/,/,' RESIDUE PARAMETERS',/,/,5X,'TEMPERATURE COEFF. FOR THERMAL CONVECTION :',F6.3,/,5X,'EMISSIVITY OF RESIDUE :',F5.2,/,5X,'MOISTURE PARAMETERS FOR RESIDUE :',F7.2,F5.2,/,5X,'MAXIMUM MOISTURE CONTENT FOR RESIDUE :',F5.2,' KG/KG',/,5X,'INPUT FILE FOR RESIDUE STATUS : ',A80",
             {rs.RESTKA, model.lwrcof.EMITR, rs.RESMA, rs.RESMB, res.GMCMAX, field});
    if (!opened) {
      io.write(SCREEN, "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A80", {field});
      io.write(SCREEN,
               "/,' Check that filename and path for the residue ',/,' file listed in the site characteristics file is correct.',/");
      throw Abort();
    }
  }

  // 25. The initial water content is at most the largest.
  GMCDT = std::min(GMCDT, res.GMCMAX);
}

}  // namespace talm
