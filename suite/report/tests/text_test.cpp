// The text pieces the formats are made of: what a CSV line and a Markdown
// cell must escape.
#include "suite/report/text/csv_text.hpp"
#include "suite/report/text/markdown_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// A comma, quote, CR or LF forces quotes; a space alone does not. Empty cells stay bare but keep
// their separators, so three of them give two commas.
TEST(CsvLine, QuotesWhatWouldSplitACellAndKeepsEmptyOnes) {
  const struct {
    std::vector<std::string> cells;
    const char* line;
  } cases[] = {
      {{"a", "b"}, "a,b\n"},
      {{"", "b"}, ",b\n"},
      {{"", "", ""}, ",,\n"},
      {{"x, y"}, "\"x, y\"\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\n"},
      {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv::Line(c.cells), c.line);
  }
}

TEST(MarkdownCell, EscapesTheCellsEndAndForTheStepsReportWhatWouldFormatIt) {
  using markdown::Escaping;
  // With CellEnd only the bar changes; the underscore, stars, backquotes and backslash stay as
  // they are.
  EXPECT_EQ(markdown::Escaped("a|b x86_64 *c* `d` \\", Escaping::CellEnd), "a\\|b x86_64 *c* `d` \\");
  EXPECT_EQ(markdown::Escaped("a|b x86_64 *c* `d` \\", Escaping::Formatting), "a\\|b x86\\_64 \\*c\\* \\`d\\` \\\\");
  EXPECT_EQ(markdown::Escaped("two\nlines", Escaping::Formatting), "two lines");
  // The alignment "l" covers just the first column, so the second falls back to right-aligned.
  EXPECT_EQ(markdown::Table({{"name", "n"}, {"a|b", "1"}}, "l", Escaping::CellEnd),
            "| name | n |\n| --- | ---: |\n| a\\|b | 1 |\n");
}

}  // namespace
