// The run file list: version recognition, options, input files, output files and the question
// before existing output files are replaced. Names that would make an output write over another
// output or over an input, and names cut by the end of their field, are refused before any file
// is opened for writing.
#include "control/iofiles.h"

#include <cerrno>
#include <cstdio>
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

namespace fs = std::filesystem;

// The width of a file-name field; the rest of a record is not part of the name.
constexpr std::size_t NAME_FIELD = 80;

}  // namespace

// A name runs past the field when the last character of the field and the one after it are
// both part of it; text after a blank beyond the field is no part of the name.
NameRecord splitName(const std::string& record, int number) {
  NameRecord r;
  r.field = record.substr(0, NAME_FIELD);
  r.field.resize(NAME_FIELD, ' ');
  r.name = trimTrailing(r.field);
  r.text = trimTrailing(record);
  r.record = number;
  r.cut = record.size() > NAME_FIELD && record[NAME_FIELD - 1] != ' ' && record[NAME_FIELD] != ' ';
  return r;
}

namespace {

NameRecord readName(Streams& io) {
  std::string record;
  const ReadOutcome outcome = io.readRecord(10, record);
  if (!outcome.ok()) throw IoFailure(outcome.message);
  return splitName(record, io.recordNumber(10));
}

void reportCutName(Streams& io, const NameRecord& r) {
  io.write(SCREEN, "/,A,/,A",
           {" THE FILE NAME IN RECORD " + std::to_string(r.record) +
                " OF THE LIST OF INPUT/OUTPUT FILES IS LONGER THAN 80 CHARACTERS:",
            " " + r.text});
}

}  // namespace

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && pa == pb;
}

bool isDevice(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  return !ec && fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st);
}

namespace {

// 1. Find the run file list and open it on stream 10. Returns true when the user named it at
// the keyboard.
bool openFileList(Streams& io, std::string& listName, const std::string& runFile) {
  if (!runFile.empty()) {
    // A list named by the caller: no question, and a name of any length.
    listName = runFile;
    if (io.openExisting(10, listName)) return false;
    io.write(SCREEN,
             "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A,/,/,"
             "' Check that the filename and path for the file containing',/,"
             "' the list of input/output files are correct.',/",
             {listName});
    throw Abort();
  }
  if (io.openExisting(10, DEFAULT_FILE_LIST)) {
    listName = DEFAULT_FILE_LIST;
    return false;
  }
  // There but not readable (no permission, or a directory of that name): say so, rather than
  // ask for another list as if there were none.
  std::error_code ec;
  const fs::path defaultList = io.resolve(DEFAULT_FILE_LIST);
  const fs::file_status st = fs::status(defaultList, ec);
  if (!ec && fs::exists(st)) {
    std::string reason = "it is a directory";
    if (!fs::is_directory(st)) {
      errno = 0;
      std::FILE* f = std::fopen(defaultList.c_str(), "rb");
      const int error = errno;
      if (f != nullptr) std::fclose(f);
      reason = error != 0 ? std::generic_category().message(error) : "it cannot be read";
    }
    io.write(SCREEN,
             "/,' THE FOLLOWING INPUT FILE CANNOT BE READ: ',A,/,' (',A,')',/,/,"
             "' Check that the file containing the list of input/output files',/,"
             "' is a file that can be read.',/",
             {std::string(DEFAULT_FILE_LIST), reason});
    throw Abort();
  }
  io.write(SCREEN,
           "/,/,' >>>>>>> Quendrel (TALM) Model <<<<<<<',/,'                        Version 3.0.1',/,/,"
           "' Enter the file containing the list of input/output files: '");
  std::string answer;
  io.readRecord(KEYBOARD, answer);
  io.writeFree(SCREEN);
  const NameRecord entered = splitName(answer, 1);
  if (entered.cut) {
    io.write(SCREEN, "/,' THE FILE NAME ENTERED IS LONGER THAN 80 CHARACTERS:',/,A", {" " + entered.text});
    throw Abort();
  }
  const std::string& field = entered.field;
  listName = entered.name;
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

void IOFILES(Streams& io, RunOptions& run, const FileListChoice& choice) {
  std::string listName;
  const bool namedByUser = openFileList(io, listName, choice.runFile);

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
  std::vector<NameRecord> inputs;
  auto openInput = [&](int unit) {
    const NameRecord r = readName(io);
    if (r.cut) {
      reportCutName(io, r);
      missingInput = true;
    } else if (!io.openExisting(unit, r.name)) {
      io.write(SCREEN, "/,' THE FOLLOWING INPUT FILE CANNOT BE OPENED: ',A80", {r.field});
      missingInput = true;
    }
    inputs.push_back(r);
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

  // 5. Output names, all read and checked before any file is opened for writing: a name cut by
  // the end of its field, or one that leads to the same file as an earlier output, as an input
  // or as the run file list itself, would write over what it must not.
  const bool longForm = version.IOUTPUT == 3;
  const OutputFile* files = longForm ? LONG_FORM : SHORT_FORM;
  const int nfiles = longForm ? static_cast<int>(std::size(LONG_FORM)) : static_cast<int>(std::size(SHORT_FORM));
  std::vector<std::pair<OutputFile, NameRecord>> outputs;
  for (int n = 0; n < nfiles; ++n) {
    const NameRecord r = readName(io);
    if (outputWanted(files[n], run)) outputs.emplace_back(files[n], r);
  }
  bool refused = false;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NameRecord& out = outputs[i].second;
    if (out.cut) {
      reportCutName(io, out);
      refused = true;
      continue;
    }
    if (out.name.empty() || isDevice(io.resolve(out.name))) continue;
    std::string clash;
    for (std::size_t j = 0; j < i && clash.empty(); ++j) {
      const NameRecord& other = outputs[j].second;
      if (!other.cut && sameFile(io.resolve(out.name), io.resolve(other.name)))
        clash = "OUTPUT FILE IN RECORD " + std::to_string(other.record) + ": " + other.name;
    }
    for (std::size_t j = 0; j < inputs.size() && clash.empty(); ++j) {
      if (sameFile(io.resolve(out.name), io.resolve(inputs[j].name)))
        clash = "INPUT FILE IN RECORD " + std::to_string(inputs[j].record) + ": " + inputs[j].name;
    }
    if (clash.empty() && sameFile(io.resolve(out.name), io.resolve(listName))) clash = "LIST OF INPUT/OUTPUT FILES: " + listName;
    if (clash.empty()) continue;
    io.write(SCREEN, "/,A,/,A",
             {" THE OUTPUT FILE IN RECORD " + std::to_string(out.record) + " OF THE LIST OF INPUT/OUTPUT FILES: " +
                  out.name,
              " IS THE SAME FILE AS THE " + clash});
    refused = true;
  }
  if (refused) {
    io.write(SCREEN,
             "/,' Check that filenames and paths listed in the file',/,"
             "' containing the list of input/output files are correct.',/");
    throw Abort();
  }

  // 6. Output files. A file that exists is left untouched until the user has agreed to replace
  // it; only then is it truncated.
  std::vector<std::pair<int, std::string>> existing;
  std::vector<std::string> created;
  for (const auto& [f, r] : outputs) {
    const std::string& field = r.field;
    const std::string& name = r.name;
    switch (io.openNew(f.unit, name)) {
      case OpenNewResult::Created:
        created.push_back(name);
        break;
      case OpenNewResult::Exists:
        // Replaced without a word when the caller has agreed beforehand.
        if (choice.overwrite != Overwrite::Yes) {
          if (existing.empty()) io.write(SCREEN, "/,/,' The following output files already exist:',/");
          io.write(SCREEN, "5X,A80", {field});
        }
        existing.emplace_back(f.unit, name);
        break;
      case OpenNewResult::Failed:
        throw IoFailure(" Output file " + name + " (stream " + std::to_string(f.unit) +
                        ") cannot be created");
    }
  }

  if (!existing.empty()) {
    bool replace = choice.overwrite == Overwrite::Yes;
    if (choice.overwrite == Overwrite::Ask) {
      io.write(SCREEN, "/,' DO YOU WISH TO WRITE OVER THESE FILES? (Y/N): '");
      std::string answer;
      io.readRecord(KEYBOARD, answer);
      replace = !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
    }
    if (!replace) {
      io.write(SCREEN,
               "/,' Rename above files or change output filenames in ',/,"
               "' the file containing the list of input/output files.',/");
      // Nothing of this run is left behind: the files it has just created are removed again.
      for (int n = 0; n < nfiles; ++n) io.close(files[n].unit);
      for (const std::string& name : created) {
        std::error_code ec;
        std::filesystem::remove(io.resolve(name), ec);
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
