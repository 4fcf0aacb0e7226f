// Channel 0 of the 8254 interval timer as state plus functions of elapsed
// input clocks. Nothing runs between accesses: the counter and the output are
// computed from the clocks elapsed since the count was loaded.
//
// Time is counted in input clocks. An access "at clock t" happens after the
// t-th clock edge and before the next one. A count loaded at clock L shows its
// initial value N at L; the first decrement comes at L + 1.
//
// On the PC the gate of channel 0 is tied high and its output drives IRQ 0,
// which the interrupt controller takes on the rising edge. So modes 1 and 5
// (which wait for a rising gate) never start counting, and the interrupts are:
//   mode 0  once, when the count reaches 0 (output goes high)
//   mode 2  at every reload, every N clocks (output back high after the count 1)
//   mode 3  at every full period of N clocks (start of the high half)
//   mode 4  once, one clock after the count reaches 0 (end of the strobe)
// The level changes a control word forces on the output raise no interrupt here.
#include "machine_internal.hpp"

namespace kluven::pc {

namespace {

// Channel 0's state, with the part a latch and a read use in
// pc/machine_state.hpp. Raw counter values are numbers 0..65536 (0..10000 in
// BCD), with the full count N = 65536 (10000) standing for the written 0.
std::uint8_t ProgrammedMode = 3;  // bits 3-1 of the control word as written
bool Bcd = false;

bool Counting = true;           // false from a control word until its count is loaded
std::uint32_t Divisor = 65536;  // N
std::uint32_t FrozenValue = 0;  // what the counter shows while it is not counting, or before L

bool ReloadPending = false;  // modes 2 and 3: a new count waiting for the next reload
std::uint32_t PendingDivisor = 0;
std::uint64_t PendingReloadAt = 0;

bool WriteHighNext = false;
std::uint8_t WrittenLowByte = 0;

std::uint64_t EdgesCountedUntil = 0;

// The first rising edge of the present schedule after EdgesCountedUntil, so
// that a sync before it needs no arithmetic. NoEdge when none will come; 0
// (before any edge can be) when the schedule has changed since it was found.
// Only a load starts a new schedule (a reload finds its edge itself); a
// stopped channel has no edges, so stopping one leaves the value a bound.
constexpr std::uint64_t NoEdge = ~std::uint64_t{0};
std::uint64_t NextEdgeAt = 0;

void ScheduleChanged() { NextEdgeAt = 0; }

// Modes 6 and 7 are aliases of 2 and 3.
std::uint8_t CountingMode() { return ProgrammedMode >= 6 ? static_cast<std::uint8_t>(ProgrammedMode - 4) : ProgrammedMode; }

std::uint32_t FullCount() { return Bcd ? 10000 : 65536; }

bool IsPeriodicMode() { return CountingMode() == 2 || CountingMode() == 3; }

// Clocks since the last reload of a periodic mode, (now - L) % N for now >= L.
// The periods end at L + kN, the edges; within the one that ends at the next
// edge found, the place needs no division.
std::uint32_t ClocksIntoPeriod(std::uint64_t now) {
  if (now < NextEdgeAt && NextEdgeAt - now <= Divisor) return static_cast<std::uint32_t>(Divisor - (NextEdgeAt - now));
  return static_cast<std::uint32_t>((now - LoadedAt) % Divisor);
}

std::uint32_t RawValue(std::uint64_t now) {
  if (!Counting || now < LoadedAt) return FrozenValue;
  const std::uint64_t elapsed = now - LoadedAt;
  const std::uint32_t n = Divisor;
  switch (CountingMode()) {
    case 2:
      return n - ClocksIntoPeriod(now);
    case 3: {
      // Down by 2 through two half periods. An odd N spends one clock more in
      // the high half: N, N-1, N-3, ..., 2, then N, N-3, N-5, ..., 2.
      const std::uint32_t inPeriod = ClocksIntoPeriod(now);
      const std::uint32_t highHalf = (n + 1) / 2;
      if (n % 2 == 0) return n - 2 * (inPeriod < highHalf ? inPeriod : inPeriod - highHalf);
      if (inPeriod < highHalf) return inPeriod == 0 ? n : n + 1 - 2 * inPeriod;
      const std::uint32_t inLowHalf = inPeriod - highHalf;
      return inLowHalf == 0 ? n : n - 1 - 2 * inLowHalf;
    }
    default: {
      // Modes 0 and 4 count down once and then wrap through the full count.
      const std::uint32_t full = FullCount();
      const auto down = static_cast<std::uint32_t>(elapsed % full);
      return n >= down ? n - down : n + full - down;
    }
  }
}

std::uint16_t ShownValue(std::uint32_t raw) {
  // Above the full count only after a switch to BCD froze a binary count.
  const std::uint32_t full = FullCount();
  std::uint32_t value = raw < full ? raw : raw % full;
  if (!Bcd) return static_cast<std::uint16_t>(value);
  std::uint32_t bcd = 0;
  for (std::uint32_t shift = 0; shift < 16; shift += 4) {
    bcd |= (value % 10) << shift;
    value /= 10;
  }
  return static_cast<std::uint16_t>(bcd);
}

bool OutputHigh(std::uint64_t now) {
  const std::uint8_t mode = CountingMode();
  if (!Counting || now < LoadedAt) return mode != 0;
  const std::uint64_t elapsed = now - LoadedAt;
  switch (mode) {
    case 0: return elapsed >= Divisor;
    case 2: return elapsed % Divisor != Divisor - 1;
    case 3: return elapsed % Divisor < (Divisor + 1) / 2;
    case 4: return elapsed != Divisor;
    default: return true;
  }
}

// Rising output edges of the present schedule at clocks L+1..x.
std::uint64_t EdgesThrough(std::uint64_t x) {
  if (!Counting || x <= LoadedAt) return 0;
  const std::uint64_t elapsed = x - LoadedAt;
  switch (CountingMode()) {
    case 0: return elapsed >= Divisor ? 1 : 0;
    case 2:
    case 3: return elapsed / Divisor;
    case 4: return elapsed >= std::uint64_t{Divisor} + 1 ? 1 : 0;
    default: return 0;
  }
}

// The first rising edge of the present schedule after clock x: the least
// clock at which EdgesThrough grows past EdgesThrough(x).
std::uint64_t EdgeAfter(std::uint64_t x) {
  if (!Counting) return NoEdge;
  const std::uint64_t firstEdge = LoadedAt + Divisor;
  switch (CountingMode()) {
    case 0: return x < firstEdge ? firstEdge : NoEdge;
    case 2:
    case 3: return x < LoadedAt ? firstEdge : LoadedAt + ((x - LoadedAt) / Divisor + 1) * Divisor;
    case 4: return x < firstEdge + 1 ? firstEdge + 1 : NoEdge;
    default: return NoEdge;
  }
}

std::uint32_t DecodeCount(std::uint16_t written) {
  if (!Bcd) return written == 0 ? 65536 : written;
  std::uint32_t value = 0;
  for (int shift = 12; shift >= 0; shift -= 4) value = value * 10 + ((std::uint32_t{written} >> shift) & 0xFu) % 10;
  return value == 0 ? 10000 : value;
}

void LoadCount(std::uint16_t written, std::uint64_t now) {
  ScheduleChanged();
  const std::uint32_t n = DecodeCount(written);
  const std::uint8_t mode = CountingMode();
  if (mode == 1 || mode == 5) {
    // Waits for a gate trigger that never comes on this machine.
    Divisor = n;
    return;
  }
  if (IsPeriodicMode() && Counting) {
    if (now < LoadedAt) {
      Divisor = n;  // the earlier count has not been loaded yet: this one replaces it
      return;
    }
    // A running rate generator or square wave finishes its period first.
    ReloadPending = true;
    PendingDivisor = n;
    PendingReloadAt = LoadedAt + ((now - LoadedAt) / Divisor + 1) * Divisor;
    return;
  }
  FrozenValue = RawValue(now);
  Divisor = n;
  LoadedAt = now + 1;
  Counting = true;
}

void ProgrammingChanged() {
  const bool plain = !GeneralModelOnly && Counting && CountingMode() == 2 && !Bcd && Divisor == 65536;
  PlainRateGeneratorFrom = plain ? LoadedAt : NeverClock;
  LowThenHighShortcut = !GeneralModelOnly && Access == LowThenHigh;
}

std::uint8_t Status(std::uint64_t now) {
  const bool nullCount = !Counting || ReloadPending || now < LoadedAt;
  return static_cast<std::uint8_t>((OutputHigh(now) ? 0x80 : 0) | (nullCount ? 0x40 : 0) | (Access << 4) |
                                   (ProgrammedMode << 1) | (Bcd ? 1 : 0));
}

void ReadBack(std::uint8_t command, std::uint64_t now) {
  if ((command & 0x02) == 0) return;  // channel 0 not selected
  if ((command & 0x20) == 0) LatchCount(now);
  if ((command & 0x10) == 0 && !StatusLatched) {
    LatchedStatus = Status(now);
    StatusLatched = true;
  }
}

void WriteCountByte(std::uint8_t value, std::uint64_t now) {
  switch (Access) {
    case LowByteOnly:
      LoadCount(value, now);
      return;
    case HighByteOnly:
      LoadCount(static_cast<std::uint16_t>(value << 8), now);
      return;
    case LowThenHigh:
      if (!WriteHighNext) {
        WrittenLowByte = value;
        WriteHighNext = true;
        if (CountingMode() == 0) {
          // In mode 0 the first byte of a new count stops the counter.
          FrozenValue = RawValue(now);
          Counting = false;
        }
        return;
      }
      WriteHighNext = false;
      LoadCount(static_cast<std::uint16_t>(WrittenLowByte | value << 8), now);
      return;
  }
}

}  // namespace

void ResetIntervalTimer() {
  ProgrammedMode = 3;
  Access = LowThenHigh;
  Bcd = false;
  Counting = true;
  Divisor = 65536;
  LoadedAt = 0;
  FrozenValue = 0;
  ReloadPending = false;
  WriteHighNext = false;
  ReadHighNext = false;
  CountLatched = false;
  StatusLatched = false;
  EdgesCountedUntil = 0;
  ScheduleChanged();
  ProgrammingChanged();
}

void UseGeneralModelOnly(bool generalOnly) {
  GeneralModelOnly = generalOnly;
  SyncedToHeldReading = false;  // the next sync sets it again, or not
  ProgrammingChanged();
}

std::uint64_t AdvanceIntervalTimer(std::uint64_t now) {
  if (now <= EdgesCountedUntil) return 0;
  // A pending reload comes at the end of a period, itself an edge, so it
  // cannot come before the next edge either.
  if (now < NextEdgeAt) {
    EdgesCountedUntil = now;
    return 0;
  }
  std::uint64_t edges = 0;
  if (ReloadPending && now >= PendingReloadAt) {
    edges = EdgesThrough(PendingReloadAt) - EdgesThrough(EdgesCountedUntil);
    LoadedAt = PendingReloadAt;
    Divisor = PendingDivisor;
    ReloadPending = false;
    EdgesCountedUntil = PendingReloadAt;
    ProgrammingChanged();
  }
  edges += EdgesThrough(now) - EdgesThrough(EdgesCountedUntil);
  EdgesCountedUntil = now;
  NextEdgeAt = EdgeAfter(now);
  return edges;
}

std::uint16_t detail::CountShownByGeneralModel(std::uint64_t now) { return ShownValue(RawValue(now)); }

void detail::WriteOtherTimerControl(std::uint8_t value, std::uint64_t now) {
  const auto channel = static_cast<std::uint8_t>(value >> 6);
  if (channel == 3) {
    ReadBack(value, now);
    return;
  }
  if (channel != 0) return;  // channels 1 and 2 are not modelled
  const auto access = static_cast<std::uint8_t>((value >> 4) & 3);  // not 0, the latch
  // Everything of the old programming stops here; the counter holds its
  // value until the new count has been written.
  FrozenValue = RawValue(now);
  Counting = false;
  ReloadPending = false;
  ProgrammedMode = static_cast<std::uint8_t>((value >> 1) & 7);
  Access = static_cast<AccessMode>(access);
  Bcd = (value & 1) != 0;
  WriteHighNext = false;
  ReadHighNext = false;
  CountLatched = false;
  StatusLatched = false;
  ProgrammingChanged();
}

std::uint8_t detail::ReadTimerDataInGeneral() {
  if (StatusLatched) {
    StatusLatched = false;
    return LatchedStatus;
  }
  // A latched count is held, so no time needs to pass for it.
  const std::uint16_t value = CountLatched ? LatchedCount : CountShown(SyncMachine());
  if (Access == LowThenHigh) return NextByteOfTwo(value);
  CountLatched = false;
  return static_cast<std::uint8_t>(Access == LowByteOnly ? value & 0xFF : value >> 8);
}

void detail::WriteTimerData(std::uint8_t value) {
  WriteCountByte(value, SyncMachine());
  ProgrammingChanged();
}

}  // namespace kluven::pc
