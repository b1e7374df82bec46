#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenbar::commands::reports {

inline constexpr std::size_t kJsonReportByteLimit = 2u * 1024u * 1024u;

// Refuses an empty trimmed path and one whose extension is not "json" (any ASCII case).
// Throws dispatch::CommandError.
void validate_json_extension(std::string_view trimmed_path);

// Checks the envelope of a JSON analysis report, in order: the path (its extension, then that
// it is absolute), blank content, size,
// one JSON value, an object, its "reportType", its "reportSchemaVersion" (the integer 1 as
// written) and an object "entry". A member named twice counts with its later value. Answers
// the trimmed path; throws dispatch::CommandError with the first failing text.
std::string validate_json_report(std::string_view path, std::string_view content);

}  // namespace quenbar::commands::reports
