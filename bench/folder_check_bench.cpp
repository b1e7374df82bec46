// A folder check on a long-used store, paired with its anchor in the same process:
//   folder_check_bench FOLDER DATA_HOME [ROUNDS]
// DATA_HOME holds com.quenbar.desktop/quenbar.storage.json (bench/folder_check.sh writes one
// with a full history). Each round times, through one dispatcher as the application uses it:
//   analyses: analyze_audio_file on every audio file of FOLDER, one after the other;
//   folder check: per file what the batch check sends: inspect_audio_file, analyze_audio_file,
//     add_analysis_history_entry with an entry built from both answers, and the history
//     panel's check_analysis_history_paths over every path of the list it is answered.
// The store is put back to its first state before every folder check. Prints each round and
// the best of each with their ratio.
//
// The page reads each answer with its engine's JSON.parse; this process stands in for it with
// the core's own reader, which is several times slower on a long history. That parse is timed
// apart ("our reader") and the folder check is also given without it, which is what the
// commands cost the page; bench/folder_check.sh times JSON.parse on the same answer in node.
// With a fourth argument the last answer of the history is written to that file.
//
// "answer alone" is load_analysis_history called 100 times on the full history: the part of
// storing that is making the history's answer, not saving the store.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/json/reader.hpp"
#include "core/json/value.hpp"
#include "core/json/writer.hpp"

namespace {

using namespace quenbar;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Answer = std::future<std::pair<bool, std::string>>;

Answer submit(dispatch::Dispatcher& dispatcher, const std::string& name, std::string args) {
  auto answer = std::make_shared<std::promise<std::pair<bool, std::string>>>();
  Answer future = answer->get_future();
  dispatcher.submit(name, std::move(args), [answer](dispatch::Answer reply) {
    answer->set_value({reply.ok, std::move(reply.text)});
  });
  return future;
}

std::string wait(Answer& answer, const std::string& name) {
  auto [ok, text] = answer.get();
  if (!ok) {
    throw std::runtime_error(name + ": " + text);
  }
  return text;
}

std::string call(dispatch::Dispatcher& dispatcher, const std::string& name, std::string args) {
  Answer answer = submit(dispatcher, name, std::move(args));
  return wait(answer, name);
}

std::string quoted(const std::string& text) {
  return json::write_compact(json::Value(text));
}

std::string analyse(dispatch::Dispatcher& dispatcher, const fs::path& file, int round,
                    std::size_t index) {
  const std::string job = "batch-analysis-" + std::to_string(round) + "-" + std::to_string(index);
  return call(dispatcher, "analyze_audio_file",
              "{\"jobId\":" + quoted(job) + ",\"path\":" + quoted(file.string()) + "}");
}

// The shape of what the interface's entry builder sends: a few rule results and an export check
// with its findings around the two answers.
std::string new_entry(const std::string& info_text, const std::string& analysis_text) {
  const json::Value info = json::parse(info_text);
  std::string rules = "[";
  for (int i = 0; i < 4; ++i) {
    rules += std::string(i == 0 ? "" : ",") + "{\"id\":\"loudness-" + std::to_string(i) +
             "\",\"metric\":\"integratedLufs\",\"severity\":\"warning\",\"messageKey\":"
             "\"assessment.rule.loudness.tooLoud\",\"scoreImpact\":-0.5,\"actualValue\":-9.87,"
             "\"expected\":\"-14 to -9 LUFS\",\"rationale\":\"Streaming platforms turn very "
             "loud masters down.\"}";
  }
  rules += "]";
  std::string findings = "[";
  for (int i = 0; i < 6; ++i) {
    findings += std::string(i == 0 ? "" : ",") + "{\"id\":\"finding-" + std::to_string(i) +
                "\",\"category\":\"sampleRate\",\"severity\":\"pass\",\"messageKey\":"
                "\"exportChecker.finding.sampleRateOk\",\"replacements\":{\"actual\":\"44100\","
                "\"expected\":\"44100 or 48000\"}}";
  }
  findings += "]";
  return "{\"entry\":{\"path\":" + json::write_compact(*info.find("path")) +
         ",\"fileName\":" + json::write_compact(*info.find("fileName")) +
         ",\"format\":" + json::write_compact(*info.find("format")) +
         ",\"targetId\":\"streaming\",\"score\":8.5,\"status\":\"improve\",\"analysis\":" +
         analysis_text + ",\"fileInfo\":" + info_text + ",\"triggeredRules\":" + rules +
         ",\"primaryRecommendationKey\":\"assessment.copy.loudness\",\"exportCheck\":{\"status\":"
         "\"pass\",\"passedCount\":6,\"warningCount\":0,\"findings\":" +
         findings + "},\"appVersion\":\"1.0.0\",\"scoringVersion\":\"technical-score-1\"}}";
}

std::string inspect_args(const fs::path& file) {
  return "{\"path\":" + quoted(file.string()) + "}";
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the history panel sends for the list it is given: the path of every entry, in list order.
// Every answer is parsed, as the page parses it; `parse_seconds` is the time our reader takes
// for that, where the page uses JSON.parse.
class PathPanel {
 public:
  // Empty when the panel asks nothing (an empty list).
  std::string check_args(const std::string& history) {
    const auto parsing = Clock::now();
    const json::Value list = json::parse(history);
    parse_seconds += seconds_since(parsing);
    std::string paths = "{\"paths\":[";
    bool any = false;
    for (const json::Value& entry : list.as_array()) {
      paths += (any ? "," : "") + quoted(entry.find("path")->as_string());
      any = true;
    }
    return any ? paths + "]}" : std::string();
  }

  void take(const std::string& answer) {
    const json::Value items = json::parse(answer);
    for (const json::Value& item : items.as_array()) {
      available_[item.find("path")->as_string()] = item.find("available")->as_bool();
    }
  }

  double parse_seconds = 0;

 private:
  std::map<std::string, bool> available_;
};

struct FolderCheckTimes {
  double seconds = 0;
  double storing_seconds = 0;     // add_analysis_history_entry alone, where it is waited for
  double analysing_seconds = 0;   // analyze_audio_file alone, likewise
  double inspecting_seconds = 0;  // inspect_audio_file alone, likewise
  double path_check_seconds = 0;  // check_analysis_history_paths alone, likewise
  double parse_seconds = 0;       // our reader parsing the history answers (the page's stand-in)
  std::size_t answer_bytes = 0;
  std::string last_answer;
};

// Each file's inspection, analysis and storing before the next file starts.
FolderCheckTimes one_after_another(dispatch::Dispatcher& dispatcher,
                                   const std::vector<fs::path>& files, int round) {
  FolderCheckTimes times;
  PathPanel panel;
  const auto start = Clock::now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto inspecting = Clock::now();
    const std::string info = call(dispatcher, "inspect_audio_file", inspect_args(files[i]));
    times.inspecting_seconds += std::chrono::duration<double>(Clock::now() - inspecting).count();
    const auto analysing = Clock::now();
    const std::string analysis = analyse(dispatcher, files[i], round, i);
    times.analysing_seconds += std::chrono::duration<double>(Clock::now() - analysing).count();
    std::string entry = new_entry(info, analysis);
    const auto storing = Clock::now();
    const std::string history = call(dispatcher, "add_analysis_history_entry", std::move(entry));
    times.storing_seconds += std::chrono::duration<double>(Clock::now() - storing).count();
    times.answer_bytes = history.size();
    const std::string check = panel.check_args(history);
    const auto checking = Clock::now();
    if (!check.empty()) {
      panel.take(call(dispatcher, "check_analysis_history_paths", check));
    }
    times.path_check_seconds += seconds_since(checking);
    if (i + 1 == files.size()) {
      times.last_answer = history;
    }
  }
  times.seconds = seconds_since(start);
  times.parse_seconds = panel.parse_seconds;
  return times;
}

// The batch check's order: once a file is analysed, the next file's inspection is sent, then
// this file's entry, and the next analysis starts while the entry is saved; a file starts only
// once the one before the previous is stored.
FolderCheckTimes overlapped(dispatch::Dispatcher& dispatcher, const std::vector<fs::path>& files,
                            int round) {
  FolderCheckTimes times;
  const auto start = Clock::now();
  Answer inspection = submit(dispatcher, "inspect_audio_file", inspect_args(files.front()));
  Answer storing;
  Answer path_check;
  PathPanel panel;
  const auto settle_previous = [&] {
    if (storing.valid()) {
      const std::string history = wait(storing, "add_analysis_history_entry");
      times.answer_bytes = history.size();
      if (path_check.valid()) {
        panel.take(wait(path_check, "check_analysis_history_paths"));
      }
      const std::string check = panel.check_args(history);
      if (!check.empty()) {
        path_check = submit(dispatcher, "check_analysis_history_paths", check);
      }
    }
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string info = wait(inspection, "inspect_audio_file");
    const std::string analysis = analyse(dispatcher, files[i], round, i);
    if (i + 1 < files.size()) {
      inspection = submit(dispatcher, "inspect_audio_file", inspect_args(files[i + 1]));
    }
    settle_previous();
    storing = submit(dispatcher, "add_analysis_history_entry", new_entry(info, analysis));
  }
  settle_previous();
  if (path_check.valid()) {
    panel.take(wait(path_check, "check_analysis_history_paths"));
  }
  times.seconds = seconds_since(start);
  times.parse_seconds = panel.parse_seconds;
  return times;
}

double answers(dispatch::Dispatcher& dispatcher, std::size_t count) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < count; ++i) {
    call(dispatcher, "load_analysis_history", "{}");
  }
  return seconds_since(start);
}

double analyses(dispatch::Dispatcher& dispatcher, const std::vector<fs::path>& files, int round) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    analyse(dispatcher, files[i], round, i);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: folder_check_bench FOLDER DATA_HOME [ROUNDS [ANSWER_FILE]]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path data_home = argv[2];
  const int rounds = argc >= 4 ? std::stoi(argv[3]) : 3;
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_regular_file() && item.path().extension() == ".wav") {
      files.push_back(item.path());
    }
  }
  std::sort(files.begin(), files.end());
  const fs::path store = data_home / "com.quenbar.desktop";
  const fs::path pristine = data_home / "pristine";
  fs::remove_all(pristine);
  fs::copy(store, pristine, fs::copy_options::recursive);
  ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);

  dispatch::AppHandle app;
  dispatch::Dispatcher dispatcher(app, commands::build_command_table());
  std::printf("%zu files, store %.1f MB\n", files.size(),
              static_cast<double>(fs::file_size(store / "quenbar.storage.json")) / 1e6);
  // The application reads the history when Track Check opens.
  call(dispatcher, "load_analysis_history", "{}");
  double best_anchor = 1e9;
  double best_serial = 1e9;
  double best_overlapped = 1e9;
  double best_serial_commands = 1e9;  // without our reader's parse
  double best_overlapped_commands = 1e9;
  const auto fresh_store = [&] {
    fs::remove_all(store);
    fs::copy(pristine, store, fs::copy_options::recursive);
    call(dispatcher, "load_analysis_history", "{}");
  };
  for (int round = 0; round < rounds; ++round) {
    const double anchor = analyses(dispatcher, files, round);
    fresh_store();
    const FolderCheckTimes serial = one_after_another(dispatcher, files, round);
    fresh_store();
    const FolderCheckTimes overlap = overlapped(dispatcher, files, round);
    const double answer_alone = answers(dispatcher, files.size());
    const double serial_commands = serial.seconds - serial.parse_seconds;
    const double overlapped_commands = overlap.seconds - overlap.parse_seconds;
    best_anchor = std::min(best_anchor, anchor);
    best_serial = std::min(best_serial, serial.seconds);
    best_overlapped = std::min(best_overlapped, overlap.seconds);
    best_serial_commands = std::min(best_serial_commands, serial_commands);
    best_overlapped_commands = std::min(best_overlapped_commands, overlapped_commands);
    std::printf(
        "round %d: analyses %.2f s; folder check one after another %.2f s (x%.2f; inspecting "
        "%.2f s, analysing %.2f s, storing %.2f s, path check %.2f s, our reader's parse of the "
        "answers %.2f s; without that parse %.2f s, x%.2f), overlapped %.2f s (x%.2f; our "
        "reader's parse %.2f s; without it %.2f s, x%.2f); answer %.2f MB, answer alone %.2f "
        "s\n",
        round + 1, anchor, serial.seconds, serial.seconds / anchor, serial.inspecting_seconds,
        serial.analysing_seconds, serial.storing_seconds, serial.path_check_seconds,
        serial.parse_seconds, serial_commands, serial_commands / anchor, overlap.seconds,
        overlap.seconds / anchor, overlap.parse_seconds, overlapped_commands,
        overlapped_commands / anchor, static_cast<double>(overlap.answer_bytes) / 1e6,
        answer_alone);
    std::fflush(stdout);
    if (argc == 5) {
      std::ofstream(argv[4], std::ios::binary) << serial.last_answer;
    }
  }
  std::printf(
      "best: analyses %.2f s; folder check one after another %.2f s (x%.2f), without our "
      "reader's parse %.2f s (x%.2f); overlapped %.2f s (x%.2f), without our reader's parse "
      "%.2f s (x%.2f)\n",
      best_anchor, best_serial, best_serial / best_anchor, best_serial_commands,
      best_serial_commands / best_anchor, best_overlapped, best_overlapped / best_anchor,
      best_overlapped_commands, best_overlapped_commands / best_anchor);
  fs::remove_all(store);
  fs::copy(pristine, store, fs::copy_options::recursive);
  fs::remove_all(pristine);
  return 0;
}
