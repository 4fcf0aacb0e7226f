// Plugins need MPFR, which reads their values' exact texts: without it the
// suite has no plugin arithmetic (arithmetic_plugin.cpp) and this is empty.
#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/plugin_library.hpp"

#include "real48/run_error.hpp"
#include "suite/arithmetics/plugin_exact.hpp"
#include "suite/arithmetics/plugin_values.hpp"
#include "suite/base/quoted.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace kluven::suite {

// Ends the process and does not return, so no figure is computed after a plugin's fault. The
// message goes to stderr in the form of a run error, and the exit status is that error's number.
void ReportPluginFault(int fault, const void* function) {
  // The cast needs these two plugin codes to have the same numbers as their `RunError` values. Any
  // other code, known or not, becomes an invalid operation.
  const auto error = fault == KLUVEN_ARITHMETIC_DIVISION_BY_ZERO || fault == KLUVEN_ARITHMETIC_OVERFLOW
                         ? static_cast<RunError>(fault)
                         : RunError::kInvalidFloatingPointOperation;
  Dl_info library{};
  // The place is given relative to where the library was loaded, so it does not change with the
  // load address: a function at 0x7f0000001234 in a library based at 0x7f0000000000 is reported as
  // 0x1234. When `dladdr` does not know the address, the offset is 0.
  const std::uintptr_t offset =
      dladdr(function, &library) != 0
          ? reinterpret_cast<std::uintptr_t>(function) - reinterpret_cast<std::uintptr_t>(library.dli_fbase)
          : 0;
  const std::string message = FormatRunErrorMessage(error, offset) + "\n";
  std::fputs(message.c_str(), stderr);
  // `_Exit` runs no destructors or exit handlers and need not flush streams, so the message is
  // pushed out first.
  std::fflush(stderr);
  std::_Exit(static_cast<int>(error));
}

std::string PluginValue::ExactText() const {
  char text[KLUVEN_ARITHMETIC_TEXT_CAPACITY];
  text[sizeof text - 1] = '\0';
  CallPlugin(Table().exact_text, text, sizeof text, bytes_);
  // The length is bounded by the buffer, so a plugin that fills all of it without a terminating
  // zero cannot make this read past the end.
  return std::string(text, strnlen(text, sizeof text));
}

bool ReadWhole(const std::string& text, mpfr_ptr x) {
  char* end = nullptr;
  mpfr_strtofr(x, text.c_str(), &end, 0, MPFR_RNDN);
  // MPFR stops at the first character it cannot use, so "1.5abc" leaves `end` at the "a" and is
  // refused. In an empty text `end` would equal the end as well, hence the separate test. `x` has
  // been written to even when the answer is false.
  return !text.empty() && end == text.c_str() + text.size();
}

MpfrReal ExactValue(const PluginValue& value, mpfr_prec_t bits) {
  // The precision must be set before the text is read, because `mpfr_strtofr` rounds to the
  // precision its target already has.
  MpfrReal x(0, bits);
  const std::string text = value.ExactText();
  if (!ReadWhole(text, x.Get())) {
    std::fprintf(stderr, "kluven_suite: plugin %s: the exact text %s of a value is not a number MPFR reads\n",
                 CurrentPlugin().values->name, Quoted(text).c_str());
    std::_Exit(2);
  }
  return x;
}

namespace {

// The problem with a plugin's name, or nothing.
std::string NameProblem(const char* name) {
  if (name == nullptr || name[0] == '\0') {
    return "has an empty name";
  }
  // Looks one byte beyond the limit and no further: enough to tell a name of the full length from
  // one too long, even if the name has no terminating zero.
  const std::size_t length = strnlen(name, KLUVEN_ARITHMETIC_MAX_NAME + 1);
  if (length > KLUVEN_ARITHMETIC_MAX_NAME) {
    return "has a name longer than " + std::to_string(KLUVEN_ARITHMETIC_MAX_NAME) + " bytes";
  }
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Leaves 0x21 to 0x7e, so a space is refused too and a name is always a single word.
    if (c <= ' ' || c >= 0x7f) {
      return "has a name " + Quoted(std::string(name, length)) + " with a character that is not printable ASCII";
    }
  }
  return "";
}

// A power of two has one bit set, and subtracting 1 clears it and sets those below: 8 & 7 is 0,
// while 12 & 11 is 8. Zero would pass that test, so it is excluded first.
bool PowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The problem with the number type's table, or nothing.
std::string ValuesProblem(const kluven_arithmetic& table) {
  if (table.precision_bits < KLUVEN_ARITHMETIC_MIN_PRECISION ||
      table.precision_bits > KLUVEN_ARITHMETIC_MAX_PRECISION) {
    return "has a precision of " + std::to_string(table.precision_bits) + " bits, out of range " +
           std::to_string(KLUVEN_ARITHMETIC_MIN_PRECISION) + ".." + std::to_string(KLUVEN_ARITHMETIC_MAX_PRECISION);
  }
  if (table.value_size == 0 || table.value_size > KLUVEN_ARITHMETIC_MAX_VALUE_SIZE) {
    return "has a value size of " + std::to_string(table.value_size) + " bytes, out of range 1.." +
           std::to_string(KLUVEN_ARITHMETIC_MAX_VALUE_SIZE);
  }
  if (!PowerOfTwo(table.value_alignment) || table.value_alignment > KLUVEN_ARITHMETIC_MAX_ALIGNMENT) {
    return "has a value alignment of " + std::to_string(table.value_alignment) +
           ", not a power of two up to " + std::to_string(KLUVEN_ARITHMETIC_MAX_ALIGNMENT);
  }
  const std::pair<const char*, bool> functions[] = {
      {"from_int", table.from_int != nullptr}, {"from_double", table.from_double != nullptr},
      {"add", table.add != nullptr},           {"subtract", table.subtract != nullptr},
      {"multiply", table.multiply != nullptr}, {"divide", table.divide != nullptr},
      {"sqrt", table.sqrt != nullptr},         {"log", table.log != nullptr},
      {"exp", table.exp != nullptr},           {"atan", table.atan != nullptr},
      {"sin", table.sin != nullptr},           {"cos", table.cos != nullptr},
      {"exact_text", table.exact_text != nullptr},
  };
  // Reports the first gap in the order of the list, so a table with several gaps names them one
  // load at a time.
  for (const auto& [function, present] : functions) {
    if (!present) {
      return std::string("has no function ") + function + " (a null pointer)";
    }
  }
  return "";
}

// This kind of plugin replaces only five functions of double, so no arithmetic, square root or
// exact text is asked of it.
std::string DoubleMathsProblem(const kluven_double_maths& table) {
  const std::pair<const char*, bool> functions[] = {
      {"log", table.log != nullptr}, {"exp", table.exp != nullptr}, {"atan", table.atan != nullptr},
      {"sin", table.sin != nullptr}, {"cos", table.cos != nullptr},
  };
  for (const auto& [function, present] : functions) {
    if (!present) {
      return std::string("has no function ") + function + " (a null pointer)";
    }
  }
  return "";
}

// The problem with the exact texts of a few values, or nothing: each must be
// read whole by MPFR and be the value it stands for.
std::string ExactTextProblem(const kluven_arithmetic& table) {
  // Making a `PluginValue` and reading its text both call through the table in force, and the
  // library is not yet known to `LoadPlugin`, so the table is set here by hand.
  const PluginScope scope({&table, nullptr});
  // 1 and 2 have a single significand bit; -3 adds a sign and a second bit.
  for (const std::int32_t integer : {1, 2, -3}) {
    const PluginValue value(integer);
    const std::string text = value.ExactText();
    MpfrReal x(0, table.precision_bits);
    if (!ReadWhole(text, x.Get())) {
      return "writes the exact text " + Quoted(text) + " for " + std::to_string(integer) +
             ", which MPFR does not read whole";
    }
    // A text can be read whole and still be wrong: "2" written for 1 passes the test above and is
    // caught here.
    if (mpfr_cmp_si(x.Get(), integer) != 0) {
      return "writes the exact text " + Quoted(text) + " for " + std::to_string(integer);
    }
  }
  return "";
}

// The library's table, checked; nothing with `problem` otherwise.
std::unique_ptr<PluginLibrary> Opened(const std::string& path, std::string& problem) {
  // Given a name without a slash, `dlopen` would search the system's library folders and might
  // load some other file.
  if (path.find('/') == std::string::npos) {
    problem = "plugin path " + Quoted(path) + " has no '/'; no folder is searched, so name it as ./" + path +
              " or by its full path";
    return nullptr;
  }
  // `RTLD_NOW` resolves every symbol at once, so a plugin with an undefined function fails here
  // and not in the middle of a timed run. `RTLD_LOCAL` keeps its symbols from libraries loaded
  // later, so that plugins may use the same names. The handle is not closed, even on refusal.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    problem = "cannot load plugin " + Quoted(path) + ": " + (why != nullptr ? why : "unknown error");
    return nullptr;
  }
  auto library = std::make_unique<PluginLibrary>();
  library->path = path;
  // A missing symbol gives null, which is how the two kinds of plugin are told apart. The tables
  // lie inside the library itself, so these pointers are good only while it stays loaded.
  library->values = static_cast<const kluven_arithmetic*>(dlsym(handle, "kluven_arithmetic_plugin"));
  library->doubleMaths = static_cast<const kluven_double_maths*>(dlsym(handle, "kluven_double_maths_plugin"));
  const std::string prefix = "plugin " + Quoted(path) + " ";
  // The two tests agree when both tables are missing or both are there; only exactly one passes.
  if ((library->values == nullptr) == (library->doubleMaths == nullptr)) {
    problem = prefix + (library->values == nullptr ? "defines neither" : "defines both") +
              " kluven_arithmetic_plugin and kluven_double_maths_plugin; it must define one";
    return nullptr;
  }
  // The version is read before the other fields, since their layout is only known for the version
  // this suite was built with.
  const std::uint32_t version =
      library->values != nullptr ? library->values->abi_version : library->doubleMaths->abi_version;
  if (version != KLUVEN_ARITHMETIC_ABI_VERSION) {
    problem = prefix + "is for interface version " + std::to_string(version) + "; this suite knows version " +
              std::to_string(KLUVEN_ARITHMETIC_ABI_VERSION);
    return nullptr;
  }
  const char* name = library->values != nullptr ? library->values->name : library->doubleMaths->name;
  std::string why = NameProblem(name);
  if (why.empty()) {
    why = library->values != nullptr ? ValuesProblem(*library->values) : DoubleMathsProblem(*library->doubleMaths);
  }
  // Comes last because it calls into the plugin: by now the function pointers are known not to be
  // null and the sizes and precision to be in range. Each check runs only if those before it found
  // nothing.
  if (why.empty() && library->values != nullptr) {
    why = ExactTextProblem(*library->values);
  }
  if (!why.empty()) {
    problem = prefix + why;
    return nullptr;
  }
  library->name = name;
  // A double maths table declares no precision; its values are doubles, with 53 bits.
  library->precisionBits = library->values != nullptr ? library->values->precision_bits : 53;
  return library;
}

}  // namespace

const PluginLibrary* LoadPlugin(const std::string& path, std::string& problem) {
  // A library stays loaded, its check known, for the life of the process.
  static std::map<std::string, std::unique_ptr<PluginLibrary>, std::less<>> loaded;
  // Refusals are kept with their text, so asking again gives the same answer without another
  // `dlopen`. The key is the path as written: two spellings of one file are checked separately.
  static std::map<std::string, std::string, std::less<>> refused;
  if (const auto known = loaded.find(path); known != loaded.end()) {
    return known->second.get();
  }
  if (const auto known = refused.find(path); known != refused.end()) {
    problem = known->second;
    return nullptr;
  }
  // Each refusal in `Opened` fills in `problem`, so the text stored below is the reason for this
  // path.
  auto library = Opened(path, problem);
  if (library == nullptr) {
    refused.emplace(path, problem);
    return nullptr;
  }
  // The map owns the library; callers get a plain pointer that they must not delete, and later
  // insertions do not move what it points to.
  return loaded.emplace(path, std::move(library)).first->second.get();
}

}  // namespace kluven::suite
#endif
