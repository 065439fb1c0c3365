// The sections of the site file, read in file order by INPUT, and what they share: the stream
// numbers of the files involved and the reporting of a fatal input error.
#pragma once

#include <string>
#include <vector>

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

inline constexpr int SITEFILE = 11;    // site file
inline constexpr int MOISTFILE = 13;   // soil moisture file: initial water profile
inline constexpr int TEMPFILE = 14;    // soil temperature file: initial temperature profile
inline constexpr int MAINOUT = 21;     // main output file: the input echo
inline constexpr int LASTOUT = 39;     // output files of the run are streams MAINOUT .. LASTOUT
inline constexpr int GROWTHFILE = 40;  // plant growth file of species J is stream GROWTHFILE + J
inline constexpr int RESFILE = 51;     // residue file

// The years a run and its dated records may lie in; beyond them the day counts between dates
// would overflow.
inline constexpr int FIRST_YEAR = 1;
inline constexpr int LAST_YEAR = 9999;

// The smallest characteristic leaf dimension (cm): a tenth of a millimetre, finer than any needle.
// The boundary-layer resistances go as its square root; far below it the leaves' exchange with
// the canopy air becomes so fast that the single-precision leaf balance no longer closes.
inline constexpr float MINLEAF = 0.01f;

// Limits of the measured soil profiles, beyond which no soil can be: temperature (C), volumetric
// water content (m3/m3) and matric potential (m).
struct ProfileLimits {
  float LOW, HIGH;
  const char* WHAT;   // the quantity, for messages
  const char* UNITS;  // its unit, for messages
};
inline ProfileLimits profileLimits(bool moisture, int INPH2O) {
  if (!moisture) return {-90.0f, 90.0f, "SOIL TEMPERATURE", "C"};
  if (INPH2O == 1) return {-1.0e7f, 1000.0f, "MATRIC POTENTIAL", "M"};
  return {0.0f, 1.0f, "WATER CONTENT", "M3/M3"};
}

// Title, period, site, counts and time step, surface.
void inputSite(Model& model, Streams& io);
// Dead plant material, plant records, stomatal records and the plant description.
void inputPlants(Model& model, Streams& io);
// Snow parameters and initial snow layers.
void inputSnow(Model& model, Streams& io);
// Residue description, constant or from the residue file.
void inputResidue(Model& model, Streams& io);
// Diffusivity, half-life, partition coefficients and initial amounts of each solute.
void inputSolutes(Model& model, Streams& io);
// Initial soil temperature and water profiles from their files.
void inputProfiles(Model& model, Streams& io);
// Lower boundary switches and the soil records of every node; initial water state.
void inputSoil(Model& model, Streams& io);

// Writes each line free-format to the screen after one empty record and to the main output
// file (when open) after two empty records, then throws Abort.
[[noreturn]] void inputFault(Streams& io, const std::vector<std::string>& lines);

// The HIGH of a switch whose every value from LOW up has a meaning.
inline constexpr int NO_UPPER_LIMIT = 2147483647;

// Refuses a count or switch outside LOW .. HIGH (LOW or more when HIGH is NO_UPPER_LIMIT):
// WHAT describes it, NAME is its name and RECORD says where it was read.
void checkRange(Streams& io, int value, int LOW, int HIGH, const std::string& WHAT,
                const std::string& NAME, const std::string& RECORD);

// Refuses a real value read from the input for which VALID is false (write VALID so that a value
// that is not a number fails it): WHAT describes the value, NAME is its name, RECORD says where it
// was read and RULE, one line, what it must be.
void checkValue(Streams& io, bool VALID, float value, const std::string& WHAT, const std::string& NAME,
                const std::string& RECORD, const std::string& RULE);

// Refuses a real value outside LOW .. HIGH (in UNITS), as checkValue.
void checkWithin(Streams& io, float value, float LOW, float HIGH, const std::string& WHAT, const std::string& NAME,
                 const std::string& RECORD, const std::string& UNITS = "");

// A real number as the messages show it.
std::string valueText(float value);


// Refuses a file named in the site file (plant growth or residue file, its name record just read
// whole as RECORD) whose name runs past the 80 characters of its field, or that is the same file
// as an output file of the run, which is being written: WHAT names the file for the message.
// Returns the 80-character field of the name.
std::string checkNamedInput(Streams& io, const std::string& record, const std::string& WHAT);

// The record of the site file just read, for messages: "<WHAT>, RECORD n OF <file>".
std::string siteRecord(const Streams& io, const std::string& WHAT);

// A file name read with layout A80, without its trailing blanks.
std::string fileName(const std::string& field);

}  // namespace talm
