#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/storage/records/creative/creative_brief.hpp"

namespace quenbar::storage {

// The form of a brief: versions, every answer against its vocabulary, then the three choices
// in role order with distinct directions. Throws StorageError InvalidCreativeBrief with the
// first rule it breaks.
void validate_creative_brief(const CreativeBriefDraft& brief);

// A multi-value answer: 1 to `maximum` values, each allowed, none repeated. The count is
// checked before any value; then the first offending value decides the message.
void validate_creative_selection(std::string_view label, std::span<const std::string> values,
                                 std::size_t maximum, std::span<const std::string_view> allowed);

// One value that must be exactly one of `allowed`.
void validate_creative_value(std::string_view label, std::string_view value,
                             std::span<const std::string_view> allowed);

}  // namespace quenbar::storage
