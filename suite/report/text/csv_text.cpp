#include "suite/report/text/csv_text.hpp"

namespace kluven::suite::csv {
namespace {

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) {
      line += ',';
    }
    line += Field(field);
  }
  line += '\n';
  return line;
}

}  // namespace kluven::suite::csv
