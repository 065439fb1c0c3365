// The stream table: fixed stream numbers bound to open text files and to the console.
// Stream 5 is the keyboard, stream 6 the screen; file records are written with CR LF and read
// with LF or CR LF endings. Every read reports done, end of file or error; an error message names
// the file, the record number and the text that could not be read.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout.h"
#include "textio/values.h"

namespace talm {

inline constexpr int KEYBOARD = 5;
inline constexpr int SCREEN = 6;

enum class ReadStatus { Done, EndOfFile, Error };

struct ReadOutcome {
  ReadStatus status = ReadStatus::Done;
  std::string message;  // for EndOfFile and Error: names the file, the record and the text
  bool ok() const { return status == ReadStatus::Done; }
};

// Result of creating an output file that must not already exist.
enum class OpenNewResult { Created, Exists, Failed };

class Stream;

class Streams {
 public:
  // Keyboard and screen default to standard input and output; tests pass string streams.
  Streams();
  Streams(std::istream& keyboard, std::ostream& screen);
  ~Streams();
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;

  // The directory in which relative file names are found; absolute names stay as they are. An
  // empty directory (the default) is the process's current directory. Messages keep naming a
  // file as it was given.
  void setDirectory(const std::filesystem::path& directory) { directory_ = directory; }
  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path resolve(const std::string& name) const;

  // Opening and closing, with names resolved against the directory. A unit already open is
  // closed first.
  bool openExisting(int unit, const std::string& path);      // for reading; false if it cannot
  OpenNewResult openNew(int unit, const std::string& path);  // create; Exists leaves the file alone
  bool openReplace(int unit, const std::string& path);       // truncate an existing file
  void close(int unit);
  // Flush and close every file, also when some cannot be written; never throws, so that a run
  // being stopped can always close its files. Returns the names of the files whose data could
  // not be written and whose failure no write has reported yet.
  std::vector<std::string> closeAll();
  bool isOpen(int unit) const;
  const std::string& name(int unit) const;  // file name the unit is bound to
  int recordNumber(int unit) const;         // number of records read so far on the unit

  // Reading. A read always starts at the beginning of the next record. A free-format read from
  // the keyboard takes the answer to a question: one line that must give every item, or the
  // outcome is EndOfFile (end of input) or Error (an empty line, a null or a value that cannot
  // be read) and the items keep their values.
  ReadOutcome readList(int unit, const ListItems& items);  // free-format
  ReadOutcome readText(int unit, std::string& field);      // layout A80: 80 characters, padded
  ReadOutcome readRecord(int unit, std::string& record);   // one whole record as it stands
  void backspace(int unit);                                // the next read re-reads the last record

  // Writing. Layout texts are parsed once and kept in this table's cache.
  void write(int unit, std::string_view layout, const Values& values = {});
  void write(int unit, std::string_view layout, const Numbers& values);  // numbers only, no allocation
  void writeFree(int unit, const Values& values = {});
  void flush(int unit);
  void flushAll();  // every output file; IoFailure naming the first that cannot be written

  // The last records written to the screen since its last progress record (one that begins
  // with '+'), as they show, at most RECENT_SCREEN_RECORDS of them: the messages of a failure
  // that has stopped the run, for a caller that does not watch the screen.
  std::vector<std::string> recentScreenRecords() const;

  // Convenience: a free-format read or A80 read whose failure nobody handles stops the run
  // with an IoFailure carrying the outcome's message.
  void readListOrStop(int unit, const ListItems& items);
  void readTextOrStop(int unit, std::string& field);

 private:
  Stream& stream(int unit);
  const Stream& stream(int unit) const;
  const Layout& layout(std::string_view text);
  ReadOutcome readAnswer(Stream& s, const ListItems& items);  // a free-format read from the keyboard

  std::map<int, std::unique_ptr<Stream>> table_;
  std::map<std::string, Layout, std::less<>> layouts_;
  // The layouts last found by the place of their text: most writes pass the same text from the
  // same place again, and a place is taken only when the text there is the layout's.
  struct LayoutSeen {
    const char* place = nullptr;
    const Layout* layout = nullptr;
  };
  static constexpr std::size_t LAYOUTS_SEEN = 64;
  std::array<LayoutSeen, LAYOUTS_SEEN> seen_{};
  Records records_;  // the records of the last write
  std::filesystem::path directory_;
};

}  // namespace talm
