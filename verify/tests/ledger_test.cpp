// The ledger: its bytes on every host, a run stopped and resumed against one
// run through, and every kind of damage named and refused, but the torn last
// record a crash leaves, which is discarded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scoped_temp.hpp"
#include "verify/ledger/ledger.hpp"
#include "verify/report/report.hpp"
#include "verify/run/driver.hpp"
#include "verify/run/schedule.hpp"

namespace {

using namespace kluven::verify;

using kluven::testing::ScopedTempFolder;

// The stream buffer iterators take the bytes as they are, whitespace included. A file that cannot
// be opened gives an empty vector.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so a test can read a ledger, change its bytes and put it back.
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Values that show a wrong byte order or width: nanoseconds has eight different bytes, slice 258
// is 0x0102, and sign and exponent are negative. One mismatch and one hardest case, three doubles
// each, make the encoded record 120 bytes long.
UnitResult SmallResult() {
  UnitResult r;
  r.unit = {Function::kExp, -1, -3, 258};
  r.checked = 256;
  r.byMpfr = 3;
  r.nanoseconds = 0x0102030405060708;
  r.mismatchCount = 1;
  r.mismatches = {{-0.125, 0.5, 1.0}};
  r.hardest = {{-0x1p-3, -31.5, 0x1.8p-1}};
  return r;
}

// Fixes threshold 2^-30, 1000 mismatches kept and host 1, so that two settings made here differ in
// slice bits or build alone.
LedgerSettings Settings(int slice_bits, const std::string& build = "build A") {
  return {slice_bits, -30, 1000, build, "host 1"};
}

TEST(Ledger, BytesAreTheSameOnEveryHost) {
  // Little-endian integers and IEEE bit patterns, whatever the host's order.
  const std::vector<std::uint8_t> header = EncodeHeader({8, -30, 1000, "b", "hh"});
  // Eight magic bytes, then version 2, slice bits, threshold, mismatches kept and the lengths of
  // the two texts as four bytes each, then the texts with no terminator: 8 + 6 * 4 + 3 = 35 bytes.
  // The threshold is two's complement, -30 being 0xFFFFFFE2.
  const std::vector<std::uint8_t> header_start = {'K', 'L', 'U', 'V', 'E', 'N', 'V', 'L', 2, 0, 0, 0,
                                                  8,   0,   0,   0,   0xE2, 0xFF, 0xFF, 0xFF,  // threshold -30
                                                  0xE8, 3, 0, 0,   1, 0, 0, 0,   2, 0, 0, 0,   'b', 'h', 'h'};
  // The eight bytes more are the header's checksum; their room is tested here, not their value.
  ASSERT_EQ(header.size(), header_start.size() + 8);
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.begin() + 35), header_start);
  UnitResult small = SmallResult();
  // More found than kept: the count of mismatches is stored apart from the list, which holds one.
  small.mismatchCount = 5;
  const std::vector<std::uint8_t> record = EncodeRecord(small);
  // Eight bytes of length, four more before the payload, a payload of 12 + 32 + 4 + 24 + 4 + 24 =
  // 100 bytes, and eight at the end: 120. The length field holds the 100, not the 120.
  ASSERT_EQ(record.size(), 8U + 4 + 12 + 8 * 4 + 4 + 24 + 4 + 24 + 8);
  const std::vector<std::uint8_t> record_start = {
      100,  0,    0,    0,    0, 0, 0,    0,              // payload length
  };
  const std::vector<std::uint8_t> payload_start = {
      1,    0xFF, 0xFD, 0xFF,                             // exp, sign -1, exponent -3
      0x02, 0x01, 0,    0,    0, 0, 0, 0,                 // slice 258
      0,    1,    0,    0,    0, 0, 0, 0,                 // checked 256
      3,    0,    0,    0,    0, 0, 0, 0,                 // by MPFR
      8,    7,    6,    5,    4, 3, 2, 1,                 // nanoseconds
      5,    0,    0,    0,    0, 0, 0, 0,                 // mismatches found
      1,    0,    0,    0,                                // one kept
      0,    0,    0,    0,    0, 0, 0xC0, 0xBF};          // -0.125
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 8), record_start);
  // The payload begins at byte 12; the four bytes before it are passed over by both comparisons.
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 12, record.begin() + 12 + static_cast<long>(payload_start.size())), payload_start);
  UnitResult decoded;
  ASSERT_TRUE(DecodeRecord(record.data(), record.size(), decoded));
  EXPECT_EQ(decoded.unit, small.unit);
  // The count comes back as 5 although one mismatch is stored, so it is not taken from the length
  // of the list.
  EXPECT_EQ(decoded.mismatchCount, 5U);
  EXPECT_EQ(decoded.mismatches, small.mismatches);
  EXPECT_EQ(decoded.hardest, small.hardest);
}

// Nine units over the five functions, with both signs and a negative exponent among them. The 8 is
// the slice bits and has to match the settings of the runs that use these units.
std::vector<Unit> SomeUnits() {
  std::string error;
  std::vector<Unit> units = ParseUnits("ln:+:0:0-2,exp:-:5:7,arctan:+:1:3-4,sin:+:2:9,cos:+:-1:0-1", 8, error);
  EXPECT_EQ(error, "");
  return units;
}

// Leaves out the times, which differ from run to run, so that equal results give equal text and
// two runs can be compared as strings. The report's slice bits are fixed at 8, as in the runs
// compared.
std::string ComparableReport(const std::vector<UnitResult>& results) {
  Report report;
  report.sliceBits = 8;
  report.withTimes = false;
  report.hasUnits = true;
  report.rows = Coverage(results);
  return JsonText(report);
}

TEST(Ledger, AStoppedAndResumedRunGivesTheReportOfOneRunThrough) {
  const std::vector<Unit> units = SomeUnits();
  RunSettings settings;
  settings.check.sliceBits = 8;
  // With three threads the units may finish in another order from run to run, and the reports
  // compared below must not show it.
  settings.threads = 3;
  std::string error;

  const ScopedTempFolder folder("kluven-ledger");
  settings.ledgerPath = folder / "through";
  RunOutcome through;
  ASSERT_TRUE(RunOnThreads(units, settings, through, error)) << error;
  EXPECT_EQ(through.unitsRun, units.size());

  // Stopped after four units, in the middle of writing the fifth.
  settings.ledgerPath = folder / "resumed";
  RunOutcome first;
  ASSERT_TRUE(RunOnThreads({units.begin(), units.begin() + 4}, settings, first, error)) << error;
  // The run through lends a real result, so that the half written below is the beginning of a
  // record the program could have been writing.
  const std::vector<std::uint8_t> fifth = EncodeRecord(through.results[4]);
  std::vector<std::uint8_t> bytes = ReadAll(settings.ledgerPath);
  bytes.insert(bytes.end(), fifth.begin(), fifth.begin() + static_cast<long>(fifth.size() / 2));
  WriteAll(settings.ledgerPath, bytes);

  RunOutcome resumed;
  ASSERT_TRUE(RunOnThreads(units, settings, resumed, error)) << error;
  EXPECT_NE(resumed.note.find("torn last record"), std::string::npos) << resumed.note;
  // The four whole records are kept and the half one counts for nothing: of nine units, five are
  // run.
  EXPECT_EQ(resumed.unitsRun, units.size() - 4);
  EXPECT_EQ(ComparableReport(resumed.results), ComparableReport(through.results));

  // Each unit is in the ledger once, and a run with nothing left runs nothing.
  LedgerContents contents;
  std::string note;
  // Also shows that the half record was cut off before the new ones were appended: left in place,
  // it would stand in the middle of the ledger and the reading would fail.
  ASSERT_TRUE(ReadLedger(settings.ledgerPath, contents, error, note)) << error;
  EXPECT_EQ(contents.units.size(), units.size());
  EXPECT_EQ(note, "");
  RunOutcome again;
  ASSERT_TRUE(RunOnThreads(units, settings, again, error)) << error;
  EXPECT_EQ(again.unitsRun, 0U);
}

// One way to damage a ledger of a header and three records. The function gets the offset of the
// first record and the size the three share, so that record n starts at first_record + n *
// record_size; the message is the start of the error expected.
struct DamageCase {
  const char* name;
  void (*damage)(std::vector<std::uint8_t>& bytes, std::size_t first_record, std::size_t record_size);
  const char* message;
};

TEST(Ledger, RefusesEveryDamageButATornLastRecord) {
  const std::vector<std::uint8_t> header = EncodeHeader(Settings(8));
  UnitResult a = SmallResult();
  UnitResult b = SmallResult();
  // The three results differ in the slice alone: the records have one size, and none repeats
  // another's unit.
  b.unit.slice = 259;
  UnitResult c = SmallResult();
  c.unit.slice = 260;
  const std::vector<std::uint8_t> ra = EncodeRecord(a);
  const std::vector<std::uint8_t> rb = EncodeRecord(b);
  const std::vector<std::uint8_t> rc = EncodeRecord(c);
  // Some changes traced: v[12] turns slice bits 8 into 9; first - 9 is the last byte of the
  // header's text, just before its eight bytes of checksum; 0x40 in byte 2 of a length turns 100
  // into 4194404, far past the end of the file; 0x01 in byte 0 turns it into 101.
  const DamageCase cases[] = {
      {"another kind of file", [](auto& v, auto, auto) { v[0] = '#'; }, "not a kluven_verify ledger"},
      {"another version", [](auto& v, auto, auto) { v[8] = 1; }, "ledger of version 1, this kluven_verify reads version 2"},
      {"header altered", [](auto& v, auto, auto) { v[12] = 9; }, "damaged ledger: the header's checksum is wrong"},
      {"header's text altered", [](auto& v, auto first, auto) { v[first - 9] ^= 1; },
       "damaged ledger: the header's checksum is wrong"},
      {"header cut short", [](auto& v, auto, auto) { v.resize(20); }, "damaged ledger: the header is cut short"},
      {"first record altered", [](auto& v, auto first, auto) { v[first + 30] ^= 1; },
       "damaged ledger: a record's checksum is wrong (record at byte "},
      // Read as the length of a record that runs past the end, a torn one,
      // it would discard the records after it.
      {"a middle record's length altered", [](auto& v, auto first, auto size) { v[first + size + 2] ^= 0x40; },
       "damaged ledger: a record's length is damaged (record at byte "},
      {"the first record's length altered", [](auto& v, auto first, auto) { v[first] ^= 0x01; },
       "damaged ledger: a record's length is damaged (record at byte "},
      {"a unit twice", [](auto& v, auto first, auto size) {
         v.insert(v.end(), v.begin() + static_cast<long>(first), v.begin() + static_cast<long>(first + size));
       }, "damaged ledger: unit exp:-:-3:258 recorded twice"},
  };
  for (const DamageCase& dc : cases) {
    SCOPED_TRACE(dc.name);
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), ra.begin(), ra.end());
    bytes.insert(bytes.end(), rb.begin(), rb.end());
    bytes.insert(bytes.end(), rc.begin(), rc.end());
    dc.damage(bytes, header.size(), ra.size());
    LedgerContents contents;
    std::string error;
    EXPECT_FALSE(ParseLedger(bytes, contents, error));
    // The error has to begin with the message. The cases about a record end at "record at byte ",
    // which leaves the offset out of the comparison.
    EXPECT_EQ(error.rfind(dc.message, 0), 0U) << error;
  }
  // Cut anywhere in the last record, or whole with a byte of it altered (its
  // count of mismatches, say): torn, and discarded.
  struct Torn {
    // How many bytes of the last record are in the file, counted from its start.
    std::size_t keep;
    std::size_t altered;  // the byte altered, or the record's size for none
  };
  // The cuts fall inside the length, one byte short of the payload, right before it, in the
  // middle, and one byte short of the whole. The last two keep the record whole: byte 12 + 44 is
  // in the count of mismatches kept, after 12 bytes of unit and 32 of counters, and the other is
  // the record's final byte.
  const Torn torn[] = {{1, rc.size()},         {11, rc.size()}, {12, rc.size()}, {rc.size() / 2, rc.size()},
                       {rc.size() - 1, rc.size()}, {rc.size(), 12 + 44}, {rc.size(), rc.size() - 1}};
  for (const Torn& t : torn) {
    SCOPED_TRACE(std::to_string(t.keep) + " bytes, byte " + std::to_string(t.altered) + " altered");
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), ra.begin(), ra.end());
    bytes.insert(bytes.end(), rb.begin(), rb.end());
    bytes.insert(bytes.end(), rc.begin(), rc.begin() + static_cast<long>(t.keep));
    if (t.altered < rc.size()) {
      // The subtraction finds the start of the last record, which holds because a byte is altered
      // just where the record was kept whole.
      bytes[bytes.size() - rc.size() + t.altered] ^= 0x04;
    }
    LedgerContents contents;
    std::string error;
    ASSERT_TRUE(ParseLedger(bytes, contents, error)) << error;
    EXPECT_EQ(contents.units.size(), 2U);
    // What is discarded is the record as a whole, up to its full 120 bytes, not merely the part
    // that fails.
    EXPECT_EQ(contents.tornBytes, t.keep);
  }
}

TEST(Ledger, ARunWithOtherSlicesIsRefused) {
  const ScopedTempFolder folder("kluven-ledger");
  const std::string path = folder / "slices";
  // A header with no records: the refusal comes from the settings, before there is a unit to
  // disagree about.
  WriteAll(path, EncodeHeader(Settings(8)));
  LedgerWriter writer;
  LedgerContents contents;
  std::vector<Unit> recheck;
  std::string error;
  std::string note;
  // Build and host are the same on both sides, so the slices alone stand against opening.
  EXPECT_FALSE(writer.Open(path, Settings(10), OtherBuild::kRefuse, contents, recheck, error, note));
  EXPECT_EQ(error, path + ": ledger of slices of 2^8 arguments, threshold 2^-30 and 1000 mismatches kept per unit, "
                          "this run asks for slices of 2^10 arguments, threshold 2^-30 and 1000 mismatches kept per unit");
}

// A run of build A on host 1 into the ledger at `path`.
RunSettings BuildASettings(const std::string& path) {
  RunSettings settings;
  settings.check.sliceBits = 8;
  settings.threads = 2;
  settings.build = "build A";
  settings.host = "host 1";
  settings.ledgerPath = path;
  return settings;
}

// A ledger written by one build, resumed by another whose maths are wrong in
// the ledger's units: refused, naming both, or with --recheck started again
// so that the wrong results are found.
TEST(Ledger, ALedgerOfAnotherBuildIsRefusedOrCheckedAgain) {
  const std::vector<Unit> units = SomeUnits();
  const ScopedTempFolder folder("kluven-ledger");
  RunSettings settings = BuildASettings(folder / "builds");
  std::string error;
  RunOutcome first;
  ASSERT_TRUE(RunOnThreads(units, settings, first, error)) << error;

  settings.build = "build B";
  // The ledger says these units are right, so mismatches can turn up below only if the units are
  // computed again.
  settings.check.underTest = [](double x) { return x; };  // wrong nearly everywhere
  RunOutcome refused;
  EXPECT_FALSE(RunOnThreads(units, settings, refused, error));
  // Tells a ledger that was turned down from a run that failed for another reason; both return
  // false.
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(error, settings.ledgerPath +
                       ": ledger of another build (build A, on host 1), this is build B: give "
                       "--recheck to check its units again with this build, or --merge-build to keep them");

  settings.otherBuild = OtherBuild::kRecheck;
  RunOutcome rechecked;
  // One unit is asked for, and the ledger's nine are run. The one asked for is among them and is
  // counted once.
  ASSERT_TRUE(RunOnThreads({units.front()}, settings, rechecked, error)) << error;
  EXPECT_EQ(rechecked.unitsRun, units.size()) << "every unit of the ledger, and the one asked for";
  std::uint64_t mismatches = 0;
  for (const UnitResult& r : rechecked.results) {
    mismatches += r.mismatchCount;
  }
  EXPECT_GT(mismatches, 0U);
  LedgerContents contents;
  std::string note;
  ASSERT_TRUE(ReadLedger(settings.ledgerPath, contents, error, note)) << error;
  // The name of the first build is gone: after the check none of its results are left for the
  // ledger to vouch for.
  EXPECT_EQ(contents.settings.build, "build B");
  EXPECT_EQ(contents.units.size(), units.size());
}

// Merged, a ledger keeps its units for the other build too and names both:
// each may resume it, a third is refused naming the two.
TEST(Ledger, ALedgerMergedWithAnotherBuildNamesBothAndKeepsItsUnits) {
  const std::vector<Unit> units = SomeUnits();
  const ScopedTempFolder folder("kluven-ledger");
  RunSettings settings = BuildASettings(folder / "merged");
  std::string error;
  RunOutcome first;
  ASSERT_TRUE(RunOnThreads({units.begin(), units.begin() + 3}, settings, first, error)) << error;

  settings.build = "build B";
  settings.otherBuild = OtherBuild::kMerge;
  RunOutcome merged;
  ASSERT_TRUE(RunOnThreads(units, settings, merged, error)) << error;
  // Six of the nine units are run, by build B.
  EXPECT_EQ(merged.unitsRun, units.size() - 3) << "the ledger's three kept";
  EXPECT_NE(merged.note.find("its 3 units kept for this build too"), std::string::npos) << merged.note;
  LedgerContents contents;
  std::string note;
  ASSERT_TRUE(ReadLedger(settings.ledgerPath, contents, error, note)) << error;
  // The builds are kept in one text with a newline between them; the message to the user joins
  // them with " + ", as the refusal of build C shows.
  EXPECT_EQ(contents.settings.build, "build A\nbuild B");
  EXPECT_EQ(contents.units.size(), units.size());
  // The folder held nothing else, so a temporary or lock file left behind by the merge would show
  // up here.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"merged"}) << "nothing left beside it";

  // Back to refusing, so that what lets the two builds in below is their names in the header and
  // not the option to merge.
  settings.otherBuild = OtherBuild::kRefuse;
  for (const char* build : {"build A", "build B"}) {
    settings.build = build;
    RunOutcome again;
    ASSERT_TRUE(RunOnThreads(units, settings, again, error)) << build << ": " << error;
    EXPECT_EQ(again.unitsRun, 0U);
  }
  settings.build = "build C";
  RunOutcome refused;
  EXPECT_FALSE(RunOnThreads(units, settings, refused, error));
  EXPECT_EQ(error.rfind(settings.ledgerPath + ": ledger of another build (build A + build B, on host 1)", 0), 0U)
      << error;
}

// Records are synced in batches: never more than the bound's records, nor
// older than its time, are left unsynced.
TEST(Ledger, SyncsRecordsInBatchesWithinTheBound) {
  const ScopedTempFolder folder("kluven-ledger");
  const std::string path = folder / "batches";
  LedgerContents contents;
  std::vector<Unit> recheck;
  std::string error;
  std::string note;
  LedgerWriter writer;
  ASSERT_TRUE(writer.Open(path, Settings(8), OtherBuild::kRefuse, contents, recheck, error, note)) << error;
  // Four records or 1000 ns, whichever comes first. The times are handed to Append and SyncIfDue
  // as arguments, so the test does not depend on a clock.
  writer.SetSyncBound({4, 1000});
  UnitResult r = SmallResult();
  const std::uint64_t times[] = {0, 10, 20, 30, 40, 2000};
  // The fourth record, at 30, fills the batch and leaves 0. The one at 40 waits alone until the
  // append at 2000 finds it 1960 ns old, and both are synced.
  const std::uint32_t unsynced[] = {1, 2, 3, 0, 1, 0};  // four records, then one older than 1000 ns
  for (std::size_t i = 0; i < 6; ++i) {
    // A new slice for each record, since a ledger with one unit twice is refused when read.
    r.unit.slice = 258 + i;
    ASSERT_TRUE(writer.Append(r, times[i], error)) << error;
    EXPECT_EQ(writer.Unsynced(), unsynced[i]) << i;
  }
  // A record with none after it: synced once it is older than the bound.
  r.unit.slice = 300;
  ASSERT_TRUE(writer.Append(r, 3000, error)) << error;
  // The record is 999 ns old here and stays unsynced. At 4000 it is exactly 1000 ns old and is
  // synced, so the bound itself counts as due.
  ASSERT_TRUE(writer.SyncIfDue(3999, error)) << error;
  EXPECT_EQ(writer.Unsynced(), 1U);
  ASSERT_TRUE(writer.SyncIfDue(4000, error)) << error;
  EXPECT_EQ(writer.Unsynced(), 0U);
}

TEST(Ledger, OneRunAtATime) {
  const ScopedTempFolder folder("kluven-ledger");
  const std::string path = folder / "locked";
  LedgerContents contents;
  std::vector<Unit> recheck;
  std::string error;
  std::string note;
  {
    // The inner scope ends this writer, and with it its hold on the ledger, before the last Open.
    LedgerWriter first;
    ASSERT_TRUE(first.Open(path, Settings(8), OtherBuild::kRefuse, contents, recheck, error, note)) << error;
    // Both writers are in one process, so the lock has to hold there too: a plain fcntl record
    // lock belongs to the process and would let the second in.
    LedgerWriter second;
    EXPECT_FALSE(second.Open(path, Settings(8), OtherBuild::kRefuse, contents, recheck, error, note));
    EXPECT_EQ(error, path + ": in use by another run");
  }
  LedgerWriter after;
  EXPECT_TRUE(after.Open(path, Settings(8), OtherBuild::kRefuse, contents, recheck, error, note))
      << "free again once the first run has ended: " << error;
}

}  // namespace
