// The ledger: its bytes on every host, a run stopped and resumed against one
// run through, and every kind of damage named and refused, but the torn last
// record a crash leaves, which is discarded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scoped_temp.hpp"
#include "verify/ledger.hpp"
#include "verify/report.hpp"
#include "verify/run_units.hpp"

namespace {

using namespace kluven::verify;

using kluven::testing::ScopedTempFolder;

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

UnitResult SmallResult() {
  UnitResult r;
  r.unit = {Function::kExp, -1, -3, 258};
  r.checked = 256;
  r.by_mpfr = 3;
  r.nanoseconds = 0x0102030405060708;
  r.mismatches = {{-0.125, 0.5, 1.0}};
  r.hardest = {{-0x1p-3, -31.5, 0x1.8p-1}};
  return r;
}

TEST(Ledger, BytesAreTheSameOnEveryHost) {
  // Little-endian integers and IEEE bit patterns, whatever the host's order.
  const std::vector<std::uint8_t> header = EncodeHeader({8, -30});
  const std::vector<std::uint8_t> header_start = {'K', 'L', 'U', 'V', 'E', 'N', 'V', 'L', 1, 0, 0, 0,
                                                  8,   0,   0,   0,   0xE2, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.begin() + 20), header_start);
  const std::vector<std::uint8_t> record = EncodeRecord(SmallResult());
  ASSERT_EQ(record.size(), 4U + 4 + 8 * 4 + 4 + 24 + 4 + 24 + 8);
  const std::vector<std::uint8_t> record_start = {
      92,   0,    0,    0,                                // payload length
      1,    0xFF, 0xFD, 0xFF,                             // exp, sign -1, exponent -3
      0x02, 0x01, 0,    0,    0, 0, 0, 0,                 // slice 258
      0,    1,    0,    0,    0, 0, 0, 0,                 // checked 256
      3,    0,    0,    0,    0, 0, 0, 0,                 // by MPFR
      8,    7,    6,    5,    4, 3, 2, 1,                 // nanoseconds
      1,    0,    0,    0,                                // one mismatch
      0,    0,    0,    0,    0, 0, 0xC0, 0xBF};          // -0.125
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 52), record_start);
  UnitResult decoded;
  ASSERT_TRUE(DecodePayload(record.data() + 4, record.size() - 12, decoded));
  EXPECT_EQ(decoded.unit, SmallResult().unit);
  EXPECT_EQ(decoded.mismatches, SmallResult().mismatches);
  EXPECT_EQ(decoded.hardest, SmallResult().hardest);
}

std::vector<Unit> SomeUnits() {
  std::string error;
  std::vector<Unit> units = ParseUnits("ln:+:0:0-2,exp:-:5:7,arctan:+:1:3-4,sin:+:2:9,cos:+:-1:0-1", 8, error);
  EXPECT_EQ(error, "");
  return units;
}

std::string ComparableReport(const std::vector<UnitResult>& results) {
  Report report;
  report.slice_bits = 8;
  report.with_times = false;
  report.has_units = true;
  report.rows = Coverage(results);
  return JsonText(report);
}

TEST(Ledger, AStoppedAndResumedRunGivesTheReportOfOneRunThrough) {
  const std::vector<Unit> units = SomeUnits();
  RunSettings settings;
  settings.check.slice_bits = 8;
  settings.threads = 3;
  std::string error;

  const ScopedTempFolder folder("kluven-ledger");
  settings.ledger_path = folder / "through";
  RunOutcome through;
  ASSERT_TRUE(RunOnThreads(units, settings, through, error)) << error;
  EXPECT_EQ(through.units_run, units.size());

  // Stopped after four units, in the middle of writing the fifth.
  settings.ledger_path = folder / "resumed";
  RunOutcome first;
  ASSERT_TRUE(RunOnThreads({units.begin(), units.begin() + 4}, settings, first, error)) << error;
  const std::vector<std::uint8_t> fifth = EncodeRecord(through.results[4]);
  std::vector<std::uint8_t> bytes = ReadAll(settings.ledger_path);
  bytes.insert(bytes.end(), fifth.begin(), fifth.begin() + static_cast<long>(fifth.size() / 2));
  WriteAll(settings.ledger_path, bytes);

  RunOutcome resumed;
  ASSERT_TRUE(RunOnThreads(units, settings, resumed, error)) << error;
  EXPECT_NE(resumed.note.find("torn last record"), std::string::npos) << resumed.note;
  EXPECT_EQ(resumed.units_run, units.size() - 4);
  EXPECT_EQ(ComparableReport(resumed.results), ComparableReport(through.results));

  // Each unit is in the ledger once, and a run with nothing left runs nothing.
  LedgerContents contents;
  std::string note;
  ASSERT_TRUE(ReadLedger(settings.ledger_path, contents, error, note)) << error;
  EXPECT_EQ(contents.units.size(), units.size());
  EXPECT_EQ(note, "");
  RunOutcome again;
  ASSERT_TRUE(RunOnThreads(units, settings, again, error)) << error;
  EXPECT_EQ(again.units_run, 0U);
}

struct DamageCase {
  const char* name;
  void (*damage)(std::vector<std::uint8_t>& bytes, std::size_t first_record, std::size_t record_size);
  const char* message;
};

TEST(Ledger, RefusesEveryDamageButATornLastRecord) {
  const std::vector<std::uint8_t> header = EncodeHeader({8, -30});
  UnitResult a = SmallResult();
  UnitResult b = SmallResult();
  b.unit.slice = 259;
  const std::vector<std::uint8_t> ra = EncodeRecord(a);
  const std::vector<std::uint8_t> rb = EncodeRecord(b);
  const DamageCase cases[] = {
      {"another kind of file", [](auto& v, auto, auto) { v[0] = '#'; }, "not a kluven_verify ledger"},
      {"another version", [](auto& v, auto, auto) { v[8] = 2; }, "ledger of version 2, this kluven_verify reads version 1"},
      {"header altered", [](auto& v, auto, auto) { v[12] = 9; }, "damaged ledger: the header's checksum is wrong"},
      {"header cut short", [](auto& v, auto, auto) { v.resize(20); }, "damaged ledger: the header is cut short"},
      {"first record altered", [](auto& v, auto first, auto) { v[first + 20] ^= 1; },
       "damaged ledger: a record's checksum is wrong (record at byte 32)"},
      {"a unit twice", [](auto& v, auto first, auto size) {
         v.insert(v.end(), v.begin() + static_cast<long>(first), v.begin() + static_cast<long>(first + size));
       }, "damaged ledger: unit exp:-:-3:258 recorded twice"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), ra.begin(), ra.end());
    bytes.insert(bytes.end(), rb.begin(), rb.end());
    c.damage(bytes, header.size(), ra.size());
    LedgerContents contents;
    std::string error;
    EXPECT_FALSE(ParseLedger(bytes, contents, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0U) << error;
  }
  for (std::size_t cut : {std::size_t{1}, std::size_t{3}, rb.size() / 2, rb.size() - 1}) {
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), ra.begin(), ra.end());
    bytes.insert(bytes.end(), rb.begin(), rb.begin() + static_cast<long>(cut));
    LedgerContents contents;
    std::string error;
    ASSERT_TRUE(ParseLedger(bytes, contents, error)) << cut << ": " << error;
    EXPECT_EQ(contents.units.size(), 1U);
    EXPECT_EQ(contents.torn_bytes, cut);
  }
}

TEST(Ledger, ARunWithOtherSlicesIsRefused) {
  const ScopedTempFolder folder("kluven-ledger");
  const std::string path = folder / "slices";
  WriteAll(path, EncodeHeader({8, -30}));
  LedgerWriter writer;
  LedgerContents contents;
  std::string error;
  std::string note;
  EXPECT_FALSE(writer.Open(path, {10, -30}, contents, error, note));
  EXPECT_EQ(error, path + ": ledger of slices of 2^8 arguments and threshold 2^-30, this run asks for 2^10 and 2^-30");
}

TEST(Ledger, OneRunAtATime) {
  const ScopedTempFolder folder("kluven-ledger");
  const std::string path = folder / "locked";
  LedgerContents contents;
  std::string error;
  std::string note;
  {
    LedgerWriter first;
    ASSERT_TRUE(first.Open(path, {8, -30}, contents, error, note)) << error;
    LedgerWriter second;
    EXPECT_FALSE(second.Open(path, {8, -30}, contents, error, note));
    EXPECT_EQ(error, path + ": in use by another run");
  }
  LedgerWriter after;
  EXPECT_TRUE(after.Open(path, {8, -30}, contents, error, note)) << "free again once the first run has ended: " << error;
}

}  // namespace
