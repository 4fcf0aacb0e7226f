// kluven_verify as a user runs it: bad input and refused ledgers give one
// line naming the problem and status 2, with nothing on standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "scoped_temp.hpp"
#include "verify/check/build_identity.hpp"
#include "verify/ledger/ledger.hpp"
#include "verify/options.hpp"

#ifndef KLUVEN_PROGRAM_EMULATOR
#define KLUVEN_PROGRAM_EMULATOR
#endif

namespace {

using kluven::testing::RunProgram;
using kluven::testing::RunResult;

using kluven::testing::ScopedTempFolder;

// Truncates on open, so the file holds exactly these bytes and nothing of an earlier one.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One command line that must be refused. The message leaves out the program's name in front and
// the newline at the end, which the loop over the cases adds.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // standard error, whole
};

TEST(KluvenVerify, BadInputGivesOneLineAndStatus2) {
  const ScopedTempFolder folder("kluven-verify");
  const std::string text_file = folder / "text";
  // Begins with '#', not with a ledger's magic bytes. The cases that expect a message about the
  // options while naming this file also show that the options are judged before the ledger is
  // read.
  WriteFile(text_file, {'#', ' ', 'n', 'o', 't', 'e', 's', '\n'});
  const std::string other_version = folder / "version";
  std::vector<std::uint8_t> header = kluven::verify::EncodeHeader({8, -30, 1000, "", ""});
  // Byte 8 is the low byte of the little-endian version, after the eight magic bytes, so the file
  // now claims version 7. Its checksum is not made anew: the version has to be judged first, or
  // the message would be about the checksum.
  header[8] = 7;
  WriteFile(other_version, header);
  const std::string other_slices = folder / "slices";
  // Carries this program's own build identity, so that the slices, 2^10 arguments against the 2^8
  // asked for, are what differs and the refusal cannot be about the build.
  WriteFile(other_slices, kluven::verify::EncodeHeader({10, -30, 1000, kluven::verify::BuildIdentity(), ""}));
  const std::string other_build = folder / "build";
  // The other way round: slices, threshold and mismatches kept agree with the run's, and the build
  // differs.
  WriteFile(other_build, kluven::verify::EncodeHeader({8, -30, 1000, "build A", "host 1"}));
  // A record altered, then a whole one after it.
  const std::string damaged = folder / "damaged";
  kluven::verify::UnitResult unit;
  unit.unit = {kluven::verify::Function::kLn, 1, 0, 0};
  // A whole slice at 8 slice bits: 2^8 = 256 arguments.
  unit.checked = 256;
  const std::vector<std::uint8_t> record = kluven::verify::EncodeRecord(unit);
  std::vector<std::uint8_t> bytes = kluven::verify::EncodeHeader({8, -30, 1000, "", ""});
  // The header's length is the offset of the first record, which the message for the damaged
  // ledger has to name.
  const std::size_t first_record = bytes.size();
  bytes.insert(bytes.end(), record.begin(), record.end());
  // Byte 20 of the record lies in its payload, which starts at byte 12, so the length stays intact
  // and the record's checksum is what fails.
  bytes[first_record + 20] ^= 0x40;
  // Without a record after it the altered one would be the last, which is taken for torn and
  // discarded instead of refused.
  bytes.insert(bytes.end(), record.begin(), record.end());
  WriteFile(damaged, bytes);

  // The same file by another path: /d/text becomes /d/./text. Comparing the two names as strings
  // would not find that they are one file.
  const std::string alias =
      text_file.substr(0, text_file.rfind('/')) + "/." + text_file.substr(text_file.rfind('/'));
  const std::string max_threads = std::to_string(kluven::verify::MaxThreads());
  // The messages are compared whole, so the numbers in them are part of the test. With no
  // --slice-bits a slice has 2^28 arguments and a binade of 2^39 has 2^39 / 2^28 = 2048 slices,
  // which makes 2048 the first slice number out of range.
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
      {"threads 0", {"--all", "--threads", "0"}, "--threads '0': a whole number from 1 to " + max_threads},
      {"threads beyond the bound", {"--all", "--threads", "100000"},
       "--threads '100000': a whole number from 1 to " + max_threads},
      {"an option for a file name", {"--all", "--ledger", "--without-times"},
       "--ledger needs a file name, not the option '--without-times' (write ./--without-times for a file of "
       "that name)"},
      {"an option given twice", {"--all", "--threads", "2", "--threads", "3"}, "--threads given twice"},
      {"a sample into a ledger", {"--sample", "5", "--ledger", text_file},
       "--ledger goes with --units, --all or --report: a sample is not recorded"},
      {"the JSON over the ledger", {"--all", "--ledger", text_file, "--json", text_file},
       "--json '" + text_file + "' is the ledger: it would be overwritten"},
      {"the JSON over the ledger by another name", {"--report", "--ledger", text_file, "--json", alias},
       "--json '" + alias + "' is the ledger: it would be overwritten"},
      {"the cases over the ledger", {"--report", "--ledger", text_file, "--cases", text_file},
       "--cases '" + text_file + "' is the ledger: it would be overwritten"},
      {"the JSON and the cases into one file", {"--report", "--ledger", text_file, "--json", "r", "--cases", "r"},
       "--json and --cases name the same output 'r'"},
      {"recheck without a ledger", {"--all", "--recheck"}, "--recheck goes with --ledger and --units or --all"},
      {"a ledger of another build", {"--units", "ln:+:0:0", "--slice-bits", "8", "--ledger", other_build},
       other_build + ": ledger of another build (build A, on host 1), this is " + kluven::verify::BuildIdentity() +
           ": give --recheck to check its units again with this build, or --merge-build to keep them"},
      {"recheck and merge", {"--all", "--ledger", text_file, "--recheck", "--merge-build"},
       "--recheck or --merge-build, not both"},
      {"slices too small", {"--all", "--slice-bits", "4"}, "--slice-bits '4': a whole number from 8 to 39"},
      {"report without a ledger", {"--report"}, "--report reads the ledger: give --ledger FILE"},
      {"a ledger of another format", {"--report", "--ledger", text_file},
       text_file + ": not a kluven_verify ledger"},
      {"a ledger of another version", {"--units", "ln:+:0:0", "--slice-bits", "8", "--ledger", other_version},
       other_version + ": ledger of version 7, this kluven_verify reads version 2"},
      {"a damaged ledger", {"--report", "--ledger", damaged},
       damaged + ": damaged ledger: a record's checksum is wrong (record at byte " + std::to_string(first_record) + ")"},
      {"a ledger of other slices", {"--units", "ln:+:0:0", "--slice-bits", "8", "--ledger", other_slices},
       other_slices + ": ledger of slices of 2^10 arguments, threshold 2^-30 and 1000 mismatches kept per unit, this "
                      "run asks for slices of 2^8 arguments, threshold 2^-30 and 1000 mismatches kept per unit"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunProgram(KLUVEN_VERIFY_PATH, {.arguments = c.arguments});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.standardOutput, "");
    // Equality, not a search: a second line, a usage text or a missing newline fails the case.
    EXPECT_EQ(r.standardError, "kluven_verify: " + c.message + "\n");
  }
}

// The default threads are the processors the affinity mask allows, not
// every online one: run under a mask of one processor, it uses one thread.
TEST(KluvenVerify, DefaultThreadsFollowTheAffinityMask) {
  // Kept to put the mask back after the run.
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::size_t first = 0;
  // Processor 0 may be outside the mask this test was given, so the first allowed one is looked
  // for.
  while (!CPU_ISSET(first, &all)) {
    ++first;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // The mask is set on the test itself, since a child process inherits it through fork and exec.
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const RunResult r =
      RunProgram(KLUVEN_VERIFY_PATH, {.arguments = {"--units", "ln:+:0:0", "--slice-bits", "8", "--json", "-"}});
  // Put back before the results are looked at: the mask would otherwise hold for the tests that
  // run after this one in the same process.
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  // The comma ends the number, so that 12 threads, say, do not pass for 1.
  EXPECT_NE(r.standardOutput.find("\"threads\": 1,"), std::string::npos) << r.standardOutput;
}

// SIGTERM during a long run, as a scheduler's time limit sends it: the
// running unit finishes and is recorded, no other starts, the report says
// the run stopped early, and the status is 3.
TEST(KluvenVerify, SigtermStopsGracefullyWithTheFinishedUnitsRecorded) {
  const ScopedTempFolder folder("kluven-verify");
  const std::string ledger = folder / "ledger";
  const std::string status = folder / "status";
  const std::string out = folder / "out";
  // Forked here because the test needs the child's process id to signal it in the middle of its
  // run.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves this block through execvp or _exit, never by returning, which would run the
  // remaining tests a second time in a copy of the test program.
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    // No comma stands between the two macros: the first is empty by default, and one that names an
    // emulator has to bring its own comma. At 20 slice bits the binade has 2^39 / 2^20 = 524288
    // units, so one thread is still far from the end when the signal comes.
    std::vector<const char*> words = {KLUVEN_PROGRAM_EMULATOR KLUVEN_VERIFY_PATH,
                                      "--units", "ln:+:0:*", "--slice-bits", "20", "--threads", "1", "--ledger",
                                      ledger.c_str(), "--status", status.c_str(), nullptr};
    ::execvp(words[0], const_cast<char* const*>(words.data()));
    ::_exit(127);
  }
  // Until the status file shows a unit done: however long that takes here.
  bool one_done = false;
  // At most 60000 turns with a sleep of a millisecond in each, so a child that never reports a
  // unit does not keep the loop going for ever.
  for (int i = 0; i < 60000 && !one_done; ++i) {
    std::ifstream file(status);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Both searches are needed. While the file is missing or empty the first condition holds
    // already, and the second keeps that from counting; "units_done":0, fails the first, and
    // "units_done":1, meets both.
    one_done = text.find("\"units_done\":0,") == std::string::npos && text.find("\"units_done\":") != std::string::npos;
    ::usleep(1000);
  }
  ::kill(child, SIGTERM);
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  // Asserted after the signal and waitpid, since leaving the test earlier would leave the child
  // running.
  ASSERT_TRUE(one_done);
  ASSERT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), 3);
  std::ifstream report_file(out);
  const std::string report((std::istreambuf_iterator<char>(report_file)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("stopped early: "), std::string::npos) << report;
  kluven::verify::LedgerContents contents;
  std::string error;
  std::string note;
  ASSERT_TRUE(kluven::verify::ReadLedger(ledger, contents, error, note)) << error;
  // At least one and not exactly one: more units may finish between the last look at the status
  // file and the signal.
  EXPECT_GE(contents.units.size(), 1U);
  // A note would tell of a torn last record, so an empty one shows that the last unit was written
  // whole.
  EXPECT_EQ(note, "");
  std::ifstream status_file(status);
  const std::string last((std::istreambuf_iterator<char>(status_file)), std::istreambuf_iterator<char>());
  EXPECT_NE(last.find("\"state\":\"stopped\""), std::string::npos) << last;
}

}  // namespace
