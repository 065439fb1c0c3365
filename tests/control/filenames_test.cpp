// The names of the run file list: an output that would write over another output or over an
// input of the run, a name cut by the end of its 80-character field, and a default run file
// list that is there but cannot be read. Each is refused before any file is opened for writing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "control/iofiles.h"
#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

namespace fs = std::filesystem;
using talm::testing::TempDir;

// Records of a short-form list without version record: 1 options, 2..5 the input files, 6 the
// switches (main output, and stream 23 in record 9, on; the others off), 7..18 the outputs.
std::map<int, std::string> shortList() {
  return {{1, "0 0 0"},      {2, "site.dat"},  {3, "weather.dat"}, {4, "moist.dat"},
          {5, "temp.dat"},   {6, "24 0 1 0 0 0 0 0 0 0 0 0 5"},    {7, "main.out"},
          {8, "prof.out"},   {9, "temp.out"},  {10, "wat.out"},    {11, "mat.out"},
          {12, "ebal.out"},  {13, "wbal.out"}, {14, "flux.out"},   {15, "root.out"},
          {16, "frost.out"}, {17, "salt.out"}, {18, "solute.out"}};
}

const std::string NAME_88 = std::string(84, 'n') + ".out";
const std::string NAME_80 = std::string(76, 'n') + ".out";

struct NameCase {
  const char* name;
  std::map<int, std::string> records;  // records changed in the short list
  std::string keyboard;                // the answer to the overwrite question, if asked
  bool refused;
  std::vector<std::string> texts;  // whole lines on the screen when refused
  std::vector<std::string> created;  // files that exist afterwards when accepted
};

const NameCase kNameCases[] = {
    {"same_output_twice", {{9, "main.out"}}, "Y\n", true,
     {"THE OUTPUT FILE IN RECORD 9 OF THE LIST OF INPUT/OUTPUT FILES: main.out",
      "IS THE SAME FILE AS THE OUTPUT FILE IN RECORD 7: main.out"}, {}},
    {"dot_slash_is_the_same_file", {{9, "./main.out"}}, "Y\n", true,
     {"THE OUTPUT FILE IN RECORD 9 OF THE LIST OF INPUT/OUTPUT FILES: ./main.out",
      "IS THE SAME FILE AS THE OUTPUT FILE IN RECORD 7: main.out"}, {}},
    {"output_is_an_input", {{9, "weather.dat"}}, "Y\n", true,
     {"THE OUTPUT FILE IN RECORD 9 OF THE LIST OF INPUT/OUTPUT FILES: weather.dat",
      "IS THE SAME FILE AS THE INPUT FILE IN RECORD 3: weather.dat"}, {}},
    {"output_is_the_run_file_list", {{7, "TALMMOD.FOF"}}, "Y\n", true,
     {"THE OUTPUT FILE IN RECORD 7 OF THE LIST OF INPUT/OUTPUT FILES: TALMMOD.FOF",
      "IS THE SAME FILE AS THE LIST OF INPUT/OUTPUT FILES: TALMMOD.FOF"}, {}},
    {"output_through_a_link_to_an_input", {{9, "link.out"}}, "Y\n", true,
     {"THE OUTPUT FILE IN RECORD 9 OF THE LIST OF INPUT/OUTPUT FILES: link.out",
      "IS THE SAME FILE AS THE INPUT FILE IN RECORD 5: temp.dat"}, {}},
    {"switched_off_name_may_repeat", {{8, "main.out"}, {10, "weather.dat"}}, "", false, {}, {"main.out", "temp.out"}},
    {"devices_may_take_several_outputs", {{7, "/dev/null"}, {9, "/dev/null"}}, "Y\n", false, {}, {}},
    {"input_name_over_80_characters", {{3, NAME_88}}, "", true,
     {"THE FILE NAME IN RECORD 3 OF THE LIST OF INPUT/OUTPUT FILES IS LONGER THAN 80 CHARACTERS:\n" + NAME_88},
     {}},
    {"output_name_over_80_characters", {{9, NAME_88}}, "", true,
     {"THE FILE NAME IN RECORD 9 OF THE LIST OF INPUT/OUTPUT FILES IS LONGER THAN 80 CHARACTERS:\n" + NAME_88},
     {}},
    {"name_of_80_characters", {{9, NAME_80}}, "", false, {}, {NAME_80}},
    {"text_after_the_field_is_no_name", {{9, "temp.out" + std::string(72, ' ') + " a comment"}}, "", false, {},
     {"temp.out"}},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class RunFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RunFileNames, ClashingAndCutNamesAreRefusedBeforeAnythingIsWritten) {
  const NameCase& c = GetParam();
  TempDir dir;
  dir.enter();
  for (const char* name : {"site.dat", "weather.dat", "moist.dat", "temp.dat"}) dir.write(name, "x\n");
  fs::create_symlink("temp.dat", dir.path() / "link.out");
  std::map<int, std::string> records = shortList();
  for (const auto& [n, text] : c.records) records[n] = text;
  std::string list;
  for (const auto& [n, text] : records) list += text + "\n";
  dir.write("TALMMOD.FOF", list);

  std::istringstream keyboard(c.keyboard);
  std::ostringstream screen;
  RunOptions options;
  bool refused = false;
  {
    Streams io(keyboard, screen);
    try {
      IOFILES(io, options);
    } catch (const Abort&) {
      refused = true;
    }
    io.closeAll();
  }
  const std::string s = screen.str();
  ASSERT_EQ(refused, c.refused) << s;
  for (const std::string& text : c.texts) EXPECT_NE(s.find("\n" + text + "\n"), std::string::npos) << text << "\n" << s;
  if (c.refused) {
    EXPECT_NE(s.find("\nCheck that filenames and paths listed in the file\n"), std::string::npos) << s;
    // Nothing was opened for writing: no output created, no input or list touched.
    for (const char* name : {"main.out", "temp.out"}) EXPECT_FALSE(dir.exists(name)) << name;
    for (const char* name : {"site.dat", "weather.dat", "moist.dat", "temp.dat"}) EXPECT_EQ(dir.read(name), "x\n");
    EXPECT_EQ(dir.read("TALMMOD.FOF"), list);
    EXPECT_EQ(s.find("DO YOU WISH TO WRITE OVER"), std::string::npos) << s;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(entry.path().filename() == "link.out" || entry.path().extension() != ".out") << entry.path();
  }
  for (const std::string& name : c.created) EXPECT_TRUE(dir.exists(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunFileNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A default run file list that is there but cannot be read is reported by its name, and the
// user is not asked for another one.
void expectUnreadableList(const std::string& reason) {
  std::istringstream keyboard("other.list\n");
  std::ostringstream screen;
  RunOptions options;
  Streams io(keyboard, screen);
  EXPECT_THROW(IOFILES(io, options), Abort);
  const std::string s = screen.str();
  EXPECT_NE(s.find("\n\nTHE FOLLOWING INPUT FILE CANNOT BE READ: TALMMOD.FOF\n(" + reason + ")"), std::string::npos)
      << s;
  EXPECT_EQ(s.find("Enter the file containing"), std::string::npos) << s;
}

TEST(UnreadableRunFileList, ADirectoryIsReportedByItsName) {
  TempDir dir;
  dir.enter();
  fs::create_directory(dir.path() / "TALMMOD.FOF");
  expectUnreadableList("it is a directory");
}

TEST(UnreadableRunFileList, AFileWithoutReadPermissionIsReportedByItsName) {
  TempDir dir;
  dir.enter();
  dir.write("TALMMOD.FOF", "0 0 0\n");
  fs::permissions(dir.path() / "TALMMOD.FOF", fs::perms::none);
  if (access("TALMMOD.FOF", R_OK) == 0) GTEST_SKIP() << "permissions do not stop reading here (root)";
  expectUnreadableList("Permission denied");
}

}  // namespace
}  // namespace talm
