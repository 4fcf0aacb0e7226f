/*
 * Turns finished units into checksummed bytes and back, and keeps them in a locked file that a
 * later run can continue. Encoders and decoders mirror each other field by field, so a change to
 * one needs the other and a new kLedgerVersion. ParseLedger walks the records and sorts trouble
 * into a torn tail, which is dropped, and damage, which refuses the ledger. LedgerWriter::Open
 * must succeed before Append: it takes the lock, settles which build the file belongs to and
 * leaves the offset at the end. Append and the sync methods then share the count of unsynced
 * records.
 */
#include "verify/ledger/ledger.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <set>

#include "posix/replace_file.hpp"
#include "posix/write_all.hpp"

namespace kluven::verify {

namespace {

constexpr char kMagic[8] = {'K', 'L', 'U', 'V', 'E', 'N', 'V', 'L'};
// The magic's 8 bytes and six 32-bit fields: 8 + 6 * 4 = 32. ParseHeader reads the fields at fixed
// offsets from 8 to 28.
constexpr std::size_t kFixedHeaderSize = 32;     // to the two lengths
// EncodeHeader cuts both texts to this, and ParseHeader refuses longer ones.
constexpr std::uint32_t kMaxHeaderText = 4096;     // a build's identity or a host name
constexpr std::size_t kLengthSize = 12;            // a record's length and its check
constexpr std::size_t kChecksumSize = 8;

// Xor first, then multiply, with unsigned wrap-around. Ledgers on disk depend on that order and on
// both constants. Empty input gives the starting value.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325U;
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 0x100000001b3U;
  }
  return hash;
}

// Needs 4 readable bytes at p, aligned or not. The casts come before the shifts because a byte of
// 0x80 or more shifted by 24 would not fit an int.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t ReadU64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadU32(p)) | static_cast<std::uint64_t>(ReadU32(p + 4)) << 32;
}

class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void Text(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  std::vector<std::uint8_t> bytes;

 private:
  // Lowest byte first by shifting, so the host's byte order plays no part: 258 in 4 bytes becomes
  // 02 01 00 00.
  void Little(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  }
};

// Reads the Writer's fields back with a bounds check on each. A failed read returns false and
// leaves the position and the target as they were.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Take has already moved at_ past the field, hence the step back; the comma expression assigns
  // and then yields true.
  bool U8(std::uint8_t& v) { return Take(1) && ((v = data_[at_ - 1]), true); }
  bool U32(std::uint32_t& v) { return Take(4) && ((v = ReadU32(data_ + at_ - 4)), true); }
  bool U64(std::uint64_t& v) { return Take(8) && ((v = ReadU64(data_ + at_ - 8)), true); }
  bool F64(double& v) {
    std::uint64_t bits = 0;
    return U64(bits) && ((v = std::bit_cast<double>(bits)), true);
  }
  bool AtEnd() const { return at_ == size_; }
  std::size_t Left() const { return size_ - at_; }

 private:
  bool Take(std::size_t n) {
    // at_ stays within size_, so this subtraction cannot wrap, as at_ + n could.
    if (size_ - at_ < n) {
      return false;
    }
    at_ += n;
    return true;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  return posix::WriteAll(fd, bytes.data(), bytes.size());
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no error; the read is tried again.
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

std::string TornNote(const std::string& path, const LedgerContents& c) {
  return path + ": torn last record (" + std::to_string(c.tornBytes) + " bytes at byte " + std::to_string(c.goodBytes) +
         ") discarded; its unit runs again";
}

// A check of the length alone lets ParseLedger trust the length before using it. Without it, a
// damaged length that grew would pass for a torn last record, and the good records after it would
// be dropped.
std::uint32_t LengthCheck(const std::uint8_t* length) { return static_cast<std::uint32_t>(Fnv1a(length, 8)); }

// Decodes what lies between a record's length fields and its checksum. On false, `out` may be
// partly filled and must not be used.
bool DecodePayload(const std::uint8_t* data, std::size_t size, UnitResult& out) {
  out = UnitResult{};
  if (size < kUnitBytes) {
    return false;
  }
  std::uint8_t unit[kUnitBytes];
  std::copy(data, data + kUnitBytes, unit);
  if (!DecodeUnit(unit, out.unit)) {
    return false;
  }
  Reader r(data + kUnitBytes, size - kUnitBytes);
  std::uint32_t count = 0;
  // 24 is three doubles of 8 bytes. The count is held against the bytes left before the resize, so
  // a wrong one cannot ask for huge memory: with 100 bytes left, at most 4 entries pass. Kept
  // mismatches cannot outnumber those found, nor those found the arguments checked.
  if (!r.U64(out.checked) || !r.U64(out.byMpfr) || !r.U64(out.nanoseconds) || !r.U64(out.mismatchCount) ||
      !r.U32(count) || count > r.Left() / 24 || count > out.mismatchCount || out.mismatchCount > out.checked) {
    return false;
  }
  out.mismatches.resize(count);
  for (Mismatch& m : out.mismatches) {
    if (!r.F64(m.argument) || !r.F64(m.got) || !r.F64(m.want)) {
      return false;
    }
  }
  if (!r.U32(count) || count > r.Left() / 24) {
    return false;
  }
  out.hardest.resize(count);
  for (HardCase& c : out.hardest) {
    if (!r.F64(c.argument) || !r.F64(c.log2Distance) || !r.F64(c.result)) {
      return false;
    }
  }
  // Bytes left over mean a payload of another shape, which is refused too.
  return r.AtEnd();
}

// The header's settings; false with `error` when it is not a ledger of
// this version or is damaged. `size` is set to the header's length.
bool ParseHeader(const std::vector<std::uint8_t>& bytes, LedgerSettings& out, std::size_t& size, std::string& error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    error = "not a kluven_verify ledger";
    return false;
  }
  // Tested before the header's full length, so that a ledger of another version is reported as
  // that even when its header is shorter.
  if (bytes.size() >= 12 && ReadU32(bytes.data() + 8) != kLedgerVersion) {
    error = "ledger of version " + std::to_string(ReadU32(bytes.data() + 8)) + ", this kluven_verify reads version " +
            std::to_string(kLedgerVersion);
    return false;
  }
  if (bytes.size() < kFixedHeaderSize) {
    error = "damaged ledger: the header is cut short";
    return false;
  }
  const std::uint32_t build_length = ReadU32(bytes.data() + 24);
  const std::uint32_t host_length = ReadU32(bytes.data() + 28);
  if (build_length > kMaxHeaderText || host_length > kMaxHeaderText) {
    error = "damaged ledger: the header's lengths are wrong";
    return false;
  }
  // At most 32 + 4096 + 4096 + 8 = 8232, so the sum cannot overflow. A build of 5 bytes and a host
  // of 4 give 49.
  size = kFixedHeaderSize + build_length + host_length + kChecksumSize;
  if (bytes.size() < size) {
    error = "damaged ledger: the header is cut short";
    return false;
  }
  if (ReadU64(bytes.data() + size - kChecksumSize) != Fnv1a(bytes.data(), size - kChecksumSize)) {
    error = "damaged ledger: the header's checksum is wrong";
    return false;
  }
  out.sliceBits = static_cast<int>(ReadU32(bytes.data() + 12));
  // Through int32_t to get the sign back: -30 is stored as 0xFFFFFFE2.
  out.log2Threshold = static_cast<int>(static_cast<std::int32_t>(ReadU32(bytes.data() + 16)));
  out.mismatchesKept = ReadU32(bytes.data() + 20);
  const auto* text = reinterpret_cast<const char*>(bytes.data() + kFixedHeaderSize);
  out.build.assign(text, build_length);
  out.host.assign(text + build_length, host_length);
  // A right checksum only shows the bytes are as written; the value must still be a usable slice
  // size, because ParseLedger hands it to RangeOf for its records.
  if (out.sliceBits < 1 || out.sliceBits > kFractionBits) {
    error = "damaged ledger: slices of 2^" + std::to_string(out.sliceBits) + " arguments";
    return false;
  }
  return true;
}

// Names the same three settings that SameCheck compares, so that a refusal shows the one that
// differs.
std::string CheckSettingsText(const LedgerSettings& s) {
  return "slices of 2^" + std::to_string(s.sliceBits) + " arguments, threshold 2^" + std::to_string(s.log2Threshold) +
         " and " + std::to_string(s.mismatchesKept) + " mismatches kept per unit";
}

// Whether `build` is the ledger's, or one of those merged in it.
bool KnownBuild(const std::string& builds, const std::string& build) {
  // Compares whole lines, so a build whose name only begins like another does not match. With v1
  // and v2 on two lines, the lines start at 0 and 3; then `at` is 6, past the size of 5, and the
  // loop ends.
  for (std::size_t at = 0; at <= builds.size();) {
    const std::size_t end = std::min(builds.find('\n', at), builds.size());
    if (builds.compare(at, end - at, build) == 0) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

std::string BuildsText(std::string builds) {
  for (std::size_t at; (at = builds.find('\n')) != std::string::npos;) {
    builds.replace(at, 1, " + ");
  }
  return builds;
}

// Build and host are left out: KnownBuild judges the build, and the host is not compared.
bool SameCheck(const LedgerSettings& a, const LedgerSettings& b) {
  return a.sliceBits == b.sliceBits && a.log2Threshold == b.log2Threshold && a.mismatchesKept == b.mismatchesKept;
}

}  // namespace

// The field order must match the offsets in ParseHeader. The checksum goes last because it covers
// every byte before it.
std::vector<std::uint8_t> EncodeHeader(const LedgerSettings& settings) {
  Writer w;
  for (char c : kMagic) {
    w.U8(static_cast<std::uint8_t>(c));
  }
  w.U32(kLedgerVersion);
  w.U32(static_cast<std::uint32_t>(settings.sliceBits));
  w.U32(static_cast<std::uint32_t>(settings.log2Threshold));
  w.U32(settings.mismatchesKept);
  const std::string build = settings.build.substr(0, kMaxHeaderText);
  const std::string host = settings.host.substr(0, kMaxHeaderText);
  w.U32(static_cast<std::uint32_t>(build.size()));
  w.U32(static_cast<std::uint32_t>(host.size()));
  w.Text(build);
  w.Text(host);
  w.U64(Fnv1a(w.bytes.data(), w.bytes.size()));
  return w.bytes;
}

// Fills `out` exactly: 1 + 1 + 2 + 8 = 12 bytes. The exponent is stored as a 16-bit two's
// complement number, so -3 becomes 0xFFFD, written FD FF.
void EncodeUnit(const Unit& unit, std::uint8_t (&out)[kUnitBytes]) {
  Writer w;
  w.U8(static_cast<std::uint8_t>(unit.fn));
  w.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(unit.sign)));
  const auto exponent = static_cast<std::uint16_t>(static_cast<std::int16_t>(unit.exponent));
  w.U8(static_cast<std::uint8_t>(exponent));
  w.U8(static_cast<std::uint8_t>(exponent >> 8));
  w.U64(unit.slice);
  std::copy(w.bytes.begin(), w.bytes.end(), out);
}

// kCos is taken as the last function, so one added after it is refused until this test changes.
// Only the form is checked here; whether the domain has the unit is left to RangeOf in
// ParseLedger.
bool DecodeUnit(const std::uint8_t (&bytes)[kUnitBytes], Unit& out) {
  if (bytes[0] > static_cast<std::uint8_t>(Function::kCos)) {
    return false;
  }
  out.fn = static_cast<Function>(bytes[0]);
  out.sign = static_cast<std::int8_t>(bytes[1]);
  out.exponent = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8)));
  out.slice = ReadU64(bytes + 4);
  return out.sign == 1 || out.sign == -1;
}

// Builds the payload first, since its length leads the record. Without mismatches or hard cases
// the payload is 12 + 32 + 4 + 4 = 52 bytes and the record 12 + 52 + 8 = 72; each entry adds 24.
std::vector<std::uint8_t> EncodeRecord(const UnitResult& r) {
  Writer p;
  std::uint8_t unit[kUnitBytes];
  EncodeUnit(r.unit, unit);
  p.bytes.assign(std::begin(unit), std::end(unit));
  p.U64(r.checked);
  p.U64(r.byMpfr);
  p.U64(r.nanoseconds);
  p.U64(r.mismatchCount);
  p.U32(static_cast<std::uint32_t>(r.mismatches.size()));
  for (const Mismatch& m : r.mismatches) {
    p.F64(m.argument);
    p.F64(m.got);
    p.F64(m.want);
  }
  p.U32(static_cast<std::uint32_t>(r.hardest.size()));
  for (const HardCase& c : r.hardest) {
    p.F64(c.argument);
    p.F64(c.log2Distance);
    p.F64(c.result);
  }
  Writer record;
  // Room for all of it first: GCC 12 at -O3 on 32-bit x86 otherwise takes
  // the insert below for a write past an empty buffer (-Wstringop-overflow).
  record.bytes.reserve(kLengthSize + p.bytes.size() + kChecksumSize);
  record.U64(p.bytes.size());
  // Must come right after the length, because the check reads the 8 bytes just written.
  record.U32(LengthCheck(record.bytes.data()));
  record.bytes.insert(record.bytes.end(), p.bytes.begin(), p.bytes.end());
  record.U64(Fnv1a(record.bytes.data(), record.bytes.size()));
  return record.bytes;
}

bool DecodeRecord(const std::uint8_t* data, std::size_t size, UnitResult& out) {
  // The size test comes first: it keeps the reads at data + 8 and at the record's end in bounds,
  // and the subtraction below from wrapping.
  if (size < kLengthSize + kChecksumSize || ReadU32(data + 8) != LengthCheck(data)) {
    return false;
  }
  const std::uint64_t length = ReadU64(data);
  return length == size - kLengthSize - kChecksumSize &&
         ReadU64(data + size - kChecksumSize) == Fnv1a(data, size - kChecksumSize) &&
         DecodePayload(data + kLengthSize, static_cast<std::size_t>(length), out);
}

bool ParseLedger(const std::vector<std::uint8_t>& bytes, LedgerContents& out, std::string& error) {
  out = LedgerContents{};
  std::size_t at = 0;
  if (!ParseHeader(bytes, out.settings, at, error)) {
    return false;
  }
  out.headerBytes = at;
  std::set<Unit> seen;
  while (at < bytes.size()) {
    const std::size_t left = bytes.size() - at;
    const std::string where = " (record at byte " + std::to_string(at) + ")";
    if (left < kLengthSize) {
      out.tornBytes = left;  // its length cut short
      break;
    }
    if (ReadU32(bytes.data() + at + 8) != LengthCheck(bytes.data() + at)) {
      error = "damaged ledger: a record's length is damaged" + where;
      return false;
    }
    const std::uint64_t length = ReadU64(bytes.data() + at);
    // The length is compared before it is subtracted, so a large one cannot wrap. With 100 bytes
    // left and a length of 85, 88 - 85 = 3 bytes remain, too few for the 8 of the checksum, so the
    // record is torn.
    if (length > left - kLengthSize || left - kLengthSize - length < kChecksumSize) {
      out.tornBytes = left;  // ends at the end of the file, short of its length
      break;
    }
    const std::size_t size = kLengthSize + static_cast<std::size_t>(length) + kChecksumSize;
    UnitResult unit;
    if (!DecodeRecord(bytes.data() + at, size, unit)) {
      // DecodeRecord does not say why it failed, so the checksum is computed again. A wrong one on
      // the last record is taken for an unfinished write; a right one over a malformed payload is
      // refused wherever it stands.
      if (ReadU64(bytes.data() + at + size - kChecksumSize) != Fnv1a(bytes.data() + at, size - kChecksumSize)) {
        if (size == left) {
          out.tornBytes = left;  // the last record, whole but not as written
          break;
        }
        error = "damaged ledger: a record's checksum is wrong" + where;
        return false;
      }
      error = "damaged ledger: a record that is no unit of the domain" + where;
      return false;
    }
    const std::optional<ArgumentRange> range = RangeOf(unit.unit, out.settings.sliceBits);
    // A record stands for a unit checked to its end, so its count must equal the size of the
    // unit's range; a partial one would otherwise pass as done.
    if (!range || unit.checked != range->mEnd - range->mBegin) {
      error = "damaged ledger: a record that is no unit of the domain" + where;
      return false;
    }
    if (!seen.insert(unit.unit).second) {
      error = "damaged ledger: unit " + UnitName(unit.unit) + " recorded twice" + where;
      return false;
    }
    out.units.push_back(std::move(unit));
    at += size;
  }
  // Reached after a torn tail too: `at` has not moved past it, so this is where appending can go
  // on.
  out.goodBytes = at;
  return true;
}

bool ReadLedger(const std::string& path, LedgerContents& out, std::string& error, std::string& note) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) {
    return false;
  }
  if (!ParseLedger(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  // A torn tail is no failure; the result is true and the note tells of it.
  if (out.tornBytes != 0) {
    note = TornNote(path, out);
  }
  return true;
}

// Success leaves one of three files: a fresh header, the old ledger cut to its whole records, or a
// merged one. If a step after the open fails, fd_ stays set and the destructor closes it.
bool LedgerWriter::Open(const std::string& path, const LedgerSettings& settings, OtherBuild other_build,
                        LedgerContents& contents, std::vector<Unit>& recheck, std::string& error,
                        std::string& note) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // One run at a time: a second would count units twice, and would cut off
  // the record the first is writing as if it were torn.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    error = path + (errno == EWOULDBLOCK ? std::string(": in use by another run") : ": " + std::string(std::strerror(errno)));
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Size 0 covers a file just created and one left empty before its header was written.
  bool start_again = st.st_size == 0;
  if (!start_again) {
    // Reads through a descriptor of its own. Closing that one keeps the lock, because flock
    // belongs to the open file behind fd_; with fcntl record locks the close would drop it.
    if (!ReadLedger(path, contents, error, note)) {
      return false;
    }
    // Tested before the build, so neither kRecheck nor kMerge gets past a difference in these
    // settings.
    if (!SameCheck(contents.settings, settings)) {
      error = path + ": ledger of " + CheckSettingsText(contents.settings) + ", this run asks for " +
              CheckSettingsText(settings);
      return false;
    }
    if (!KnownBuild(contents.settings.build, settings.build)) {
      if (other_build == OtherBuild::kRefuse) {
        error = path + ": ledger of another build (" + BuildsText(contents.settings.build) + ", on " +
                contents.settings.host + "), this is " + settings.build +
                ": give --recheck to check its units again with this build, or --merge-build to keep them";
        return false;
      }
      if (other_build == OtherBuild::kMerge) {
        // Nothing below is needed after this: MergeBuild leaves out a torn tail and seeks to the
        // end itself.
        return MergeBuild(settings.build, contents, error, note);
      }
      // The units must be collected now, since starting again clears both `contents` and the file.
      for (const UnitResult& r : contents.units) {
        recheck.push_back(r.unit);
      }
      note = path + ": ledger of another build (" + BuildsText(contents.settings.build) + "): its " +
             std::to_string(recheck.size()) + " units are checked again";
      start_again = true;
    }
  }
  if (start_again) {
    contents = LedgerContents{};
    contents.settings = settings;
    // Truncating does not move the offset, so it is set to 0 as well.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0 || !WriteAll(fd_, EncodeHeader(settings)) ||
        ::fsync(fd_) != 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    // The fsync of the file does not cover its name in the folder.
    posix::SyncFolderOf(path);
    return true;
  }
  // A torn tail must go before the first append: with new records behind it, it would be damage in
  // the middle, and the next run would refuse the ledger.
  if (contents.tornBytes != 0 && (::ftruncate(fd_, static_cast<off_t>(contents.goodBytes)) != 0 || ::fsync(fd_) != 0)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (::lseek(fd_, 0, SEEK_END) < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Writes a longer header and the old whole records to a new file, then swaps that in. fd_ changes
// to the new file, which already holds its lock.
bool LedgerWriter::MergeBuild(const std::string& build, LedgerContents& contents, std::string& error,
                              std::string& note) {
  std::vector<std::uint8_t> old;
  if (!ReadFile(path_, old, error)) {
    return false;
  }
  contents.settings.build += "\n" + build;
  std::vector<std::uint8_t> bytes = EncodeHeader(contents.settings);
  // Raw bytes from the header's end to goodBytes: the records stay as written, and a torn tail is
  // left behind.
  bytes.insert(bytes.end(), old.begin() + static_cast<long>(contents.headerBytes),
               old.begin() + static_cast<long>(contents.goodBytes));
  // Beside it, locked, then renamed over it: a reader meets the old ledger
  // or the new one, and another run finds the new one in use.
  std::string name = path_ + ".XXXXXX";
  const int fd = ::mkstemp(name.data());
  struct stat st {};
  // mkstemp creates the file for its owner alone, so the ledger's mode is copied. The fsync
  // precedes the rename, or a crash could leave the ledger's name on a file without its contents.
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd_, &st) != 0 ||
      ::fchmod(fd, st.st_mode & 07777) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0 ||
      ::rename(name.c_str(), path_.c_str()) != 0) {
    // Built before close and unlink, which may change errno.
    error = path_ + ": " + std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(name.c_str());
    }
    return false;
  }
  posix::SyncFolderOf(path_);
  ::close(fd_);
  fd_ = fd;
  // Uses the old goodBytes, so it must come before the next line. If a header of 100 bytes grows
  // by 11 and the records take 1000, this is 1111 - (1100 - 100) = 111.
  contents.headerBytes = bytes.size() - (contents.goodBytes - contents.headerBytes);
  contents.goodBytes = bytes.size();
  contents.tornBytes = 0;
  // The build just added is the last line; cutting at the last line break leaves the earlier
  // builds for the note.
  note += (note.empty() ? "" : "; ") + path_ + ": ledger of another build (" +
          BuildsText(contents.settings.build.substr(0, contents.settings.build.rfind('\n'))) + "): its " +
          std::to_string(contents.units.size()) + " units kept for this build too";
  if (::lseek(fd_, 0, SEEK_END) < 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool LedgerWriter::Append(const UnitResult& result, std::uint64_t now, std::string& error) {
  if (!WriteAll(fd_, EncodeRecord(result))) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  // The first record of a batch alone sets the time, so the bound runs from the oldest: with a
  // bound of 1 s, records at 0, 0.4 and 1.0 s are synced at the third.
  if (unsynced_++ == 0) {
    firstUnsynced_ = now;
  }
  if (unsynced_ >= bound_.records) {
    return Sync(error);
  }
  return SyncIfDue(now, error);
}

// True without a sync when nothing waits or the time has not passed; otherwise the result is
// Sync's. `now` must come from the clock used for Append, or the unsigned difference means
// nothing.
bool LedgerWriter::SyncIfDue(std::uint64_t now, std::string& error) {
  return unsynced_ == 0 || now - firstUnsynced_ < bound_.nanoseconds || Sync(error);
}

bool LedgerWriter::Sync(std::string& error) {
  if (unsynced_ == 0) {
    return true;
  }
  if (::fsync(fd_) != 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  // Reached only when fsync succeeded; after a failure the records still count as unsynced.
  unsynced_ = 0;
  return true;
}

// A destructor cannot report a failed sync, so a caller that needs to know calls Sync first.
LedgerWriter::~LedgerWriter() {
  if (fd_ >= 0) {
    std::string ignored;
    Sync(ignored);
    ::close(fd_);
  }
}

}  // namespace kluven::verify
