// Fuzz target of a whole run: one of the example input sets under examples/, cut to two days,
// with a few numeric fields of its site, weather, soil moisture and soil temperature files
// replaced by extreme values, is run through the whole program (run file list, site file, day
// loop, outputs) in the private working directory.
//
// Input: byte 0 chooses the example (the sets in name order, value mod their number); then edits,
// each a file byte (value mod 8: 0-4 the site file, 5 weather, 6 moisture, 7 temperature), two
// bytes of a field number (high byte first, mod the number of numeric fields of that file) and a
// value byte (see newValue); the value byte 255 is followed by a length byte and that many bytes
// of text that replace the field as they stand. The title and the date record of the site file
// are never edited: the dates are those of the cut.
//
// A stop on an input error is a normal outcome. After a completed run (exit status 0 or 3) a
// NaN or infinity in any output file, or a field of asterisks (a value too wide for its field)
// in a data record of any output file, is a finding, as is an internal error (an exception the
// program did not expect), a crash or a sanitizer report. With TALM_FUZZ_EVERY_RECORD set in the
// environment, asterisks in the input echo and the headers count as well; with TALM_FUZZ_VERBOSE
// set, every run tells its example, its edits, its exit status and the end of its screen output.
// The examples are read from $TALM_SOURCE_DIR/examples when that is set, else from the source
// tree this file was compiled from.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "app/program.h"
#include "fuzzsupport.h"
#include "textio/streams.h"

namespace {

namespace fs = std::filesystem;

constexpr int RUN_DAYS = 2;
constexpr std::size_t MAX_EDITS = 12;
constexpr std::size_t MAX_TEXT = 24;  // longest verbatim replacement

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The examples directory: under $TALM_SOURCE_DIR when set, else in the source tree of this file.
fs::path examplesDir() {
  fs::path dir = fs::path(__FILE__).parent_path().parent_path() / "examples";
  if (const char* env = std::getenv("TALM_SOURCE_DIR")) dir = fs::path(env) / "examples";
  if (!fs::is_directory(dir)) {
    std::fprintf(stderr, "fuzz_wholerun: no examples directory at %s (set TALM_SOURCE_DIR)\n", dir.c_str());
    std::abort();
  }
  return fs::absolute(dir);
}

enum FileIndex { SITE, WEATHER, MOISTURE, TEMPERATURE, FILES };
const char* const FILE_NAMES[FILES] = {"site.inp", "weather.inp", "moisture.inp", "temperature.inp"};

struct Field {
  std::size_t at = 0, length = 0;
};

struct InputSet {
  std::string name;
  std::string fileList;
  std::string files[FILES];
  std::vector<Field> fields[FILES];  // the numeric fields that may be edited
};

// Whitespace- or comma-separated tokens that read as numbers, from line FIRSTLINE (0-based) on.
std::vector<Field> numericFields(const std::string& text, int firstLine) {
  std::vector<Field> fields;
  int line = 0;
  std::size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '\n') {
      ++line;
      ++k;
      continue;
    }
    if (c == ' ' || c == '\t' || c == ',') {
      ++k;
      continue;
    }
    const std::size_t start = k;
    while (k < text.size() && text[k] != '\n' && text[k] != ' ' && text[k] != '\t' && text[k] != ',') ++k;
    if (line < firstLine) continue;
    const std::string token = text.substr(start, k - start);
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    if (end == token.c_str() + token.size() && token.find_first_of("0123456789") != std::string::npos)
      fields.push_back({start, k - start});
  }
  return fields;
}

// The site file's date record set to two days from the start; the weather file cut to the
// records of its first three days (the run reads two; a day more for the reader's look-ahead).
void cutToTwoDays(InputSet& set) {
  std::vector<std::string> site = splitLines(set.files[SITE]);
  int JSTART = 0, HRSTAR = 0, YRSTAR = 0, JEND = 0, YREND = 0;
  if (site.size() < 2 || std::sscanf(site[1].c_str(), "%d %d %d %d %d", &JSTART, &HRSTAR, &YRSTAR, &JEND, &YREND) != 5) {
    std::fprintf(stderr, "fuzz_wholerun: example %s has no date record\n", set.name.c_str());
    std::abort();
  }
  JEND = JSTART + RUN_DAYS - 1;
  YREND = YRSTAR;
  if (JEND > talm::daysInYear(YRSTAR)) JEND -= talm::daysInYear(YREND++);
  site[1] = std::to_string(JSTART) + " " + std::to_string(HRSTAR) + " " + std::to_string(YRSTAR) + " " +
            std::to_string(JEND) + " " + std::to_string(YREND);
  set.files[SITE] = joinLines(site);

  std::vector<std::string> weather;
  std::set<std::string> days;
  for (const std::string& line : splitLines(set.files[WEATHER])) {
    std::istringstream in(line);
    std::string day;
    in >> day;
    if (!day.empty()) days.insert(day);
    if (days.size() > RUN_DAYS + 1) break;
    weather.push_back(line);
  }
  set.files[WEATHER] = joinLines(weather);
}

std::vector<InputSet> loadExamples() {
  std::vector<fs::path> dirs;
  for (const auto& entry : fs::directory_iterator(examplesDir()))
    if (entry.is_directory() && fs::exists(entry.path() / "TALMMOD.FOF")) dirs.push_back(entry.path());
  std::sort(dirs.begin(), dirs.end());
  std::vector<InputSet> sets;
  for (const fs::path& dir : dirs) {
    InputSet set;
    set.name = dir.filename().string();
    set.fileList = readFile(dir / "TALMMOD.FOF");
    for (int f = 0; f < FILES; ++f) set.files[f] = readFile(dir / FILE_NAMES[f]);
    cutToTwoDays(set);
    for (int f = 0; f < FILES; ++f) set.fields[f] = numericFields(set.files[f], f == SITE ? 2 : 0);
    sets.push_back(std::move(set));
  }
  if (sets.empty()) std::abort();
  return sets;
}

const std::vector<InputSet>& examples() {
  static const std::vector<InputSet> sets = loadExamples();
  return sets;
}

// The replacement of a field of value X chosen by the value byte: a table of extreme values
// (zero, signs, the float range and beyond, the integer range, many digits, capacity limits),
// then multiples of X by powers of ten, then small changes of X.
std::string newValue(unsigned choice, const std::string& original) {
  static const char* const fixed[] = {
      "0", "-0", "1", "-1", "0.5", "-9999", "1e30", "-1e30", "1e-30", "-1e-30", "3.4e38", "-3.4e38",
      "1.2e-38", "1e-45", "1e39", "-1e39", "NaN", "Inf", "-Inf", "1e", "123456789012345678901234567890",
      "0.000000000000000000000000000000000000000001", "99999999", "2147483647", "-2147483648",
      "2147483648", "4294967296", "1e10", "-1e10", "24", "25", "366", "367", "9", "10", "11", "50", "51",
      "99", "100", "1000", "1e6", "-100", "-273.15", "-300", "1.0000001", "0.9999999", "1.5", "3*0",
  };
  constexpr unsigned NFIXED = std::size(fixed);
  if (choice < NFIXED) return fixed[choice];
  const double x = std::strtod(original.c_str(), nullptr);
  choice -= NFIXED;
  char text[64];
  if (choice < 41) {  // X times 10^-20 .. 10^20
    std::snprintf(text, sizeof text, "%.9g", x * std::pow(10.0, static_cast<double>(choice) - 20.0));
    return text;
  }
  choice -= 41;
  const double changed[] = {-x, x + 1.0, x - 1.0, 2.0 * x, 0.5 * x, x + 1e-6, x - 1e-6, x * 1.001, x * 0.999, -2.0 * x};
  std::snprintf(text, sizeof text, "%.9g", changed[choice % std::size(changed)]);
  return text;
}

struct Edit {
  int file = 0;
  std::size_t field = 0;
  std::string value;
};

// The edits of the input; false when the input is malformed.
bool readEdits(const uint8_t* data, size_t size, const InputSet& set, std::vector<Edit>& edits) {
  std::size_t k = 0;
  while (k < size && edits.size() < MAX_EDITS) {
    if (size - k < 4) return true;  // a trailing partial edit is ignored
    const unsigned which = data[k] % 8u;
    const int file = which <= 4 ? SITE : static_cast<int>(which) - 4;
    const unsigned number = static_cast<unsigned>(data[k + 1]) << 8 | data[k + 2];
    const unsigned choice = data[k + 3];
    k += 4;
    const std::vector<Field>& fields = set.fields[file];
    if (fields.empty()) continue;
    Edit edit;
    edit.file = file;
    edit.field = number % fields.size();
    const Field& f = fields[edit.field];
    if (choice == 255) {
      if (k >= size) return false;
      const std::size_t length = std::min<std::size_t>(data[k++], MAX_TEXT);
      if (size - k < length) return false;
      edit.value.assign(reinterpret_cast<const char*>(data + k), length);
      k += length;
      // The edit must stay within its record and must not name a file elsewhere.
      if (edit.value.find_first_of("\n\r") != std::string::npos) return false;
    } else {
      edit.value = newValue(choice, set.files[file].substr(f.at, f.length));
    }
    edits.push_back(std::move(edit));
  }
  return true;
}

// The files of the set with the edits made; a field edited twice takes the later value.
void applyEdits(const InputSet& set, const std::vector<Edit>& edits, std::string out[FILES]) {
  for (int f = 0; f < FILES; ++f) {
    std::vector<const std::string*> value(set.fields[f].size(), nullptr);
    for (const Edit& e : edits)
      if (e.file == f) value[e.field] = &e.value;
    const std::string& text = set.files[f];
    std::string& result = out[f];
    std::size_t from = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == nullptr) continue;
      const Field& field = set.fields[f][i];
      result.append(text, from, field.at - from);
      result += *value[i];
      from = field.at + field.length;
    }
    result.append(text, from, std::string::npos);
  }
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The column of the first NaN or infinity shown in LINE, or npos.
std::size_t nonFiniteAt(const std::string& line) {
  for (const std::string_view word : {"NaN", "Infinity", "Inf"}) {
    for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      if ((at == 0 || !isLetter(line[at - 1])) && (end == line.size() || !isLetter(line[end]))) return at;
    }
  }
  return std::string::npos;
}

// The column of the first field of asterisks in LINE, or npos. Not fields: the exponent of a
// unit ("M**2") and the asterisks that frame a message (" *** LAST DATA FOR ...").
std::size_t starsAt(const std::string& line) {
  const std::size_t text = line.find_first_not_of(' ');
  if (text != std::string::npos && line.compare(text, 4, "*** ") == 0 && text + 4 < line.size() && isLetter(line[text + 4]))
    return std::string::npos;
  for (std::size_t at = line.find('*'); at != std::string::npos; at = line.find('*', at)) {
    std::size_t end = at;
    while (end < line.size() && line[end] == '*') ++end;
    const bool unitPower = end - at == 2 && at > 0 && isLetter(line[at - 1]) && end < line.size() &&
                           line[end] >= '0' && line[end] <= '9';
    if (!unitPower) return at;
    at = end;
  }
  return std::string::npos;
}

[[noreturn]] void finding(const char* what, const std::string& file, int record, std::size_t column, const std::string& line) {
  std::fprintf(stderr, "fuzz_wholerun: %s in %s, record %d, column %zu:\n%s\n", what, file.c_str(), record, column + 1,
               line.c_str());
  __builtin_trap();
}

// A data record begins with its day, hour and year; the input echo and the column headers do
// not (an input value too wide for its echo field is not looked for, unless every record is).
bool isDataRecord(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  for (int k = 0; k < 3; ++k)
    if (!(in >> word) || word.find_first_not_of("0123456789") != std::string::npos) return false;
  return true;
}

// Every output file of a completed run is searched for values that could not be shown.
void checkOutputs() {
  const bool everyRecord = std::getenv("TALM_FUZZ_EVERY_RECORD") != nullptr;
  std::vector<fs::path> outputs;
  for (const auto& entry : fs::directory_iterator(talm::fuzz::workDir()))
    if (entry.is_regular_file() && entry.path().extension() == ".out") outputs.push_back(entry.path());
  std::sort(outputs.begin(), outputs.end());
  for (const fs::path& path : outputs) {
    const std::vector<std::string> lines = splitLines(readFile(path));
    for (std::size_t r = 0; r < lines.size(); ++r) {
      const std::string name = path.filename().string();
      const int record = static_cast<int>(r) + 1;
      if (const std::size_t at = nonFiniteAt(lines[r]); at != std::string::npos)
        finding("a value that is not a finite number", name, record, at, lines[r]);
      if (!everyRecord && !isDataRecord(lines[r])) continue;
      if (const std::size_t at = starsAt(lines[r]); at != std::string::npos)
        finding("a field of asterisks", name, record, at, lines[r]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 1) return 0;
  const InputSet& set = examples()[data[0] % examples().size()];
  std::vector<Edit> edits;
  if (!readEdits(data + 1, size - 1, set, edits)) return 0;
  std::string files[FILES];
  applyEdits(set, edits, files);
  // A site file may name plant growth and residue files: they must stay in the working directory.
  if (!fuzz::namesStayInside(files[SITE])) return 0;

  fuzz::clearWorkDir();
  fuzz::writeFile("TALMMOD.FOF", set.fileList);
  for (int f = 0; f < FILES; ++f) fuzz::writeFile(FILE_NAMES[f], files[f]);

  const bool verbose = std::getenv("TALM_FUZZ_VERBOSE") != nullptr;
  if (verbose) {
    std::fprintf(stderr, "example %s, edits:\n", set.name.c_str());
    for (const Edit& e : edits) {
      const Field& f = set.fields[e.file][e.field];
      std::fprintf(stderr, "  %s field %zu '%s' -> '%s'\n", FILE_NAMES[e.file], e.field,
                   set.files[e.file].substr(f.at, f.length).c_str(), e.value.c_str());
    }
  }
  // The keyboard answers a question for the average soil temperature and the closing prompts.
  std::istringstream keyboard("10\n10\n10\n10\n");
  std::ostringstream screen;
  int status = 0;
  {
    Streams io(keyboard, screen);
    status = runProgram(io);
  }
  if (verbose) {
    const std::string text = screen.str();
    std::fprintf(stderr, "%s\nexit status %d\n", text.substr(text.size() > 1500 ? text.size() - 1500 : 0).c_str(), status);
  }
  if (screen.str().find("Internal error") != std::string::npos) {
    std::fprintf(stderr, "fuzz_wholerun: the run stopped on an internal error:\n%s\n", screen.str().c_str());
    __builtin_trap();
  }
  if (status == 0 || status == 3) checkOutputs();
  return 0;
}
