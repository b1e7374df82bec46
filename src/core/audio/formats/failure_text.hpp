#pragma once

#include <string>
#include <string_view>

namespace quenbar::audio::formats {

// The failure kinds the three reader families share, in their order.
enum class FailureKind {
  EmptyPath,
  UnsupportedExtension,
  FileUnavailable,
  NotAFile,
  Corrupted,
  Unsupported,
  Io
};

// The display text of a reader family's failure. Only the I/O text differs between the
// families, so each passes its own prefix ("Audio file I/O error", ...).
std::string failure_text(FailureKind kind, std::string_view detail, std::string_view io_prefix);

}  // namespace quenbar::audio::formats

#include <utility>

#include "core/audio/formats/read_fault.hpp"

namespace quenbar::audio::formats {

// Corrupted, Unsupported, Io or NotAFile; a cancellation has no failure kind of its own here.
inline FailureKind failure_kind(ReadFault::Kind kind) {
  switch (kind) {
    case ReadFault::Kind::Corrupted:
    case ReadFault::Kind::Cancelled:
      return FailureKind::Corrupted;
    case ReadFault::Kind::Unsupported:
      return FailureKind::Unsupported;
    case ReadFault::Kind::Io:
      return FailureKind::Io;
    case ReadFault::Kind::NotAFile:
      return FailureKind::NotAFile;
  }
  return FailureKind::Corrupted;
}

// Builds a family's error from a shared kind; the family's Kind lists the same variants in
// the same order (each family checks that with a static_assert).
template <class Error>
Error family_error(FailureKind kind, std::string detail) {
  return Error(static_cast<typename Error::Kind>(kind), std::move(detail));
}

template <class FamilyKind>
constexpr bool same_failure_order() {
  return static_cast<int>(FamilyKind::EmptyPath) == static_cast<int>(FailureKind::EmptyPath) &&
         static_cast<int>(FamilyKind::UnsupportedExtension) ==
             static_cast<int>(FailureKind::UnsupportedExtension) &&
         static_cast<int>(FamilyKind::FileUnavailable) ==
             static_cast<int>(FailureKind::FileUnavailable) &&
         static_cast<int>(FamilyKind::NotAFile) == static_cast<int>(FailureKind::NotAFile) &&
         static_cast<int>(FamilyKind::Corrupted) == static_cast<int>(FailureKind::Corrupted) &&
         static_cast<int>(FamilyKind::Unsupported) == static_cast<int>(FailureKind::Unsupported) &&
         static_cast<int>(FamilyKind::Io) == static_cast<int>(FailureKind::Io);
}

}  // namespace quenbar::audio::formats
