// A fast writer of fixed-point fields (Fw.d), the field the output records hold most: the same
// characters as formatF, without the general decimal conversion.
#pragma once

#include <string>

namespace talm {

// Appends the Fw.d field of `value` to `record`: exactly what formatF(value, w, d) gives.
void appendFixed(std::string& record, float value, int w, int d);

}  // namespace talm
