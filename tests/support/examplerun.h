// Copies an input set under examples/ into a fresh temporary directory, where a test can run it.
#pragma once

#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace talm::testing {

inline void copyExample(const std::string& name, const TempDir& dir) {
  const std::filesystem::path from = std::filesystem::path(TALM_SOURCE_DIR) / "examples" / name;
  for (const auto& entry : std::filesystem::directory_iterator(from))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace talm::testing
