#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenbar::storage {

// A text made of parts of another text and of new text, in order, so that a long text changed
// in one place is written out without being copied whole first. The parts point into the other
// text, which the caller keeps until this text is used.
class SplicedText {
 public:
  SplicedText() = default;
  SplicedText(SplicedText&&) noexcept = default;
  SplicedText& operator=(SplicedText&&) noexcept = default;

  // A part of the other text (or of any text that outlives this one).
  void keep(std::string_view part) {
    if (!part.empty()) {
      pieces_.push_back(part);
    }
  }
  // New text, held here.
  void add(std::string text) {
    added_.push_back(std::make_unique<std::string>(std::move(text)));
    keep(*added_.back());
  }

  std::span<const std::string_view> pieces() const { return pieces_; }
  std::string joined() const {
    std::size_t size = 0;
    for (const std::string_view piece : pieces_) {
      size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces_) {
      text.append(piece);
    }
    return text;
  }

 private:
  // Each on its own allocation, so the pieces pointing into them stay valid when more is added.
  std::vector<std::unique_ptr<std::string>> added_;
  std::vector<std::string_view> pieces_;
};

}  // namespace quenbar::storage
