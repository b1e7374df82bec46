#include "core/storage/records/history/history_text.hpp"

#include <cstring>

#include "core/json/record_text.hpp"

namespace quenbar::storage {

namespace {

// In the writer's pretty text a line break is followed by two spaces per level and string
// values hold no raw line break, so these only match the history member of the document's
// top level, its closing bracket and the starts of its entries (level 2).
constexpr std::string_view kHistoryOpen = "\n  \"analysisHistory\": [";
constexpr std::string_view kHistoryClose = "\n  ]";
constexpr std::string_view kEntryStart = "\n    {";
constexpr std::string_view kLaterEntryStart = ",\n    {";

// Where `part` first occurs in `text` at or after `from`. Each part here ends in a bracket,
// which is far rarer in the writer's text than the line break each begins with: a search led
// by the line break would stop at every line of a history that takes megabytes.
std::size_t find_from(std::string_view text, std::string_view part, std::size_t from) {
  const std::size_t lead = part.size() - 1;
  for (std::size_t at = from + lead; at < text.size();) {
    const void* found = std::memchr(text.data() + at, part.back(), text.size() - at);
    if (found == nullptr) {
      break;
    }
    at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (text.compare(at - lead, lead, part.data(), lead) == 0) {
      return at - lead;
    }
    ++at;
  }
  return std::string_view::npos;
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = find_from(text, part, 0); at != std::string_view::npos;
       at = find_from(text, part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace

std::optional<SplicedText> text_with_history_entry_first(std::string_view previous,
                                                         std::size_t listed,
                                                         const AnalysisHistoryEntry& entry,
                                                         bool drop_last, bool& exact) {
  const std::size_t open = find_from(previous, kHistoryOpen, 0);
  if (open == std::string_view::npos || (drop_last && listed == 0)) {
    return std::nullopt;
  }
  const std::size_t start = open + kHistoryOpen.size();  // just after the bracket
  std::string_view entries;                              // "\n    {...},\n    {...}"
  std::string_view rest;  // after the empty list's bracket, or from the closing line on
  if (listed == 0) {
    if (previous.substr(start, 1) != "]") {
      return std::nullopt;
    }
    rest = previous.substr(start + 1);
  } else {
    const std::size_t close = find_from(previous, kHistoryClose, start);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    entries = previous.substr(start, close - start);
    rest = previous.substr(close);
    if (!entries.starts_with(kEntryStart) || count_of(entries, kEntryStart) != listed) {
      return std::nullopt;
    }
    if (drop_last) {
      const std::size_t last = listed == 1 ? 0 : entries.rfind(kLaterEntryStart);
      if (last == std::string_view::npos) {
        return std::nullopt;
      }
      entries = entries.substr(0, last);
    }
  }

  std::string added;
  json::text::Fidelity fidelity;
  json::text::append_newline(added, 2);
  json::append_pretty_text(added, entry, 2, &fidelity);
  if (!entries.empty()) {
    added.push_back(',');
  }
  SplicedText text;
  text.keep(previous.substr(0, start));
  text.add(std::move(added));
  text.keep(entries);
  if (listed == 0) {
    text.keep(kHistoryClose);  // the bracket of the empty list was on the member's line
  }
  text.keep(rest);
  exact = fidelity.exact;
  return text;
}

}  // namespace quenbar::storage
