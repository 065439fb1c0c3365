// A fast writer of exponent fields (Ew.d), the form of the solute and flux columns: the same
// characters as formatE, without the temporary strings of the general form.
#pragma once

#include <string>

namespace talm {

// Writes the Ew.d field of `value`, w >= 1, into out[0] .. out[w - 1]: exactly what
// formatE(value, w, d) gives; out has room for w + FIELD_ROOM characters (textio/fieldroom.h).
// False, with nothing written, for a value or a field this writer leaves to the general
// conversion.
bool putExponent(char* out, float value, int w, int d);

// Appends the Ew.d field of `value` to `record`: exactly what formatE(value, w, d) gives.
void appendExponent(std::string& record, float value, int w, int d);

}  // namespace talm
