// A fast writer of exponent fields (Ew.d), the form of the solute and flux columns: the same
// characters as formatE, without the temporary strings of the general form.
#pragma once

#include <string>

namespace talm {

// Appends the Ew.d field of `value` to `record`: exactly what formatE(value, w, d) gives.
void appendExponent(std::string& record, float value, int w, int d);

}  // namespace talm
