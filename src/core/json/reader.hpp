#pragma once

#include <string_view>

#include "core/json/error.hpp"
#include "core/json/value.hpp"

namespace quenbar::json {

// What parse does with a key that occurs twice in one object.
enum class DuplicateKeys {
  Keep,      // keep every member in document order, so record readers can refuse them
  LastWins,  // one member per key: the last value in the place of the first occurrence
};

// Strict RFC 8259: exactly one value, surrounded only by space, tab, CR and LF; no byte-order
// mark, comments or trailing commas; strings must be valid UTF-8. Throws ParseError.
Value parse(std::string_view text, DuplicateKeys duplicates = DuplicateKeys::Keep);

}  // namespace quenbar::json
