#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace quenbar::storage {

// Declaration order is also the order the three choices of a brief must follow.
enum class CreativeRecommendationRole { Foundation, Influence, Experiment };

inline constexpr json::Variant<CreativeRecommendationRole> kCreativeRecommendationRoles[] = {
    {"foundation", CreativeRecommendationRole::Foundation},
    {"influence", CreativeRecommendationRole::Influence},
    {"experiment", CreativeRecommendationRole::Experiment},
};
constexpr const auto& json_variants(json::Tag<CreativeRecommendationRole>) {
  return kCreativeRecommendationRoles;
}

// The questionnaire's answers; lists keep the order the user picked them in, and that order
// counts for equality.
struct CreativeQuestionnaireAnswers {
  std::vector<std::string> moods;
  std::string energy;
  std::vector<std::string> grooves;
  std::string density;
  std::vector<std::string> vocals;
  std::vector<std::string> instruments;
  std::vector<std::string> contexts;

  friend bool operator==(const CreativeQuestionnaireAnswers&,
                         const CreativeQuestionnaireAnswers&) = default;
};

inline auto json_record(json::Tag<CreativeQuestionnaireAnswers>) {
  using A = CreativeQuestionnaireAnswers;
  return json::record("CreativeQuestionnaireAnswers", json::required("moods", &A::moods),
                      json::required("energy", &A::energy), json::required("grooves", &A::grooves),
                      json::required("density", &A::density), json::required("vocals", &A::vocals),
                      json::required("instruments", &A::instruments),
                      json::required("contexts", &A::contexts));
}

struct CreativeDirectionChoice {
  CreativeRecommendationRole role = CreativeRecommendationRole::Foundation;
  std::string direction_id;
  std::optional<std::string> subgenre_id;

  friend bool operator==(const CreativeDirectionChoice&, const CreativeDirectionChoice&) = default;
};

inline auto json_record(json::Tag<CreativeDirectionChoice>) {
  using C = CreativeDirectionChoice;
  return json::record("CreativeDirectionChoice", json::required("role", &C::role),
                      json::required("directionId", &C::direction_id),
                      json::optional("subgenreId", &C::subgenre_id).array_omissible());
}

// How the user answered the direction questionnaire and the three directions proposed from
// it. The interface builds it; the core checks its form. Equality is member by member, lists
// element by element in order.
struct CreativeBriefDraft {
  static constexpr std::uint32_t kCurrentBriefVersion = 1;
  static constexpr std::uint32_t kCurrentCatalogVersion = 1;

  std::uint32_t brief_version = kCurrentBriefVersion;
  std::uint32_t catalog_version = kCurrentCatalogVersion;
  CreativeQuestionnaireAnswers answers;
  std::vector<CreativeDirectionChoice> choices;

  friend bool operator==(const CreativeBriefDraft&, const CreativeBriefDraft&) = default;
};

inline auto json_record(json::Tag<CreativeBriefDraft>) {
  using B = CreativeBriefDraft;
  return json::record("CreativeBriefDraft", json::required("briefVersion", &B::brief_version),
                      json::required("catalogVersion", &B::catalog_version),
                      json::required("answers", &B::answers),
                      json::required("choices", &B::choices));
}

}  // namespace quenbar::storage

// Compiled once, in creative_brief_validation.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::CreativeBriefDraft);
