// The stream table: free-format and text reads from files and the keyboard, their outcomes and
// messages, the screen's line control, file records with CR LF, and safe file creation.
#include "textio/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "textio/runstop.h"

namespace talm {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Each test gets its own temporary directory and a stream table on string console streams.
class StreamsTest : public ::testing::Test {
 protected:
  StreamsTest()
      : dir_(fs::temp_directory_path() /
             ("talm-textio-" + std::to_string(std::random_device{}()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~StreamsTest() override {
    streams_.closeAll();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string file(const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Opens a file with the given content on stream 11.
  std::string input(const std::string& content) {
    const std::string path = file("site.dat", content);
    EXPECT_TRUE(streams_.openExisting(11, path));
    return path;
  }

  fs::path dir_;
  std::istringstream keyboard_;
  std::ostringstream screen_;
  Streams streams_{keyboard_, screen_};
};

struct IntCase {
  const char* content;
  std::vector<int> expected;  // before the read every item holds 99
};

TEST_F(StreamsTest, FreeFormatIntegers) {
  const IntCase cases[] = {
      {"5,,7\n", {5, 99, 7}},              // two commas: a null value
      {",5 6\n", {99, 5, 6}},              // a leading comma: a null first item
      {"5,\n,7\n", {5, 99, 7}},            // the null carries over the record end
      {"5\n,7 8\n", {5, 7, 8}},            // a comma after a record end is only a separator
      {"2*,9\n", {99, 99, 9}},             // r* gives r null values
      {"2*4 1\n", {4, 4, 1}},              // r*v gives r copies
      {"1 2 / 9\n", {1, 2, 99}},           // the slash ends the read
      {"1,2/\n", {1, 2, 99}},
      {"\n   \n+4\n\n -3, 2\n", {4, -3, 2}},  // blank records are skipped
      {"1 2\r\n3\r\n", {1, 2, 3}},         // CR LF endings
      {"4*1\n", {1, 1, 1}},                // a repeat beyond the list is cut
  };
  for (const IntCase& c : cases) {
    input(c.content);
    int a = 99, b = 99, d = 99;
    const ReadOutcome outcome = streams_.readList(11, {&a, &b, &d});
    EXPECT_TRUE(outcome.ok()) << c.content << outcome.message;
    EXPECT_EQ((std::vector<int>{a, b, d}), c.expected) << c.content;
  }
}

TEST_F(StreamsTest, ReadingContinuesOverRecordsAndSkipsTheRestOfTheLast) {
  input("1.0 2.0\r\n3.0 4.0\n5.0\n");
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(streams_.readList(11, {&x, &y, &z}).ok());
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, 3.0f);
  EXPECT_EQ(streams_.recordNumber(11), 2);
  ASSERT_TRUE(streams_.readList(11, {&x}).ok());
  EXPECT_EQ(x, 5.0f);  // the 4.0 is never read
  EXPECT_EQ(streams_.recordNumber(11), 3);
}

TEST_F(StreamsTest, RealsAndTexts) {
  input("3*0.5 1.5D3 2d-2 -53.72 1 .5 2.12E-5 1e2 +7.\n"
        "'it''s a' \"b c\" plain,next 2*'r'\n");
  float r[11] = {};
  ListItems items;
  for (float& v : r) items.emplace_back(&v);
  ASSERT_TRUE(streams_.readList(11, items).ok());
  const float expected[11] = {0.5f, 0.5f, 0.5f, 1500.0f, 0.02f, -53.72f, 1.0f, 0.5f, 2.12e-5f, 100.0f, 7.0f};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r[i], expected[i]) << i;
  std::string t[6];
  ASSERT_TRUE(streams_.readList(11, {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]}).ok());
  EXPECT_EQ(t[0], "it's a");
  EXPECT_EQ(t[1], "b c");
  EXPECT_EQ(t[2], "plain");
  EXPECT_EQ(t[3], "next");
  EXPECT_EQ(t[4], "r");
  EXPECT_EQ(t[5], "r");
}

struct BadCase {
  const char* content;
  const char* types;  // the items read: i = integer, r = real
  ReadStatus status;
  const char* message;  // after the file name
};

TEST_F(StreamsTest, EndOfFileAndErrorsNameFileRecordAndText) {
  const BadCase cases[] = {
      {"1 2\n", "iii", ReadStatus::EndOfFile, " after record 1 while reading value 3 of 3"},
      {"", "iii", ReadStatus::EndOfFile, " after record 0 while reading value 1 of 3"},
      {"1,\n", "", ReadStatus::Done, ""},  // an empty list skips one record
      {"", "", ReadStatus::EndOfFile, " after record 0 while skipping a record"},
      {"1\n\n2 abc\n", "iri", ReadStatus::Error, ", record 3: 'abc' is not a valid integer"},
      {"1 2 x5\n", "irr", ReadStatus::Error, ", record 1: 'x5' is not a valid real"},
      {"1 2 1.5\n", "iii", ReadStatus::Error, ", record 1: '1.5' is not a valid integer"},
      {"1 '2' 3\n", "iii", ReadStatus::Error, ", record 1: '2' is not a valid integer"},
      {"1 2 3e\n", "iir", ReadStatus::Error, ", record 1: '3e' is not a valid real"},
      {"1 2 1e39\n", "iir", ReadStatus::Error, ", record 1: '1e39' is not a valid real"},
      {"0*5\n", "iii", ReadStatus::Error, ", record 1: '0*' is not a valid integer"},
      {"1 2 99999999999\n", "iii", ReadStatus::Error, ", record 1: '99999999999' is not a valid integer"},
  };
  for (const BadCase& c : cases) {
    const std::string path = input(c.content);
    int ints[3] = {};
    float reals[3] = {};
    ListItems items;
    for (int k = 0; c.types[k] != '\0'; ++k) {
      if (c.types[k] == 'i') {
        items.emplace_back(&ints[k]);
      } else {
        items.emplace_back(&reals[k]);
      }
    }
    const ReadOutcome outcome = streams_.readList(11, items);
    EXPECT_EQ(outcome.status, c.status) << c.content;
    const std::string head = c.status == ReadStatus::Error ? " Error reading file "
                             : c.status == ReadStatus::EndOfFile ? " End of file reached in file "
                                                                 : "";
    EXPECT_EQ(outcome.message, c.status == ReadStatus::Done ? "" : head + path + c.message);
  }
  const std::string path = input("1 x\n");
  int a = 0, b = 0;
  try {
    streams_.readListOrStop(11, {&a, &b});
    ADD_FAILURE() << "no IoFailure";
  } catch (const IoFailure& e) {
    EXPECT_EQ(std::string(e.what()), " Error reading file " + path + ", record 1: 'x' is not a valid integer");
  }
}

TEST_F(StreamsTest, TextFieldsRecordsAndStepBack) {
  const std::string longRecord(100, 'y');
  input("0 0 0\nshort\r\n" + longRecord + "\nlast");
  std::string field;
  ASSERT_TRUE(streams_.readText(11, field).ok());
  EXPECT_EQ(field, "0 0 0" + std::string(75, ' '));
  // Stepping back: the record read as text is read again as a list.
  streams_.backspace(11);
  EXPECT_EQ(streams_.recordNumber(11), 0);
  int a = 1, b = 1, c = 1;
  ASSERT_TRUE(streams_.readList(11, {&a, &b, &c}).ok());
  EXPECT_EQ(a + b + c, 0);
  ASSERT_TRUE(streams_.readText(11, field).ok());
  EXPECT_EQ(field, "short" + std::string(75, ' '));
  ASSERT_TRUE(streams_.readText(11, field).ok());
  EXPECT_EQ(field, std::string(80, 'y'));
  std::string record;
  ASSERT_TRUE(streams_.readRecord(11, record).ok());
  EXPECT_EQ(record, "last");  // a last record without line end
  EXPECT_EQ(streams_.readRecord(11, record).status, ReadStatus::EndOfFile);
  EXPECT_EQ(streams_.readText(11, field).status, ReadStatus::EndOfFile);
  EXPECT_THROW(streams_.readTextOrStop(11, field), IoFailure);
  EXPECT_EQ(streams_.recordNumber(11), 4);
}

// At end of input a text question (a file name, Y/N, Press Enter) has the empty answer; a
// question that needs values has none.
TEST_F(StreamsTest, KeyboardAtEndOfFile) {
  keyboard_.str("");
  std::string field = "x", record = "x";
  EXPECT_TRUE(streams_.readText(KEYBOARD, field).ok());
  EXPECT_EQ(field, std::string(80, ' '));
  EXPECT_TRUE(streams_.readRecord(KEYBOARD, record).ok());
  EXPECT_EQ(record, "");
  int a = 7, b = 8;
  const ReadOutcome none = streams_.readList(KEYBOARD, {&a, &b});
  EXPECT_EQ(none.status, ReadStatus::EndOfFile);
  EXPECT_EQ(none.message, " No answer at the keyboard: end of input");
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(screen_.str(), "");
}

// The answer to a question that needs two integers is one line giving both; otherwise the
// outcome says why and both keep their values. The line after a short answer is not taken.
struct AnswerCase {
  const char* keyboard;
  ReadStatus status;
  const char* message;  // part of the outcome's message
  int a, b;             // the values after the read (7 and 8 before)
};

TEST_F(StreamsTest, KeyboardAnswerGivesEveryValueOrNone) {
  const AnswerCase cases[] = {
      {"3 4\n", ReadStatus::Done, "", 3, 4},
      {"3,4 99 extra\n", ReadStatus::Done, "", 3, 4},
      {"3\n4\n", ReadStatus::Error, "The answer at the keyboard (record 1) gives no integer", 7, 8},
      {"\n3 4\n", ReadStatus::Error, "The answer at the keyboard (record 1) gives no integer", 7, 8},
      {"   \n", ReadStatus::Error, "gives no integer", 7, 8},
      {"3 /\n", ReadStatus::Error, "gives no integer", 7, 8},
      {"3,,\n", ReadStatus::Error, "gives no integer", 7, 8},
      {"1 x\n", ReadStatus::Error, "The answer 'x' at the keyboard (record 1) is not a valid integer", 7, 8},
      {"2.5 1\n", ReadStatus::Error, "'2.5' at the keyboard (record 1) is not a valid integer", 7, 8},
      {"", ReadStatus::EndOfFile, "end of input", 7, 8},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keyboard);
    std::istringstream keyboard(c.keyboard);
    std::ostringstream screen;
    Streams io(keyboard, screen);
    int a = 7, b = 8;
    const ReadOutcome outcome = io.readList(KEYBOARD, {&a, &b});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(contains(outcome.message, c.message)) << outcome.message;
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(screen.str(), "");
  }
}

struct ScreenCase {
  const char* layout;
  std::string shown;
};

TEST_F(StreamsTest, ScreenLineControl) {
  const ScreenCase cases[] = {
      {"' first'", "\nfirst"},       {"'+ over'", "\r over"},   {"'&more'", "more"},
      {"'0after one empty'", "\n\nafter one empty"},           {"'1page'", "\n\fpage"},
      {"'3three'", "\n\n\n\nthree"},  {"'Xother'", "\nother"},    {"''", "\n"},
      {"/,'  a'", "\n\n a"},
  };
  for (const ScreenCase& c : cases) {
    screen_.str("");
    streams_.write(SCREEN, c.layout);
    EXPECT_EQ(screen_.str(), c.shown) << c.layout;
  }
  screen_.str("");
  streams_.writeFree(SCREEN, {std::string(" Normal completion; Press Enter to end")});
  streams_.writeFree(SCREEN);
  EXPECT_EQ(screen_.str(), "\n Normal completion; Press Enter to end\n");
}

TEST(Streams, TheLastScreenLineIsEndedAtTheEnd) {
  std::istringstream keyboard;
  std::ostringstream screen;
  { Streams streams(keyboard, screen); }
  EXPECT_EQ(screen.str(), "");
  {
    Streams streams(keyboard, screen);
    streams.write(SCREEN, "'  Enter: '");
  }
  EXPECT_EQ(screen.str(), "\n Enter: \n");
}

TEST_F(StreamsTest, FileRecordsEndWithCrLfAndKeepEveryCharacter) {
  const std::string path = (dir_ / "out.txt").string();
  ASSERT_EQ(streams_.openNew(21, path), OpenNewResult::Created);
  EXPECT_EQ(streams_.name(21), path);
  streams_.writeFree(21, {std::string(" Normal completion; Press Enter to end")});
  streams_.write(21, "'+ Completed :',I4", {12});
  streams_.write(21, "I2,/,/", {1});
  streams_.closeAll();
  EXPECT_FALSE(streams_.isOpen(21));
  EXPECT_EQ(slurp(path), "  Normal completion; Press Enter to end\r\n+ Completed :  12\r\n 1\r\n\r\n\r\n");
  EXPECT_EQ(screen_.str(), "");
}

// Layouts are kept after their first use: one built anew in the same place with another text
// is still written as its own text says.
TEST_F(StreamsTest, ALayoutIsKnownByItsTextNotByWhereTheTextIs) {
  const std::string path = (dir_ / "out.txt").string();
  ASSERT_EQ(streams_.openNew(21, path), OpenNewResult::Created);
  std::string layout = "I2,F8.2";
  streams_.write(21, layout, {1, 1.5f});
  layout[3] = 'E';
  streams_.write(21, layout, {2, 1.5f});
  streams_.write(21, std::string("I2,F8.2"), {3, 1.5f});
  streams_.closeAll();
  EXPECT_EQ(slurp(path), " 1    1.50\r\n 20.15E+01\r\n 3    1.50\r\n");
}

TEST_F(StreamsTest, OpeningNeverTouchesAnExistingFileUnasked) {
  const std::string content = "old content\r\nsecond";
  const std::string path = file("exists.txt", content);
  EXPECT_EQ(streams_.openNew(21, path), OpenNewResult::Exists);
  EXPECT_FALSE(streams_.isOpen(21));
  EXPECT_EQ(slurp(path), content);
  EXPECT_EQ(streams_.openNew(22, (dir_ / "no" / "such.txt").string()), OpenNewResult::Failed);
  // Replacing truncates.
  ASSERT_TRUE(streams_.openReplace(21, path));
  streams_.write(21, "'new'");
  streams_.close(21);
  EXPECT_EQ(slurp(path), "new\r\n");
  EXPECT_FALSE(streams_.openExisting(11, (dir_ / "missing.dat").string()));
  EXPECT_FALSE(streams_.openExisting(11, dir_.string()));
  EXPECT_FALSE(streams_.isOpen(11));
}

TEST_F(StreamsTest, MisuseOfStreamsIsAProgrammingError) {
  int a = 0;
  std::string s;
  EXPECT_THROW(streams_.write(21, "I3", {1}), std::logic_error);
  EXPECT_THROW(streams_.readList(11, {&a}), std::logic_error);
  EXPECT_THROW(streams_.readText(11, s), std::logic_error);
  EXPECT_THROW((void)streams_.name(30), std::logic_error);
  EXPECT_THROW(streams_.write(KEYBOARD, "'x'"), std::logic_error);
  EXPECT_THROW(streams_.readRecord(SCREEN, s), std::logic_error);
  ASSERT_EQ(streams_.openNew(21, (dir_ / "o.txt").string()), OpenNewResult::Created);
  EXPECT_THROW(streams_.readRecord(21, s), std::logic_error);
  EXPECT_THROW(streams_.write(21, "I4,,I3", {1}), std::invalid_argument);
  EXPECT_THROW(streams_.write(21, "I4", {1.5f}), std::logic_error);
}

}  // namespace
}  // namespace talm
