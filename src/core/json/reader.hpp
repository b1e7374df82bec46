#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/error.hpp"
#include "core/json/value.hpp"

// The one JSON reading policy of the application:
//  - A record refuses a key given twice ("duplicate field `k`"), in the stored file and in a
//    command argument alike: parse keeps repeated keys (Keep) for the record reader to see.
//  - A free-form value (a text-to-text map, a member kept as any JSON value) keeps the last
//    value of a repeated key (json::read of std::map, json::free_form).
//  - The members of a command's argument object, and of a report envelope, count with their
//    later value (dispatch::Args; LastWins for the envelope).
//  - A number token written with ".", "e" or "E" is a fraction, never an integer, so an integer
//    member refuses 1.0 and 1e0; a number beyond the double range (1e400) and a lone surrogate
//    escape ("\ud800", "\udc00") make the text unreadable.
namespace quenbar::json {

// What parse does with a key that occurs twice in one object.
enum class DuplicateKeys {
  Keep,      // keep every member in document order, so record readers can refuse them
  LastWins,  // one member per key: the last value in the place of the first occurrence
};

// Strict RFC 8259: exactly one value, surrounded only by space, tab, CR and LF; no byte-order
// mark, comments or trailing commas; strings must be valid UTF-8. Throws ParseError.
Value parse(std::string_view text, DuplicateKeys duplicates = DuplicateKeys::Keep);

// Lists of bytes (integers 0 to 255) read without one Value per element, so that megabytes of
// them cost their bytes only. When the root is an object, each member named in `keys` whose
// value is an array is read into `lists` under its key and left in the tree as null; any other
// value of such a member stays in the tree.
struct ByteLists {
  struct List {
    std::vector<std::uint8_t> bytes;
    std::string
        error;  // why the array is not a byte list (the record reader's text); empty if it is
  };
  std::vector<std::string> keys;
  std::map<std::string, List, std::less<>> lists;  // a member given twice keeps its later value
};

Value parse(std::string_view text, DuplicateKeys duplicates, ByteLists& byte_lists);

}  // namespace quenbar::json
