#include "core/audio/formats/failure_text.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

static_assert(
    quenbar::audio::formats::same_failure_order<quenbar::audio::pcm::PcmDecodeErrorKind>());

namespace quenbar::audio::pcm {

PcmDecodeError::PcmDecodeError(Kind kind, std::string detail)
    : std::runtime_error(formats::failure_text(static_cast<formats::FailureKind>(kind), detail,
                                               "PCM decode I/O error")),
      kind_(kind),
      detail_(std::move(detail)) {}

}  // namespace quenbar::audio::pcm
