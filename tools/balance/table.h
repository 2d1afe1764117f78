// A table of text cells printed either aligned (to paste into a note) or as
// CSV (for the raw rows).
#pragma once
#include <string>
#include <vector>

namespace balance {

class Table {
 public:
  explicit Table(std::string title) : title_(std::move(title)) {}
  void Columns(std::vector<std::string> names) { columns_ = std::move(names); }
  void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  bool Empty() const { return rows_.empty(); }
  // The title, the header and the rows; the first column left-aligned,
  // the others right-aligned.
  std::string Text() const;
  // "# title", then the header and rows as CSV (RFC 4180 quoting).
  std::string Csv() const;

 private:
  std::string title_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace balance
