// kluven_verify as a user runs it: bad input and refused ledgers give one
// line naming the problem and status 2, with nothing on standard output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "scoped_temp.hpp"
#include "verify/ledger.hpp"

namespace {

using kluven::testing::RunProgram;
using kluven::testing::RunResult;
using kluven::testing::ScopedTempFolder;

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // standard error, whole
};

TEST(KluvenVerify, BadInputGivesOneLineAndStatus2) {
  const ScopedTempFolder folder("kluven-verify");
  const std::string text_file = folder / "text";
  WriteFile(text_file, {'#', ' ', 'n', 'o', 't', 'e', 's', '\n'});
  const std::string other_version = folder / "version";
  std::vector<std::uint8_t> header = kluven::verify::EncodeHeader({8, -30});
  header[8] = 7;
  WriteFile(other_version, header);
  const std::string other_slices = folder / "slices";
  WriteFile(other_slices, kluven::verify::EncodeHeader({10, -30}));
  // A record altered, then a whole one after it.
  const std::string damaged = folder / "damaged";
  kluven::verify::UnitResult unit;
  unit.unit = {kluven::verify::Function::kLn, 1, 0, 0};
  unit.checked = 256;
  const std::vector<std::uint8_t> record = kluven::verify::EncodeRecord(unit);
  std::vector<std::uint8_t> bytes = kluven::verify::EncodeHeader({8, -30});
  bytes.insert(bytes.end(), record.begin(), record.end());
  bytes[40] ^= 0x40;
  bytes.insert(bytes.end(), record.begin(), record.end());
  WriteFile(damaged, bytes);

  const BadInput cases[] = {
      {"no mode", {}, "nothing to do: give --sample N, --units LIST, --all or --report"},
      {"unknown option", {"--all", "--fast"}, "unknown option '--fast'"},
      {"two modes", {"--all", "--sample", "5"}, "one of --sample, --units, --all and --report, not two"},
      {"unknown function", {"--units", "tan:+:0:0"},
       "unit 'tan:+:0:0': unknown function 'tan' (ln, exp, arctan, sin, cos)"},
      {"slice out of range", {"--units", "ln:+:0:2048"},
       "unit 'ln:+:0:2048': slice out of range: exponent 0 has slices 0 to 2047 of 2^28 arguments"},
      {"binade outside the domain", {"--units", "sin:-:0:0"},
       "unit 'sin:-:0:0': sin of sign - exponent 0 is outside what needs checking (see --help for the domain)"},
      {"exponent out of the format", {"--units", "exp:+:200:0"},
       "unit 'exp:+:200:0': the exponent is a number or LOW..HIGH in -128..126"},
      {"threads 0", {"--all", "--threads", "0"}, "--threads '0': a whole number from 1 to 1000000"},
      {"slices too small", {"--all", "--slice-bits", "4"}, "--slice-bits '4': a whole number from 8 to 39"},
      {"report without a ledger", {"--report"}, "--report reads the ledger: give --ledger FILE"},
      {"a ledger of another format", {"--report", "--ledger", text_file},
       text_file + ": not a kluven_verify ledger"},
      {"a ledger of another version", {"--units", "ln:+:0:0", "--slice-bits", "8", "--ledger", other_version},
       other_version + ": ledger of version 7, this kluven_verify reads version 1"},
      {"a damaged ledger", {"--report", "--ledger", damaged},
       damaged + ": damaged ledger: a record's checksum is wrong (record at byte 32)"},
      {"a ledger of other slices", {"--units", "ln:+:0:0", "--slice-bits", "8", "--ledger", other_slices},
       other_slices + ": ledger of slices of 2^10 arguments and threshold 2^-30, this run asks for 2^8 and 2^-30"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunProgram(KLUVEN_VERIFY_PATH, {.arguments = c.arguments});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.standardOutput, "");
    EXPECT_EQ(r.standardError, "kluven_verify: " + c.message + "\n");
  }
}

}  // namespace
