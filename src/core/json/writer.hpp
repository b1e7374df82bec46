#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/value.hpp"

namespace quenbar::json {

// No whitespace at all.
std::string write_compact(const Value& value);

// One member or element per line, two spaces per level, "key": value, empty containers as [] and
// {}, no trailing newline.
std::string write_pretty(const Value& value);

// A number as the writer prints it (shortest round-trip form, ".0" on whole values, exponent for
// very small or large magnitudes); "null" when not finite.
std::string format_double(double value);
std::string format_float(float value);

// The pieces of the two forms, appended to a buffer, for writers that format a record
// straight into text (json/record_text.hpp): the same bytes as writing its Value.
namespace text {

// Whether the text written so far reads back as exactly what was written. It stops being so
// once a number that is not finite went out as null or ill-formed UTF-8 as U+FFFD, or a
// free-form Value was written in a shape the reader does not give back (a Float32 number,
// object keys repeated or out of byte order, nesting as deep as the reader refuses).
struct Fidelity {
  bool exact = true;
};

// indent < 0: compact; otherwise pretty, at this nesting level.
void append_value(std::string& out, const Value& value, int indent, Fidelity* fidelity = nullptr);
void append_string(std::string& out, std::string_view s, Fidelity* fidelity = nullptr);
// Numbers as the typed fields hold them (a float reads back as the same float).
void append_double(std::string& out, double value, Fidelity* fidelity = nullptr);
void append_float(std::string& out, float value, Fidelity* fidelity = nullptr);
void append_integer(std::string& out, std::int64_t value);
void append_integer(std::string& out, std::uint64_t value);
// A line break followed by the indentation of this level; with a comma before it.
void append_newline(std::string& out, int indent);
void append_comma_newline(std::string& out, int indent);
// A member's key in quotes followed by ": " (pretty form).
void append_member_key(std::string& out, std::string_view key);
}  // namespace text

}  // namespace quenbar::json
