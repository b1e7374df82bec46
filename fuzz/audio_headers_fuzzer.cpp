// Feeds arbitrary bytes, as a .wav and as a .aiff file, to the three reader families
// (inspection, whole-file decoding, analysis). Any refusal is fine; a crash, a hang, a
// sanitizer report or an allocation beyond the limit is a finding.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/decode/inspect_audio_file.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace {

std::string scratch_path(const char* extension) {
  return "/tmp/quenbar-fuzz-" + std::to_string(::getpid()) + extension;
}

bool write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == size;
}

void run_families(const std::string& path) {
  using namespace quenbar::audio;
  try {
    decode::inspect_audio_file(path);
  } catch (const decode::AudioInspectError&) {
  }
  try {
    pcm::load_pcm_audio(path);
  } catch (const pcm::PcmDecodeError&) {
  }
  std::atomic<bool> cancel{false};
  try {
    analysis::analyze_audio_file(path, cancel, {});
  } catch (const analysis::AnalysisError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string wav = scratch_path(".wav");
  static const std::string aiff = scratch_path(".aiff");
  if (write_file(wav, data, size)) {
    run_families(wav);
  }
  if (write_file(aiff, data, size)) {
    run_families(aiff);
  }
  return 0;
}
