// The run file list: finds it (the default "TALMMOD.FOF" or the name the user enters), recognises
// its input format version, reads the run options, opens every input file for reading and every
// requested output file for writing, asking before an existing output file is replaced.
#pragma once

#include <filesystem>
#include <string>

#include "control/model.h"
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

// How the question before existing output files are replaced is answered: at the keyboard, or
// beforehand with yes (they are replaced without a word) or no (they are listed and the run
// stops as if the user had said no).
enum class Overwrite { Ask, Yes, No };

// Which run file list a run reads and how it treats existing output files. An empty runFile
// means the default list, or, when there is none, the name the user enters at the keyboard; a
// given name is opened without a question.
struct FileListChoice {
  std::string runFile;
  Overwrite overwrite = Overwrite::Ask;
};

// Read the run file list and open the run's files; on return stream 10 is closed again.
// Relative names, the list's own and those it holds, are found in the streams' directory.
// Throws Abort after writing the messages of a fatal error.
void IOFILES(Streams& io, RunOptions& run, const FileListChoice& choice = {});

// One file-name record: of the run file list, or of the site file for the files it names.
struct NameRecord {
  std::string field;  // the 80-character field, padded with blanks
  std::string name;   // the field without its trailing blanks
  std::string text;   // the whole record without trailing blanks, for messages
  int record = 0;     // record number in its file
  bool cut = false;   // the name runs on past the field: the field holds only its beginning
};

// The name of a file-name record read whole, numbered NUMBER in its file.
NameRecord splitName(const std::string& record, int number);

// Two paths lead to the same file: the same existing file (also through links), or the same
// path once made absolute with its links, '.' and '..' resolved. File names of a run are
// compared as Streams::resolve gives them.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A device (/dev/null) may take any number of outputs and be named as an input as well.
bool isDevice(const std::filesystem::path& path);

// Name of the default run file list, looked for in the streams' directory (by default the
// current one).
inline constexpr const char* DEFAULT_FILE_LIST = "TALMMOD.FOF";

}  // namespace talm
