// The run file list: finds it (the default "TALMMOD.FOF" or the name the user enters), recognises
// its input format version, reads the run options, opens every input file for reading and every
// requested output file for writing, asking before an existing output file is replaced.
#pragma once

#include <string>

#include "model/model.h"
#include "textio/streams.h"

namespace talm {

// What the first record of the run file list says about the run.
struct VersionRecord {
  int IVERSION = 0;          // 2 or 3; 0 when the record decides nothing
  int IOUTPUT = 2;           // 2 = short output section, 3 = long
  int IFLAGSI = 0;           // 1 when the letters SI follow the version number
  bool optionRecord = false; // the record is no version record but the option record itself
};

// Recognise the version from the first record (80 characters, padded with blanks).
// `IFLAGSI` is the value before the record is read; it is kept where the record does not set it.
VersionRecord recognizeVersion(const std::string& text, int IFLAGSI);

// Read the run file list and open the run's files; on return stream 10 is closed again.
// Throws Abort after writing the messages of a fatal error.
void IOFILES(Streams& io, RunOptions& run);

// Name of the default run file list, looked for in the current directory.
inline constexpr const char* DEFAULT_FILE_LIST = "TALMMOD.FOF";

}  // namespace talm
