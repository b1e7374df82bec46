/*
 * Wraps libFLAC's callback decoder as a pull interface. The constructor opens the file and runs
 * the decoder through the metadata, which fills the stream parameters; next_block then steps the
 * decoder until a callback has stored one interleaved block. Callbacks cannot throw through the C
 * library, so they record an error in the shared State, and the calling method raises it once
 * libFLAC returns.
 */
#include "core/audio/formats/flac/flac_stream.hpp"

#include <FLAC/stream_decoder.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/common/regular_file.hpp"

namespace quenbar::audio::formats::flac {
namespace {

constexpr std::size_t kReadBufferBytes = 64 * 1024;

const char* error_status_text(FLAC__StreamDecoderErrorStatus status) {
  switch (status) {
    case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
      return texts::kFlacLostSync;
    case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER:
      return texts::kFlacBadFrameHeader;
    case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
      return texts::kFlacChecksumMismatch;
    case FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM:
      return texts::kFlacUnparseable;
    default:
      return texts::kFlacMetadataInvalid;
  }
}

// Used when no callback recorded an error. Being still in a metadata state means the decoder
// failed before it reached the audio.
const char* state_text(FLAC__StreamDecoderState state) {
  switch (state) {
    case FLAC__STREAM_DECODER_MEMORY_ALLOCATION_ERROR:
      return texts::kFlacOutOfMemory;
    case FLAC__STREAM_DECODER_ABORTED:
      return texts::kFlacAborted;
    case FLAC__STREAM_DECODER_SEEK_ERROR:
      return texts::kFlacCannotSeek;
    case FLAC__STREAM_DECODER_SEARCH_FOR_METADATA:
    case FLAC__STREAM_DECODER_READ_METADATA:
      return texts::kFlacMetadataInvalid;
    default:
      return texts::kFlacCannotRead;
  }
}

}  // namespace

// Handed to libFLAC as the callbacks' data pointer, so its address must not change while the
// decoder lives; holding it through a unique_ptr keeps it fixed.
struct FlacStream::State {
  // The file's buffer; the decoder closes the file before this is freed.
  std::vector<char> read_buffer = std::vector<char>(kReadBufferBytes);
  FLAC__StreamDecoder* decoder = nullptr;
  bool have_info = false;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  std::uint32_t bits = 0;
  std::uint64_t total = 0;
  std::uint64_t decoded = 0;  // frames handed out so far
  std::optional<std::string> error;
  std::vector<std::int32_t> block;
  bool block_ready = false;

  static FLAC__StreamDecoderWriteStatus on_write(const FLAC__StreamDecoder*,
                                                 const FLAC__Frame* frame,
                                                 const FLAC__int32* const buffer[], void* data) {
    auto* self = static_cast<State*>(data);
    // Without stream information the channel count is still 0 and there is nothing to check the
    // frame against. Aborting makes the running libFLAC call fail, and fail() then reports the
    // text stored here.
    if (!self->have_info) {
      self->error = texts::kFlacNoStreamInfo;
      return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    const unsigned channels = frame->header.channels;
    if (channels != self->channels) {
      self->error = texts::kFlacChannelMismatch;
      return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    const unsigned blocksize = frame->header.blocksize;
    // The same vector serves each block, which is why a span returned earlier is invalid after the
    // next decoding step.
    self->block.resize(static_cast<std::size_t>(blocksize) * channels);
    std::int32_t* out = self->block.data();
    // libFLAC delivers one array per channel; this interleaves them, so a stereo block is stored
    // as left 0, right 0, left 1, right 1 and so on.
    for (unsigned i = 0; i < blocksize; ++i) {
      for (unsigned c = 0; c < channels; ++c) {
        *out++ = buffer[c][i];
      }
    }
    self->decoded += blocksize;
    self->block_ready = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }

  static void on_metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                          void* data) {
    auto* self = static_cast<State*>(data);
    // Only the first stream information block counts; a later one cannot change the shape that
    // readers have already relied on.
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO || self->have_info) {
      return;
    }
    const auto& info = metadata->data.stream_info;
    self->have_info = true;
    self->sample_rate = info.sample_rate;
    self->channels = static_cast<std::uint16_t>(info.channels);
    self->bits = info.bits_per_sample;
    self->total = info.total_samples;
  }

  static void on_error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status,
                       void* data) {
    auto* self = static_cast<State*>(data);
    // Keeps the first error, since those that follow may be mere consequences of it.
    if (!self->error) {
      self->error = error_status_text(status);
    }
  }

  // Picks the most specific cause: a recorded callback error comes first, because after an abort
  // the decoder state alone would say only that it was aborted. Next comes an unexpected end of
  // stream, then the general state text.
  [[noreturn]] void fail() {
    if (error) {
      fail_corrupted(*error);
    }
    if (FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
      fail_corrupted(have_info ? texts::kFlacEndedEarly : texts::kFlacNoStreamInfo);
    }
    fail_corrupted(state_text(FLAC__stream_decoder_get_state(decoder)));
  }

  // This body runs before the members are destroyed, so the decoder closes the file while
  // read_buffer still exists.
  ~State() {
    if (decoder != nullptr) {
      FLAC__stream_decoder_delete(decoder);
    }
  }
};

// If a later step throws, state_ is already built and its destructor releases the decoder.
FlacStream::FlacStream(const std::string& path) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.decoder = FLAC__stream_decoder_new();
  if (s.decoder == nullptr) {
    fail_corrupted(texts::kFlacOutOfMemory);
  }
  FLAC__stream_decoder_set_md5_checking(s.decoder, false);
  // Opened here rather than by libFLAC, so a path swapped for a FIFO is refused, not waited on.
  std::FILE* file = nullptr;
  try {
    const int fd = open_regular_file(path);
    file = ::fdopen(fd, "rb");
    if (file == nullptr) {
      ::close(fd);
    } else {
      // Larger reads than the default page, and a known position, so libFLAC's
      // look at the position after every frame costs no system call.
      std::setvbuf(file, s.read_buffer.data(), _IOFBF, s.read_buffer.size());
      // The C library allows setvbuf only before any other operation on the stream, so this seek
      // must come second.
      std::fseek(file, 0, SEEK_SET);
    }
  } catch (const ReadFault& fault) {
    // Other read faults leave file null and end below as the general "cannot open" text; only a
    // path that is not a regular file keeps its own kind.
    if (fault.kind() == ReadFault::Kind::NotAFile) {
      throw;
    }
  }
  if (file == nullptr) {
    fail_corrupted(texts::kFlacCannotOpen);
  }
  // The decoder owns the file from here and closes it.
  const FLAC__StreamDecoderInitStatus status = FLAC__stream_decoder_init_FILE(
      s.decoder, file, &State::on_write, &State::on_metadata, &State::on_error, &s);
  if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    fail_corrupted(texts::kFlacCannotStart);
  }
  // libFLAC can report an error through the callback and still return true, so both are tested.
  if (!FLAC__stream_decoder_process_until_end_of_metadata(s.decoder) || s.error) {
    s.fail();
  }
  if (!s.have_info) {
    fail_corrupted(texts::kFlacNoStreamInfo);
  }
}

FlacStream::~FlacStream() = default;

std::uint32_t FlacStream::sample_rate() const noexcept {
  return state_->sample_rate;
}
std::uint16_t FlacStream::channels() const noexcept {
  return state_->channels;
}
std::uint32_t FlacStream::bits_per_sample() const noexcept {
  return state_->bits;
}
std::uint64_t FlacStream::total_frames() const noexcept {
  return state_->total;
}

// One decoder step need not yield audio: it may read metadata or reach the end of the stream. The
// loop therefore repeats until on_write sets block_ready or the end state is seen.
std::span<const std::int32_t> FlacStream::next_block() {
  State& s = *state_;
  s.block_ready = false;
  while (!s.block_ready) {
    if (FLAC__stream_decoder_get_state(s.decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
      // A file cut at a frame boundary ends cleanly; only the stated length shows the loss.
      if (s.total != 0 && s.decoded < s.total) {
        fail_corrupted(texts::kFlacEndedEarly);
      }
      if (s.total != 0 && s.decoded > s.total) {
        fail_corrupted(texts::kFlacTooManySamples);
      }
      return {};
    }
    if (!FLAC__stream_decoder_process_single(s.decoder) || s.error) {
      s.fail();
    }
  }
  return s.block;
}

}  // namespace quenbar::audio::formats::flac
