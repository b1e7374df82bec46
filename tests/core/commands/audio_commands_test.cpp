/*
 * Runs the audio commands through a real dispatcher on files written to a temporary folder, and
 * compares the answers and the progress events. Most tests share a fixture that joins an event
 * recorder, an app handle and a dispatcher; a command is submitted, its answer comes back through
 * a future, and its events gather in the recorder. The recorder can block the sending thread,
 * which lets a test act while an analysis is certainly still running. Other tests call the scan
 * and playback loading functions directly, or start the command line tool as a separate process.
 */
#include "core/commands/audio.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <future>
#include <mutex>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/playback/playback_engine.hpp"
#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/event_sink.hpp"
#include "core/json/reader.hpp"

namespace quenbar::commands::audio {
namespace {

using dispatch::Dispatcher;

// Records events; can hold the sending thread on an event until the test lets it go.
class RecordingEvents final : public dispatch::EventSink {
 public:
  // The event is stored before the wait, so a held event already counts for wait_for_events.
  // Waiting gives up the mutex, which lets the test thread read events, cancel the job and call
  // release while the sender is blocked here.
  void emit(std::string_view event, std::string_view payload) override {
    std::unique_lock lock(mutex_);
    events_.emplace_back(std::string(event), std::string(payload));
    changed_.notify_all();
    changed_.wait(lock, [&] { return !holding_; });
  }

  // Must be called before the job is submitted, otherwise its first event may pass through without
  // stopping.
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
  }
  // Waits for at least the given count and has no timeout, so a job that sends fewer events leaves
  // the test hanging.
  void wait_for_events(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return events_.size() >= count; });
  }
  // Returns a copy made under the lock, so the caller can walk through it while other events
  // arrive.
  std::vector<std::pair<std::string, std::string>> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  std::vector<std::pair<std::string, std::string>> events_;
};

// The promise is shared with the callback, so it stays alive after this function has returned and
// until the answer is delivered. The callback must run only once, because a second set_value would
// throw.
std::future<Dispatcher::Answer> submit(Dispatcher& dispatcher, const std::string& name,
                                       const std::string& args) {
  auto promise = std::make_shared<std::promise<Dispatcher::Answer>>();
  auto future = promise->get_future();
  dispatcher.submit(
      name, args, [promise](Dispatcher::Answer answer) { promise->set_value(std::move(answer)); });
  return future;
}

// Adds the quotes but escapes nothing, so it suits only text without quotes, backslashes or
// control characters, such as the temporary paths used here.
std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

class AudioCommands : public ::testing::Test {
 protected:
  AudioCommands() : app_(&events_), dispatcher_(app_, commands::build_command_table()) {}

  // Blocks until the answer arrives. A job that is held on an event must therefore be started with
  // submit, or the test would wait for itself.
  Dispatcher::Answer call(const std::string& name, const std::string& args) {
    return submit(dispatcher_, name, args).get();
  }

  // The length is in frames of two channels: 4410 frames at 44100 Hz last 0.1 seconds.
  std::string wav(const std::string& name, std::size_t frames) {
    return dir_.write(name, testing::wav16(2, 44100, testing::test_signal16(frames, 2)));
  }

  // The order of these members matters. The dispatcher is built last, from the app handle that
  // points to the recorder, and is destroyed first, while the objects it uses still exist.
  testing::TempDir dir_;
  RecordingEvents events_;
  dispatch::AppHandle app_;
  Dispatcher dispatcher_;
};

TEST_F(AudioCommands, InspectAnswersTheRecordOrTheText) {
  const std::string path = wav("take.wav", 4410);
  const auto answer = call("inspect_audio_file", R"({"path":)" + quoted(path) + "}");
  ASSERT_TRUE(answer.ok) << answer.text;
  const json::Value info = json::parse(answer.text);
  EXPECT_EQ(info.find("sampleFrames")->as_int64(), 4410);
  EXPECT_EQ(info.find("codec")->as_string(), "PCM integer");

  const std::string missing = (dir_.path() / "gone.aiff").string();
  EXPECT_EQ(call("inspect_audio_file", R"({"path":)" + quoted(missing) + "}").text,
            "Audio file is unavailable or was moved: " + missing);
  EXPECT_EQ(call("inspect_audio_file", "{}").text,
            "command inspect_audio_file missing required key path");
}

TEST_F(AudioCommands, AnalysisSendsItsProgressAndAnswersTheResult) {
  const std::string path = wav("long.wav", 44100 * 20);
  const auto answer =
      call("analyze_audio_file", R"({"jobId":"analysis-1","path":)" + quoted(path) + "}");
  ASSERT_TRUE(answer.ok) << answer.text;
  EXPECT_EQ(json::parse(answer.text).find("sampleFrames")->as_int64(), 44100 * 20);

  const auto events = events_.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_LE(events.size(), 102u) << "progress is thinned to about one event per percent";
  // Starting below zero lets the first progress of 0.0 pass. Equal neighbours are accepted; only a
  // step backwards fails.
  double last = -1;
  for (const auto& [name, payload] : events) {
    EXPECT_EQ(name, "analysis-progress");
    const json::Value value = json::parse(payload);
    EXPECT_EQ(value.find("jobId")->as_string(), "analysis-1");
    EXPECT_GE(value.find("progress")->as_double(), last);
    last = value.find("progress")->as_double();
  }
  EXPECT_EQ(events.front().second, R"({"jobId":"analysis-1","progress":0.0})");
  EXPECT_EQ(events.back().second, R"({"jobId":"analysis-1","progress":1.0})");
  // The registry is read straight after the answer, so the job has to leave it before the answer
  // is delivered.
  EXPECT_FALSE(app_.jobs().contains("analysis-1"));
}

TEST_F(AudioCommands, OneJobAtATimeAndCancellation) {
  const std::string path = wav("song.wav", 44100 * 5);
  const std::string args = R"({"jobId":"a","path":)" + quoted(path) + "}";
  // The hold stops job "a" inside its first event. The calls below are answered meanwhile, so the
  // dispatcher must not need the blocked thread to serve them.
  events_.hold();
  auto running = submit(dispatcher_, "analyze_audio_file", args);
  events_.wait_for_events(1);  // the job is registered and held on its first event

  EXPECT_EQ(call("analyze_audio_file", R"({"jobId":"b","path":)" + quoted(path) + "}").text,
            "Another audio analysis is already running.");
  // With the same id both refusals would apply, and the text about the id is the one that must
  // win.
  EXPECT_EQ(call("analyze_audio_file", args).text,
            "An analysis job with this ID is already running.");
  // The answer tells whether a running job has that id. Job "b" was refused above, so it was never
  // registered.
  EXPECT_EQ(call("cancel_audio_analysis", R"({"jobId":"b"})").text, "false");
  // The cancellation has to come before release, so that the job finds it as soon as it leaves its
  // first event. In the other order it could send more progress or even finish.
  EXPECT_EQ(call("cancel_audio_analysis", R"({"jobId":"a"})").text, "true");
  events_.release();

  const auto answer = running.get();
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Audio analysis was cancelled.");
  EXPECT_EQ(events_.events().size(), 1u) << "a cancelled job sends no more progress";
  EXPECT_EQ(call("cancel_audio_analysis", R"({"jobId":"a"})").text, "false");

  // Once it has ended, the same id is accepted again; the empty text is an id like any other.
  EXPECT_TRUE(call("analyze_audio_file", args).ok);
  EXPECT_TRUE(call("analyze_audio_file", R"({"jobId":"","path":)" + quoted(path) + "}").ok);
}

TEST_F(AudioCommands, RefusedAnalysisSendsNothingAndFreesTheJob) {
  EXPECT_EQ(call("analyze_audio_file", R"({"jobId":"x","path":"   "})").text, "Path is empty.");
  // The file has a supported extension but 300 equal bytes as content, so it passes the path
  // checks and fails only in decoding, after the job has sent its first event.
  const std::string text = dir_.write("notes.mp3", testing::Bytes(300, 'a'));
  EXPECT_EQ(call("analyze_audio_file", R"({"jobId":"x","path":)" + quoted(text) + "}").text,
            "Audio file is corrupted: No decodable MP3 frames were found.");
  EXPECT_EQ(call("analyze_audio_file", R"({"path":"x.wav"})").text,
            "command analyze_audio_file missing required key jobId");
  EXPECT_EQ(events_.events().size(), 1u) << "only the MP3 passed the path checks";
  // The id "x" is used again after each refusal, so a job left registered would also change the
  // later error texts.
  EXPECT_FALSE(app_.jobs().contains("x"));
}

TEST_F(AudioCommands, FolderScanListsSupportedFilesSorted) {
  const auto folder = dir_.path() / "batch";
  std::filesystem::create_directories(folder / "sub");
  // Five of these eight names are supported and three are not: "notes.txt", "noext" and ".wav",
  // whose only dot is the leading one. "._take.wav" does count, as it has an extension after its
  // leading dot.
  for (const char* name :
       {"B.wav", "a.wav", "A.wav", "take.Flac", "notes.txt", ".wav", "._take.wav", "noext"}) {
    std::ofstream(folder / name) << "12345";
  }
  // Neither the file in the subfolder nor the symbolic link appears in the list or in any of the
  // counts: the scan does not descend and does not follow links.
  std::ofstream(folder / "sub" / "inner.wav") << "1";
  std::filesystem::create_symlink(folder / "a.wav", folder / "link.wav");

  const std::string path = folder.string() + "/";
  const auto answer = call("scan_audio_folder", R"({"path":)" + quoted(path) + "}");
  ASSERT_TRUE(answer.ok) << answer.text;
  const std::string f = folder.string() + "/";
  // Sorting ignores case first, which puts "B.wav" after both spellings of "a.wav"; between those
  // two the capital comes first. The extension is answered in lower case, while the file name and
  // the folder path stay as given.
  EXPECT_EQ(
      answer.text,
      "{\"folderPath\":" + quoted(path) + ",\"files\":[" + "{\"path\":\"" + f +
          "._take.wav\",\"fileName\":\"._take.wav\",\"extension\":\"wav\",\"fileSizeBytes\":5}," +
          "{\"path\":\"" + f +
          "A.wav\",\"fileName\":\"A.wav\",\"extension\":\"wav\",\"fileSizeBytes\":5}," +
          "{\"path\":\"" + f +
          "a.wav\",\"fileName\":\"a.wav\",\"extension\":\"wav\",\"fileSizeBytes\":5}," +
          "{\"path\":\"" + f +
          "B.wav\",\"fileName\":\"B.wav\",\"extension\":\"wav\",\"fileSizeBytes\":5}," +
          "{\"path\":\"" + f +
          "take.Flac\",\"fileName\":\"take.Flac\",\"extension\":\"flac\",\"fileSizeBytes\":5}]," +
          "\"supportedCount\":5,\"unsupportedCount\":3,\"skippedCount\":0,\"truncated\":false}");

  for (const std::string& bad :
       {std::string(""), (folder / "a.wav").string(), (folder / "none").string()}) {
    EXPECT_EQ(call("scan_audio_folder", R"({"path":)" + quoted(bad) + "}").text,
              "The selected path is not an available folder.");
  }
}

TEST_F(AudioCommands, FolderScanKeepsTheFirstFiveHundredInSortedOrder) {
  const auto folder = dir_.path() / "many";
  std::filesystem::create_directories(folder);
  // The files are created from 599 down to 0, so the order of creation is the reverse of the
  // expected one. All 600 are counted, although only 500 are kept.
  for (int i = 599; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "take-%03d.mp3", i);
    std::ofstream(folder / name) << "x";
  }
  const BatchFolderScan scan = scan_audio_folder_path(folder.string(), storage::real_file_system());
  EXPECT_EQ(scan.supported_count, 600u);
  EXPECT_TRUE(scan.truncated);
  ASSERT_EQ(scan.files.size(), 500u);
  // Whatever order the folder lists them in, the list is the first 500 names.
  EXPECT_EQ(scan.files.front().file_name, "take-000.mp3");
  EXPECT_EQ(scan.files.back().file_name, "take-499.mp3");

  // This path leads back to the temporary folder, which holds nothing but the subfolder "many", so
  // no file is counted.
  const BatchFolderScan empty =
      scan_audio_folder_path((dir_.path() / "many" / "..").string(), storage::real_file_system());
  EXPECT_EQ(empty.supported_count, 0u);
}

// The commands as the page reaches them, through the real invocation tool.
TEST(AudioCommandsInvoke, RunsThroughQuenbarInvoke) {
  // Without the variable the test is skipped rather than failed, so a run without the tool still
  // passes.
  const char* tool = std::getenv("QUENBAR_INVOKE");
  if (tool == nullptr) {
    GTEST_SKIP() << "QUENBAR_INVOKE is not set";
  }
  testing::TempDir dir;
  const std::string path =
      dir.write("take.wav", testing::wav16(2, 44100, testing::test_signal16(44100, 2)));
  // The arguments stand in single quotes for the shell and so must not contain one. Error output
  // is merged into the result, which makes a failure visible in the compared text.
  const auto run = [&](const std::string& name, const std::string& args) {
    const std::string command = std::string(tool) + " " + name + " '" + args + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
      }
      ::pclose(pipe);
    }
    return out;
  };
  EXPECT_NE(
      run("inspect_audio_file", R"({"path":")" + path + R"("})").find(R"("sampleFrames":44100)"),
      std::string::npos);
  const std::string analysis =
      run("analyze_audio_file", R"({"jobId":"j","path":")" + path + R"("})");
  // Searching backwards from position 0 can match only at the very start, so the first event must
  // be the first thing printed.
  EXPECT_EQ(analysis.rfind(R"(event analysis-progress {"jobId":"j","progress":0.0})", 0), 0u)
      << analysis;
  EXPECT_NE(analysis.find(R"("integratedLufs":)"), std::string::npos) << analysis;
  // Every run is a new process, so the job "j" of the earlier run is unknown here.
  EXPECT_EQ(run("cancel_audio_analysis", R"({"jobId":"j"})"), "false\n");
  EXPECT_NE(run("scan_audio_folder", R"({"path":")" + dir.path().string() + R"("})")
                .find(R"("supportedCount":1)"),
            std::string::npos);
}

}  // namespace
}  // namespace quenbar::commands::audio

namespace quenbar::commands::audio {
namespace {

TEST(PlaybackLoadingPath, LoadsTheFileOrRecordsTheFailureInTheSlot) {
  using ::quenbar::audio::playback::PlaybackSlotId;
  using ::quenbar::audio::playback::PlaybackSlotStatus;
  testing::TempDir dir;
  const std::string path =
      dir.write("a.wav", testing::wav16(1, 8000, std::vector<std::int16_t>(80, 3)));
  ::quenbar::audio::playback::PlaybackEngine player;
  // The spaces around the path check the trimming. The file holds 80 mono samples at 8000 Hz,
  // hence a duration of 0.01 seconds.
  auto state = load_playback_path(player, PlaybackSlotId::A, " " + path + "  ");
  EXPECT_EQ(state.slots.a.status, PlaybackSlotStatus::Ready);
  EXPECT_EQ(state.slots.a.loaded_path, path) << "a loaded slot holds the trimmed path";
  EXPECT_EQ(state.slots.a.duration_seconds, 80.0 / 8000.0);

  const std::string missing = (dir.path() / "gone.flac").string();
  state = load_playback_path(player, PlaybackSlotId::B, missing + " ");
  EXPECT_EQ(state.slots.b.status, PlaybackSlotStatus::Unavailable);
  EXPECT_EQ(state.slots.b.loaded_path, missing + " ") << "a failed slot keeps the path as received";
  // The message names the trimmed path, although the slot itself keeps the trailing space.
  EXPECT_EQ(state.slots.b.last_error, "Audio file is unavailable or was moved: " + missing);
}

}  // namespace
}  // namespace quenbar::commands::audio
