#pragma once

#include <utility>

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// Runs a reader, wording its read faults as the whole-file decoder's errors.
template <class Fn>
auto with_pcm_faults(Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const formats::ReadFault& fault) {
    if (fault.kind() == formats::ReadFault::Kind::Cancelled) {
      throw PcmDecodeCancelled();
    }
    throw PcmDecodeError(fault.kind(), fault.message());
  }
}

}  // namespace quenbar::audio::pcm
