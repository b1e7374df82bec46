#pragma once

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
// indent < 0: compact; otherwise pretty, at this nesting level.
void append_value(std::string& out, const Value& value, int indent);
void append_string(std::string& out, std::string_view s);
// A line break followed by the indentation of this level.
void append_newline(std::string& out, int indent);
}  // namespace text

}  // namespace quenbar::json
