/*
 * Checks how commands are looked up, run and answered. A test pairs an AppHandle with a
 * CommandTable in a Dispatcher, then calls run_now for an Answer in hand, or submit, which
 * delivers the Answer to a callback on another thread. A handler's returned JSON value becomes the
 * answer's text; an exception becomes a refusal with a text and an ErrorKind. Most tests use small
 * handmade tables, while the last two use the one from commands::build_command_table.
 */
#include "core/dispatch/dispatcher.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/commands/command_table_assembly.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::dispatch {
namespace {

struct Case {
  std::string name;
  std::string args;
  bool ok;
  // Left empty in AnswersAndRefusals, this leaves the wording open and asks only for some text.
  std::string text;
  ErrorKind kind = ErrorKind::TaskFailed;  // of a refusal
};

// The text after an Async handler is the prefix for failures that carry no kind of their own:
// "worker lost" is answered as "Audio analysis task failed: worker lost".
CommandTable table_for_tests() {
  CommandTable table;
  table.add("echo_text", Mode::Sync, [](const Args& args, AppHandle&) {
    return json::Value(args.required<std::string>("text"));
  });
  table.add("optional_text", Mode::Sync, [](const Args& args, AppHandle&) {
    // A missing member and an explicit null both give an empty optional, so both answer null.
    auto value = args.optional<std::string>("historyEntryId");
    return value ? json::Value(*value) : json::Value();
  });
  // The return type has to be spelled out: a lambda that only throws would be deduced to return
  // void, which does not fit a handler that yields a JSON value.
  table.add("typed_failure", Mode::Sync, [](const Args&, AppHandle&) -> json::Value {
    throw storage::StorageError::project_not_found("p-1");
  });
  table.add("untyped_failure", Mode::Sync, [](const Args&, AppHandle&) -> json::Value {
    throw std::runtime_error("no rate conversion");
  });
  table.add(
      "async_fault", Mode::Async,
      [](const Args&, AppHandle&) -> json::Value { throw std::logic_error("worker lost"); },
      "Audio analysis task failed");
  table.add(
      "async_io_fault", Mode::Async,
      [](const Args&, AppHandle&) -> json::Value {
        throw std::system_error(std::make_error_code(std::errc::io_error));
      },
      "Folder scan task failed");
  table.add(
      "async_command_error", Mode::Async,
      [](const Args&, AppHandle&) -> json::Value {
        // A CommandError brings its own kind and full text, so it is answered without the task
        // prefix even from an Async command.
        throw CommandError(ErrorKind::AnalysisCancelled, "Audio analysis was cancelled.");
      },
      "Audio analysis task failed");
  return table;
}

TEST(Dispatcher, AnswersAndRefusals) {
  // Declared before the dispatcher that is built on it, so it is destroyed after it.
  AppHandle app;
  Dispatcher dispatcher(app, table_for_tests());
  const std::vector<Case> cases = {
      {"echo_text", R"({"text":"hi","ignored":1})", true, R"("hi")"},
      {"echo_text", "{}", false, "command echo_text missing required key text",
       ErrorKind::InvalidArguments},
      {"echo_text", R"({"text":3})", false,
       "invalid args `text` for command `echo_text`: invalid type: integer `3`, expected a string",
       ErrorKind::InvalidArguments},
      {"echo_text", R"({"text":"a\u0000b"})", false,
       "invalid args `text` for command `echo_text`: a text cannot contain the NUL character",
       ErrorKind::NulCharacter},
      {"echo_text", R"([1,2])", false,
       "invalid args for command `echo_text`: the arguments must be a JSON object",
       ErrorKind::InvalidArguments},
      {"echo_text", R"({"text":)", false, "", ErrorKind::InvalidArguments},
      {"optional_text", "{}", true, "null"},
      {"optional_text", R"({"historyEntryId":null})", true, "null"},
      {"optional_text", R"({"historyEntryId":"h"})", true, R"("h")"},
      {"typed_failure", "{}", false, "Track project was not found: p-1", ErrorKind::RecordNotFound},
      {"untyped_failure", "{}", false, "no rate conversion", ErrorKind::TaskFailed},
      {"async_fault", "{}", false, "Audio analysis task failed: worker lost",
       ErrorKind::TaskFailed},
      {"async_command_error", "{}", false, "Audio analysis was cancelled.",
       ErrorKind::AnalysisCancelled},
      {"Echo_text", "{}", false, "command Echo_text not found", ErrorKind::UnknownCommand},
      {"echo_text ", "{}", false, "command echo_text  not found", ErrorKind::UnknownCommand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args);
    auto answer = dispatcher.run_now(c.name, c.args);
    EXPECT_EQ(answer.ok, c.ok);
    // Only the malformed JSON case takes the other branch, so the parser's wording can change
    // without breaking this test.
    if (!c.text.empty()) {
      EXPECT_EQ(answer.text, c.text);
    } else {
      EXPECT_FALSE(answer.text.empty());
    }
    if (!c.ok) {
      // The kind is compared for refusals only, since a successful case just carries the default.
      // Comparing names makes a mismatch print as words.
      EXPECT_EQ(error_kind_name(answer.kind), error_kind_name(c.kind));
    }
  }
  // The message of an io_error differs between standard libraries, so this call stands outside the
  // table and only the start of its text is checked: rfind with position 0 can match at index 0
  // alone.
  auto io = dispatcher.run_now("async_io_fault", "{}");
  EXPECT_FALSE(io.ok);
  EXPECT_EQ(io.text.rfind("Folder scan task failed: ", 0), 0u) << io.text;
  EXPECT_EQ(io.kind, ErrorKind::TaskFailed);
}

// A member name holding NUL is refused wherever it sits, also in members the command never
// reads, before the command acts.
TEST(Dispatcher, MemberNamesHoldingNulAreRefusedWhereverTheySit) {
  AppHandle app;
  Dispatcher dispatcher(app, table_for_tests());
  // The text depends on depth. A bad name directly in the arguments object is reported as an
  // argument name, while one further down is reported under the top-level member that contains it,
  // here `extra`.
  const std::string top =
      "invalid args for command `echo_text`: an argument name cannot contain "
      "the NUL character";
  const std::string nested =
      "invalid args `extra` for command `echo_text`: a text cannot contain the NUL character";
  const std::vector<Case> cases = {
      {"echo_text", R"({"text":"hi","a\u0000b":1})", false, top},
      {"echo_text", R"({"\u0000":null,"text":"hi"})", false, top},
      {"echo_text", R"({"text\u0000":"x","text":"hi"})", false, top},
      {"echo_text", R"({"text":"hi","extra":{"a\u0000":1}})", false, nested},
      {"echo_text", R"({"text":"hi","extra":[1,{"k":{"\u0000":2}}]})", false, nested},
      {"echo_text", R"({"text":"hi","extra":{"a b":[{"c":1}]}})", true, R"("hi")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto answer = dispatcher.run_now(c.name, c.args);
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.text, c.text);
    if (!c.ok) {
      // These cases leave their kind at the default, so the expected one is fixed here.
      EXPECT_EQ(error_kind_name(answer.kind), error_kind_name(ErrorKind::NulCharacter));
    }
  }
}

// Submits 200 calls without waiting in between. Answers are appended as they come in, so finding i
// at index i shows that the calls were answered in the order they were submitted.
TEST(Dispatcher, SynchronousCommandsAnswerInArrivalOrderOffTheCallersThread) {
  AppHandle app;
  CommandTable table;
  table.add("record_order", Mode::Sync,
            [](const Args& args, AppHandle&) { return json::Value(args.required<uint64_t>("n")); });
  Dispatcher dispatcher(app, std::move(table));

  // The callbacks hold references to these locals, so the test must not leave this scope before
  // all kCalls answers are in.
  std::mutex mutex;
  std::condition_variable done;
  std::vector<std::string> answers;
  const auto caller = std::this_thread::get_id();
  bool answered_on_caller = false;
  constexpr int kCalls = 200;
  for (int i = 0; i < kCalls; ++i) {
    dispatcher.submit("record_order", R"({"n":)" + std::to_string(i) + "}", [&](Answer answer) {
      std::lock_guard lock(mutex);
      // Accumulates over the calls: a single callback on the submitting thread is enough to fail
      // the check below.
      answered_on_caller |= std::this_thread::get_id() == caller;
      // A refusal still adds an entry, so the count reaches kCalls and the order check reports it
      // instead of the wait hanging.
      answers.push_back(answer.ok ? answer.text : "error");
      // Notifying under the lock keeps the waiter from returning, and destroying the condition
      // variable, while this call is still running.
      done.notify_one();
    });
  }
  std::unique_lock lock(mutex);
  // The predicate also covers answers that came in before the wait began, whose notifications
  // nobody received.
  done.wait(lock, [&] { return answers.size() == kCalls; });
  EXPECT_FALSE(answered_on_caller);
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(answers[i], std::to_string(i));
  }
}

TEST(CommandTable, MatchesWholeNamesExactly) {
  CommandTable table = commands::build_command_table();
  EXPECT_NE(table.find("cancel_audio_analysis"), nullptr);
  // One letter short, another case, a trailing space, nothing at all and a bare prefix: none may
  // be taken for the real name.
  for (const char* near_miss :
       {"cancel_audio_analysi", "Cancel_audio_analysis", "cancel_audio_analysis ", "", "cancel"}) {
    EXPECT_EQ(table.find(near_miss), nullptr) << near_miss;
  }
  EXPECT_EQ(table.find(std::string(200, 'x')), nullptr);
}

TEST(CancelAudioAnalysis, AnswersWhetherTheJobWasRunning) {
  AppHandle app;
  Dispatcher dispatcher(app, commands::build_command_table());
  EXPECT_EQ(dispatcher.run_now("cancel_audio_analysis", R"({"jobId":"x"})").text, "false");

  // Registers with app.jobs(), which the command reaches through the same AppHandle, so the
  // cancellation shows up in job.cancelled().
  audio::jobs::RegisteredJob job(app.jobs(), "analysis-1");
  EXPECT_EQ(dispatcher.run_now("cancel_audio_analysis", R"({"jobId":"analysis-1"})").text, "true");
  EXPECT_TRUE(job.cancelled());
  EXPECT_EQ(dispatcher.run_now("cancel_audio_analysis", R"({"jobId":"analysis-2"})").text, "false");
}

}  // namespace
}  // namespace quenbar::dispatch
