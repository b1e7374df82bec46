#pragma once

#include <utility>

#include "core/audio/decode/audio_inspect_error.hpp"
#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::decode {

// Runs a header reader, wording its read faults as the inspection's errors.
template <class Fn>
auto with_inspect_faults(Fn&& fn) {
  return formats::with_read_faults<AudioInspectError>(std::forward<Fn>(fn));
}

}  // namespace quenbar::audio::decode
