// The single fields of the layout notation: integers, fixed-point and exponent reals, the
// general real form of free-format writing, and text. A value too wide for its field is shown
// as asterisks filling the field; the conversion of reals is the correctly rounded one of C.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "textio/layout.h"

namespace talm {

namespace {

// The correctly rounded decimal form of a value with `precision` digits after the point, in the
// fixed (printf %.*f) or the scientific (%.*e) notation. The conversion knows no locale: the
// decimal point stays a point whatever locale the program that hosts the model has set.
std::string printed(double value, std::chars_format form, int precision) {
  char buffer[128];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
  if (error == std::errc()) return std::string(buffer, end);
  // Only a precision beyond the buffer gets here: room for a sign, the 309 integer digits of
  // the largest double, the point, the decimals and an exponent.
  std::string s(static_cast<std::size_t>(precision) + 320, '\0');
  const auto wide = std::to_chars(s.data(), s.data() + s.size(), value, form, precision);
  s.resize(static_cast<std::size_t>(wide.ptr - s.data()));
  return s;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// Right-justify s in w columns, or asterisks when it does not fit.
std::string rightJustified(const std::string& s, int w) {
  const auto width = static_cast<std::size_t>(w > 0 ? w : 0);
  if (s.size() > width) return stars(w);
  return std::string(width - s.size(), ' ') + s;
}

// Drop the zero before the decimal point ("0.25" -> ".25", "-0.25" -> "-.25") when the field
// has no room for it.
void dropLeadingZero(std::string& s, int w) {
  if (static_cast<int>(s.size()) <= w) return;
  const std::size_t at = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (s.size() > at + 1 && s[at] == '0' && s[at + 1] == '.') s.erase(at, 1);
}

// NaN and infinities, as the classic runtime shows them.
std::string nonFinite(float value, int w) {
  if (std::isnan(value)) return rightJustified("NaN", w);
  const std::string sign = value < 0.0f ? "-" : "";
  const std::string longForm = sign + "Infinity";
  if (static_cast<int>(longForm.size()) <= w) return rightJustified(longForm, w);
  return rightJustified(sign + "Inf", w);
}

// Decimal exponent X of |value| rounded to `digits` significant digits: 10^X <= |rounded| < 10^(X+1).
int roundedExponent(float value, int digits) {
  const std::string s = printed(static_cast<double>(std::fabs(value)), std::chars_format::scientific, digits - 1);
  return std::atoi(s.c_str() + s.find('e') + 1);
}

}  // namespace

std::string formatI(int value, int w) { return rightJustified(std::to_string(value), w); }

std::string formatF(float value, int w, int d) {
  if (!std::isfinite(value)) return nonFinite(value, w);
  // A field without decimals still shows its decimal point ("12.").
  std::string s = printed(static_cast<double>(value), std::chars_format::fixed, d > 0 ? d : 0);
  if (d <= 0) s += '.';
  dropLeadingZero(s, w);
  return rightJustified(s, w);
}

std::string formatE(float value, int w, int d) {
  if (!std::isfinite(value)) return nonFinite(value, w);
  // 1. The d significant digits and the exponent of the form 0.ddddE+xx.
  std::string digits(static_cast<std::size_t>(d > 0 ? d : 0), '0');
  int exponent = 0;
  if (value != 0.0f) {
    const int significant = d > 0 ? d : 1;
    const std::string s =
        printed(static_cast<double>(std::fabs(value)), std::chars_format::scientific, significant - 1);  // "D.DDDe+XX"
    const std::size_t e = s.find('e');
    if (d > 0) digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : std::string());
    exponent = std::atoi(s.c_str() + e + 1) + 1;
  }
  if (std::abs(exponent) > 99) return stars(w);
  // 2. Sign, fraction and two exponent digits; the leading zero only where it fits.
  std::string s = (value < 0.0f ? "-0." : "0.") + digits + (exponent < 0 ? "E-" : "E+");
  const int magnitude = std::abs(exponent);
  s += static_cast<char>('0' + magnitude / 10);
  s += static_cast<char>('0' + magnitude % 10);
  dropLeadingZero(s, w);
  return rightJustified(s, w);
}

std::string formatG(float value, int w, int d) {
  if (!std::isfinite(value)) return nonFinite(value, w);
  const std::string trailer(4, ' ');
  // Zero is shown in the fixed form with all d decimals: "0.000000" for G15.6.
  if (value == 0.0f) return formatF(0.0f, w - 4, d) + trailer;
  if (d <= 0) return formatE(value, w, d);
  // The choice is made on the value rounded to d significant digits, so that 999999.9 (G15.6)
  // goes to the exponent form and 0.09999999 to the fixed form 0.100000.
  const int exponent = roundedExponent(value, d);
  if (exponent < -1 || exponent > d - 1) return formatE(value, w, d);
  const int k = exponent + 1;  // digits before the decimal point, 0 for magnitudes below 1
  return formatF(value, w - 4, d - k) + trailer;
}

std::string formatA(std::string_view value, int w) {
  if (w <= 0) return std::string(value);
  const auto width = static_cast<std::size_t>(w);
  if (value.size() >= width) return std::string(value.substr(0, width));
  return std::string(width - value.size(), ' ') + std::string(value);
}

}  // namespace talm
