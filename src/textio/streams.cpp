// The stream table: fixed stream numbers bound to the keyboard, the screen and named files.
// Opening follows the rule that nothing is written into an existing file before the user has
// agreed: a new file is created exclusively, and only a separate request replaces a file.
#include "textio/streams.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "textio/runstop.h"
#include "textio/stream.h"

namespace talm {

namespace {

// Runs before table_ is touched, so the console entries made by the constructor can be neither
// closed nor bound to a file. Unit 6 gives "stream 6 is the console, not a file".
void checkFileUnit(int unit) {
  if (unit == KEYBOARD || unit == SCREEN) {
    throw std::logic_error("stream " + std::to_string(unit) + " is the console, not a file");
  }
}

}  // namespace

Streams::Streams() : Streams(std::cin, std::cout) {}

// The table holds plain pointers to both streams and the destructor still uses the screen, so
// keyboard and screen must outlive this object.
Streams::Streams(std::istream& keyboard, std::ostream& screen) {
  table_[KEYBOARD] = std::make_unique<Stream>(Stream::Kind::Keyboard, "keyboard", &keyboard, nullptr);
  table_[SCREEN] = std::make_unique<Stream>(Stream::Kind::Screen, "screen", nullptr, &screen);
}

// Files are closed and the last screen line is ended; failures can no longer be reported here.
Streams::~Streams() {
  for (auto& [unit, s] : table_) s->close();
  // at() finds the screen because close() refuses its unit and closeAll() passes over it.
  table_.at(SCREEN)->endScreenLine();
}

std::filesystem::path Streams::resolve(const std::string& name) const {
  // An empty name stays empty: joined to a directory such as /data it would become /data/, the
  // directory itself.
  if (directory_.empty() || name.empty()) return name;
  return directory_ / name;  // an absolute name replaces the directory
}

bool Streams::openExisting(int unit, const std::string& path) {
  checkFileUnit(unit);
  // The unit is given up before the new file is tried, so after a false return it is no longer
  // open.
  close(unit);
  const std::filesystem::path resolved = resolve(path);
  std::error_code ec;
  // On Linux a directory can be opened as a file stream and fails only when read, so it is turned
  // away here. With ec a missing path gives false instead of an exception, and the open below
  // fails.
  if (std::filesystem::is_directory(resolved, ec)) return false;
  auto file = std::make_unique<std::ifstream>(resolved, std::ios::binary);
  if (!*file) return false;
  table_[unit] = std::make_unique<Stream>(path, std::move(file));
  return true;
}

OpenNewResult Streams::openNew(int unit, const std::string& path) {
  checkFileUnit(unit);
  close(unit);
  // errno may still hold EEXIST from an earlier call, which would turn another failure into
  // Exists.
  errno = 0;
  std::FILE* f = std::fopen(resolve(path).c_str(), "wbx");  // exclusive create: an existing file is not touched
  if (f == nullptr) return errno == EEXIST ? OpenNewResult::Exists : OpenNewResult::Failed;
  table_[unit] = std::make_unique<Stream>(path, f);
  return OpenNewResult::Created;
}

bool Streams::openReplace(int unit, const std::string& path) {
  checkFileUnit(unit);
  close(unit);
  std::FILE* f = std::fopen(resolve(path).c_str(), "wb");
  if (f == nullptr) return false;
  table_[unit] = std::make_unique<Stream>(path, f);
  return true;
}

void Streams::close(int unit) {
  checkFileUnit(unit);
  const auto it = table_.find(unit);
  if (it == table_.end()) return;
  // Name and earlier failure are taken before the stream goes: erase destroys the string name()
  // refers to, and close() can itself set the failed mark.
  const std::string file = it->second->name();
  const bool reported = it->second->failed();
  const bool ok = it->second->close();
  table_.erase(it);
  // The entry is already erased, so the unit is free even when this throws. A failure that an
  // earlier write or flush has marked is not thrown again.
  if (!ok && !reported) throw IoFailure(" Error writing file " + file);
}

std::vector<std::string> Streams::closeAll() {
  std::vector<std::string> failed;
  for (auto it = table_.begin(); it != table_.end();) {
    if (it->first == KEYBOARD || it->first == SCREEN) {
      ++it;
      continue;
    }
    const bool reported = it->second->failed();
    if (!it->second->close() && !reported) failed.push_back(it->second->name());
    // erase returns the entry after the removed one; the old iterator must not be stepped.
    it = table_.erase(it);
  }
  table_.at(SCREEN)->flush();
  return failed;
}

bool Streams::isOpen(int unit) const { return table_.count(unit) != 0; }

const std::string& Streams::name(int unit) const { return stream(unit).name(); }

int Streams::recordNumber(int unit) const { return stream(unit).records(); }

Stream& Streams::stream(int unit) {
  const auto it = table_.find(unit);
  if (it == table_.end()) throw std::logic_error("stream " + std::to_string(unit) + " is not open");
  return *it->second;
}

const Stream& Streams::stream(int unit) const {
  const auto it = table_.find(unit);
  if (it == table_.end()) throw std::logic_error("stream " + std::to_string(unit) + " is not open");
  return *it->second;
}

ReadOutcome Streams::readText(int unit, std::string& field) {
  std::string record;
  const ReadOutcome outcome = readRecord(unit, record);
  if (!outcome.ok()) return outcome;
  // A record "ABC" gets 77 blanks and one of 100 characters loses its last 20. At end of file the
  // method has returned above, and field keeps its value.
  record.resize(80, ' ');
  field = record;
  return outcome;
}

ReadOutcome Streams::readRecord(int unit, std::string& record) {
  Stream& s = stream(unit);
  if (s.readLine(record)) return {};
  record.clear();
  if (s.isKeyboard()) return {};  // the keyboard at end of file answers with an empty record
  return {ReadStatus::EndOfFile, " End of file reached in file " + s.name() + " after record " +
                                     std::to_string(s.records()) + " while reading a text record"};
}

void Streams::backspace(int unit) { stream(unit).backspace(); }

const Layout& Streams::layout(std::string_view text) {
  // The slot comes from the address of the text, with higher bits folded in so that texts 64 bytes
  // apart do not share one: 0x1045 gives slot 5 and 0x1085 slot 6, where the plain remainder is 5
  // for both.
  const auto place = reinterpret_cast<std::uintptr_t>(text.data());
  LayoutSeen& seen = seen_[(place ^ (place >> 6) ^ (place >> 12)) % LAYOUTS_SEEN];
  // The same address can hold another text by now, as in a reused buffer, so the characters are
  // compared too.
  if (seen.layout != nullptr && seen.place == text.data() && seen.layout->text() == text) return *seen.layout;
  auto it = layouts_.find(text);
  if (it == layouts_.end()) it = layouts_.emplace(std::string(text), Layout(text)).first;
  // The pointer stays good as the cache grows, since a std::map does not move its elements on
  // insertion.
  seen = {text.data(), &it->second};
  return it->second;
}

void Streams::write(int unit, std::string_view layoutText, const Values& values) {
  // Looked up first, so a unit that is not open throws before the layout is parsed.
  Stream& s = stream(unit);
  records_.clear();
  layout(layoutText).format(values, records_);
  s.writeRecords(records_);
}

void Streams::write(int unit, std::string_view layoutText, const Numbers& values) {
  Stream& s = stream(unit);
  records_.clear();
  layout(layoutText).format(values, records_);
  s.writeRecords(records_);
}

void Streams::writeFree(int unit, const Values& values) {
  Stream& s = stream(unit);
  records_.clear();
  formatFree(values, records_);
  s.writeRecords(records_);
}

std::vector<std::string> Streams::recentScreenRecords() const { return stream(SCREEN).recentRecords(); }

void Streams::flush(int unit) { stream(unit).flush(); }

void Streams::flushAll() {
  for (auto& [unit, s] : table_) s->flush();
}

void Streams::readListOrStop(int unit, const ListItems& items) {
  const ReadOutcome outcome = readList(unit, items);
  if (!outcome.ok()) throw IoFailure(outcome.message);
}

void Streams::readTextOrStop(int unit, std::string& field) {
  const ReadOutcome outcome = readText(unit, field);
  if (!outcome.ok()) throw IoFailure(outcome.message);
}

}  // namespace talm
