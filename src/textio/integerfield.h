// A fast writer of integer fields (Iw), the day, hour and year that begin most output records:
// the same characters as formatI, without the temporary strings of the general form.
#pragma once

#include <string>

namespace talm {

// Writes the Iw field of `value`, w >= 1, into out[0] .. out[w - 1]: exactly what
// formatI(value, w) gives; out has room for w + FIELD_ROOM characters (textio/fieldroom.h).
void putInteger(char* out, int value, int w);

// Appends the Iw field of `value` to `record`: exactly what formatI(value, w) gives.
void appendInteger(std::string& record, int value, int w);

}  // namespace talm
