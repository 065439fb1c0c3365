// One stream: records read from the keyboard or an input file, records written to an output
// file (ended by CR LF, buffered) or to the screen, where the first character of each record
// decides where it is placed and the line break belongs to the start of the record.
#include "textio/stream.h"

#include <algorithm>
#include <cstring>
#include <ios>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "textio/runstop.h"

namespace talm {

namespace {

// The characters taken at a time from an input file's buffer: a part of it, so that the file's
// characters are not held twice (a few records of weather).
constexpr std::size_t INPUT_PART = 1024;

}  // namespace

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
  if (!nextLine()) {
    record.clear();
    return false;
  }
  record = last_;
  return true;
}

bool Stream::nextLine() {
  if (in_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for reading");
  if (reread_) {
    reread_ = false;
    ++records_;
    return true;
  }
  const bool any = kind_ == Kind::Input ? readFileLine(next_) : readKeyboardLine(next_);
  if (!any) {
    in_->setstate(std::ios::eofbit);
    return false;
  }
  // A byte order mark that an editor put before the first record of a UTF-8 file.
  if (kind_ == Kind::Input && !haveLast_ && next_.compare(0, 3, "\xEF\xBB\xBF") == 0) next_.erase(0, 3);
  last_.swap(next_);
  haveLast_ = true;
  ++records_;
  return true;
}

void Stream::recordTooLong() const {
  throw IoFailure(" Error reading file " + name_ + ", record " + std::to_string(records_ + 1) +
                  ": the record is longer than " + std::to_string(MAX_RECORD) + " characters");
}

// One record up to its line end: LF, CR LF or CR alone (a file saved on another system); false
// when the input ended before any character. The keyboard is read character by character, so
// that nothing is taken from it beyond the line end: an answer typed ahead stays for the next
// question.
bool Stream::readKeyboardLine(std::string& record) {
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
    if (record.size() == MAX_RECORD) recordTooLong();
    record.push_back(Traits::to_char_type(c));
  }
  return any;
}

// More characters of an input file: what the file's buffer holds, up to INPUT_PART of them,
// at least one unless the file has ended. The file is never asked for more than one read would
// give.
bool Stream::fillInput() {
  using Traits = std::char_traits<char>;
  std::streambuf& in = *in_->rdbuf();
  if (Traits::eq_int_type(in.sgetc(), Traits::eof())) return false;
  const std::streamsize available = in.in_avail();
  const std::size_t want = available > 0 ? std::min(static_cast<std::size_t>(available), INPUT_PART) : 1;
  if (inBuf_.size() < INPUT_PART) inBuf_.resize(INPUT_PART);
  inPos_ = 0;
  inEnd_ = static_cast<std::size_t>(in.sgetn(inBuf_.data(), static_cast<std::streamsize>(want)));
  return inEnd_ > 0;
}

// The same for an input file, a run of characters at a time: the record's characters up to the
// first CR or LF in what the buffer holds.
bool Stream::readFileLine(std::string& record) {
  record.clear();
  bool any = false;
  for (;;) {
    if (inPos_ == inEnd_ && !fillInput()) break;
    any = true;
    const char* const p = inBuf_.data() + inPos_;
    const std::size_t n = inEnd_ - inPos_;
    const void* const lf = std::memchr(p, '\n', n);
    std::size_t length = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - p) : n;
    const void* const cr = std::memchr(p, '\r', length);
    if (cr != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(cr) - p);
    if (record.size() + length > MAX_RECORD) {
      // The character after the longest record is taken, as one at a time would.
      inPos_ += MAX_RECORD - record.size() + 1;
      recordTooLong();
    }
    record.append(p, length);
    inPos_ += length;
    if (inPos_ == inEnd_) continue;  // no line end in what the buffer held
    const char end = inBuf_[inPos_++];
    if (end == '\r') {
      if (inPos_ == inEnd_) fillInput();
      if (inPos_ < inEnd_ && inBuf_[inPos_] == '\n') ++inPos_;
    }
    break;
  }
  return any;
}

void Stream::backspace() {
  if (in_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for reading");
  if (!haveLast_ || reread_) return;
  reread_ = true;
  --records_;
}

void Stream::writeRecords(const Records& records) {
  if (kind_ == Kind::Screen) {
    for (std::size_t k = 0; k < records.size(); ++k) writeScreen(records[k]);
    return;
  }
  if (out_ == nullptr) throw std::logic_error("stream " + name_ + " is not open for writing");
  const std::string_view text = records.text();
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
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
