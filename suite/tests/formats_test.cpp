// The three report formats over one small report: a host whose flags hold a
// comma and a quote, one arithmetic compared with double and one without a
// ratio (double did not run) and with a figure that is not finite.
#include "suite/report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// The figures agree with each other but are all set by hand, so the tests check formatting alone,
// not the arithmetic behind it.
SuiteReport SampleReport() {
  SuiteReport report;
  report.version = "1.2.3";
  report.host = {"Model X (x86_64)", "gcc 12.2.0", "Release", "-O3 -DNAME=\"a,b\"", "glibc 2.36",
                 "2026-01-02T03:04:05Z"};
  report.iterations = 2500;
  report.passes = 15;
  report.warmup = 2;
  ArithmeticResult first;
  first.name = "double";
  first.precisionBits = 53;
  // In order: final A as text, error, relative error, bits of agreement. The relative error is the
  // error over 2501, the exact result after 2500 iterations from 1.
  first.accuracy = {"2501.0000000015821", 1.5820660337340087e-09, 6.3257338413994745e-13, 40.5};
  // Minimum, median and median absolute deviation, in nanoseconds. The median over the iterations
  // gives the next figure: 197180 / 2500 = 78.872.
  first.time = {196990, 197180, 120};
  first.nanosecondsPerIteration = 78.872;
  first.ratioToDouble = 1.0;
  ArithmeticResult second;
  second.name = "mpfr:2";
  second.precisionBits = 2;
  // 2 - 2501 = -2499, and -2499 / 2501 is about -0.9992. The NAN must come out as nan in CSV and
  // null in JSON. ratioToDouble is left unset on this result, to cover the missing ratio.
  second.accuracy = {"2", -2499, -0.9992, NAN};
  second.time = {1500, 1500.5, 0};
  second.nanosecondsPerIteration = 0.6002;
  report.results = {first, second};
  return report;
}

// A final newline adds no empty last line, so the line counts below hold with or without one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(FormatCsv, OneHeaderThenOneRowPerArithmeticWithTheHostOnEach) {
  const auto lines = Lines(FormatCsv(SampleReport()));
  const struct {
    std::size_t line;
    std::string expected;
    const char* why;
  } cases[] = {
      {0,
       "arithmetic,precision_bits,final_a,error,relative_error,bits_of_agreement,min_ns,median_ns,mad_ns,"
       "ns_per_iteration,ratio_to_double,iterations,passes,warmup,processor,compiler,build_type,build_flags,"
       "c_library,date_utc",
       "the header"},
      {1,
       "double,53,2501.0000000015821,1.5820660337340087e-09,6.3257338413994745e-13,40.5,196990,197180,120,"
       "78.872,1,2500,15,2,Model X (x86_64),gcc 12.2.0,Release,\"-O3 -DNAME=\"\"a,b\"\"\",glibc 2.36,"
       "2026-01-02T03:04:05Z",
       "every figure with the digits that give it back; the flags quoted, their quotes doubled"},
      {2,
       "mpfr:2,2,2,-2499,-0.99919999999999998,nan,1500,1500.5,0,0.60019999999999996,,2500,15,2,Model X (x86_64),"
       "gcc 12.2.0,Release,\"-O3 -DNAME=\"\"a,b\"\"\",glibc 2.36,2026-01-02T03:04:05Z",
       "no ratio without double: an empty field"},
  };
  // ASSERT stops the test here on a wrong count, before the loop indexes a line that may not
  // exist.
  ASSERT_EQ(lines.size(), 3U);
  for (const auto& c : cases) {
    EXPECT_EQ(lines[c.line], c.expected) << c.why;
  }
}

// Looks for fragments rather than the whole text, so the order of the members around them is not
// checked. The newline after double's ratio of 1 keeps a longer number such as 1.5 from matching.
TEST(FormatJson, HoldsTheSchemaWithNullForAbsentFigures) {
  const std::string json = FormatJson(SampleReport());
  const struct {
    const char* fragment;
    const char* why;
  } cases[] = {
      {"\"build_flags\": \"-O3 -DNAME=\\\"a,b\\\"\"", "quotes escaped"},
      {"\"run\": {\"iterations\": 2500, \"passes\": 15, \"warmup\": 2}", "the run"},
      {"\"pass_ns\": {\"min\": 196990, \"median\": 197180, \"mad\": 120}", "pass times in nanoseconds"},
      {"\"ratio_to_double\": 1\n", "double's own ratio"},
      {"\"bits_of_agreement\": null", "a figure that is not finite"},
      {"\"ratio_to_double\": null", "no ratio without double"},
      {"\"final_a\": \"2501.0000000015821\"", "the final A as text, every digit kept"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(json.find(c.fragment), std::string::npos) << c.why << "\n" << json;
  }
}

TEST(FormatTable, AlignsEveryColumnAndNamesTheHost) {
  const auto lines = Lines(FormatTable(SampleReport()));
  ASSERT_EQ(lines.size(), 10U);
  EXPECT_EQ(lines[0], "kluven_suite 1.2.3: 2500 iterations from 1, 15 timed passes after 2 warm-up passes");
  EXPECT_EQ(lines[3], "build      Release, flags -O3 -DNAME=\"a,b\"");
  // Right-aligned figures end in the same column on every row; the names
  // start each row.
  const std::string& header = lines[7];
  // Equal length shows alignment because the last column is right-aligned; size() counts bytes,
  // which are columns only while the text is ASCII.
  for (const std::size_t row : {8U, 9U}) {
    EXPECT_EQ(lines[row].size(), header.size()) << lines[row];
  }
  // Two spaces are the least gap after a name; wider padding passes too.
  EXPECT_TRUE(lines[8].starts_with("double  "));
  EXPECT_TRUE(lines[9].starts_with("mpfr:2  "));
  EXPECT_TRUE(lines[9].ends_with("  -")) << "no ratio: " << lines[9];
  // The table shows pass times in microseconds with two decimals, so 196990 ns reads 196.99 and
  // 120 ns reads 0.12, while 78.872 ns per iteration is cut to 78.9. The pattern allows any
  // padding between figures, but the ratio must end the line.
  EXPECT_TRUE(std::regex_search(lines[8], std::regex(" 196\\.99 +197\\.18 +0\\.12 +78\\.9 +1\\.00$"))) << lines[8];
}

}  // namespace
