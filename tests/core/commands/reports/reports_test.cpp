// The report file commands: their checks in order, their texts, and what reaches the disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/commands/reports.hpp"
#include "core/commands/reports/json_report_envelope.hpp"
#include "core/commands/reports/report_file.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/storage_test_support.hpp"

namespace quenbar::commands::reports {
namespace {

namespace fs = std::filesystem;
using storage::testing::read_file;
using storage::testing::TempDir;
using storage::testing::temporary_files;
using storage::testing::write_file;

// Exercises the saving, validating and reading of HTML, PDF and JSON reports in a temporary
// folder. This helper turns a returned text or a CommandError into one string, so that tables of
// cases can compare both alike. The first tests fix the order of the argument checks; the later
// ones turn to the disk, with missing permissions, pipes, links to the store, a name that changes
// during a save and a write that breaks off. After refusals and failures they also look at what is
// left: the old content, the store and any temporary files.
std::string outcome(const std::function<std::string()>& call) {
  try {
    // The prefix keeps a success apart from an error text. Exceptions of other types are not
    // caught here and fail the test.
    return "ok " + call();
  } catch (const dispatch::CommandError& error) {
    return error.what();
  }
}

// Fills the buffer with 'x' and lays the first five characters of start over it, or fewer when
// size is smaller: size 8 gives "%PDF-xxx". start needs at least as many characters as are copied.
std::vector<std::uint8_t> pdf_bytes(std::size_t size, const char* start = "%PDF-") {
  std::vector<std::uint8_t> bytes(size, 'x');
  for (std::size_t i = 0; i < 5 && i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(start[i]);
  }
  return bytes;
}

// Holds just the three members that the envelope checks look at; the cases below spoil one or more
// of them.
const std::string kReport =
    R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1,"entry":{}})";

class ReportsTest : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return temp_.path() / name; }
  // Names the folder without creating it; a test that wants a store in it has to create it first.
  ProtectedFolder data() const { return temp_.path() / "data"; }

  TempDir temp_;
  // The real file system is used, so the error texts below carry the numbers of the operating
  // system.
  storage::FileSystem& files_ = storage::real_file_system();
};

TEST_F(ReportsTest, HtmlChecksRunInOrderBeforeTheDiskIsTouched) {
  const std::string big(kHtmlReportByteLimit + 1, 'h');
  struct Case {
    std::string path;
    std::string content;
    std::string expected;
  };
  // Several rows break a later rule too, and only the first is reported: "r.htm" comes with empty
  // content, yet the extension is named.
  const std::vector<Case> cases = {
      {" \t ", "", "Report path is empty."},
      {at("r.htm").string(), "", "Report path must use the .html extension."},
      {at("r.html").string(), " \n\t\r\n", "Report content is empty."},
      {at("r.html").string(), big, "Report content is too large."},
      {(data()->parent_path() / "data" / "r.html").string(), "<p>",
       "Report path is inside the application data folder."},
      {at("missing/r.html").string(), "<p>",
       "Could not save report: No such file or directory (os error 2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { return save_analysis_report(c.path, c.content, data(), files_); }),
              c.expected)
        << c.path;
  }
  // Neither the report nor a missing parent folder may have been created along the way.
  EXPECT_FALSE(fs::exists(at("r.html")));
  EXPECT_FALSE(fs::exists(at("missing")));

  // Together with the refused text of one byte more, this shows that the limit itself is still
  // allowed.
  const std::string exact(kHtmlReportByteLimit, 'h');
  EXPECT_EQ(outcome([&] {
              return save_analysis_report(at("full.html").string(), exact, data(), files_);
            }),
            "ok " + at("full.html").string());
  EXPECT_EQ(fs::file_size(at("full.html")), kHtmlReportByteLimit);

  // The space and the no-break space around the path are trimmed. The capital extension is
  // accepted, and the file keeps that spelling.
  const std::string padded = " " + at("r.HTML").string() + "\u00a0";
  EXPECT_EQ(outcome([&] { return save_analysis_report(padded, "<p>x</p>  \n", data(), files_); }),
            "ok " + at("r.HTML").string());
  // Only the path is trimmed; the blanks and the newline at the end of the content are kept.
  EXPECT_EQ(read_file(at("r.HTML")), "<p>x</p>  \n");
  // An existing file is replaced whole.
  save_analysis_report(at("r.HTML").string(), "<b>", data(), files_);
  // The new text is shorter than the old one, so a remainder of the old would be seen here.
  EXPECT_EQ(read_file(at("r.HTML")), "<b>");
}

TEST_F(ReportsTest, PdfStartIsCheckedBeforeItsSize) {
  const std::string path = at("r.pdf").string();
  struct Case {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  // Seven bytes with a correct start are too few, and the start is matched with its case. The
  // oversized GIF89 content is called invalid and not too large, since the start is looked at
  // first.
  const std::vector<Case> cases = {
      {"", pdf_bytes(8), "PDF report path is empty."},
      {at("r.pdf.txt").string(), pdf_bytes(8), "PDF report path must use the .pdf extension."},
      {path, pdf_bytes(7), "PDF report content is invalid."},
      {path, pdf_bytes(8, "%pdf-"), "PDF report content is invalid."},
      {path, pdf_bytes(kPdfReportByteLimit + 1, "GIF89"), "PDF report content is invalid."},
      {path, pdf_bytes(kPdfReportByteLimit + 1), "PDF report content is too large."},
      {at("no/r.pdf").string(), pdf_bytes(8),
       "Could not save PDF report: No such file or directory (os error 2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { return save_pdf_report(c.path, c.bytes, data(), files_); }), c.expected)
        << c.path << " " << c.bytes.size();
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(outcome([&] { return save_pdf_report(path, pdf_bytes(8), data(), files_); }),
            "ok " + path);
  EXPECT_EQ(read_file(path), "%PDF-xxx");
  EXPECT_EQ(outcome([&] {
              return save_pdf_report(path, pdf_bytes(kPdfReportByteLimit), data(), files_);
            }),
            "ok " + path);
  // Content of exactly the limit is accepted, and it replaces the eight-byte file written just
  // before.
  EXPECT_EQ(fs::file_size(path), kPdfReportByteLimit);
}

TEST_F(ReportsTest, JsonEnvelopeChecksStopAtTheFirstFailure) {
  const std::string path = at("r.json").string();
  struct Case {
    std::string path;
    std::string content;
    std::string expected;
  };
  // The rows follow the order of the checks: path, blank content, size, syntax, root, type,
  // version, entry. Where two things are bad, the earlier one is named, as with an unknown type
  // beside version 2. The version must be written as the integer 1, so 1.0, 1e0 and "1" are
  // refused. Whitespace after the object is allowed, further text is not.
  const std::vector<Case> cases = {
      {"  ", kReport, "JSON report path is empty."},
      {at("r.jsn").string(), "", "JSON report path must use the .json extension."},
      {path, " \n", "JSON report content is empty."},
      {path, std::string(kJsonReportByteLimit + 1, ' ') + "{}",
       "JSON report content is too large."},
      {path, "{", "JSON report content is invalid."},
      {path, kReport + " {}", "JSON report content is invalid."},
      {path, kReport + ",", "JSON report content is invalid."},
      {path, R"({"a":"\ud800"})", "JSON report content is invalid."},
      {path, "[]", "JSON report root must be an object."},
      {path, "{}", "JSON report type is invalid."},
      {path, R"({"reportType":"Quenbar.analysis-report","reportSchemaVersion":2})",
       "JSON report type is invalid."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":2})",
       "JSON report schema version is unsupported."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1.0})",
       "JSON report schema version is unsupported."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1e0})",
       "JSON report schema version is unsupported."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":"1"})",
       "JSON report schema version is unsupported."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1,"entry":null})",
       "JSON report entry is missing."},
      {path, R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1,"entry":[]})",
       "JSON report entry is missing."},
      {path,
       R"({"reportType":"corvelanthis.analysis-report","reportSchemaVersion":1,"entry":{}} )"
       "\n\n",
       "ok " + path},
      // A member named twice counts with its later value.
      {path,
       R"({"reportType":"other","reportType":"quenbar.analysis-report","reportSchemaVersion":1,"entry":{},"entry":[]})",
       "JSON report entry is missing."},
      {path,
       R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":3,"reportSchemaVersion":1,"entry":{}})",
       "ok " + path},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { return validate_json_report(c.path, c.content); }), c.expected)
        << c.content.substr(0, 120);
  }
  // Saving applies the same checks before it writes, so a refused document leaves no file.
  EXPECT_EQ(outcome([&] { return save_analysis_json_report(path, "{}", data(), files_); }),
            "JSON report type is invalid.");
  EXPECT_FALSE(fs::exists(path));
  const std::string written = kReport + "\n";
  // The final newline must reach the disk as sent, although it plays no part in the checks.
  EXPECT_EQ(outcome([&] { return save_analysis_json_report(" " + path, written, data(), files_); }),
            "ok " + path);
  EXPECT_EQ(read_file(path), written);
  // Reading trims the path as well and returns the text exactly as it was saved.
  EXPECT_EQ(outcome([&] { return read_analysis_json_report(path + " ", files_); }),
            "ok " + written);
}

TEST_F(ReportsTest, ReadingChecksTheFileBeforeAndWhileReadingIt) {
  fs::create_directories(at("folder.json"));
  write_file(at("target.json"), kReport);
  // Reading follows a link to a regular file; the last case expects the content of its target.
  fs::create_symlink(at("target.json"), at("link.json"));
  write_file(at("big.json"), std::string(3 * 1024 * 1024, ' '));
  // A lone 0xE9 byte is not valid UTF-8. It stands in an ordinary literal because raw strings do
  // not process escapes.
  write_file(at("latin1.json"),
             R"({"reportType":"quenbar.analysis-report","reportSchemaVersion":1,"entry":{"n":")"
             "\xE9"
             R"("}})");
  // The pipe has no writer, and a plain open for reading would wait for one. An answer therefore
  // shows that its kind is noticed without such a wait.
  ASSERT_EQ(::mkfifo(at("pipe.json").c_str(), 0600), 0);

  struct Case {
    std::string path;
    std::string expected;
  };
  // Each later stage has its own text: finding the file, its kind, its size and finally its
  // content.
  const std::vector<Case> cases = {
      {"\t", "JSON report path is empty."},
      {at("target.txt").string(), "JSON report path must use the .json extension."},
      {at("absent.json").string(),
       "Could not inspect JSON report: No such file or directory (os error 2)"},
      {at("folder.json").string(), "JSON report path is not a regular file."},
      {at("pipe.json").string(), "JSON report path is not a regular file."},
      {at("big.json").string(), "JSON report content is too large."},
      {at("latin1.json").string(),
       "Could not read JSON report: Invalid or incomplete multibyte or wide character (os error "
       "84)"},
      {at("link.json").string(), "ok " + kReport},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { return read_analysis_json_report(c.path, files_); }), c.expected)
        << c.path;
  }

  // However large the file grew after its size was read, no more than the limit and one byte
  // is taken from it.
  write_file(at("grown.json"), std::string(11, 'g'));
  // Eleven bytes against a limit of 10 are too many; below, the same file with a limit of 11 is
  // read in full.
  EXPECT_EQ(read_bounded_file(at("grown.json"), 10, files_).outcome,
            BoundedRead::Outcome::TooLarge);
  const BoundedRead exact = read_bounded_file(at("grown.json"), 11, files_);
  EXPECT_EQ(exact.outcome, BoundedRead::Outcome::Read);
  EXPECT_EQ(exact.text, std::string(11, 'g'));
}

// The outcomes of the calls, run by an unprivileged user when the test runs as the superuser,
// whom file permissions do not bind.
std::vector<std::string> outcomes_unprivileged(
    const std::vector<std::function<std::string()>>& calls) {
  // File permissions already bind an ordinary user, so the calls can run in this process.
  if (::geteuid() != 0) {
    std::vector<std::string> out;
    for (const auto& call : calls) {
      out.push_back(outcome(call));
    }
    return out;
  }
  // The child works on its own copy of memory, so its results have to come back through a pipe.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    return {"pipe failed"};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // The group is changed first, because after giving up the superuser's id the process may no
    // longer change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      _exit(2);
    }
    for (const auto& call : calls) {
      // One line stands for one outcome, in the order of the calls. This relies on outcomes
      // without a newline, or the parent would split them.
      const std::string line = outcome(call) + "\n";
      if (::write(pipe_fds[1], line.data(), line.size()) < 0) {
        _exit(3);
      }
    }
    // _exit runs no destructors or exit handlers, so the child does not clean up the temporary
    // folder that the parent still uses.
    _exit(0);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buffer[4096];
  // read returns 0 only when no write end is open. The parent's own copy therefore had to be
  // closed first, or this loop would wait forever.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::vector<std::string> out;
  // Only complete lines are taken. If the child stops early the list comes out short, and the
  // comparison in the test fails.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    out.push_back(text.substr(start, end - start));
  }
  return out;
}

TEST_F(ReportsTest, ReadOnlyFolderRefusesWritesAndUnreadableFileRefusesReading) {
  // The calls may run under another user id, which must be able to enter the temporary folder and
  // write to it.
  fs::permissions(temp_.path(), fs::perms::all);
  fs::create_directories(at("locked"));
  write_file(at("secret.json"), kReport);
  ::chmod(at("secret.json").c_str(), 0);
  ::chmod(at("locked").c_str(), 0555);
  const std::string denied = "Permission denied (os error 13)";
  // The folder's mode 0555 allows entering and listing but no new names, and the file's mode 0
  // denies reading.
  const std::vector<std::string> got = outcomes_unprivileged({
      [&] { return save_analysis_report(at("locked/r.html").string(), "<p>", data(), files_); },
      [&] { return save_pdf_report(at("locked/r.pdf").string(), pdf_bytes(8), data(), files_); },
      [&] {
        return save_analysis_json_report(at("locked/r.json").string(), kReport, data(), files_);
      },
      [&] { return read_analysis_json_report(at("secret.json").string(), files_); },
  });
  // The unreadable file fails at "read" and not at "inspect": its size and kind can be looked up
  // without permission to read it.
  EXPECT_EQ(got,
            (std::vector<std::string>{
                "Could not save report: " + denied, "Could not save PDF report: " + denied,
                "Could not save JSON report: " + denied, "Could not read JSON report: " + denied}));
  ::chmod(at("locked").c_str(), 0700);
  // An empty folder also shows that no temporary file was left in it.
  EXPECT_TRUE(fs::is_empty(at("locked")));
}

TEST_F(ReportsTest, NoReportIsWrittenIntoTheApplicationData) {
  fs::create_directories(*data() / "com.quenbar.desktop");
  const fs::path store = *data() / "com.quenbar.desktop" / "quenbar.storage.json";
  write_file(store, "{}");
  // The link lies outside the data folder, so it is its target that gets the save refused.
  fs::create_symlink(store, at("store-link.json"));
  EXPECT_EQ(outcome([&] {
              return save_analysis_json_report(at("store-link.json").string(), kReport, data(),
                                               files_);
            }),
            "JSON report path is inside the application data folder.");
  EXPECT_EQ(outcome([&] {
              return save_pdf_report((*data() / "x.pdf").string(), pdf_bytes(8), data(), files_);
            }),
            "PDF report path is inside the application data folder.");
  EXPECT_EQ(read_file(store), "{}");
  EXPECT_FALSE(fs::exists(*data() / "x.pdf"));
  // Without a known data folder nothing is refused on that ground.
  EXPECT_EQ(outcome([&] {
              // The path is the one refused above, so it was the data folder, and nothing else
              // about the path, that stood in the way.
              return save_pdf_report((*data() / "x.pdf").string(), pdf_bytes(8), std::nullopt,
                                     files_);
            }),
            "ok " + (*data() / "x.pdf").string());
}

// The three saves of one kind, by the extension of the path they are given.
std::string save_any(const std::string& path, const ProtectedFolder& data) {
  // The endings are compared in lower case only.
  if (path.ends_with(".html")) {
    return save_analysis_report(path, "<p>report</p>", data, storage::real_file_system());
  }
  if (path.ends_with(".pdf")) {
    return save_pdf_report(path, pdf_bytes(8), data, storage::real_file_system());
  }
  // Any other ending is saved as JSON.
  return save_analysis_json_report(path, kReport, data, storage::real_file_system());
}

TEST_F(ReportsTest, RelativePathsAreRefusedBeforeAnythingIsWritten) {
  // The tilde is expanded by shells and not by the file system, so "~/r.json" is a relative path.
  // The leading space of " ../r.json" does not hide that it is relative either.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"r.html", "Report path must be absolute."},
      {"./reports/r.pdf", "PDF report path must be absolute."},
      {" ../r.json", "JSON report path must be absolute."},
      {"~/r.json", "JSON report path must be absolute."},
  };
  const fs::path before = fs::current_path();
  // With the temporary folder as the working directory, a file written for "r.html" would land
  // there and be seen by the last check.
  fs::current_path(temp_.path());
  for (const auto& [path_text, expected] : cases) {
    const std::string& path = path_text;  // a lambda may not capture a structured binding
    EXPECT_EQ(outcome([&] { return save_any(path, data()); }), expected) << path;
  }
  EXPECT_EQ(
      outcome([] { return read_analysis_json_report("r.json", storage::real_file_system()); }),
      "JSON report path must be absolute.");
  // The working directory belongs to the whole process, so it is put back before other tests run
  // and before the temporary folder is removed.
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

TEST_F(ReportsTest, APipeOrOtherSpecialFileIsRefusedWithoutWaitingForIt) {
  fs::create_directories(at("folder.pdf"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {at("pipe.html").string(), "Report path is not a regular file."},
      {at("pipe.pdf").string(), "PDF report path is not a regular file."},
      {at("pipe.json").string(), "JSON report path is not a regular file."},
      {at("folder.pdf").string(), "PDF report path is not a regular file."},
  };
  for (const auto& [path_text, expected] : cases) {
    const std::string& path = path_text;  // a lambda may not capture a structured binding
    // The folder already exists under its name, and mkfifo would fail on it.
    if (!path.ends_with("folder.pdf")) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    // The save runs on a thread of its own, so that a save that hangs can be noticed from here.
    auto saving = std::async(std::launch::async,
                             [&] { return outcome([&] { return save_any(path, data()); }); });
    // A refusal needs no waiting, so 20 seconds leave ample room on a slow machine.
    if (saving.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // The save waits for a reader: give it one so the test ends, and fail.
      const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      // The future of std::async waits for its thread when destroyed, so without the reader opened
      // above a hanging save would hang the test as well.
      saving.wait();
      ::close(reader);
      ADD_FAILURE() << "the save of " << path << " waited for a reader";
      continue;
    }
    EXPECT_EQ(saving.get(), expected);
    // The pipe or folder must not have been replaced by a report.
    EXPECT_FALSE(fs::is_regular_file(path));
  }
  EXPECT_TRUE(temporary_files(temp_.path()).empty());
}

// A hard link is a second name for the same file. Unlike a symbolic link it has no target to
// follow, so its path alone does not show that it leads to the store.
TEST_F(ReportsTest, AHardLinkToTheStoreIsRefusedAndTheStoreKept) {
  fs::create_directories(*data());
  for (const char* stored :
       {storage::kMainFileName, storage::kBackupFileName, storage::kLockFileName}) {
    write_file(*data() / stored, "{\"stored\":true}");
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"store.html", "Report path is inside the application data folder."},
      {"backup.pdf", "PDF report path is inside the application data folder."},
      {"lock.json", "JSON report path is inside the application data folder."},
  };
  // The order matches the cases above, since both are read with the same index.
  const char* targets[] = {storage::kMainFileName, storage::kBackupFileName,
                           storage::kLockFileName};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    fs::create_hard_link(*data() / targets[i], at(cases[i].first));
    EXPECT_EQ(outcome([&] { return save_any(at(cases[i].first).string(), data()); }),
              cases[i].second);
    // The content is read through the store's own name, where a write through the link would show.
    EXPECT_EQ(read_file(*data() / targets[i]), "{\"stored\":true}") << targets[i];
  }
}

TEST_F(ReportsTest, AStoreLinkSwappedInDuringSavesIsNeverWrittenThrough) {
  fs::create_directories(*data());
  const fs::path store = *data() / storage::kMainFileName;
  write_file(store, "{}");
  const fs::path target = at("swap.html");
  write_file(target, "plain");
  // Another local process puts a plain file and a link to the store at the name in turn.
  std::atomic<bool> done{false};
  // Even rounds prepare a link to the store and odd rounds a plain file, each under a name of its
  // own, and then move it onto the target.
  std::thread swapper([&] {
    for (unsigned i = 0; !done; ++i) {
      const fs::path next = at(i % 2 == 0 ? "next-link" : "next-file");
      std::error_code ignored;
      // Creating a link fails when its name is taken, so anything left from an earlier round is
      // removed first.
      fs::remove(next, ignored);
      if (i % 2 == 0) {
        fs::create_symlink(store, next, ignored);
      } else {
        std::ofstream(next) << "plain";
      }
      // A rename replaces the target in one step, so a save finds either the old or the new name
      // there and never a gap.
      fs::rename(next, target, ignored);
    }
  });
  // At least 1000 saves, and on until both kinds of name were met: on a busy machine the swapper
  // can sit still for a while.
  int written = 0;
  int refused = 0;
  // Bounds the extra rounds: beyond 1000 saves the loop goes on only while one of the two outcomes
  // is still missing and the 30 seconds have not passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0;
       i < 1000 || ((written == 0 || refused == 0) && std::chrono::steady_clock::now() < deadline);
       ++i) {
    const std::string got = outcome([&] {
      return save_analysis_report(target.string(), "<p>" + std::to_string(i), data(), files_);
    });
    // Just two outcomes are acceptable, a complete save or the refusal for the data folder. Any
    // other text fails the comparison in the other branch.
    if (got == "ok " + target.string()) {
      ++written;
    } else {
      ++refused;
      EXPECT_EQ(got, "Report path is inside the application data folder.");
    }
    // Gives the swapper a chance to run between two saves.
    std::this_thread::yield();
  }
  // The flag has to be set before the join, because the swapper loops until it sees it.
  done = true;
  swapper.join();
  // However the swaps fell between check and write, the store must still hold its first content.
  EXPECT_EQ(read_file(store), "{}");
  EXPECT_GT(written, 0);
  EXPECT_TRUE(temporary_files(temp_.path()).empty());
}

TEST_F(ReportsTest, ALinkAtTheDestinationIsReplacedNotWrittenThrough) {
  write_file(at("elsewhere.html"), "someone else's");
  fs::create_symlink(at("elsewhere.html"), at("link.html"));
  write_file(at("old.json"), "old");
  ::chmod(at("old.json").c_str(), 0640);
  EXPECT_EQ(outcome([&] { return save_any(at("link.html").string(), data()); }),
            "ok " + at("link.html").string());
  // The save puts a regular file in place of the link itself, so the link's former target keeps
  // its text.
  EXPECT_FALSE(fs::is_symlink(at("link.html")));
  EXPECT_EQ(read_file(at("link.html")), "<p>report</p>");
  EXPECT_EQ(read_file(at("elsewhere.html")), "someone else's");
  // A replaced file keeps its permissions.
  save_any(at("old.json").string(), data());
  EXPECT_EQ(read_file(at("old.json")), kReport);
  // This is 0640, the mode given to the old file above. The mask cuts off bits beyond the ordinary
  // read, write and execute permissions.
  EXPECT_EQ(fs::status(at("old.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReportsTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary) {
  write_file(at("r.html"), "<p>old</p>");
  // The file size limit makes the second megabyte fail as a full disk would.
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with error 27 instead,
  // which the save can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Only the soft limit is lowered; the hard limit stays, so the process is allowed to raise it
  // again afterwards.
  small.rlim_cur = 1024 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::vector<std::string> got;
  // Repeated attempts show that one failure leaves nothing behind that changes the next.
  for (int attempt = 0; attempt < 3; ++attempt) {
    got.push_back(outcome([&] {
      // Two megabytes against a limit of one: the write can begin and breaks off part way.
      return save_analysis_report(at("r.html").string(), std::string(2 * 1024 * 1024, 'h'), data(),
                                  files_);
    }));
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  // The texts are compared only now, with limit and signal handler restored, so the test's own
  // output does not run under the small limit.
  for (const std::string& text : got) {
    EXPECT_EQ(text, "Could not save report: File too large (os error 27)");
  }
  // The old report survives whole, so the new content cannot have been written straight into it.
  EXPECT_EQ(read_file(at("r.html")), "<p>old</p>");
  EXPECT_TRUE(temporary_files(temp_.path()).empty());
}

}  // namespace
}  // namespace quenbar::commands::reports
