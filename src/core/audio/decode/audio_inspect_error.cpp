#include "core/audio/decode/audio_inspect_error.hpp"

#include "core/audio/formats/failure_text.hpp"

static_assert(
    quenbar::audio::formats::same_failure_order<quenbar::audio::decode::AudioInspectErrorKind>());

namespace quenbar::audio::decode {

AudioInspectError::AudioInspectError(Kind kind, std::string detail)
    : std::runtime_error(formats::failure_text(static_cast<formats::FailureKind>(kind), detail,
                                               "Audio file I/O error")),
      kind_(kind),
      detail_(std::move(detail)) {}

}  // namespace quenbar::audio::decode
