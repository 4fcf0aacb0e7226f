/*
 * Keeps both data tables in static storage and lends them out as read-only spans, valid throughout
 * the run.
 */
#include "maths_cases.hpp"

namespace real48_reference {

namespace {

// Constant-initialised, so static initialisers in other files can already read it.
constexpr WorstCase kWorstCases[] = {
#include "worst_cases_data.inc"
};

constexpr Approach kClosestApproaches[] = {
#include "closest_to_half_pi_multiple.inc"
};

}  // namespace

std::span<const WorstCase> WorstCases() { return kWorstCases; }

std::span<const Approach> ClosestApproaches() { return kClosestApproaches; }

}  // namespace real48_reference
