#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Adding a record: in its header, include core/json/record.hpp and declare its fields once,
// beside the struct. Reading and writing both come from that declaration:
//
//   struct RecentFile {
//     std::string path;
//     std::uint64_t added_at_ms = 0;
//     std::optional<double> rating;
//   };
//
//   inline auto json_record(json::Tag<RecentFile>) {
//     return json::record("RecentFile",  // messages say "struct RecentFile"
//                         json::required("path", &RecentFile::path),
//                         json::defaulted("addedAtMs", &RecentFile::added_at_ms),  // absent: 0
//                         json::optional("rating", &RecentFile::rating));  // absent/null: none
//   }
//
// json::read<RecentFile>(value) and json::write(file) then work, also for lists and records
// holding one. Fields are written in declared order, an empty optional as null. defaulted()
// falls back to the member's value in a default-built record unless given its own fallback;
// custom() reads, writes (and fills when absent) one field by hand; computed() is written only.
// Options: .array_omissible() on an optional field, .no_array_form() on the record.
//
// An enumeration declares its name table the same way; the one table serves both directions:
//
//   inline constexpr json::Variant<Mode> kModes[] = {{"major", Mode::Major},
//                                                    {"minor", Mode::Minor}};
//   constexpr const auto& json_variants(json::Tag<Mode>) { return kModes; }
//
// Code that names to_json(x) / from_json(v, x) for them adds `using json::to_json;` (and
// from_json) to the record's namespace; new code calls json::write / json::read.

namespace quenbar::json {

// Names the type whose declaration json_record / json_variants give (found by ADL).
template <class T>
struct Tag {};

template <class E>
struct Variant {
  std::string_view name;
  E value;
};

namespace field {

// Absent: "missing field". Null is refused unless the member's type accepts it.
template <class R, class M>
struct Required {
  using record_type = R;
  std::string_view key;
  M R::*member;
};

// Absent: the fallback (or the member's value in a default-built record). A present value,
// null included, must read as M. The positional form may stop before it.
template <class R, class M>
struct Defaulted {
  using record_type = R;
  std::string_view key;
  M R::*member;
  std::optional<M> fallback;
};

// Absent or null: nullopt. The positional form must hold it unless array_omissible().
template <class R, class M>
struct Optional {
  using record_type = R;
  std::string_view key;
  std::optional<M> R::*member;
  bool omissible_in_array = false;

  // It may be left off the end of the positional form (with what follows it).
  Optional array_omissible() const {
    Optional copy = *this;
    copy.omissible_in_array = true;
    return copy;
  }
};

// read(const Value&, R&), write(const R&) -> Value, on_absent(R&); without on_absent the field is
// required (and may not be left out of the positional form).
template <class R, class Read, class Write, class OnAbsent>
struct Custom {
  using record_type = R;
  std::string_view key;
  Read read;
  Write write;
  OnAbsent on_absent;  // std::nullptr_t: required
};

// write(const R&) -> Value; a derived member, never read back (its key is skipped like any
// unknown key).
template <class R, class Write>
struct Computed {
  using record_type = R;
  std::string_view key;
  Write write;
};

}  // namespace field

template <class R, class M>
field::Required<R, M> required(std::string_view key, M R::*member) {
  return {key, member};
}

template <class R, class M>
field::Defaulted<R, M> defaulted(std::string_view key, M R::*member) {
  return {key, member, std::nullopt};
}

template <class R, class M>
field::Defaulted<R, M> defaulted(std::string_view key, M R::*member,
                                 std::type_identity_t<M> fallback) {
  return {key, member, std::move(fallback)};
}

template <class R, class M>
field::Optional<R, M> optional(std::string_view key, std::optional<M> R::*member) {
  return {key, member};
}

template <class R, class Read, class Write>
field::Custom<R, Read, Write, std::nullptr_t> custom(std::string_view key, Read read, Write write) {
  return {key, std::move(read), std::move(write), nullptr};
}

template <class R, class Read, class Write, class OnAbsent>
field::Custom<R, Read, Write, OnAbsent> custom(std::string_view key, Read read, Write write,
                                               OnAbsent on_absent) {
  return {key, std::move(read), std::move(write), std::move(on_absent)};
}

template <class R, class Write>
field::Computed<R, Write> computed(std::string_view key, Write write) {
  return {key, std::move(write)};
}

template <class R, class... Fields>
struct RecordDeclaration {
  std::string_view name;
  std::tuple<Fields...> fields;
  bool array_form = true;

  // Refuses the positional form (an array fails like any other non-object value).
  RecordDeclaration no_array_form() const {
    RecordDeclaration copy = *this;
    copy.array_form = false;
    return copy;
  }
};

// name is the record's name in messages ("struct {name}"); the fields in written order, which
// is also the positional form's order.
template <class First, class... Rest>
RecordDeclaration<typename First::record_type, First, Rest...> record(std::string_view name,
                                                                      First first, Rest... rest) {
  static_assert((std::is_same_v<typename First::record_type, typename Rest::record_type> && ...),
                "every field belongs to the same record");
  return {name, {std::move(first), std::move(rest)...}};
}

}  // namespace quenbar::json
