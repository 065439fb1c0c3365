// Reads the numeric records of an output file: every line whose first field is a number, split
// into its numbers (headers, titles and empty records are passed over).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace talm::testing {

inline std::vector<std::vector<double>> numericRecords(const std::string& text) {
  std::vector<std::vector<double>> records;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> values;
    double v = 0.0;
    while (fields >> v) values.push_back(v);
    if (!values.empty() && fields.eof()) records.push_back(values);
  }
  return records;
}

}  // namespace talm::testing
