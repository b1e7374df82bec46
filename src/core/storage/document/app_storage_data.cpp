#include "core/storage/document/app_storage_data.hpp"

#include <atomic>

#include "core/json/reader.hpp"
#include "core/json/record_text.hpp"

namespace quenbar::storage {

std::string serialize_storage_data(const AppStorageData& data, bool* exact) {
  // Room for about the last text written, so the buffer is seldom regrown.
  static std::atomic<std::size_t> last_size{0};
  const std::size_t room = last_size.load(std::memory_order_relaxed);
  json::text::Fidelity fidelity;
  std::string text = json::write_pretty_text(data, room + room / 8, &fidelity);
  last_size.store(text.size(), std::memory_order_relaxed);
  if (exact != nullptr) {
    *exact = fidelity.exact;
  }
  return text;
}

AppStorageData parse_storage_data(std::string_view text) {
  json::Value root = json::parse(text);
  AppStorageData data;
  json::take_into(root, data);  // the carried values are moved
  return data;
}

}  // namespace quenbar::storage
