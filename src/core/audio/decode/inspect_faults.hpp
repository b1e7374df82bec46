#pragma once

#include <utility>

#include "core/audio/decode/audio_inspect_error.hpp"
#include "core/audio/formats/failure_text.hpp"
#include "core/audio/formats/read_fault.hpp"

namespace quenbar::audio::decode {

// Runs a header reader, wording its read faults as the inspection's errors.
template <class Fn>
auto with_inspect_faults(Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const formats::ReadFault& fault) {
    throw formats::family_error<AudioInspectError>(formats::failure_kind(fault.kind()),
                                                   fault.message());
  }
}

}  // namespace quenbar::audio::decode
