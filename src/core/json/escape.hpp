#pragma once

#include <string>
#include <string_view>

namespace quenbar::json {

// Where a quoted string goes, which decides its escapes.
enum class Quoting {
  // JSON text: \" \\ \b \f \n \r \t, other control bytes as \u00XX. Strings are UTF-8 except
  // where the system passes bytes through (a path from the file system, a library message), so
  // ill-formed UTF-8 is written as U+FFFD to keep the output valid JSON.
  Json,
  // The reader's messages, which name a string in a debug style: \" \\ \n \r \t \0, other
  // control bytes and DEL as \u{1f}; every other byte as it is.
  Message,
};

// Appends s between double quotes. False when bytes were replaced (the text no longer reads back
// as s).
bool append_quoted(std::string& out, std::string_view s, Quoting quoting);

}  // namespace quenbar::json
