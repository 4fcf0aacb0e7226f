/*
 * Gives the report formats one wording for a verdict; a value other than Faster or Slower reads as
 * no significant change.
 */
#include "suite/report/report.hpp"

namespace kluven::suite {

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Faster: return "faster";
    case Verdict::Slower: return "slower";
    case Verdict::NoSignificantChange: break;
  }
  return "no significant change";
}

}  // namespace kluven::suite
