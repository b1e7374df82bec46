#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/error.hpp"
#include "core/json/record_declaration.hpp"
#include "core/json/value.hpp"

// Reading and writing records, enumerations and plain values. A record or enumeration is
// declared once beside its struct (see core/json/record_declaration.hpp); json::read and
// json::write then handle it.
//
// Messages of the reader, exactly:
//   invalid type: {found}, expected {expected}
//   invalid value: {found}, expected {expected}
//   invalid length {n}, expected {expected}
//   missing field `{key}` / duplicate field `{key}`
//   unknown variant `{v}`, expected `a` or `b` / expected one of `a`, `b`, `c`
// {found} names the offending value: null, boolean `true`, integer `5`, floating point `1.5`,
// string "x", sequence, map.
//
// Types without a declaration may still take part through ADL:
//   void from_json(const json::Value&, T&);   // read
//   json::Value to_json(const T&);            // write
namespace quenbar::json {

// ---------------------------------------------------------------- messages

// How the messages name a value ({found} above).
std::string describe(const Value& value);

Error invalid_type(const Value& found, std::string_view expected);
Error invalid_value(const Value& found, std::string_view expected);
Error invalid_length(std::size_t length, std::string_view expected);
Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected);

// ---------------------------------------------------------------- primitives

void read_bool(const Value& value, bool& out);
void read_string(const Value& value, std::string& out);
void read_f64(const Value& value, double& out);
void read_f32(const Value& value, float& out);
// expected is the type's name in messages ("u32", "i64", ...); min/max is its range.
std::uint64_t read_unsigned(const Value& value, std::uint64_t max, std::string_view expected);
std::int64_t read_signed(const Value& value, std::int64_t min, std::int64_t max,
                         std::string_view expected);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr bool is_plain_integer_v =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

template <class T>
constexpr std::string_view integer_name() {
  constexpr bool s = std::is_signed_v<T>;
  switch (sizeof(T)) {
    case 1:
      return s ? "i8" : "u8";
    case 2:
      return s ? "i16" : "u16";
    case 4:
      return s ? "i32" : "u32";
    default:
      return s ? "i64" : "u64";
  }
}

[[noreturn]] void throw_sequence_expected(const Value& found);
[[noreturn]] void throw_map_expected(const Value& found);

}  // namespace detail

template <class T>
concept DeclaredRecord = requires {
  json_record(Tag<T>{});
};

template <class T>
concept DeclaredEnumeration = requires {
  json_variants(Tag<T>{});
};

template <class T>
void read_record(const Value& value, T& out, bool take_carried);
template <class T>
Value write_record(const T& item);

// ---------------------------------------------------------------- enumerations

// Index of the string among names; otherwise "unknown variant" (strings) or "invalid type"
// (any other value).
std::size_t read_variant_index(const Value& value, std::span<const std::string_view> names);

// static constexpr json::Variant<Mode> kModes[] = {{"major", Mode::Major}, {"minor", Mode::Minor}};
// out = json::read_variant(value, kModes);   json::Value v = json::write_variant(m, kModes);
template <class E, std::size_t N>
E read_variant(const Value& value, const Variant<E> (&variants)[N]) {
  std::string_view names[N];
  for (std::size_t i = 0; i < N; ++i) {
    names[i] = variants[i].name;
  }
  return variants[read_variant_index(value, names)].value;
}

template <class E, std::size_t N>
std::string_view variant_name(E item, const Variant<E> (&variants)[N]) {
  for (const auto& variant : variants) {
    if (variant.value == item) {
      return variant.name;
    }
  }
  throw Error("enumeration value without a name");
}

template <class E, std::size_t N>
Value write_variant(E item, const Variant<E> (&variants)[N]) {
  return Value(variant_name(item, variants));
}

// Reads a value of type T into out (see read<T> for the supported types).
template <class T>
void read_into(const Value& value, T& out) {
  if constexpr (std::is_same_v<T, Value>) {
    out = value;
  } else if constexpr (std::is_same_v<T, bool>) {
    read_bool(value, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    read_string(value, out);
  } else if constexpr (std::is_same_v<T, double>) {
    read_f64(value, out);
  } else if constexpr (std::is_same_v<T, float>) {
    read_f32(value, out);
  } else if constexpr (detail::is_plain_integer_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      out = static_cast<T>(read_signed(value, std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max(), detail::integer_name<T>()));
    } else {
      out = static_cast<T>(
          read_unsigned(value, std::numeric_limits<T>::max(), detail::integer_name<T>()));
    }
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      read_into(value, inner);
      out = std::move(inner);
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if (!value.is_array()) {
      detail::throw_sequence_expected(value);
    }
    T items;
    items.reserve(value.as_array().size());
    for (const Value& element : value.as_array()) {
      typename T::value_type item{};
      read_into(element, item);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (detail::IsTextMap<T>::value) {
    if (!value.is_object()) {
      detail::throw_map_expected(value);
    }
    T items;
    for (const auto& [key, member] : value.as_object()) {
      typename T::mapped_type item{};
      read_into(member, item);
      items.insert_or_assign(key, std::move(item));  // a repeated key keeps its last value
    }
    out = std::move(items);
  } else if constexpr (DeclaredRecord<T>) {
    read_record(value, out, false);
  } else if constexpr (DeclaredEnumeration<T>) {
    out = read_variant(value, json_variants(Tag<T>{}));
  } else {
    from_json(value, out);  // found by ADL
  }
}

// bool, std::string, u8..u64, i8..i64, double, float, std::optional<T> (null -> nullopt),
// std::vector<T>, std::map<std::string, T> (an object; a repeated key keeps its last value;
// written in ascending key order, bytewise), json::Value (taken as it is), and records/enumerations
// declared (see record_declaration.hpp) or with an ADL from_json.
template <class T>
T read(const Value& value) {
  T out{};
  read_into(value, out);
  return out;
}

// The same types; none is written as null, float as a Float32 value.
template <class T>
Value write(const T& item) {
  if constexpr (std::is_same_v<T, Value>) {
    return item;
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, double> || std::is_same_v<T, float> ||
                       detail::is_plain_integer_v<T>) {
    return Value(item);
  } else if constexpr (detail::IsOptional<T>::value) {
    return item.has_value() ? write(*item) : Value();
  } else if constexpr (detail::IsVector<T>::value) {
    Value::Array items;
    items.reserve(item.size());
    for (const auto& element : item) {
      items.push_back(write(element));
    }
    return Value(std::move(items));
  } else if constexpr (detail::IsTextMap<T>::value) {
    Value::Object members;
    members.reserve(item.size());
    for (const auto& [key, element] : item) {
      members.emplace_back(key, write(element));
    }
    return Value(std::move(members));
  } else if constexpr (DeclaredRecord<T>) {
    return write_record(item);
  } else if constexpr (DeclaredEnumeration<T>) {
    return write_variant(item, json_variants(Tag<T>{}));
  } else {
    return to_json(item);  // found by ADL
  }
}

// ---------------------------------------------------------------- records

// Reads one record declaratively:
//
//   json::ObjectReader r(value, "AudioAnalysisResult");
//   r.required("sampleRate", out.sample_rate)
//    .optional("integratedLufs", out.integrated_lufs)
//    .defaulted("overview", out.overview);
//   r.finish();
//
// finish() goes through the members in document order: unknown keys are skipped, a registered
// key seen twice fails with "duplicate field", and the first failing value stops the read. Then
// the first absent required field in registration order fails with "missing field".
// A value that is neither an object nor (unless disabled) an array fails with
// "invalid type: {found}, expected struct Name".
//
// The positional form: an array holding the fields in registration order. A field may be left
// off the end when it is defaulted (or a custom field with an absent handler), or is marked with
// array_omissible(); a shorter array fails with "invalid length n, expected struct Name with N
// elements", a longer one with "invalid length n, expected fewer elements in array".
class ObjectReader {
 public:
  // struct_name is the record's name in messages ("struct {struct_name}"). The value is held by
  // reference until finish().
  ObjectReader(const Value& value, std::string_view struct_name);
  ObjectReader(Value&&, std::string_view) = delete;

  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  // Absent -> "missing field"; null is refused unless T accepts it.
  template <class T>
  ObjectReader& required(std::string_view key, T& out) {
    return add(
        key, [&out](const Value& v) { read_into(v, out); }, nullptr, false);
  }

  // Absent or null -> nullopt. In the positional form the element must be there (it may be null).
  template <class T>
  ObjectReader& optional(std::string_view key, std::optional<T>& out) {
    return add(
        key, [&out](const Value& v) { read_into(v, out); }, [&out] { out.reset(); }, false);
  }

  // Absent -> fallback; a present value (null included) must read as T.
  template <class T>
  ObjectReader& defaulted(std::string_view key, T& out, std::type_identity_t<T> fallback = T{}) {
    return add(
        key, [&out](const Value& v) { read_into(v, out); },
        [&out, fallback = std::move(fallback)] { out = fallback; }, true);
  }

  // A hand-written reader for one field. Without on_absent the field is required.
  ObjectReader& custom(std::string_view key, std::function<void(const Value&)> read,
                       std::function<void()> on_absent = nullptr);

  // The last registered field (optional or custom with on_absent) may be left off the end of the
  // positional form; its absent handling applies.
  ObjectReader& array_omissible();

  // Refuses the positional form (an array fails like any other non-object value).
  ObjectReader& no_array_form();

  // Runs the read; throws json::Error.
  void finish();

 private:
  struct Field {
    std::string key;
    std::function<void(const Value&)> read;
    std::function<void()> on_absent;  // empty: required
    bool array_omissible;
  };

  ObjectReader& add(std::string_view key, std::function<void(const Value&)> read,
                    std::function<void()> on_absent, bool array_omissible);
  void finish_object();
  void finish_array();

  const Value& value_;
  std::string name_;
  std::vector<Field> fields_;
  bool array_form_ = true;
};

// ---------------------------------------------------------------- declared records

// Reads a declared record out of a value it may take apart: members holding JSON as it is
// (json::Value, std::vector<json::Value>) are moved out of it rather than copied.
template <DeclaredRecord T>
void take_into(Value& value, T& out) {
  read_record(value, out, true);
}

// The ADL names for declared records and enumerations.
template <class T>
requires DeclaredRecord<T> || DeclaredEnumeration<T>
void from_json(const Value& value, T& out) {
  read_into(value, out);
}

template <class T>
requires DeclaredRecord<T> || DeclaredEnumeration<T> Value to_json(const T& item) {
  return write(item);
}

namespace detail {

template <class M>
constexpr bool is_carried_v = std::is_same_v<M, Value> || std::is_same_v<M, std::vector<Value>>;

// Reads one member; carried JSON is moved out of the source when take is set (the caller owns
// the value being read).
template <class M>
std::function<void(const Value&)> member_reader(M& target, bool take) {
  if constexpr (is_carried_v<M>) {
    if (take) {
      return [&target](const Value& v) {
        if constexpr (std::is_same_v<M, Value>) {
          target = std::move(const_cast<Value&>(v));
        } else {
          if (!v.is_array()) {
            throw_sequence_expected(v);
          }
          target = std::move(const_cast<Value&>(v).as_array());
        }
      };
    }
  }
  return [&target](const Value& v) { read_into(v, target); };
}

template <class R, class M>
void add_field(ObjectReader& reader, const field::Required<R, M>& f, R& out, const R&, bool take) {
  reader.custom(f.key, member_reader(out.*f.member, take));
}

template <class R, class M>
void add_field(ObjectReader& reader, const field::Defaulted<R, M>& f, R& out, const R& defaults,
               bool take) {
  M& target = out.*f.member;
  const M& fallback = f.fallback ? *f.fallback : defaults.*f.member;
  reader.custom(f.key, member_reader(target, take), [&target, &fallback] { target = fallback; });
}

template <class R, class M>
void add_field(ObjectReader& reader, const field::Optional<R, M>& f, R& out, const R&, bool) {
  reader.optional(f.key, out.*f.member);
  if (f.omissible_in_array) {
    reader.array_omissible();
  }
}

template <class R, class Read, class Write, class OnAbsent>
void add_field(ObjectReader& reader, const field::Custom<R, Read, Write, OnAbsent>& f, R& out,
               const R&, bool) {
  auto read = [&f, &out](const Value& v) { f.read(v, out); };
  if constexpr (std::is_same_v<OnAbsent, std::nullptr_t>) {
    reader.custom(f.key, read);
  } else {
    reader.custom(f.key, read, [&f, &out] { f.on_absent(out); });
  }
}

template <class R, class Write>
void add_field(ObjectReader&, const field::Computed<R, Write>&, R&, const R&, bool) {}

template <class R, class M>
void write_field(Value& out, const field::Required<R, M>& f, const R& item) {
  out.set(std::string(f.key), write(item.*f.member));
}

template <class R, class M>
void write_field(Value& out, const field::Defaulted<R, M>& f, const R& item) {
  out.set(std::string(f.key), write(item.*f.member));
}

template <class R, class M>
void write_field(Value& out, const field::Optional<R, M>& f, const R& item) {
  out.set(std::string(f.key), write(item.*f.member));  // none as null
}

template <class R, class Read, class Write, class OnAbsent>
void write_field(Value& out, const field::Custom<R, Read, Write, OnAbsent>& f, const R& item) {
  out.set(std::string(f.key), f.write(item));
}

template <class R, class Write>
void write_field(Value& out, const field::Computed<R, Write>& f, const R& item) {
  out.set(std::string(f.key), f.write(item));
}

template <class T>
const auto& declaration_of() {
  static const auto declaration = json_record(Tag<T>{});
  return declaration;
}

}  // namespace detail

template <class T>
void read_record(const Value& value, T& out, bool take_carried) {
  static const T defaults{};
  const auto& declaration = detail::declaration_of<T>();
  ObjectReader reader(value, declaration.name);
  std::apply(
      [&](const auto&... fields) {
        (detail::add_field(reader, fields, out, defaults, take_carried), ...);
      },
      declaration.fields);
  if (!declaration.array_form) {
    reader.no_array_form();
  }
  reader.finish();
}

template <class T>
Value write_record(const T& item) {
  const auto& declaration = detail::declaration_of<T>();
  Value::Object members;
  members.reserve(std::tuple_size_v<std::remove_cvref_t<decltype(declaration.fields)>>);
  Value out(std::move(members));
  std::apply([&](const auto&... fields) { (detail::write_field(out, fields, item), ...); },
             declaration.fields);
  return out;
}

}  // namespace quenbar::json

namespace quenbar::json {

namespace text {
struct Fidelity;
}

namespace detail {
// Defined in core/json/record_text.hpp; declared here so a record can name its instances.
template <class T>
void append_pretty(std::string& out, const T& item, int indent, text::Fidelity* fidelity);
}  // namespace detail

}  // namespace quenbar::json

// A record read and written in many translation units is compiled once: its header names it
// after its declaration, outside any namespace,
//   QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::TrackProject);
// and one .cpp that includes core/json/record_text.hpp holds
//   QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::TrackProject);
#define QUENBAR_JSON_RECORD_FUNCTIONS_(prefix, T)                                   \
  prefix void quenbar::json::read_record<T>(const quenbar::json::Value&, T&, bool); \
  prefix quenbar::json::Value quenbar::json::write_record<T>(const T&);             \
  prefix void quenbar::json::detail::append_pretty<T>(std::string&, const T&, int,  \
                                                      quenbar::json::text::Fidelity*)
#define QUENBAR_JSON_EXTERN_RECORD(T) QUENBAR_JSON_RECORD_FUNCTIONS_(extern template, T)
#define QUENBAR_JSON_INSTANTIATE_RECORD(T) QUENBAR_JSON_RECORD_FUNCTIONS_(template, T)
