#pragma once

#include "core/json/value.hpp"

namespace quenbar::json {

// A value kept as free-form JSON inside a record: at every level, object members are sorted by
// key (bytewise) and a repeated key keeps its last value, the way it is stored and written back.
Value free_form(const Value& value);

}  // namespace quenbar::json
