// A path checked as a regular file may be swapped for a FIFO or a device before it is
// opened. Every reader must refuse such a file at once with the not-a-file text, never
// wait on it. The readers also share one loop that reads up to a count of bytes.

#include "core/audio/formats/common/regular_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/decode/inspect_audio_file.hpp"
#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/formats/common/file_reader.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/flac/flac_stream.hpp"
#include "core/audio/formats/mp3/decode_mp3_file.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio {
namespace {

// Should a reader wait in open() on a FIFO, this lets it go after a while (by opening the
// FIFO's other end through a name that never moves) and records that it had to.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string anchor)
      : anchor_(std::move(anchor)), thread_([this] { watch(); }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  [[nodiscard]] bool had_to_unblock() const { return unblocked_.load(); }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, std::chrono::seconds(20), [&] { return done_; })) {
      return;
    }
    while (!done_) {
      const int fd = ::open(anchor_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        unblocked_ = true;
        ::close(fd);
      }
      changed_.wait_for(lock, std::chrono::milliseconds(10), [&] { return done_; });
    }
  }

  std::string anchor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::atomic<bool> unblocked_ = false;
  std::thread thread_;
};

std::string make_fifo(const testing::TempDir& dir, const std::string& name) {
  const std::string path = (dir.path() / name).string();
  if (::mkfifo(path.c_str(), 0600) != 0) {
    std::abort();
  }
  return path;
}

TEST(RegularFile, EveryOpenerRefusesAFifoOrADeviceWithoutWaiting) {
  testing::TempDir dir;
  const std::string fifo = make_fifo(dir, "pipe.wav");
  const std::string anchor = (dir.path() / "anchor").string();
  ASSERT_EQ(::link(fifo.c_str(), anchor.c_str()), 0);
  const std::string device = (dir.path() / "zero.flac").string();
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);

  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> openers = {
      {"file reader", [](const std::string& path) { formats::FileReader file(path); }},
      {"FLAC stream", [](const std::string& path) { formats::flac::FlacStream stream(path); }},
      {"MP3 decoder",
       [](const std::string& path) { formats::mp3::decode_mp3_file(path, {}, {}); }}};
  FifoWatchdog watchdog(anchor);
  for (const auto& [name, open] : openers) {
    for (const std::string& path : {fifo, device}) {
      SCOPED_TRACE(name + " on " + path);
      try {
        open(path);
        ADD_FAILURE() << "opened";
      } catch (const formats::ReadFault& fault) {  // an Mp3DecodeError is one too
        EXPECT_EQ(fault.kind(), formats::ReadFault::Kind::NotAFile);
        EXPECT_EQ(fault.message(), path);
      }
    }
  }
  EXPECT_FALSE(watchdog.had_to_unblock());
}

// Inspection, whole-file decoding and analysis of a path that a second thread keeps
// exchanging with a FIFO: each call ends, either reading the real file or refusing the
// FIFO with the not-a-file text.
TEST(RegularFile, PathSwappedForAFifoIsRefusedByEveryReader) {
  testing::TempDir dir;
  std::vector<std::int16_t> samples = testing::test_signal16(4000, 1, 8000);
  std::vector<std::int32_t> wide(samples.begin(), samples.end());
  const std::string wav = dir.write("real.wav", testing::wav16(1, 8000, samples));
  const std::string flac = (dir.path() / "real.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, wide, 1, 16, 8000));
  std::vector<std::string> paths = {wav, flac};
  if (const auto mp3 = testing::encode_mp3(wav, (dir.path() / "real.mp3").string())) {
    paths.push_back(*mp3);
  }

  const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>>
      readers = {{"inspect",
                  [](const std::string& path) {
                    try {
                      decode::inspect_audio_file(path);
                    } catch (const decode::AudioInspectError& error) {
                      return std::string(error.what());
                    }
                    return std::string();
                  }},
                 {"decode",
                  [](const std::string& path) {
                    try {
                      pcm::load_pcm_audio(path);
                    } catch (const pcm::PcmDecodeError& error) {
                      return std::string(error.what());
                    }
                    return std::string();
                  }},
                 {"analyze", [](const std::string& path) {
                    std::atomic<bool> cancel{false};
                    try {
                      analysis::analyze_audio_file(path, cancel, {});
                    } catch (const analysis::AnalysisError& error) {
                      return std::string(error.what());
                    }
                    return std::string();
                  }}};

  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::string fifo = make_fifo(dir, "swap-" + std::to_string(&path - paths.data()));
    const std::string anchor = fifo + "-anchor";
    ASSERT_EQ(::link(fifo.c_str(), anchor.c_str()), 0);
    std::atomic<bool> stop = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
      while (!stop.load()) {
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE) == 0) {
          ++swaps;
        }
      }
    });
    int refused = 0;
    int read = 0;
    {
      FifoWatchdog watchdog(anchor);
      for (int round = 0; round < 60; ++round) {
        for (const auto& [name, run] : readers) {
          const std::string text = run(path);
          if (text.empty()) {
            ++read;
          } else {
            EXPECT_EQ(text, "Path is not a file: " + path) << name;
            ++refused;
          }
        }
      }
      stop = true;
      swapper.join();
      EXPECT_FALSE(watchdog.had_to_unblock());
    }
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(read + refused, 180);
  }
}

TEST(RegularFile, ReadUpToGathersShortReadsUntilTheEndAndWordsAFailureAsIo) {
  // Each read of a packet socket answers one packet: the loop must go on to the end.
  int ends[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
  ASSERT_EQ(::write(ends[1], "abc", 3), 3);
  ASSERT_EQ(::write(ends[1], "de", 2), 2);
  ::close(ends[1]);
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(formats::read_up_to(ends[0], out), 5u);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 5), "abcde");
  ::close(ends[0]);

  testing::TempDir dir;
  const std::string path = dir.write_text("written.bin", "data");
  const int write_only = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(write_only, 0);
  try {
    formats::read_up_to(write_only, out);
    ADD_FAILURE() << "a write-only descriptor was read";
  } catch (const formats::ReadFault& fault) {
    EXPECT_EQ(fault.kind(), formats::ReadFault::Kind::Io);
    EXPECT_EQ(fault.message(), formats::system_error_text(EBADF));
  }
  ::close(write_only);
}

}  // namespace
}  // namespace quenbar::audio
