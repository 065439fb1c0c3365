// One stream: records read from the keyboard or an input file, records written to an output
// file (ended by CR LF, buffered) or to the screen, where the first character of each record
// decides where it is placed and the line break belongs to the start of the record.
#include "textio/stream.h"

#include <ios>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "textio/runstop.h"

namespace talm {

Stream::Stream(Kind kind, std::string name, std::istream* in, std::ostream* screen)
    : kind_(kind), name_(std::move(name)), in_(in), screen_(screen) {}

Stream::Stream(std::string name, std::unique_ptr<std::istream> file)
    : kind_(Kind::Input), name_(std::move(name)), in_(file.get()), ownedIn_(std::move(file)) {}

Stream::Stream(std::string name, std::FILE* file)
    : kind_(Kind::Output), name_(std::move(name)), out_(file) {
  std::setvbuf(out_, nullptr, _IOFBF, 1 << 16);
}

Stream::~Stream() { close(); }

bool Stream::readLine(std::string& record) {
  if (in_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for reading");
  if (reread_) {
    reread_ = false;
    record = last_;
    ++records_;
    return true;
  }
  // One record up to its line end: LF, CR LF or CR alone (a file saved on another system).
  using Traits = std::char_traits<char>;
  std::streambuf& in = *in_->rdbuf();
  record.clear();
  bool any = false;
  for (;;) {
    const Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      if (Traits::eq_int_type(in.sgetc(), '\n')) in.sbumpc();
      break;
    }
    if (record.size() == MAX_RECORD) {
      throw IoFailure(" Error reading file " + name_ + ", record " + std::to_string(records_ + 1) +
                      ": the record is longer than " + std::to_string(MAX_RECORD) + " characters");
    }
    record.push_back(Traits::to_char_type(c));
  }
  if (!any) {
    in_->setstate(std::ios::eofbit);
    return false;
  }
  // A byte order mark that an editor put before the first record of a UTF-8 file.
  if (kind_ == Kind::Input && !haveLast_ && record.compare(0, 3, "\xEF\xBB\xBF") == 0) record.erase(0, 3);
  last_ = record;
  haveLast_ = true;
  ++records_;
  return true;
}

void Stream::backspace() {
  if (in_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for reading");
  if (!haveLast_ || reread_) return;
  reread_ = true;
  --records_;
}

void Stream::writeRecord(std::string_view record) {
  if (kind_ == Kind::Screen) {
    writeScreen(record);
    return;
  }
  if (out_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for writing");
  const bool ok = std::fwrite(record.data(), 1, record.size(), out_) == record.size() &&
                  std::fputs("\r\n", out_) != EOF;
  if (!ok) {
    failed_ = true;
    throw IoFailure(" Error writing file " + name_);
  }
}

// Line control: blank = new line, '0' = one empty line before, '1' = new page, '2'..'9' = that
// many empty lines before, '+' = over the current line, '&' = on the same line, other = new line.
void Stream::writeScreen(std::string_view record) {
  std::ostream& os = *screen_;
  if (record.empty()) {
    os << '\n';
  } else {
    const char c = record.front();
    if (c == '+') {
      os << '\r';
    } else if (c == '1') {
      os << "\n\f";
    } else if (c == '0') {
      os << "\n\n";
    } else if (c >= '2' && c <= '9') {
      os << std::string(static_cast<std::size_t>(c - '0' + 1), '\n');
    } else if (c != '&') {
      os << '\n';
    }
    os << record.substr(1);
  }
  os.flush();
  lineOpen_ = true;
  // What the screen showed lately, for a caller that learns of a failure from the run's result.
  if (!record.empty() && record.front() == '+') {
    recent_.clear();
    return;
  }
  recent_.emplace_back(record.empty() ? std::string_view() : record.substr(1));
  if (recent_.size() > RECENT_SCREEN_RECORDS) recent_.pop_front();
}

void Stream::flush() {
  if (screen_ != nullptr) screen_->flush();
  if (out_ != nullptr && std::fflush(out_) != 0) {
    failed_ = true;
    throw IoFailure(" Error writing file " + name_);
  }
}

bool Stream::close() {
  if (out_ == nullptr) return true;
  const bool ok = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!ok) failed_ = true;
  return ok;
}

void Stream::endScreenLine() {
  if (screen_ == nullptr || !lineOpen_) return;
  *screen_ << '\n';
  screen_->flush();
  lineOpen_ = false;
}

}  // namespace talm
