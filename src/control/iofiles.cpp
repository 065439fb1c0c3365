// The run file list: version recognition, options, input files, output files and the question
// before existing output files are replaced.
#include "control/iofiles.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "textio/runstop.h"

namespace talm {

namespace {

std::string trimTrailing(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Stream numbers of the output files in the order of their name records, and the switch that
// turns each on.
struct OutputFile {
  int unit;
  int lvl;  // index into LVLOUT
};

constexpr OutputFile SHORT_FORM[] = {{21, 1},  {22, 2},  {23, 3},  {24, 4},  {26, 6},  {30, 10},
                                     {31, 11}, {32, 12}, {33, 13}, {35, 15}, {36, 16}, {37, 17}};
constexpr OutputFile LONG_FORM[] = {{21, 1},  {23, 3},  {24, 4},  {25, 5},  {26, 6},  {27, 7},  {28, 8},
                                    {29, 9},  {30, 10}, {31, 11}, {32, 12}, {33, 13}, {34, 14}, {35, 15},
                                    {36, 16}, {37, 17}, {22, 2},  {38, 18}, {39, 19}};

// The main output file is always written; stream 28 is on for any non-zero switch (its sign
// chooses relative humidity or vapour pressure); every other file for a positive switch.
bool outputWanted(const OutputFile& f, const RunOptions& run) {
  if (f.unit == 21) return true;
  if (f.unit == 28) return run.LVLOUT(f.lvl) != 0;
  return run.LVLOUT(f.lvl) > 0;
}

// 1. Find the run file list and open it on stream 10. Returns true when the user named it.
bool openFileList(Streams& io, std::string& listName) {
  if (io.openExisting(10, DEFAULT_FILE_LIST)) {
    listName = DEFAULT_FILE_LIST;
    return false;
  }
  io.write(SCREEN,
           "/,/,' >>>>>>> Quendrel (TALM) Model <<<<<<<',/,'                        Version 3.0.1',/,/,"
           "' Enter the file containing the list of input/output files: '");
  std::string field;
  io.readTextOrStop(KEYBOARD, field);
  io.writeFree(SCREEN);
  listName = trimTrailing(field);
  if (!io.openExisting(10, listName)) {
    io.write(SCREEN,
             "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A80,/,/,"
             "' Check that the filename and path for the file containing',/,"
             "' the list of input/output files are correct.',/",
             {field});
    throw Abort();
  }
  return true;
}

}  // namespace

VersionRecord recognizeVersion(const std::string& text, int IFLAGSI) {
  std::string t = text;
  t.resize(80, ' ');
  auto at = [&t](int i) { return t[static_cast<std::size_t>(i - 1)]; };  // TEXT(i), 1-based

  VersionRecord r;
  r.IFLAGSI = IFLAGSI;
  for (int i = 1; i <= 80; ++i) {
    const char c = at(i);
    if (c == '0' || c == '1' || c == '2') {
      // The record holds the options themselves: it is read again as the option record.
      r.optionRecord = true;
      r.IVERSION = 2;
      r.IFLAGSI = 0;
      return r;
    }
    if (c != 'S' && c != 's') continue;
    int j = i + 1;
    for (; j <= 80; ++j) {
      if (at(j) == '2') {
        r.IVERSION = 2;
        for (int k = j + 1; k <= 79; ++k)
          if (at(k) == '8') r.IOUTPUT = 3;
        break;
      }
      if (at(j) == '3') {
        r.IVERSION = 3;
        r.IOUTPUT = 3;
        break;
      }
    }
    if (j <= 78) {
      for (int k = j + 1; k <= 79; ++k) {
        if ((at(k) == 'S' && at(k + 1) == 'I') || (at(k) == 's' && at(k + 1) == 'i')) {
          r.IFLAGSI = 1;
          break;
        }
      }
    }
    return r;
  }
  return r;
}

void IOFILES(Streams& io, RunOptions& run) {
  std::string listName;
  const bool namedByUser = openFileList(io, listName);

  // 2. The version from the first record.
  std::string text;
  io.readTextOrStop(10, text);
  const VersionRecord version = recognizeVersion(text, run.IFLAGSI);
  run.IVERSION = version.IVERSION;
  run.IFLAGSI = version.IFLAGSI;
  if (version.optionRecord) io.backspace(10);
  if (run.IVERSION == 0) {
    std::string field = listName;
    field.resize(80, ' ');
    io.write(SCREEN,
             "/,' COULD NOT DETERMINE THE INPUT FORMAT VERSION',/,"
             "' FROM FILE CONTAINING LIST OF INPUT/OUTPUT FILES',/,' ===> Check the input file: ',A80",
             {field});
    throw Abort();
  }

  // 3. Options and input files; every missing input file is reported before the run stops.
  if (run.IVERSION == 2)
    io.readListOrStop(10, {&run.MTSTEP, &run.INPH2O, &run.MWATRXT});
  else
    io.readListOrStop(10, {&run.MTSTEP, &run.IFLAGSI, &run.INPH2O, &run.MWATRXT});

  bool missingInput = false;
  auto openInput = [&](int unit) {
    std::string field;
    io.readTextOrStop(10, field);
    if (!io.openExisting(unit, trimTrailing(field))) {
      io.write(SCREEN, "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A80", {field});
      missingInput = true;
    }
  };
  for (int unit = 11; unit <= 14; ++unit) openInput(unit);
  if (run.MWATRXT > 0) openInput(15);
  if (missingInput) {
    io.write(SCREEN,
             "/,' Check that filenames and paths listed in the file',/,"
             "' containing the list of input/output files are correct.',/");
    throw Abort();
  }

  // 4. Output switches, in the order of the form.
  ListItems switches;
  if (version.IOUTPUT == 2) {
    for (int k : {1, 2, 3, 4, 6, 10, 11, 12, 13, 15, 16, 17, 20}) switches.emplace_back(&run.LVLOUT(k));
  } else {
    switches.emplace_back(&run.LVLOUT(1));
    for (int k = 3; k <= 17; ++k) switches.emplace_back(&run.LVLOUT(k));
    for (int k : {2, 18, 19, 20}) switches.emplace_back(&run.LVLOUT(k));
  }
  io.readListOrStop(10, switches);
  if (version.IOUTPUT == 2)
    for (int k : {5, 7, 8, 9, 14, 18, 19}) run.LVLOUT(k) = 0;

  // 5. Output files. A file that exists is left untouched until the user has agreed to replace
  // it; only then is it truncated.
  std::vector<std::pair<int, std::string>> existing;
  std::vector<std::string> created;
  const bool longForm = version.IOUTPUT == 3;
  const OutputFile* files = longForm ? LONG_FORM : SHORT_FORM;
  const int nfiles = longForm ? static_cast<int>(std::size(LONG_FORM)) : static_cast<int>(std::size(SHORT_FORM));
  for (int n = 0; n < nfiles; ++n) {
    const OutputFile& f = files[n];
    std::string field;
    io.readTextOrStop(10, field);
    if (!outputWanted(f, run)) continue;
    const std::string name = trimTrailing(field);
    switch (io.openNew(f.unit, name)) {
      case OpenNewResult::Created:
        created.push_back(name);
        break;
      case OpenNewResult::Exists:
        if (existing.empty()) io.write(SCREEN, "/,/,' The following output files already exist:',/");
        io.write(SCREEN, "5X,A80", {field});
        existing.emplace_back(f.unit, name);
        break;
      case OpenNewResult::Failed:
        throw IoFailure(" Output file " + name + " (stream " + std::to_string(f.unit) +
                        ") cannot be created");
    }
  }

  if (!existing.empty()) {
    io.write(SCREEN, "/,' DO YOU WISH TO WRITE OVER THESE FILES? (Y/N): '");
    std::string answer;
    io.readRecord(KEYBOARD, answer);
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) {
      io.write(SCREEN,
               "/,' Rename above files or change output filenames in ',/,"
               "' the file containing the list of input/output files.',/");
      // Nothing of this run is left behind: the files it has just created are removed again.
      for (int n = 0; n < nfiles; ++n) io.close(files[n].unit);
      for (const std::string& name : created) {
        std::error_code ec;
        std::filesystem::remove(name, ec);
      }
      throw Abort();
    }
    for (const auto& [unit, name] : existing)
      if (!io.openReplace(unit, name))
        throw IoFailure(" Output file " + name + " (stream " + std::to_string(unit) + ") cannot be replaced");
  }

  if (namedByUser) io.write(SCREEN, "/,' Simulation in progress . . .'");
  io.close(10);
}

}  // namespace talm
