/*
 * Maps the case of UTF-8 text through ICU. Both public functions hand their ICU mapping function
 * to one helper, which opens a case map for that call alone and tries a buffer as long as the
 * input first. Failure is not reported: the caller gets the text back unchanged.
 */
#include "core/storage/store/unicode_case.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace quenbar::storage {

namespace {

using Mapping = std::int32_t (*)(const UCaseMap*, char*, std::int32_t, const char*, std::int32_t,
                                 UErrorCode*);

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

std::string map_case(std::string_view text, Mapping mapping) {
  if (text.empty() ||
      text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::string(text);
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open("", 0, &status));
  if (U_FAILURE(status)) {
    return std::string(text);
  }
  const auto size = static_cast<std::int32_t>(text.size());
  std::string out(text.size(), '\0');
  std::int32_t length = mapping(map.get(), out.data(), static_cast<std::int32_t>(out.size()),
                                text.data(), size, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
    // A mapping that grows the text ("ß" to "SS"): once more with the room it asked for.
    status = U_ZERO_ERROR;
    // ICU functions return at once when the status passed in is already a failure, hence the
    // reset. "ΐ" has 2 bytes but upper-cases to 6, so the second buffer gets 6.
    out.assign(static_cast<std::size_t>(length), '\0');
    length = mapping(map.get(), out.data(), length, text.data(), size, &status);
  }
  // A result that exactly fills the buffer only sets ICU's not-terminated warning, which U_FAILURE
  // does not count.
  if (U_FAILURE(status) || length < 0) {
    return std::string(text);
  }
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

std::string to_upper_case(std::string_view text) {
  return map_case(text, ucasemap_utf8ToUpper);
}

std::string to_lower_case(std::string_view text) {
  return map_case(text, ucasemap_utf8ToLower);
}

}  // namespace quenbar::storage
