// Texts from data files used as patterns for numbers and words: only the conversions the caller
// declares are substituted, one argument each, so a stray "%s" or "%n" in a data file never reads
// what was not passed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orvane {

// An integer (for d, i, u, x, X, o), a number (f, F, e, E, g, G) or a text (s).
using format_arg_t = std::variant<int64_t, double, std::string_view>;

// Substitutes the arguments in order into conversions of the form "%" [flags "-+ 0#"] [width of
// up to three digits] ["." precision of up to three digits] conversion, and turns "%%" into "%".
// Empty when the pattern holds another conversion, a conversion whose type differs from its
// argument's, or not exactly one conversion per argument.
std::optional<std::string> format_declared(std::string_view pattern,
                                           std::span<const format_arg_t> args);

}  // namespace orvane
