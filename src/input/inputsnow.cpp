// Site file, snow section: the temperature that decides between rain and snow, the roughness of
// the snow surface, the echo of the built-in snow parameters, and the initial snow layers with
// their node depths below the snow surface.
#include <string>

#include "input/inputsections.h"

namespace talm {

void inputSnow(Model& model, Streams& io) {
  Snow& snow = model.snow;

  // 18. Snow record.
  float ZMSPCM = 0.0f;
  if (model.run.IVERSION == 2) {
    io.readListOrStop(SITEFILE, {&snow.SNOTMP, &ZMSPCM});
    snow.ISNOTMP = 1;
  } else {
    io.readListOrStop(SITEFILE, {&snow.ISNOTMP, &snow.SNOTMP, &ZMSPCM});
  }
  checkValue(io, ZMSPCM > 0.0f && ZMSPCM < 100.0f && ZMSPCM / 100.0f < model.site.HEIGHT, ZMSPCM,
             "ROUGHNESS LENGTH OF THE SNOW SURFACE", "ZMSPCM", siteRecord(io, "SNOW RECORD OF INPUT FILE"),
             "ZMSPCM MUST BE ABOVE 0, BELOW 100 CM AND BELOW THE HEIGHT OF INSTRUMENTATION");
  snow.ZMSP = ZMSPCM / 100.0f;
  snow.ZHSP = 0.2f * snow.ZMSP;
  const float ZHSPCM = 100.0f * snow.ZHSP;
  const std::string OSNOTMP = snow.ISNOTMP == 1 ? " C AIR TEMPERATURE      " : " C WET BULB TEMPERATURE ";

  // 19. Echo with the built-in snow parameters.
  const SPPROP& sp = model.spprop;
  const SPWATR& sw = model.spwatr;
  const METASP& me = model.metasp;
  io.write(MAINOUT,
           "/,/,' SNOW PARAMETERS',/,/,5X,'MAXIMUM TEMPERATURE FOR SNOWFALL :',F5.2,A24,/,5X,'WIND-PROFILE PARAMETERS FOR SNOW: ZM =',F5.2,' CM    ZH =',F5.2,' CM',/,5X,'GRAIN-SIZE DIAMETER PARAMETERS :',F5.2,F6.2,F8.1,/,5X,'SOLAR RADIATION EXTINCTION COEFFICIENT PARAMETER :',F6.2,/,5X,'EMISSIVITY OF SNOWPACK :',F5.2,/,5X,'COEFFICIENT AND EXPONENT FOR ALBEDO :',F5.2,F7.2,/,5X,'COEFFICIENTS AND EXPONENT FOR THEMAL COND.:',F6.3,F7.2,F7.1,/,5X,'VAPOR DIFFUSIVITY AND TEMP-DEPENDENCE EXPONENT :',F8.5,' M**2',F7.1,/,5X,'LAG COEFFICIENTS FOR SNOWCOVER OUTFLOW :',F5.1,F6.1,F6.1,F8.1,/,5X,'MAX AND MIN WATER HOLDING CAPACITY AND WHC DENSITY  :',F5.2,' M/M',F7.3,' M/M',F8.1,' KG/M**3',/,5X,'COMPACTION AND SETTLING PARAMETERS :',F5.2,F7.1,F7.2,F7.2,F7.1,F8.1",
           {snow.SNOTMP, OSNOTMP, ZMSPCM, ZHSPCM, sp.G1, sp.G2, sp.G3, sp.EXTSP, model.lwrcof.EMITSP,
            model.swrcoe.SNOCOF, model.swrcoe.SNOEXP, sp.TKSPA, sp.TKSPB, sp.TKSPEX, sp.VDIFSP, sp.VAPSPX,
            sw.CLAG1, sw.CLAG2, sw.CLAG3, sw.CLAG4, sw.PLWMAX, sw.PLWHC, sw.PLWDEN, me.CMET1, me.CMET2,
            me.CMET3, me.CMET4, me.CMET5, me.SNOMAX});

  // 20. Snow layers, top first; a layer holding liquid water is at 0 C. Node 1 lies at the
  // surface, the others at the middle of their layers, entry NSP+1 at the bottom of the pack.
  const int NSP = snow.NSP;
  if (NSP <= 0) return;
  // A layer has a thickness and holds ice, no denser than ice itself; its liquid water fits in
  // the pores the ice leaves.
  const float RHOI = model.constn.RHOI;
  for (int I = 1; I <= NSP; ++I) {
    io.readListOrStop(SITEFILE, {&snow.DZSP(I), &snow.TSPDT(I), &snow.DLWDT(I), &snow.RHOSP(I)});
    const std::string record = siteRecord(io, "SNOW LAYER RECORD OF INPUT FILE");
    const std::string layer = " OF SNOW LAYER " + std::to_string(I);
    checkValue(io, snow.DZSP(I) > 0.0f && snow.DZSP(I) <= 100.0f, snow.DZSP(I), "THICKNESS" + layer, "DZSP", record,
               "DZSP MUST BE ABOVE 0 AND AT MOST 100 M");
    checkValue(io, snow.TSPDT(I) <= 0.0f && snow.TSPDT(I) >= -100.0f, snow.TSPDT(I), "TEMPERATURE" + layer, "TSPDT",
               record, "TSPDT MUST BE FROM -100 TO 0 C: SNOW MELTS AT 0 C");
    checkValue(io, snow.RHOSP(I) > 0.0f && snow.RHOSP(I) <= RHOI, snow.RHOSP(I), "DENSITY" + layer, "RHOSP", record,
               "RHOSP MUST BE ABOVE 0 AND AT MOST THE DENSITY OF ICE, " + valueText(RHOI) + " KG/M3");
    const float pores = snow.DZSP(I) * (1.0f - snow.RHOSP(I) / RHOI);
    checkValue(io, snow.DLWDT(I) >= 0.0f && snow.DLWDT(I) <= pores, snow.DLWDT(I), "LIQUID WATER" + layer, "DLWDT", record,
               "DLWDT MUST BE FROM 0 TO THE PORE SPACE OF THE LAYER, DZSP (1 - RHOSP/" + valueText(RHOI) +
                   ") = " + valueText(pores) + " M");
    snow.ICESPT(I) = snow.DLWDT(I) > 0.0f ? 1 : 0;
  }
  snow.ZSP(1) = 0.0f;
  float total = snow.DZSP(1);
  for (int I = 2; I <= NSP; ++I) {
    snow.ZSP(I) = total + snow.DZSP(I) / 2.0f;
    total += snow.DZSP(I);
  }
  snow.ZSP(NSP + 1) = total;
}

}  // namespace talm
