#include "core/storage/records/history/history_text.hpp"

#include "core/json/record_text.hpp"

namespace quenbar::storage {

namespace {

// In the writer's pretty text a line break is followed by two spaces per level and string
// values hold no raw line break, so these only match the history member of the document's
// top level, its closing bracket and the starts of its entries (level 2).
constexpr std::string_view kHistoryOpen = "\n  \"analysisHistory\": [";
constexpr std::string_view kHistoryClose = "\n  ]";
constexpr std::string_view kEntryStart = "\n    {";

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace

std::optional<std::string> text_with_history_entry_first(std::string_view previous,
                                                         std::size_t listed,
                                                         const AnalysisHistoryEntry& entry,
                                                         bool drop_last, bool& exact) {
  const std::size_t open = previous.find(kHistoryOpen);
  if (open == std::string_view::npos || (drop_last && listed == 0)) {
    return std::nullopt;
  }
  const std::size_t start = open + kHistoryOpen.size();  // just after the bracket
  std::string_view entries;                              // "\n    {...},\n    {...}"
  std::size_t rest = start;                              // the closing bracket onwards
  if (listed == 0) {
    if (previous.substr(start, 1) != "]") {
      return std::nullopt;
    }
    rest = start + 1;
  } else {
    const std::size_t close = previous.find(kHistoryClose, start);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    entries = previous.substr(start, close - start);
    rest = close;
    if (!entries.starts_with(kEntryStart) || count_of(entries, kEntryStart) != listed) {
      return std::nullopt;
    }
    if (drop_last) {
      const std::size_t last =
          listed == 1 ? 0 : entries.rfind(std::string(",") + std::string(kEntryStart));
      if (last == std::string_view::npos) {
        return std::nullopt;
      }
      entries = entries.substr(0, last);
    }
  }

  std::string text;
  text.reserve(previous.size() + previous.size() / 64);
  text.append(previous.substr(0, start));
  json::text::Fidelity fidelity;
  json::text::append_newline(text, 2);
  json::append_pretty_text(text, entry, 2, &fidelity);
  if (!entries.empty()) {
    text.push_back(',');
    text.append(entries);
    text.append(kHistoryClose);
  } else {
    text.append(kHistoryClose);
  }
  text.append(previous.substr(listed == 0 ? rest : rest + kHistoryClose.size()));
  exact = fidelity.exact;
  return text;
}

}  // namespace quenbar::storage
