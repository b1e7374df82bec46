/*
 * Builds the text of a decode error from its kind and detail.
 */
#include "core/audio/formats/failure_text.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

// The constructor casts one enum to the other by value, so both must keep the same order.
static_assert(
    quenbar::audio::formats::same_failure_order<quenbar::audio::pcm::PcmDecodeErrorKind>());

namespace quenbar::audio::pcm {

PcmDecodeError::PcmDecodeError(Kind kind, std::string detail)
    : KindedError(kind, detail,
                  formats::failure_text(static_cast<formats::FailureKind>(kind), detail,
                                        "PCM decode I/O error")) {}

}  // namespace quenbar::audio::pcm
