// Text of input files as records and fields, for tests that edit a copied input set.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace talm::testing {

// The records of a text, without their line ends (LF or CR LF).
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// Records joined into a text, each ended by LF.
inline std::string joined(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) out += r + "\n";
  return out;
}

// The blank-separated fields of a record.
inline std::vector<std::string> fields(const std::string& record) {
  std::istringstream in(record);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// Fields joined into a record, one blank apart.
inline std::string record(const std::vector<std::string>& f) {
  std::string out;
  for (const std::string& x : f) out += (out.empty() ? "" : " ") + x;
  return out;
}

}  // namespace talm::testing
