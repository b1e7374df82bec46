/*
 * Checks a creative brief in stages: the two versions, then the questionnaire answers, then the
 * choices. Every broken rule goes through one helper that throws, so the first failure ends the
 * run and each later step can rely on the earlier ones having passed. The validators keep no state
 * and leave the brief unchanged.
 */
#include "core/storage/records/creative/creative_brief_validation.hpp"

#include <algorithm>
#include <array>

#include "core/json/record_text.hpp"
#include "core/storage/records/creative/creative_vocabulary.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

[[noreturn]] void fail(const std::string& message) {
  throw StorageError::invalid_creative_brief(message);
}

bool contains(std::span<const std::string_view> allowed, std::string_view value) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The role at each position is the one required at that position in choices, and the array's size
// is the required number of choices.
constexpr std::array<CreativeRecommendationRole, 3> kRoleOrder = {
    CreativeRecommendationRole::Foundation, CreativeRecommendationRole::Influence,
    CreativeRecommendationRole::Experiment};

}  // namespace

void validate_creative_selection(std::string_view label, std::span<const std::string> values,
                                 std::size_t maximum, std::span<const std::string_view> allowed) {
  if (values.empty() || values.size() > maximum) {
    fail(std::string(label) + " must contain 1-" + std::to_string(maximum) + " values");
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    validate_creative_value(label, values[i], allowed);
    // Searches only the values before i; when none matches, the result is the end of that range,
    // which is position i itself. For dark, warm, dark at i = 2, the search stops at position 0,
    // so the list is rejected.
    if (std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values[i]) !=
        values.begin() + static_cast<std::ptrdiff_t>(i)) {
      fail(std::string(label) + " contains duplicate values");
    }
  }
}

void validate_creative_value(std::string_view label, std::string_view value,
                             std::span<const std::string_view> allowed) {
  if (!contains(allowed, value)) {
    fail(std::string(label) + " contains an unknown value: " + std::string(value));
  }
}

void validate_creative_brief(const CreativeBriefDraft& brief) {
  // Both versions need exact equality, so a lower number is refused just like a higher one.
  if (brief.brief_version != CreativeBriefDraft::kCurrentBriefVersion) {
    fail("unsupported brief version " + std::to_string(brief.brief_version));
  }
  if (brief.catalog_version != CreativeBriefDraft::kCurrentCatalogVersion) {
    fail("unsupported catalog version " + std::to_string(brief.catalog_version));
  }
  const CreativeQuestionnaireAnswers& answers = brief.answers;
  validate_creative_selection("moods", answers.moods, 3, kCreativeMoods);
  validate_creative_value("energy", answers.energy, kCreativeEnergies);
  validate_creative_selection("grooves", answers.grooves, 2, kCreativeGrooves);
  validate_creative_value("density", answers.density, kCreativeDensities);
  validate_creative_selection("vocals", answers.vocals, 2, kCreativeVocals);
  validate_creative_selection("instruments", answers.instruments, 4, kCreativeInstruments);
  validate_creative_selection("contexts", answers.contexts, 2, kCreativeContexts);

  // Has to precede the loop, which indexes kRoleOrder by the choice's position: a fourth choice
  // would read past its end.
  if (brief.choices.size() != kRoleOrder.size()) {
    fail("choices must contain exactly three roles");
  }
  for (std::size_t i = 0; i < brief.choices.size(); ++i) {
    const CreativeDirectionChoice& choice = brief.choices[i];
    if (choice.role != kRoleOrder[i]) {
      fail("choices must use foundation, influence and experiment order");
    }
    validate_creative_value("choice direction", choice.direction_id, kCreativeDirections);
    for (std::size_t earlier = 0; earlier < i; ++earlier) {
      if (brief.choices[earlier].direction_id == choice.direction_id) {
        fail("choice directions must be unique");
      }
    }
    // An absent subgenre passes, but one that is present and empty fails, because is_subgenre_id
    // needs at least one character.
    if (choice.subgenre_id && !is_subgenre_id(*choice.subgenre_id)) {
      fail("subgenre ID has an invalid format");
    }
  }
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::CreativeBriefDraft);
