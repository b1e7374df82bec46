// Runs one command through the application's real dispatcher and prints its answer:
//   quenbar-invoke NAME ['JSON-ARGS']
// The compact JSON answer goes to stdout; an error text goes to stderr with exit status 1, and
// its kind to stdout as the last line "error-kind KIND".
// Events the command sends are printed as lines "event NAME PAYLOAD" as they arrive.
//   quenbar-invoke --error-kinds
// prints every error kind a command can answer, one a line.
// The data directory comes from XDG_DATA_HOME, as in the application. QUENBAR_INVOKE_NOW_MS, when
// it holds a number, fixes the clock at that many milliseconds since the epoch, so tests know
// the stamps in advance.
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/dispatch/clock.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "core/dispatch/error_kind.hpp"
#include "core/dispatch/event_sink.hpp"
#include "platform/services/launcher.hpp"

namespace {

class ConsoleEvents final : public quenbar::dispatch::EventSink {
 public:
  void emit(std::string_view event, std::string_view payload_json) override {
    std::lock_guard lock(mutex_);
    std::cout << "event " << event << ' ' << payload_json << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
};

std::optional<std::uint64_t> fixed_now_ms() {
  const char* text = std::getenv("QUENBAR_INVOKE_NOW_MS");
  if (text == nullptr) {
    return std::nullopt;
  }
  const std::string_view digits(text);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--error-kinds") {
    for (const quenbar::dispatch::ErrorKind kind : quenbar::dispatch::all_error_kinds()) {
      std::cout << quenbar::dispatch::error_kind_name(kind) << '\n';
    }
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: quenbar-invoke NAME ['JSON-ARGS'] | --error-kinds\n";
    return 2;
  }
  ConsoleEvents events;
  quenbar::platform::services::Launcher launcher;
  std::optional<quenbar::dispatch::FixedClock> fixed_clock;
  quenbar::dispatch::HandleServices services;
  if (const auto now_ms = fixed_now_ms()) {
    services.clock = &fixed_clock.emplace(*now_ms);
  }
  quenbar::dispatch::AppHandle app(&events, nullptr, &launcher, services);
  quenbar::dispatch::Dispatcher dispatcher(app, quenbar::commands::build_command_table());

  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  quenbar::dispatch::Answer answer;
  dispatcher.submit(argv[1], argc == 3 ? argv[2] : "{}", [&](quenbar::dispatch::Answer reply) {
    std::lock_guard lock(mutex);
    answer = std::move(reply);
    answered = true;
    done.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return answered; });
  }
  if (answer.ok) {
    std::cout << answer.text << '\n' << std::flush;
    return 0;
  }
  std::cout << "error-kind " << quenbar::dispatch::error_kind_name(answer.kind) << '\n'
            << std::flush;
  std::cerr << answer.text << '\n';
  return 1;
}
