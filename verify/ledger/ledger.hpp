// The ledger: a file of finished units, so that a run can stop at any time
// and resume.
//
// Layout, every integer little-endian whatever the host's byte order, every
// double as its IEEE binary64 bit pattern in a 64-bit integer:
//   header  "KLUVENVL", u32 version, u32 slice bits, i32 log2 threshold,
//           u32 zero, u64 FNV-1a of the 24 bytes before it
//   record  u32 payload length, payload, u64 FNV-1a of length and payload
//   payload u8 function, i8 sign, i16 exponent, u64 slice, u64 checked,
//           u64 by MPFR, u64 nanoseconds, u32 mismatches and per mismatch
//           (argument, got, want), u32 hard cases and per case (argument,
//           log2 d, result)
// A record is appended whole with one write and then fsync'd, so a crash
// loses at most the units in progress; a torn last record (short, or its
// checksum wrong) is what a crash during a write leaves: it is discarded, and
// the caller says so. Anything else wrong (another format or version, a
// damaged record before the last, a unit outside the domain, a unit recorded
// twice) makes the whole ledger refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

inline constexpr std::uint32_t kLedgerVersion = 1;

struct LedgerSettings {
  int slice_bits = 28;
  int log2_threshold = -30;
  friend bool operator==(const LedgerSettings&, const LedgerSettings&) = default;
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
  std::uint64_t good_bytes = 0;   // header and whole records
  std::uint64_t torn_bytes = 0;   // a torn last record after them
};

// Reads `bytes` (the whole file); false with `error` set to one line when the
// ledger is refused.
bool ParseLedger(const std::vector<std::uint8_t>& bytes, LedgerContents& out, std::string& error);

// Appends records to a ledger file.
class LedgerWriter {
 public:
  // Opens or creates `path`: a new or empty file gets the header; an existing
  // one is read (refused as ParseLedger does, and then also when its slices
  // or threshold differ from `settings`) and cut after its last whole record.
  // `note` is set to a line when a torn record was discarded.
  bool Open(const std::string& path, const LedgerSettings& settings, LedgerContents& contents,
            std::string& error, std::string& note);
  bool Append(const UnitResult& result, std::string& error);
  ~LedgerWriter();

 private:
  int fd_ = -1;
  std::string path_;
};

// Reads a ledger file for a report; false with `error` when refused.
bool ReadLedger(const std::string& path, LedgerContents& out, std::string& error, std::string& note);

}  // namespace kluven::verify
