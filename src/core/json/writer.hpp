#pragma once

#include <string>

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

}  // namespace quenbar::json
