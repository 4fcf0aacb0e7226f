// Arithmetics from shared libraries: "plugin:PATH", through the plugin
// interface (suite/plugin/include/kluven/arithmetic_plugin.h). Needs MPFR,
// which reads the values' exact texts.
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/arithmetic_family.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/plugin_exact.hpp"
#include "suite/arithmetics/plugin_library.hpp"
#include "suite/arithmetics/plugin_values.hpp"
#include "suite/arithmetics/printed_number.hpp"
#include "suite/arithmetics/step_adapters.hpp"

#include <mpfr.h>

#include <cfloat>
#include <vector>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_MPFR)
namespace {

// A plugin's double: the figures as the built-in double's.
struct PluginDoubleTraits {
  using Real = PluginDouble;
  // The same 53 bits that `Opened` records for a library with a double maths table.
  int Bits() const { return DBL_MANT_DIG; }
  Real One() const { return Real(1); }
  std::string Text(Real a, int digits) const { return PrintedDouble(a.value, digits); }
  double Error(Real a, std::int32_t expected) const { return a.value - expected; }
};

// A plugin's own type, its figures from its exact text as mpfr's are.
struct PluginValueTraits {
  using Real = PluginValue;
  // The precision the plugin declares in its table, checked when the library was loaded.
  int bits;
  int Bits() const { return bits; }
  // No precision is passed, unlike in `MpfrTraits`: the plugin's type brings its own.
  Real One() const { return Real(1); }
  std::string Text(const Real& a, int digits) const {
    // The digits are printed from an MPFR copy, since the plugin only gives its exact text. If
    // MPFR cannot read that text, `ExactValue` ends the process and nothing is returned.
    const MpfrReal x = ExactValue(a, bits);
    const int length = mpfr_snprintf(nullptr, 0, "%.*Rg", digits, x.Get());
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    mpfr_snprintf(text.data(), text.size(), "%.*Rg", digits, x.Get());
    return text.data();
  }
  double Error(const Real& a, std::int32_t expected) const {
    MpfrReal difference(0, bits + 64);
    // The temporary from `ExactValue` lives until the end of this statement, so the pointer from
    // `Get()` is still good during the subtraction.
    mpfr_sub_si(difference.Get(), ExactValue(a, bits).Get(), expected, MPFR_RNDN);
    return mpfr_get_d(difference.Get(), MPFR_RNDN);
  }
};

// The kernel over a plugin's values, with its tables in force for each call.
template <typename Traits>
class PluginArithmetic final : public Arithmetic {
 public:
  // The members are initialised in the order they are declared, not as listed here: `tables_` must
  // stay declared before `kernel_`, whose construction reads it.
  PluginArithmetic(const PluginLibrary& library, Traits traits)
      : path_(library.path), tables_{library.values, library.doubleMaths}, kernel_(Make(library.name, std::move(traits), tables_)) {}

  std::string Name() const override { return kernel_.Name(); }
  int PrecisionBits() const override { return kernel_.PrecisionBits(); }
  std::string PluginPath() const override { return path_; }
  void RunPass(std::int32_t iterations) override {
    // Must stay alive for the whole call, since the kernel's operations on plugin values find
    // their functions through the tables in force.
    const PluginScope scope(tables_);
    kernel_.RunPass(iterations);
  }
  Accuracy LastAccuracy(std::int32_t iterations) const override {
    // Reading a result needs the tables as well: `Text` and `Error` of a plugin's own type go
    // through `ExactText`, which calls the plugin.
    const PluginScope scope(tables_);
    return kernel_.LastAccuracy(iterations);
  }
  std::vector<double> ErrorTrajectory(std::int32_t iterations, std::size_t columns) const override {
    const PluginScope scope(tables_);
    return kernel_.ErrorTrajectory(iterations, columns);
  }

 private:
  // The kernel makes its start value at once: with the tables in force.
  static KernelArithmetic<Traits> Make(const std::string& name, Traits traits, PluginTables tables) {
    // The returned kernel is fully built before this scope ends, so both its start value and the
    // copy in `last_` are made under the tables.
    const PluginScope scope(tables);
    return KernelArithmetic<Traits>(name, std::move(traits));
  }

  std::string path_;
  PluginTables tables_;
  KernelArithmetic<Traits> kernel_;
};

// Only for a path that `CheckPluginPath` has accepted in this process. `LoadPlugin` then answers
// from its table without opening the file again; for a refused path it returns null, and there
// would be nothing to refer to. The reference stays good after the call because that table owns
// the library.
const PluginLibrary& Loaded(const std::string& path) {
  std::string unused;  // checked with the name
  return *LoadPlugin(path, unused);
}

std::unique_ptr<Arithmetic> MakePlugin(const std::string& path) {
  const PluginLibrary& library = Loaded(path);
  // A loaded library has exactly one of the two tables, so without `values` it must have
  // `doubleMaths`.
  if (library.values != nullptr) {
    return std::make_unique<PluginArithmetic<PluginValueTraits>>(library,
                                                                 PluginValueTraits{library.precisionBits});
  }
  return std::make_unique<PluginArithmetic<PluginDoubleTraits>>(library, PluginDoubleTraits{});
}

std::shared_ptr<const StepsSide> PluginStepsSide(const std::string& path, std::string&) {
  const PluginLibrary& library = Loaded(path);
  if (library.values != nullptr) {
    return SideOf(library.name, PluginSteps{library.values}, library.path);
  }
  return SideOf(library.name, PluginDoubleSteps{library.doubleMaths}, library.path);
}

// Checking is also loading: a good library is kept by `LoadPlugin`, which is what lets `Loaded`
// find it later. On success `problem` is left untouched, so the empty text means the path is good.
std::string CheckPluginPath(const std::string& path) {
  std::string problem;
  LoadPlugin(path, problem);
  return problem;
}

}  // namespace

ArithmeticFamily PluginFamily() {
  ArithmeticFamily family;
  family.name = "plugin";
  family.helpName = "plugin:PATH (a shared library; PATH has a '/')";
  family.takesParameter = true;
  family.inDefaultList = false;
  family.checkParameter = CheckPluginPath;
  family.make = MakePlugin;
  family.stepsSide = PluginStepsSide;
  // Rows carry the name the plugin gives itself, not the "plugin:PATH" the user typed.
  family.rowName = [](const std::string& path) { return Loaded(path).name; };
  return family;
}
#else
// The family stays in the table of names without MPFR, marked as absent by `inBuild`. Its check
// raises no problem with any path because no library is opened here, and `make`, `stepsSide` and
// `rowName` stay null.
ArithmeticFamily PluginFamily() {
  ArithmeticFamily family = NamedFamily("plugin", false);
  family.takesParameter = true;
  family.inDefaultList = false;
  family.checkParameter = [](const std::string&) { return std::string(); };
  return family;
}
#endif

}  // namespace kluven::suite
