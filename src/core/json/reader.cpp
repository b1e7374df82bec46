#include "core/json/reader.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/record.hpp"

namespace quenbar::json {

namespace {

// Nesting deeper than this is refused, so that reading, writing and destroying a value never
// recurse without bound on hostile input.
constexpr std::size_t kMaxDepth = 128;

struct Position {
  std::size_t line = 1;
  std::size_t column = 0;
};

// Line and column (both 1-based) of the last of the first `offset` bytes; nlohmann reports how
// many bytes it had read when it failed, so that is the offending one.
Position position_of(std::string_view text, std::size_t offset) {
  Position pos;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++pos.line;
      pos.column = 0;
    } else {
      ++pos.column;
    }
  }
  return pos;
}

[[noreturn]] void fail_at(std::string_view text, std::size_t offset, const std::string& what) {
  const Position pos = position_of(text, offset);
  throw ParseError(
      what + " at line " + std::to_string(pos.line) + " column " + std::to_string(pos.column),
      pos.line, pos.column);
}

// Ordinals (in document order) of the number tokens written exactly "-0". nlohmann reads them as
// the integer 0; they are kept as the float -0.0 so that a negative zero survives and is not
// taken for an unsigned integer.
// Whether the text may hold a number token "-0": a "-0" not followed by a digit, a point or
// an exponent (inside a string it is a false alarm, which only costs the full scan).
bool may_hold_negative_zero(std::string_view text) {
  for (std::size_t at = text.find("-0"); at != std::string_view::npos;
       at = text.find("-0", at + 2)) {
    const char next = at + 2 < text.size() ? text[at + 2] : '\0';
    if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E') {
      return true;
    }
  }
  return false;
}

std::vector<std::size_t> negative_zero_ordinals(std::string_view text) {
  std::vector<std::size_t> ordinals;
  if (!may_hold_negative_zero(text)) {
    return ordinals;
  }
  std::size_t ordinal = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        i += text[i] == '\\' ? 2 : 1;
      }
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i;
      while (i < text.size() && std::strchr("0123456789.eE+-", text[i]) != nullptr &&
             text[i] != '\0') {
        ++i;
      }
      if (text.substr(start, i - start) == "-0") {
        ordinals.push_back(ordinal);
      }
      ++ordinal;
    } else {
      ++i;
    }
  }
  return ordinals;
}

void keep_last_of_each_key(Value::Object& members) {
  std::unordered_map<std::string_view, std::size_t> first_index;
  Value::Object unique;
  unique.reserve(members.size());
  for (auto& member : members) {
    const auto found = first_index.find(member.first);
    if (found != first_index.end()) {
      unique[found->second].second = std::move(member.second);
    } else {
      unique.push_back(std::move(member));
      first_index.emplace(unique.back().first, unique.size() - 1);
    }
  }
  members = std::move(unique);
}

class Builder {
 public:
  using json = nlohmann::json;

  Builder(std::string_view text, DuplicateKeys duplicates, ByteLists* byte_lists)
      : text_(text),
        duplicates_(duplicates),
        byte_lists_(byte_lists),
        negative_zeros_(negative_zero_ordinals(text)) {}

  Value take() { return std::move(root_); }

  bool null() { return add(Value()); }
  bool boolean(bool b) { return add(Value(b)); }
  bool number_integer(json::number_integer_t i) {
    if (is_negative_zero() && i == 0) {
      return add(Value(-0.0));
    }
    if (capture_ != nullptr) {
      return refuse_byte(Value(static_cast<std::int64_t>(i)));
    }
    return add(Value(static_cast<std::int64_t>(i)));
  }
  bool number_unsigned(json::number_unsigned_t u) {
    if (is_negative_zero() && u == 0) {
      return add(Value(-0.0));
    }
    if (capture_ != nullptr && capture_depth_ == 0 && u <= 255) {
      capture_->bytes.push_back(static_cast<std::uint8_t>(u));
      return true;
    }
    return add(Value(static_cast<std::uint64_t>(u)));
  }
  bool number_float(json::number_float_t d, const json::string_t& /*text*/) {
    ++number_ordinal_;
    return add(Value(static_cast<double>(d)));
  }
  bool string(json::string_t& s) { return add(Value(std::move(s))); }
  bool binary(json::binary_t& /*bytes*/) { return false; }  // never produced for JSON text

  bool start_object(std::size_t /*size*/) {
    if (capture_ != nullptr) {
      return nest_in_capture(Value::object());
    }
    capture_key_.reset();
    return open(Value::object());
  }
  bool key(json::string_t& k) {
    if (capture_ != nullptr) {
      return true;  // a key inside something nested in a byte list
    }
    if (byte_lists_ != nullptr && stack_.size() == 1 && stack_[0].is_object() &&
        std::find(byte_lists_->keys.begin(), byte_lists_->keys.end(), k) !=
            byte_lists_->keys.end()) {
      capture_key_ = k;
    }
    keys_.push_back(std::move(k));
    return true;
  }
  bool end_object() {
    if (capture_ != nullptr) {
      --capture_depth_;
      return true;
    }
    Value done = std::move(stack_.back());
    stack_.pop_back();
    if (duplicates_ == DuplicateKeys::LastWins) {
      keep_last_of_each_key(done.as_object());
    }
    return add(std::move(done));
  }
  bool start_array(std::size_t /*size*/) {
    if (capture_ != nullptr) {
      return nest_in_capture(Value::array());
    }
    if (capture_key_) {
      capture_ = &byte_lists_->lists[*capture_key_];
      *capture_ = ByteLists::List{};
      capture_key_.reset();
      capture_depth_ = 0;
      return true;
    }
    return open(Value::array());
  }
  bool end_array() {
    if (capture_ != nullptr) {
      if (capture_depth_ > 0) {
        --capture_depth_;
        return true;
      }
      capture_ = nullptr;
      return add(Value());  // the member stays, as null
    }
    Value done = std::move(stack_.back());
    stack_.pop_back();
    return add(std::move(done));
  }

  bool parse_error(std::size_t position, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& ex) {
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 2:
    // syntax error while parsing value - ..."; keep the part after the position.
    std::string what = ex.what();
    if (const std::size_t colon = what.find(": ");
        colon != std::string::npos && what.find("parse error") != std::string::npos) {
      what.erase(0, colon + 2);
    } else if (const std::size_t bracket = what.find("] "); bracket != std::string::npos) {
      what.erase(0, bracket + 2);
    }
    fail_at(text_, position, what);
  }

 private:
  // A value inside a byte list that is not a byte: the list keeps the first reason.
  bool refuse_byte(const Value& found) {
    if (capture_->error.empty()) {
      try {
        read<std::uint8_t>(found);
      } catch (const Error& error) {
        capture_->error = error.what();
      }
    }
    return true;
  }

  bool nest_in_capture(const Value& container) {
    if (capture_depth_ == 0) {
      refuse_byte(container);
    }
    if (++capture_depth_ >= kMaxDepth) {
      throw ParseError("recursion limit exceeded", 0, 0);
    }
    return true;
  }

  // Called once for every integer token, so the ordinals stay in step with the pre-scan.
  bool is_negative_zero() {
    const std::size_t ordinal = number_ordinal_++;
    while (next_negative_zero_ < negative_zeros_.size() &&
           negative_zeros_[next_negative_zero_] < ordinal) {
      ++next_negative_zero_;
    }
    return next_negative_zero_ < negative_zeros_.size() &&
           negative_zeros_[next_negative_zero_] == ordinal;
  }

  bool open(Value container) {
    if (stack_.size() >= kMaxDepth) {
      throw ParseError("recursion limit exceeded", 0, 0);
    }
    stack_.push_back(std::move(container));
    return true;
  }

  bool add(Value v) {
    if (capture_ != nullptr) {
      return capture_depth_ == 0 ? refuse_byte(v) : true;
    }
    capture_key_.reset();
    if (stack_.empty()) {
      root_ = std::move(v);
    } else if (stack_.back().is_array()) {
      stack_.back().as_array().push_back(std::move(v));
    } else {
      stack_.back().as_object().emplace_back(std::move(keys_.back()), std::move(v));
      keys_.pop_back();
    }
    return true;
  }

  std::string_view text_;
  DuplicateKeys duplicates_;
  ByteLists* byte_lists_;
  std::optional<std::string> capture_key_;  // the member whose value may be a byte list
  ByteLists::List* capture_ = nullptr;      // the byte list being read
  std::size_t capture_depth_ = 0;           // nesting inside it
  std::vector<std::size_t> negative_zeros_;
  std::size_t next_negative_zero_ = 0;
  std::size_t number_ordinal_ = 0;
  std::vector<Value> stack_;
  std::vector<std::string> keys_;
  Value root_;
};

Value parse_with(std::string_view text, DuplicateKeys duplicates, ByteLists* byte_lists) {
  // nlohmann skips a byte-order mark silently; the stored format has none, so refuse it.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    fail_at(text, 1, "byte-order mark is not allowed");
  }
  Builder builder(text, duplicates, byte_lists);
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                            nlohmann::json::input_format_t::json,
                                            /*strict=*/true, /*ignore_comments=*/false);
  if (!ok) {
    throw ParseError("invalid JSON", 0, 0);
  }
  return builder.take();
}

}  // namespace

Value parse(std::string_view text, DuplicateKeys duplicates) {
  return parse_with(text, duplicates, nullptr);
}

Value parse(std::string_view text, DuplicateKeys duplicates, ByteLists& byte_lists) {
  return parse_with(text, duplicates, &byte_lists);
}

}  // namespace quenbar::json
