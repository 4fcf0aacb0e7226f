// The report formats over one small report (sample_report.hpp): what each
// must hold, and that CSV's columns are the JSON report's names flattened.
#include "suite/measure/tests/sample_report.hpp"
#include "suite/report/format_csv.hpp"
#include "suite/report/format_gbench_json.hpp"
#include "suite/report/format_json.hpp"
#include "suite/report/format_markdown.hpp"
#include "suite/report/format_table.hpp"

#include <gtest/gtest.h>

#if defined(KLUVEN_SUITE_HAS_JSON)
#include <nlohmann/json.hpp>
#endif

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// The newline that ends the text adds no empty last line, so the size is the number of lines
// written; an empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Splits at each comma without regard to quotes, which works for the header because its names hold
// neither; the data rows, where a quoted cell can contain a comma, cannot be read this way. The
// text must have at least one line for front().
std::vector<std::string> CsvHeader(const std::string& csv) {
  std::vector<std::string> names;
  std::istringstream header(Lines(csv).front());
  for (std::string name; std::getline(header, name, ',');) {
    names.push_back(name);
  }
  return names;
}

TEST(FormatCsv, OneHeaderThenOneRowPerArithmeticWithTheProgramAndHostOnEach) {
  const std::string csv = FormatCsv(SampleReport());
  const auto lines = Lines(csv);
  // The header and the sample report's two arithmetics; stopping here on a mismatch protects the
  // indexing below.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_TRUE(lines[0].starts_with("schema_version,program,version,arithmetic,precision_bits,final_a,"));
  EXPECT_TRUE(lines[1].starts_with("2,kluven_suite,1.2.3,double,53,2501.0000000015821,1.5820660337340087e-09,"))
      << lines[1];
  // Each fragment includes the commas on both sides, so it matches a whole cell and not part of a
  // longer number or text.
  const struct {
    const char* fragment;
    const char* why;
  } cases[] = {
      {",\"-O3 -DNAME=\"\"a,b\"\"\",", "the flags quoted, their quotes doubled"},
      {",197252.22222222222,", "the mean with the digits that give it back"},
      {",18446744073709551615,", "the seed, all 64 bits"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(lines[1].find(c.fragment), std::string::npos) << c.why << "\n" << lines[1];
  }
  // The cells are the relative error, the empty bits of agreement and the batch of 20.
  EXPECT_NE(lines[2].find(",-0.99919999999999998,,20,"), std::string::npos) << "bits of agreement not finite: empty";
}

#if defined(KLUVEN_SUITE_HAS_JSON)
// The names of a JSON object's members, nested objects joined with '_',
// arrays left out.
void Flatten(const nlohmann::json& object, const std::string& prefix, std::set<std::string>& names) {
  // A null value still adds its name, so an absent figure has to be in the JSON to match its CSV
  // column. For nesting, pass_ns passes the prefix "pass_ns_" down and its median becomes
  // pass_ns_median.
  for (const auto& [key, value] : object.items()) {
    if (value.is_object()) {
      Flatten(value, prefix + key + "_", names);
    } else if (!value.is_array()) {
      names.insert(prefix + key);
    }
  }
}

TEST(FormatJson, ItsFlattenedNamesAreTheCsvColumns) {
  const SuiteReport report = SampleReport();
  const nlohmann::json json = nlohmann::json::parse(FormatJson(report));
  std::set<std::string> names;
  // Added by hand because only the first result, the run and the host are flattened below.
  for (const char* part : {"schema_version", "program", "version"}) {
    names.insert(part);
  }
  // Result columns carry no prefix in CSV. The samples are an array, so Flatten skips them and CSV
  // is not expected to have them.
  Flatten(json["results"][0], "", names);
  Flatten(json["run"], "run_", names);
  Flatten(json["host"], "host_", names);
  const std::vector<std::string> header = CsvHeader(FormatCsv(report));
  EXPECT_EQ(names, std::set<std::string>(header.begin(), header.end()));
  // The set comparison above merges repeated names, so only the sizes can show a duplicate column.
  EXPECT_EQ(header.size(), names.size()) << "no column twice";
}

TEST(FormatJson, HoldsEverySampleTheStatisticsAndNullForAbsentFigures) {
  const SuiteReport report = SampleReport();
  const nlohmann::json json = nlohmann::json::parse(FormatJson(report));
  EXPECT_EQ(json["schema_version"], 2);
  // The largest unsigned 64-bit value, which neither a signed integer nor a double can hold
  // exactly, so this fails if the seed passes through either.
  EXPECT_EQ(json["run"]["seed"].get<std::uint64_t>(), 18446744073709551615ULL);
  const nlohmann::json& first = json["results"][0];
  // Compared exactly, so the JSON must write enough digits for each double to be read back
  // unchanged.
  EXPECT_EQ(first["samples_ns"].get<std::vector<double>>(), report.results[0].samplesNs);
  EXPECT_EQ(first["pass_ns"]["median"], 197200);
  EXPECT_EQ(first["pass_ns"]["median_low"], 197000) << "x(2) of 9";
  EXPECT_EQ(first["pass_ns"]["median_high"], 197500) << "x(8) of 9";
  EXPECT_EQ(first["ratio_to_double"], 1);
  EXPECT_TRUE(first["cycles_per_iteration"].is_null()) << "no counters";
  const nlohmann::json& second = json["results"][1];
  EXPECT_TRUE(second["bits_of_agreement"].is_null()) << "not finite";
  EXPECT_TRUE(second["ratio_to_double"].is_null()) << "no ratio";
  EXPECT_EQ(second["batch"], 20);
  EXPECT_EQ(json["host"]["build_flags"], "-O3 -DNAME=\"a,b\"");
  EXPECT_EQ(json["host"]["hypervisor"], false);
  EXPECT_EQ(json["run"]["counters_unavailable"], "perf_event_open: No such file or directory");
  EXPECT_TRUE(json["warnings"].is_array());
  EXPECT_FALSE(json.contains("comparison")) << "nothing compared";
}
#endif

TEST(FormatTable, AlignsEveryColumnAndShowsTheIntervals) {
  SuiteReport report = SampleReport();
  // The digits expected below, such as 197200.0, are in nanoseconds, so the unit is fixed here.
  report.timeUnit = TimeUnit::Nanoseconds;
  const auto lines = Lines(FormatTable(report));
  EXPECT_EQ(lines[0], "kluven_suite 1.2.3: 2500 iterations from 1, 9 rounds after 2 warm-up passes, seed "
                      "18446744073709551615");
  const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("arithmetic  batch"); });
  // The search may find nothing; the lines after this dereference the iterator and step past it.
  ASSERT_NE(at, lines.end());
  // The two arithmetics' rows directly follow the header. Equal lengths mean that the columns are
  // padded to one width and that no trailing spaces are trimmed.
  for (auto row = at + 1; row != at + 3; ++row) {
    EXPECT_EQ(row->size(), at->size()) << *row;
  }
  // The patterns accept any run of spaces between the cells, so they check the figures and their
  // order but not the column widths.
  EXPECT_TRUE(std::regex_search(*(at + 1), std::regex("^double +1 +196990\\.0 +197200\\.0 +\\[197000\\.0, 197500\\.0\\]")))
      << *(at + 1);
  EXPECT_TRUE(std::regex_search(*(at + 1), std::regex(" 1\\.000 +\\[1\\.000, 1\\.000\\]$"))) << *(at + 1);
  // Anchored at the end of the line, so the two dashes must be the last cells, the ratio and its
  // interval.
  EXPECT_TRUE(std::regex_search(*(at + 2), std::regex("  - +-$"))) << "no ratio: " << *(at + 2);
  EXPECT_NE(at->find("median ns"), std::string::npos) << "the unit asked for";
  EXPECT_EQ(at->find("cycles"), std::string::npos) << "no counter columns without counters";
}

TEST(FormatMarkdown, PipeTablesWithFiguresRightAlignedAndTheWarningsListed) {
  SuiteReport report = SampleReport();
  // The pipe in the message shows that a list item keeps it as it is, where in a table it would
  // separate cells.
  report.warnings = {{WarningKind::NotPinned, "not pinned | a", "taskset"}};
  const std::string markdown = FormatMarkdown(report);
  // The time unit is left as the sample report has it: the median of 197200 ns appears as 197.20
  // under a header in us, so these fragments also fix the conversion and the two decimals.
  const struct {
    const char* fragment;
    const char* why;
  } cases[] = {
      {"# kluven_suite 1.2.3\n", "the heading"},
      {"\n| arithmetic | batch | min us | median us |", "the time table's header in the unit"},
      {"\n| --- | ---: | ---: |", "figures right-aligned"},
      {"\n| double | 1 | 196.99 | 197.20 | [197.00, 197.50] |", "a row"},
      {"\n- not pinned | a; taskset\n", "a warning with what to do"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(markdown.find(c.fragment), std::string::npos) << c.why << "\n" << markdown;
  }
}

#if defined(KLUVEN_SUITE_HAS_JSON)
TEST(FormatGbenchJson, OneRowPerSampleAndTheAggregatesGoogleBenchmarkWrites) {
  SuiteReport report = SampleReport();
  report.timeUnit = TimeUnit::Microseconds;
  const nlohmann::json json = nlohmann::json::parse(FormatGbenchJson(report));
  EXPECT_EQ(json["context"]["json_schema_version"], 1);
  EXPECT_EQ(json["context"]["num_cpus"], 8);
  const nlohmann::json& rows = json["benchmarks"];
  // Two arithmetics, each with nine samples and four aggregates, make 26 rows. For the first, rows
  // 0 to 8 are samples and 9 to 12 aggregates, with the median at 10; row 13 is the first sample
  // of the second.
  ASSERT_EQ(rows.size(), 2U * (9 + 4));
  EXPECT_EQ(rows[0]["name"], "kluven_suite/double");
  EXPECT_EQ(rows[0]["run_type"], "iteration");
  EXPECT_EQ(rows[0]["repetition_index"], 0);
  EXPECT_EQ(rows[0]["real_time"], 197.3);
  EXPECT_EQ(rows[0]["time_unit"], "us");
  EXPECT_EQ(rows[10]["name"], "kluven_suite/double_median");
  EXPECT_EQ(rows[10]["aggregate_name"], "median");
  EXPECT_EQ(rows[10]["real_time"], 197.2);
  EXPECT_EQ(rows[13]["iterations"], 20) << "the batch";
  EXPECT_EQ(rows[0]["cpu_time"], rows[0]["real_time"]) << "no CPU time read: the wall time";
  EXPECT_EQ(json["context"]["cpu_scaling_enabled"], false) << "governor performance";
}

TEST(FormatGbenchJson, CpuTimeIsTheMeasuredOneAndAnUnknownGovernorIsLeftOut) {
  SuiteReport report = SampleReport();
  report.timeUnit = TimeUnit::Nanoseconds;
  // An unknown governor must leave the key out, because false would claim that scaling is off.
  report.host.governor.reset();
  for (ArithmeticResult& r : report.results) {
    for (const double t : r.samplesNs) {
      // Half the wall time keeps the two apart, so a writer that fell back to the wall time would
      // fail the checks below.
      r.cpuSamplesNs.push_back(t / 2);
    }
  }
  const nlohmann::json json = nlohmann::json::parse(FormatGbenchJson(report));
  EXPECT_FALSE(json["context"].contains("cpu_scaling_enabled"));
  const nlohmann::json& rows = json["benchmarks"];
  EXPECT_EQ(rows[0]["cpu_time"], report.results[0].samplesNs[0] / 2);
  // Halving each sample halves the median too, so the expected value follows from the wall median
  // of 197200 and comes to 98600.
  EXPECT_EQ(rows[10]["cpu_time"], 197200.0 / 2) << "the median of the CPU times";
}
#endif

}  // namespace
