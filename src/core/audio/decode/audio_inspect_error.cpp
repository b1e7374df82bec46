/*
 * Builds an inspection error whose message comes from the failure text shared with the readers.
 */
#include "core/audio/decode/audio_inspect_error.hpp"

#include "core/audio/formats/failure_text.hpp"

// The constructor casts one enum to the other by number, so both must list their kinds in the same
// order.
static_assert(
    quenbar::audio::formats::same_failure_order<quenbar::audio::decode::AudioInspectErrorKind>());

namespace quenbar::audio::decode {

AudioInspectError::AudioInspectError(Kind kind, std::string detail)
    : KindedError(kind, detail,
                  formats::failure_text(static_cast<formats::FailureKind>(kind), detail,
                                        "Audio file I/O error")) {}

}  // namespace quenbar::audio::decode
