// The room the fast field writers need: the blanks of a field of up to FIELD_ROOM characters
// are set FIELD_ROOM at a time, so that a writer may set characters past the end of a narrower
// field (never past FIELD_ROOM); those are left for the next field to overwrite.
#pragma once

#include <cstddef>
#include <cstring>

namespace talm {

inline constexpr std::size_t FIELD_ROOM = 16;

// Blanks over the first w characters of out; out has room for at least FIELD_ROOM characters
// and for w.
inline void blankField(char* out, int w) {
  static constexpr char BLANKS[FIELD_ROOM + 1] = "                ";
  if (static_cast<std::size_t>(w) <= FIELD_ROOM) {
    std::memcpy(out, BLANKS, FIELD_ROOM);
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(w));
  }
}

// The LENGTH characters at TEXT right-justified in the first w characters of out, or w
// asterisks when they do not fit; TEXT lies outside out.
inline void rightJustify(char* out, int w, const char* TEXT, int LENGTH) {
  if (LENGTH > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  const int blanks = w - LENGTH;
  std::memset(out, ' ', static_cast<std::size_t>(blanks));
  std::memcpy(out + blanks, TEXT, static_cast<std::size_t>(LENGTH));
}

}  // namespace talm
