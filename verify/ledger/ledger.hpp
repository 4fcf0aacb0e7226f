// The ledger: a file of finished units, so that a run can stop at any time
// and resume.
//
// Layout, every integer little-endian whatever the host's byte order, every
// double as its IEEE binary64 bit pattern in a 64-bit integer:
//   header  "KLUVENVL", u32 version, u32 slice bits, i32 log2 threshold,
//           u32 mismatches kept per unit, u32 build length, u32 host length,
//           the build's identity and the host (UTF-8, no terminator),
//           u64 FNV-1a of everything before it
//   record  u64 payload length, u32 FNV-1a of those 8 bytes (low half),
//           payload, u64 FNV-1a of length, its check and payload
//   payload u8 function, i8 sign, i16 exponent, u64 slice (the unit), u64
//           checked, u64 by MPFR, u64 nanoseconds, u64 mismatches found,
//           u32 mismatches kept and per mismatch (argument, got, want), u32
//           hard cases and per case (argument, log2 d, result)
// Records are appended whole and fsync'd in batches (LedgerWriter), so a
// crash of the machine loses at most the units of one batch (a crash of the
// process, none written). What a crash during a write
// leaves is a torn last record: one that ends at the end of the file short of
// its stated length, or a full-length last record whose checksum is wrong;
// it is discarded and its unit runs again, and the caller says so. Anything
// else wrong (another format or version, a damaged length anywhere, a
// damaged record before the last, a unit outside the domain, a unit
// recorded twice) makes the whole ledger refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

inline constexpr std::uint32_t kLedgerVersion = 2;

struct LedgerSettings {
  int sliceBits = 28;
  int log2Threshold = -30;
  std::uint32_t mismatchesKept = kDefaultMismatchesKept;
  // The identity of the build that checked the units; of each build, one a
  // line, when builds were merged.
  std::string build;
  std::string host;   // where it ran (for the reader; not compared)
};

std::vector<std::uint8_t> EncodeHeader(const LedgerSettings& settings);
std::vector<std::uint8_t> EncodeRecord(const UnitResult& result);
// False when the bytes are not exactly one whole record (length, payload,
// checksum) with a well-formed payload.
bool DecodeRecord(const std::uint8_t* data, std::size_t size, UnitResult& out);

// A unit as a record's payload starts with it (the work message of a run
// over MPI is these bytes too).
inline constexpr std::size_t kUnitBytes = 12;
void EncodeUnit(const Unit& unit, std::uint8_t (&out)[kUnitBytes]);
// False when the bytes name no function or sign.
bool DecodeUnit(const std::uint8_t (&bytes)[kUnitBytes], Unit& out);

struct LedgerContents {
  LedgerSettings settings;
  std::vector<UnitResult> units;  // in the order written
  std::uint64_t headerBytes = 0;
  std::uint64_t goodBytes = 0;  // header and whole records
  std::uint64_t tornBytes = 0;  // a torn last record after them
};

// Reads `bytes` (the whole file); false with `error` set to one line when the
// ledger is refused.
bool ParseLedger(const std::vector<std::uint8_t>& bytes, LedgerContents& out, std::string& error);

// What to do with a ledger written by another build.
enum class OtherBuild : std::uint8_t {
  kRefuse,   // a refusal naming both builds
  kRecheck,  // start it again: its units are returned to be checked again
  kMerge,    // keep its units as they are, and name this build in it too
};

// Appends records to a ledger file, syncing them in batches.
class LedgerWriter {
 public:
  // At most this many records, or this many nanoseconds since the first
  // unsynced one, are written between two fsyncs.
  struct SyncBound {
    std::uint32_t records = 64;
    std::uint64_t nanoseconds = 1000000000;
  };

  // Opens or creates `path`: a new or empty file gets the header; an existing
  // one is read (refused as ParseLedger does, and then also when its slices,
  // threshold or mismatches kept differ from `settings`, or, unless told to
  // re-check or merge, its build) and cut after its last whole record. `note` is set
  // to a line when a torn record was discarded or the ledger started again;
  // `recheck` gets the units of a ledger started again.
  bool Open(const std::string& path, const LedgerSettings& settings, OtherBuild other_build,
            LedgerContents& contents, std::vector<Unit>& recheck, std::string& error, std::string& note);
  // Writes the record; fsyncs when the bound is reached. `now` is any
  // steady clock's reading in nanoseconds.
  bool Append(const UnitResult& result, std::uint64_t now, std::string& error);
  // Fsyncs when the oldest unsynced record is older than the bound's time:
  // called while no record comes, so that none waits for the next one.
  bool SyncIfDue(std::uint64_t now, std::string& error);
  // Every record written so far on disk.
  bool Sync(std::string& error);
  void SetSyncBound(const SyncBound& bound) { bound_ = bound; }
  std::uint32_t Unsynced() const { return unsynced_; }  // records written since the last fsync
  ~LedgerWriter();  // syncs what is left

 private:
  // The ledger rewritten with `build` added to its header.
  bool MergeBuild(const std::string& build, LedgerContents& contents, std::string& error, std::string& note);

  int fd_ = -1;
  std::string path_;
  SyncBound bound_;
  std::uint32_t unsynced_ = 0;
  std::uint64_t firstUnsynced_ = 0;
};

// Reads a ledger file for a report; false with `error` when refused.
bool ReadLedger(const std::string& path, LedgerContents& out, std::string& error, std::string& note);

}  // namespace kluven::verify
