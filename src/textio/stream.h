// One entry of the stream table: the keyboard, the screen, an input file or an output file.
// Input records are read line by line (ended by LF, CR LF or CR alone; a UTF-8 byte order mark
// before the first record of a file is skipped) with one level of stepping back; output records
// go to files with CR LF, to the screen with its line control.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout.h"

namespace talm {

// The longest record read (characters, without its line end). Text records are a few hundred
// characters at most; a longer one is a damaged file or no text at all (/dev/zero), and reading
// it whole could take all memory.
inline constexpr std::size_t MAX_RECORD = 65536;

// How many of the last screen records the screen keeps for the message of a failed run.
inline constexpr std::size_t RECENT_SCREEN_RECORDS = 40;

class Stream {
 public:
  enum class Kind { Keyboard, Screen, Input, Output };

  Stream(Kind kind, std::string name, std::istream* in, std::ostream* screen);
  Stream(std::string name, std::unique_ptr<std::istream> file);  // an input file
  Stream(std::string name, std::FILE* file);                      // an output file, owned
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bool isKeyboard() const { return kind_ == Kind::Keyboard; }
  const std::string& name() const { return name_; }
  int records() const { return records_; }  // records read so far

  // The next record, false at end of file. Throws std::logic_error on a stream not for reading,
  // IoFailure on a record longer than MAX_RECORD.
  bool readLine(std::string& record);
  // The same without a copy: after a true nextLine, lastLine() is the record, valid up to the
  // next read of this stream.
  bool nextLine();
  const std::string& lastLine() const { return last_; }
  void backspace();  // the next readLine returns the last record again

  // Records, in one write to a file. Throws std::logic_error on a stream not for writing,
  // IoFailure on a failed write.
  void writeRecords(const Records& records);
  void flush();
  bool close();         // flush and close a file; false when its data could not be written
  bool failed() const { return failed_; }  // a write or flush of this file has failed
  void endScreenLine();  // a final line end on the screen when a line is still open
  // Screen: the records shown since the last progress record (one beginning with +), newest last.
  std::vector<std::string> recentRecords() const { return {recent_.begin(), recent_.end()}; }

 private:
  void writeScreen(std::string_view record);
  bool readKeyboardLine(std::string& record);
  bool readFileLine(std::string& record);
  bool fillInput();
  [[noreturn]] void recordTooLong() const;

  Kind kind_;
  std::string name_;
  std::istream* in_ = nullptr;             // keyboard or input file
  std::unique_ptr<std::istream> ownedIn_;  // the input file itself
  std::ostream* screen_ = nullptr;
  std::FILE* out_ = nullptr;  // output file
  std::string last_;          // the last record read, for stepping back
  std::string next_;          // the record being read, swapped into last_ when complete
  std::vector<char> inBuf_;   // input file: the characters taken from the file, not yet read
  std::size_t inPos_ = 0;     // the next of them
  std::size_t inEnd_ = 0;     // the end of them
  bool haveLast_ = false;
  bool reread_ = false;
  int records_ = 0;
  bool lineOpen_ = false;  // screen: the cursor stands at the end of a written record
  bool failed_ = false;    // output file: a write, flush or close has failed
  std::deque<std::string> recent_;  // screen: the last records shown, at most RECENT_SCREEN_RECORDS
};

}  // namespace talm
