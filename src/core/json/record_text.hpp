/*
 * Walks a value by its static type and appends its indented JSON to a string as it goes.
 * append_pretty picks a branch at compile time and calls itself for elements, map values and
 * member-backed record fields; append_pretty_field adapts the kinds of declared field to that
 * walk, and append_pretty_sequence lays out brackets and separators. Custom and computed fields,
 * enumerations and types with their own to_json still pass through a Value. The caller's Fidelity,
 * if any, travels down the walk and may be cleared on the way.
 */
#pragma once

#include <string>
#include <type_traits>

#include "core/json/record.hpp"
#include "core/json/writer.hpp"

// Writes a record's pretty text straight into one buffer, without building its Value first:
// json::write_pretty_text(x) gives exactly the bytes of json::write_pretty(json::write(x)).
namespace quenbar::json {

namespace detail {

// Declared ahead because the field overloads below call it, while its own definition calls them
// for records.
template <class T>
void append_pretty(std::string& out, const T& item, int indent, text::Fidelity* fidelity);

// The callback handed to each must be run just before an element is written: the first call only
// breaks the line, later ones put a comma first. The list 1, 2 at indent 0 becomes "[", "  1,", "
// 2" and "]" on four lines.
template <class Each>
void append_pretty_sequence(std::string& out, bool empty, int indent, char open, char close,
                            Each each) {
  out.push_back(open);
  // An empty sequence stays on one line as [] or {}; the closing break would otherwise split the
  // brackets over two lines.
  if (!empty) {
    bool first = true;
    each([&] {
      if (first) {
        text::append_newline(out, indent + 1);
      } else {
        text::append_comma_newline(out, indent + 1);
      }
      first = false;
    });
    text::append_newline(out, indent);
  }
  out.push_back(close);
}

template <class R, class M>
void append_pretty_field(std::string& out, const field::Required<R, M>& f, const R& item,
                         int indent, text::Fidelity* fidelity) {
  append_pretty(out, item.*f.member, indent, fidelity);
}

template <class R, class M>
void append_pretty_field(std::string& out, const field::Defaulted<R, M>& f, const R& item,
                         int indent, text::Fidelity* fidelity) {
  append_pretty(out, item.*f.member, indent, fidelity);
}

template <class R, class M>
void append_pretty_field(std::string& out, const field::Optional<R, M>& f, const R& item,
                         int indent, text::Fidelity* fidelity) {
  append_pretty(out, item.*f.member, indent, fidelity);  // none as null
}

// The hook returns a finished Value, so the Value writer settles layout and fidelity at the same
// indent. on_absent plays no part in writing.
template <class R, class Read, class Write, class OnAbsent>
void append_pretty_field(std::string& out, const field::Custom<R, Read, Write, OnAbsent>& f,
                         const R& item, int indent, text::Fidelity* fidelity) {
  text::append_value(out, f.write(item), indent, fidelity);
}

template <class R, class Write>
void append_pretty_field(std::string& out, const field::Computed<R, Write>& f, const R& item,
                         int indent, text::Fidelity* fidelity) {
  text::append_value(out, f.write(item), indent, fidelity);
}

// Mirrors json::write, type for type.
template <class T>
void append_pretty(std::string& out, const T& item, int indent, text::Fidelity* fidelity) {
  if constexpr (std::is_same_v<T, Value>) {
    text::append_value(out, item, indent, fidelity);
  } else if constexpr (std::is_same_v<T, std::string>) {
    text::append_string(out, item, fidelity);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += item ? "true" : "false";
  } else if constexpr (std::is_same_v<T, double>) {
    text::append_double(out, item, fidelity);
  } else if constexpr (std::is_same_v<T, float>) {
    // A finite float leaves fidelity alone here, whereas the Value writer clears it for a Float32
    // value.
    text::append_float(out, item, fidelity);
  } else if constexpr (is_plain_integer_v<T>) {
    // Widening by signedness selects the matching append_integer overload, so a uint64 above
    // INT64_MAX keeps its value.
    if constexpr (std::is_signed_v<T>) {
      text::append_integer(out, static_cast<std::int64_t>(item));
    } else {
      text::append_integer(out, static_cast<std::uint64_t>(item));
    }
  } else if constexpr (IsOptional<T>::value) {
    if (item.has_value()) {
      append_pretty(out, *item, indent, fidelity);
    } else {
      out += "null";
    }
  } else if constexpr (IsVector<T>::value) {
    append_pretty_sequence(out, item.empty(), indent, '[', ']', [&](const auto& separate) {
      for (const auto& element : item) {
        separate();
        append_pretty(out, element, indent + 1, fidelity);
      }
    });
  } else if constexpr (IsTextMap<T>::value) {
    append_pretty_sequence(out, item.empty(), indent, '{', '}', [&](const auto& separate) {
      for (const auto& [key, element] : item) {
        separate();
        // Map keys are data and count towards fidelity; declared record keys go through
        // append_member_key, which takes no Fidelity.
        text::append_string(out, key, fidelity);
        out += ": ";
        append_pretty(out, element, indent + 1, fidelity);
      }
    });
  } else if constexpr (DeclaredRecord<T>) {
    const auto& declaration = declaration_of<T>();
    constexpr bool no_fields =
        std::tuple_size_v<std::remove_cvref_t<decltype(declaration.fields)>> == 0;
    append_pretty_sequence(out, no_fields, indent, '{', '}', [&](const auto& separate) {
      // The comma fold runs left to right, which keeps the declared order and writes separator,
      // key and value in turn for each field.
      std::apply(
          [&](const auto&... fields) {
            ((separate(), text::append_member_key(out, fields.key),
              append_pretty_field(out, fields, item, indent + 1, fidelity)),
             ...);
          },
          declaration.fields);
    });
  } else if constexpr (DeclaredEnumeration<T>) {
    text::append_value(out, write_variant(item, json_variants(Tag<T>{})), indent, fidelity);
  } else {
    text::append_value(out, to_json(item), indent, fidelity);  // found by ADL
  }
}

}  // namespace detail

// Appends the pretty text of `item` as it stands at nesting level `indent` of a larger text.
template <class T>
void append_pretty_text(std::string& out, const T& item, int indent,
                        text::Fidelity* fidelity = nullptr) {
  // Nothing precedes the opening bracket or scalar, so the caller must already have placed any
  // indentation on that line. A negative indent is not allowed: it would switch the parts written
  // from a Value to the compact form.
  detail::append_pretty(out, item, indent, fidelity);
}

// `reserve` is the size to make room for at once (the size of the last text, say). When
// `fidelity` is given it tells whether the text reads back as exactly this item.
template <class T>
std::string write_pretty_text(const T& item, std::size_t reserve = 0,
                              text::Fidelity* fidelity = nullptr) {
  std::string out;
  out.reserve(reserve);
  // The walk clears fidelity->exact but never sets it, so the caller must start it as true and may
  // share one object over several texts.
  detail::append_pretty(out, item, 0, fidelity);
  return out;
}

}  // namespace quenbar::json
