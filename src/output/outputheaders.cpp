// Headers of the output files of OUTPUT, written once at the start of the run: titles, the node
// depths over the soil columns, and the layer labels of the canopy files.
#include <string>

#include "output/canopycolumns.h"
#include "output/outputsections.h"
#include "output/outputunits.h"

namespace talm {

namespace {

// A free-format title of one or two text items, then the node depths with `layout`.
void soilHeader(const Model& m, Streams& io, int unit, const Values& title, const char* layout) {
  io.writeFree(unit, title);
  Values depths;
  appendValues(depths, m.soil.ZS, 1, m.soil.NS);
  io.write(unit, layout, depths);
}

// A title of one text item, or of two written with nothing between them: joined into one item,
// so that the title stays one record however long it is.
Values text(const char* a) { return {std::string(a)}; }
Values text(const char* a, const char* b) { return {std::string(a) + b}; }

// Column count, marker and the labels of the air columns of a canopy layer file.
Values layerHeader(int n, float marker) {
  Values v{n, marker, std::string(" ABOVE")};
  appendLayerLabels(v, n, "   TOP");
  return v;
}

}  // namespace

void writeOutputHeaders(const Model& m, Streams& io) {
  const auto& LVLOUT = m.run.LVLOUT;
  const int NSALT = m.slparm.NSALT;

  if (LVLOUT(2) > 0) {
    io.write(CMPOUT,
             "' COMPARISON OF PREDICTED AND MEASURED PROFILES',/,/,'  N  DY HR  YR   DEPTH     "
             "MOISTURE      TEMPERATURE    SOLUTES',/,26X,'MEAS  PRED     MEAS  PRED    PREDICTED'");
  }
  if (LVLOUT(3) > 0) {
    soilHeader(m, io, TMPOUT, text("AVERAGE PREDICTED SOIL TEMPERATURES FOR EACH NODE (C)"),
               "'  DY HR  YR ',50F6.2");
  }
  if (LVLOUT(4) > 0) {
    soilHeader(m, io, VWCOUT,
               text("AVERAGE PREDICTED TOTAL (LIQUID + ICE) SOIL WATER CONTENT ",
                    "FOR EACH NODE (M3/M3)"),
               "'  DY HR  YR ',50F6.2");
  }
  if (LVLOUT(5) > 0) {
    soilHeader(m, io, VLCOUT,
               text("AVERAGE PREDICTED LIQUID WATER CONTENT FOR EACH NODE (M3/M3)"),
               "'  DY HR  YR ',50F6.2");
  }
  if (LVLOUT(6) > 0) {
    soilHeader(m, io, MATOUT, text("AVERAGE PREDICTED MATRIC POTENTIAL FOR EACH NODE (METERS)"),
               "'  DY HR  YR ',50F10.2");
  }
  if (LVLOUT(7) > 0) {
    // Air labels, then the leaf labels of every species.
    const int n = canopyColumnCount(LVLOUT(7));
    Values v = layerHeader(n, 99.9f);
    for (int J = 1; J <= m.canopy.NPLANT; ++J) appendLayerLabels(v, n, "  LEAF");
    io.write(TCNOUT,
             "'CANOPY AIR AND LEAF TEMPERATURES FOR THE BOTTOM',I3,' CANOPY LAYERS (C); ABSENT "
             "LAYERS ARE DESIGNATED BY',F5.1,/,'  DY HR  YR  NC ',91(A6)",
             v);
  }
  if (LVLOUT(8) < 0) {
    io.write(HUMOUT,
             "'CANOPY RELATIVE HUMIDITY FOR THE BOTTOM',I3,' CANOPY LAYERS (%); ABSENT LAYERS "
             "ARE DESIGNATED BY',F6.1,/,'  DY HR  YR  NC ',11(A6)",
             layerHeader(canopyColumnCount(LVLOUT(8)), 999.9f));
  } else if (LVLOUT(8) > 0) {
    io.write(HUMOUT,
             "'CANOPY VAPOR PRESSURE FOR THE BOTTOM',I3,' CANOPY LAYERS (kPA); ABSENT LAYERS "
             "ARE DESIGNATED BY',F6.3,/,'  DY HR  YR  NC ',11(A6)",
             layerHeader(canopyColumnCount(LVLOUT(8)), 9.999f));
  }
  if (LVLOUT(12) > 0) {
    soilHeader(m, io, FLOOUT,
               text("TOTAL WATER FLUX BETWEEN SOIL NODES (MM; DOWNWARD POSITIVE)"),
               "'  DY HR  YR ',F3.1,50F6.2");
  }
  if (LVLOUT(13) > 0) {
    soilHeader(m, io, RXTOUT, text("WATER EXTRACTED BY ROOTS FROM EACH LAYER (M)"),
               "'  DY HR  YR ',50F10.2");
  }
  if (LVLOUT(14) > 0) {
    soilHeader(m, io, LATOUT,
               text("LATERAL FLOW EXITING FROM SOIL EACH LAYER (M); NEGATIVE INDICATES LOSS "
                    "FROM PROFILE"),
               "'  DY HR  YR ',50F10.2");
  }
  if (LVLOUT(16) > 0 && NSALT > 0) {
    soilHeader(m, io, SLTOUT,
               text("AVERAGE PREDICTED SALT CONCENTRATION ", "FOR EACH NODE (MOLES/KG OF SOIL)"),
               "'  DY HR  YR   #',50F10.2");
  }
  if (LVLOUT(17) > 0 && NSALT > 0) {
    soilHeader(m, io, CONOUT,
               text("AVERAGE PREDICTED SOLUTE CONCENTRATION ",
                    "FOR EACH NODE (MOLES/LITER OF SOIL WATER)"),
               "'  DY HR  YR   #',50F10.2");
  }
  if (LVLOUT(18) > 0) {
    io.writeFree(CSMOUT,
                 text(" DAY HR YEAR  nc nsp albcan albsrf   d_e  zm_e wind-nc  T-nc  T-srf "
                      "SWDwn-nc  SWup-nc LWDwn-nc  LWup-nc    H-nc   LE-nc  Melt(mm)"));
    io.writeFree(CSMOUT,
                 text("                                     (m)   (m)    m/s    (C)    (C)   "
                      "(W/m2)   (W/m2)   (W/m2)   (W/m2)  (W/m2)  (W/m2)  (mm)"));
  }
  if (LVLOUT(19) > 0) {
    io.write(WNDOUT,
             "'CANOPY WIND SPEED FOR THE BOTTOM',I3,' CANOPY LAYERS (m/s); ABSENT LAYERS ARE "
             "DESIGNATED BY',F6.1,/,'  DY HR  YR  NC ',11(A6)",
             layerHeader(canopyColumnCount(LVLOUT(19)), 99.9f));
  }
}

}  // namespace talm
