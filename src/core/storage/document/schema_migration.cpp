#include "core/storage/document/schema_migration.hpp"

#include <array>

#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/step_to_10.hpp"

namespace quenbar::storage {

namespace {

// Versions 1 to 9 were never told apart on reading: one step takes each of them to 10.
constexpr std::array kSteps{
    SchemaStep{10, upgrade_to_schema_10},
};
static_assert(kSteps.back().to_version == kCurrentSchemaVersion);

}  // namespace

std::span<const SchemaStep> schema_steps() {
  return kSteps;
}

void run_schema_steps(AppStorageData& data, std::uint32_t stored_version) {
  for (const SchemaStep& step : kSteps) {
    if (stored_version < step.to_version) {
      step.apply(data);
    }
  }
}

void JsonStorage::migrate_to_current_schema(AppStorageData& data) {
  // The upgrade every older document goes through: all steps, as for the first schema.
  run_schema_steps(data, 1);
}

}  // namespace quenbar::storage
