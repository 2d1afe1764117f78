// Aligned and CSV forms of a table.
#include "table.h"

#include <algorithm>

namespace balance {

namespace {

// Display width: UTF-8 continuation bytes take no column.
size_t Width(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so a two-byte letter adds 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Quotes a cell only when it holds a comma, quote or newline, and doubles inner quotes: a"b
// becomes "a""b".
std::string CsvCell(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string Table::Text() const {
  size_t count = columns_.size();
  // Rows may be longer than the header; the widest one sets the count, which keeps width[i] in
  // range while measuring.
  for (const auto& row : rows_) count = std::max(count, row.size());
  std::vector<size_t> width(count, 0);
  auto measure = [&](const std::vector<std::string>& row) {
    for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], Width(row[i]));
  };
  measure(columns_);
  for (const auto& row : rows_) measure(row);
  auto line = [&](const std::vector<std::string>& row) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
      const std::string cell = i < row.size() ? row[i] : "";
      // Cannot wrap below zero, since the width is the maximum over these same cells. Missing
      // cells are padded as empty ones.
      const std::string pad(width[i] - Width(cell), ' ');
      if (i > 0) out += "  ";
      out += i == 0 ? cell + pad : pad + cell;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::string out = title_ + "\n" + line(columns_);
  size_t total = 0;
  for (size_t w : width) total += w;
  // Two spaces per gap: widths 4, 3 and 5 give 12 + 4 = 16 dashes. The test on count keeps count -
  // 1 from wrapping when there are no columns.
  out += std::string(total + 2 * (count ? count - 1 : 0), '-') + "\n";
  for (const auto& row : rows_) out += line(row);
  return out;
}

// Unlike Text, writes each row at its own length, without filling short ones.
std::string Table::Csv() const {
  std::string out = "# " + title_ + "\n";
  auto line = [&](const std::vector<std::string>& row) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvCell(row[i]);
    out += "\n";
  };
  line(columns_);
  for (const auto& row : rows_) line(row);
  return out;
}

}  // namespace balance
