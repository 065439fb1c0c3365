// A fast writer of fixed-point fields (Fw.d), the field the output records hold most: the same
// characters as formatF, without the general decimal conversion.
#pragma once

#include <string>

namespace talm {

// Writes the Fw.d field of `value`, w >= 1, into out[0] .. out[w - 1]: exactly what
// formatF(value, w, d) gives; out has room for w + FIELD_ROOM characters (textio/fieldroom.h).
// False, with nothing written, for a value this writer leaves to the general conversion.
bool putFixed(char* out, float value, int w, int d);

// Appends the Fw.d field of `value` to `record`: exactly what formatF(value, w, d) gives.
void appendFixed(std::string& record, float value, int w, int d);

}  // namespace talm
