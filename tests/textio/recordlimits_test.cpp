// Records as they come from other systems and from damaged files: every line ending (LF, CR LF,
// CR alone), a UTF-8 byte order mark before the first record, records too long to be text, and
// output files that cannot be written when the run stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "textio/runstop.h"
#include "textio/streams.h"

namespace talm {
namespace {

using talm::testing::TempDir;

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

const std::string BOM = "\xEF\xBB\xBF";

struct LineCase {
  const char* name;
  std::string content;
  std::vector<std::string> records;
};

const LineCase kLineCases[] = {
    {"lf", "a 1\nb\n", {"a 1", "b"}},
    {"crlf", "a 1\r\nb\r\n", {"a 1", "b"}},
    {"cr_alone", "a 1\rb\r", {"a 1", "b"}},
    {"empty_records_with_cr", "a\r\rb\r\n\r\nc", {"a", "", "b", "", "c"}},
    {"mixed_and_no_final_end", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
    {"bom_before_the_first_record", BOM + "1 2\r\n3\r\n", {"1 2", "3"}},
    {"bom_later_is_text", "x\n" + BOM + "y\n", {"x", BOM + "y"}},
    {"bom_alone", BOM, {""}},
};

TEST(RecordEnds, EveryLineEndEndsARecordAndTheByteOrderMarkIsSkipped) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("in.dat", c.content);
    std::istringstream keyboard;
    std::ostringstream screen;
    Streams io(keyboard, screen);
    ASSERT_TRUE(io.openExisting(11, dir.file("in.dat")));
    std::vector<std::string> records;
    std::string record;
    while (io.readRecord(11, record).ok()) records.push_back(record);
    EXPECT_EQ(records, c.records);
  }
}

TEST(RecordEnds, ValuesAfterAByteOrderMarkAndOverCrRecordsAreRead) {
  TempDir dir;
  dir.write("in.dat", BOM + "12 0.5\r7\r");
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_TRUE(io.openExisting(11, dir.file("in.dat")));
  int n = 0, m = 0;
  float x = 0.0f;
  const ReadOutcome outcome = io.readList(11, {&n, &x, &m});
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  EXPECT_EQ(n, 12);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(m, 7);
  EXPECT_EQ(io.recordNumber(11), 2);
}

// A file is taken from its buffer a part at a time: line ends split between two parts (CR
// at the end of one, LF at the start of the next, or a CR alone before the next part) end
// one record each. Every shift of the records against the parts is tried.
TEST(RecordEnds, LineEndsAcrossTheFileBufferEndOneRecordEach) {
  constexpr int RECORDS = 40000;
  for (const std::string end : {"\r\n", "\r"}) {
    for (int shift = 0; shift < 4; ++shift) {
      SCOPED_TRACE(std::to_string(shift) + (end == "\r" ? " CR" : " CR LF"));
      TempDir dir;
      std::string content(static_cast<std::size_t>(shift), 'p');
      for (int k = 0; k < RECORDS; ++k) content += "ab" + end;
      dir.write("in.dat", content);
      std::istringstream keyboard;
      std::ostringstream screen;
      Streams io(keyboard, screen);
      ASSERT_TRUE(io.openExisting(11, dir.file("in.dat")));
      std::string record;
      int read = 0, wrong = 0;
      while (io.readRecord(11, record).ok()) {
        const std::string expected = (read == 0 ? std::string(static_cast<std::size_t>(shift), 'p') : "") + "ab";
        if (record != expected) ++wrong;
        ++read;
      }
      EXPECT_EQ(read, RECORDS);
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A record of up to 65536 characters is read; a longer one (or a file without any line end,
// such as /dev/zero) stops the read at the limit, naming the file and the record.
TEST(RecordLength, LongestRecordIsReadAndALongerOneRefused) {
  TempDir dir;
  const std::string longest(65536, '7');
  dir.write("in.dat", "1\n" + longest + "\n2\n" + std::string(100 * 1024, ' ') + "3\n");
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_TRUE(io.openExisting(11, dir.file("in.dat")));
  std::string record;
  ASSERT_TRUE(io.readRecord(11, record).ok());
  ASSERT_TRUE(io.readRecord(11, record).ok());
  EXPECT_EQ(record, longest);
  int value = 0;
  ASSERT_TRUE(io.readList(11, {&value}).ok());
  EXPECT_EQ(value, 2);
  try {
    (void)io.readList(11, {&value});
    FAIL() << "a record of 100 KiB was read";
  } catch (const IoFailure& failure) {
    const std::string message = failure.what();
    EXPECT_TRUE(contains(message, "file " + dir.file("in.dat") + ", record 4")) << message;
    EXPECT_TRUE(contains(message, "longer than 65536 characters")) << message;
  }
}

TEST(RecordLength, FileWithoutLineEndsStopsAtTheLimit) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_TRUE(io.openExisting(12, "/dev/zero"));
  std::string record;
  EXPECT_THROW((void)io.readRecord(12, record), IoFailure);
}

// Closing reports every file whose data could not be written, once, and closes the others with
// all their records; closing itself never throws, so it is safe while a run is being stopped.
TEST(WriteFailure, ClosingReportsEachUnwrittenFileOnceAndKeepsTheOthers) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  {
    Streams io(keyboard, screen);
    ASSERT_TRUE(io.openReplace(21, "/dev/full"));
    ASSERT_EQ(io.openNew(22, dir.file("kept.out")), OpenNewResult::Created);
    io.write(21, "'lost'");
    io.write(22, "'kept'");
    std::vector<std::string> failed;
    EXPECT_NO_THROW(failed = io.closeAll());
    EXPECT_EQ(failed, std::vector<std::string>{"/dev/full"});
    EXPECT_EQ(dir.read("kept.out"), "kept\r\n");
  }
  {
    // A failure already reported by the write that met it is not reported again.
    Streams io(keyboard, screen);
    ASSERT_TRUE(io.openReplace(21, "/dev/full"));
    const std::string record(1000, 'x');
    bool thrown = false;
    for (int i = 0; i < 1000 && !thrown; ++i) {
      try {
        io.writeFree(21, {record});
      } catch (const IoFailure& failure) {
        thrown = true;
        EXPECT_TRUE(contains(failure.what(), "Error writing file /dev/full")) << failure.what();
      }
    }
    EXPECT_TRUE(thrown);
    std::vector<std::string> failed;
    EXPECT_NO_THROW(failed = io.closeAll());
    EXPECT_TRUE(failed.empty());
  }
}

}  // namespace
}  // namespace talm
