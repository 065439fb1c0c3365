// Shared pieces of the fuzz targets: a private working directory for the files the readers open
// by name, the split of one fuzz input into several files, the refusal of file names that would
// reach outside that directory, and the check that every value handed to the model is finite.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/array.h"

namespace talm::fuzz {

// The process's own working directory, made on first use and entered: the readers look for
// files in the current directory, and the file names of the inputs are relative to it. It is
// removed again when the process ends normally.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talm-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& workDir() {
  static const WorkDir dir;
  return dir.path();
}

// Empties the working directory, so every input starts from the same files.
inline void clearWorkDir() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(workDir(), ec)) std::filesystem::remove_all(entry.path(), ec);
}

inline void writeFile(const std::string& name, std::string_view content) {
  std::ofstream out(workDir() / name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The input as text, split into parts at every line "%%" (the files of one input set).
inline std::vector<std::string> splitParts(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t mark = text.find("%%\n", at);
    while (mark != std::string::npos && mark != 0 && text[mark - 1] != '\n') mark = text.find("%%\n", mark + 1);
    if (mark == std::string::npos) {
      parts.push_back(text.substr(at));
      return parts;
    }
    parts.push_back(text.substr(at, mark - at));
    at = mark + 3;
  }
}

// False when a record could name a file outside the working directory (an absolute path or a
// parent directory): such inputs are not run, so the fuzzer never writes files elsewhere.
inline bool namesStayInside(std::string_view text) {
  if (text.find("..") != std::string_view::npos) return false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '/' || text[at] == '~') return false;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return true;
}

// Any value handed to the model that is not a finite number is a finding.
inline void requireFinite(float x) {
  if (!std::isfinite(x)) __builtin_trap();
}
template <typename T, int CAP>
void requireFinite(const Array1<T, CAP>& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) requireFinite(a(i));
}

}  // namespace talm::fuzz
