// The values of a plugin arithmetic for the kernel and the step analysis:
// every operation a call through the plugin's table. The table in force is
// the calling thread's, set by a PluginScope around each run, since the
// kernel makes its 1 from the type alone.
#pragma once

#include "kluven/arithmetic_plugin.h"
#include "suite/arithmetics/host_real.hpp"

#include <cmath>
#include <cstdint>
#include <string>

namespace kluven::suite {

// Ends the run as the suite's own arithmetics do on a fault: "Runtime
// error NNN at SSSS:OOOO", the place the faulting function's offset in its
// library, and exit status NNN.
[[noreturn]] void ReportPluginFault(int fault, const void* function);

// The plugin's function `function` called on `arguments`; a fault ends the run.
template <typename Function, typename... Arguments>
void CallPlugin(Function function, Arguments... arguments) {
  const int fault = function(arguments...);
  if (fault != 0) {
    ReportPluginFault(fault, reinterpret_cast<const void*>(function));
  }
}

struct PluginTables {
  const kluven_arithmetic* values = nullptr;
  const kluven_double_maths* doubleMaths = nullptr;
};

// The calling thread's tables in force; inline, so that an operation reads
// them without a call.
inline thread_local PluginTables pluginTablesInForce;
inline PluginTables& CurrentPlugin() { return pluginTablesInForce; }

class PluginScope {
 public:
  explicit PluginScope(PluginTables tables) : previous_(CurrentPlugin()) { CurrentPlugin() = tables; }
  ~PluginScope() { CurrentPlugin() = previous_; }
  PluginScope(const PluginScope&) = delete;
  PluginScope& operator=(const PluginScope&) = delete;

 private:
  PluginTables previous_;
};

class PluginValue {
 public:
  explicit PluginValue(std::int32_t integer) { CallPlugin(Table().from_int, bytes_, integer); }
  static PluginValue FromDouble(double x) {
    PluginValue r;
    CallPlugin(Table().from_double, r.bytes_, x);
    return r;
  }

  // The value's exact text, as the plugin writes it.
  std::string ExactText() const;

  friend PluginValue operator+(const PluginValue& a, const PluginValue& b) { return Binary(Table().add, a, b); }
  friend PluginValue operator*(const PluginValue& a, const PluginValue& b) { return Binary(Table().multiply, a, b); }
  friend PluginValue operator/(const PluginValue& a, const PluginValue& b) { return Binary(Table().divide, a, b); }
  friend PluginValue sqrt(const PluginValue& x) { return Unary(Table().sqrt, x); }
  friend PluginValue ln(const PluginValue& x) { return Unary(Table().log, x); }
  friend PluginValue exp(const PluginValue& x) { return Unary(Table().exp, x); }
  friend PluginValue arctan(const PluginValue& x) { return Unary(Table().atan, x); }
  friend PluginValue sin(const PluginValue& x) { return Unary(Table().sin, x); }
  friend PluginValue cos(const PluginValue& x) { return Unary(Table().cos, x); }

 private:
  PluginValue() = default;
  static const kluven_arithmetic& Table() { return *CurrentPlugin().values; }
  static PluginValue Unary(kluven_unary_fn f, const PluginValue& x) {
    PluginValue r;
    CallPlugin(f, r.bytes_, x.bytes_);
    return r;
  }
  static PluginValue Binary(kluven_binary_fn f, const PluginValue& a, const PluginValue& b) {
    PluginValue r;
    CallPlugin(f, r.bytes_, a.bytes_, b.bytes_);
    return r;
  }

  alignas(KLUVEN_ARITHMETIC_MAX_ALIGNMENT) unsigned char bytes_[KLUVEN_ARITHMETIC_MAX_VALUE_SIZE];
};

// A maths library's functions over the host's double; sqrt the host's.
struct PluginDoubleMaths {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Log(double x) { return CurrentPlugin().doubleMaths->log(x); }
  static double Exp(double x) { return CurrentPlugin().doubleMaths->exp(x); }
  static double Atan(double x) { return CurrentPlugin().doubleMaths->atan(x); }
  static double Sin(double x) { return CurrentPlugin().doubleMaths->sin(x); }
  static double Cos(double x) { return CurrentPlugin().doubleMaths->cos(x); }
};
using PluginDouble = HostReal<double, PluginDoubleMaths>;

}  // namespace kluven::suite
