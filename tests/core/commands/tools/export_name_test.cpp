// The export-name check and the rename that never replaces, in a temporary folder.
#include "core/commands/tools/export_name.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/dispatch/command_error.hpp"
#include "support/temp_folder.hpp"

namespace quenbar::commands::tools {
namespace {

namespace fs = std::filesystem;

class ExportNameTest : public ::testing::Test {
 protected:
  // The extension is upper case on purpose: names ending in ".wav" are accepted for this source,
  // which shows that extensions are matched without regard to case.
  void SetUp() override { source_ = write("Mix v1.WAV", "audio bytes"); }

  std::string write(const std::string& name, const std::string& content = "x") {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is handed out.
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return (dir_ / name).string();
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string in_dir(const std::string& name) const { return (dir_ / name).string(); }

  // Turns the outcome into a text so that tables can list refusals and successes alike. Only
  // CommandError is caught; any other exception escapes and fails the test.
  template <class F>
  static std::string error_of(F&& call) {
    try {
      call();
    } catch (const dispatch::CommandError& error) {
      return error.what();
    }
    return "(no error)";
  }
  // Drops the destination that a successful check returns; tests that need it call the function
  // directly.
  std::string check_error(const std::string& source, const std::string& name) const {
    return error_of([&] { build_export_name_destination(source, name, files_); });
  }

  quenbar::testing::TempFolder folder_{"quenbar-export-name"};
  storage::FileSystem& files_ = storage::real_file_system();
  // Built from folder_, so it has to be declared after it.
  fs::path dir_ = folder_.path();
  std::string source_;
};

// Rows that break two rules fix the order: a blank source wins over an empty name, and a name that
// is too long wins over a relative source.
TEST_F(ExportNameTest, NameRulesComeFirstAndInOrder) {
  const std::string unsupported = "Export file name contains unsupported characters.";
  // The length limit counts the extension: 197 letters plus ".wav" make 201 characters, one more
  // than the 200 that pass this rule. The row with a NUL gives its length, 13, because the string
  // would otherwise end after "Mix". The \x7f literal is split because the "f" of "final" would be
  // read as another hex digit.
  struct Case {
    std::string source;
    std::string name;
    std::string error;
  } cases[] = {
      {" \t", "", "Source path is empty."},
      {source_, "", "Export file name is empty."},
      {source_, std::string(197, 'a') + ".wav", "Export file name is too long."},
      {"relative.wav", std::string(201, 'a'), "Export file name is too long."},
      {source_, "Mix final.wav ", unsupported},
      {source_, " Mix final.wav", unsupported},
      {source_, "Mix final.wav.", unsupported},
      {source_, "Mix: final.wav", unsupported},
      {source_, "Mix\tfinal.wav", unsupported},
      {source_, "Mix\u0085final.wav", unsupported},
      {source_, "Mix\u009Ffinal.wav", unsupported},
      {source_,
       "Mix\x7f"
       "final.wav",
       unsupported},
      {source_, "Mix \"final\".wav", unsupported},
      {source_, "sub/final.wav", unsupported},
      {source_, "..", unsupported},
      {source_, std::string("Mix\0final.wav", 13), unsupported},
      {"relative/Mix v1.WAV", "Mix final.wav", "Source path must be absolute."},
      {" " + source_, "Mix final.wav", "Source path must be absolute."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_error(c.source, c.name), c.error) << c.name;
  }
}

TEST_F(ExportNameTest, SourceRulesRefuseWhatTheToolMustNotTouch) {
  // Named like an audio file so that its type, not its extension, is what gets it refused.
  fs::create_directory(dir_ / "folder.wav");
  // Points at a perfectly good source, so the refusal shows that the link itself is examined and
  // not the file it leads to.
  fs::create_symlink(source_, dir_ / "link.wav");
  const std::string no_extension = write("Mix v1");
  // A leading dot starts the name rather than an extension, so ".wav" has none, both as a source
  // and as a new name.
  const std::string hidden = write(".wav");
  const std::string text = write("notes.txt");
  // In the notes.txt row both extensions agree, so matching is not enough: the type must be a
  // supported one. The last row is the success that proves the other refusals are not caused by
  // the source itself.
  struct Case {
    std::string source;
    std::string name;
    std::string error;
  } cases[] = {
      {in_dir("gone.wav"), "a.wav", "Source file is unavailable or was moved."},
      // The part before a NUL names an existing file; it must not be the one examined.
      {source_ + std::string("\0.wav", 5), "a.wav", "Source file is unavailable or was moved."},
      {in_dir("folder.wav"), "a.wav", "Source path is not a regular file."},
      {in_dir("link.wav"), "a.wav", "Source path is not a regular file."},
      {no_extension, "a.wav", "Source file extension is unavailable."},
      {hidden, "a.wav", "Source file extension is unavailable."},
      {text, "a.txt", "Source file must be a WAV, AIFF, FLAC or MP3 file."},
      {source_, "Mix final", "New file extension is unavailable."},
      {source_, ".wav", "New file extension is unavailable."},
      {source_, "Mix final.flac", "New file extension must match the source file extension."},
      {source_, "Mix final.wav", "(no error)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_error(c.source, c.name), c.error) << c.source << " -> " << c.name;
  }
}

TEST_F(ExportNameTest, DestinationReportsSameNameAndAnythingInTheWay) {
  const auto check = [&](const std::string& name) {
    return build_export_name_destination(source_, name, files_);
  };
  // The two flags are the conflict and the same-name answer, in that order. The paths come back in
  // full, with the new name placed in the source's own directory.
  EXPECT_EQ(check("Mix final.wav"),
            (ExportNameDestination{source_, in_dir("Mix final.wav"), false, false}));
  // A case change only is the same name; the destination is not looked at.
  EXPECT_EQ(check("MIX V1.wav"),
            (ExportNameDestination{source_, in_dir("MIX V1.wav"), false, true}));
  write("Taken.wav");
  EXPECT_TRUE(check("Taken.wav").conflict);
  // The target does not exist, so a test that follows links would call the name free. The link
  // still occupies it, and must count as a conflict.
  fs::create_symlink(dir_ / "nowhere.wav", dir_ / "Dangling.wav");
  EXPECT_TRUE(check("Dangling.wav").conflict);
}

// The limit of 200 counts characters, while the file system counts bytes, at most 255 for one
// name. A name can pass the first and break the second.
TEST_F(ExportNameTest, ANameLongerInBytesThanTheFileSystemTakesIsRefusedByTheCheck) {
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
      text += piece;
    }
    return text;
  };
  const std::string too_long = "Export file name is too long for the file system.";
  // The letter "я" takes 2 bytes in UTF-8, so 125 of them plus the 5 of "a.wav" make exactly 255
  // and pass, while 126 plus ".wav" make 256. The note sign takes 4 bytes: 63 of them plus ".wav"
  // are only 67 characters but 256 bytes. The last row has 201 characters and breaks both limits;
  // the character rule answers first.
  struct Case {
    std::string name;
    std::string error;
  } cases[] = {
      {repeated("я", 125) + "a.wav", "(no error)"},  // 255 bytes
      {repeated("я", 126) + ".wav", too_long},       // 256 bytes
      {repeated("я", 196) + ".wav", too_long},       // 200 characters, 396 bytes
      {repeated("\U0001F3B5", 63) + ".wav", too_long},
      {repeated("я", 197) + ".wav", "Export file name is too long."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_error(source_, c.name), c.error) << c.name.size();
  }
  // The rename applies the same check, so the caller gets this text instead of a system error, and
  // the source stays untouched.
  EXPECT_EQ(error_of([&] { rename_export_file(source_, repeated("я", 196) + ".wav", files_); }),
            too_long);
  EXPECT_EQ(read(source_), "audio bytes");
}

// The refusals come first because they need the source still in place; the successful rename at
// the end uses it up.
TEST_F(ExportNameTest, RenameMovesTheFileAndNeverReplaces) {
  const std::string taken = write("Taken.wav", "someone else's");
  EXPECT_EQ(error_of([&] { rename_export_file(source_, "Taken.wav", files_); }),
            "Destination file already exists.");
  // Differs from the current name only in case, so it is refused as the same name rather than as a
  // taken one.
  EXPECT_EQ(error_of([&] { rename_export_file(source_, "mix V1.wav", files_); }),
            "New file name matches current file name.");
  EXPECT_EQ(error_of([&] { rename_export_file(source_, "Mix final.flac", files_); }),
            "New file extension must match the source file extension.");
  EXPECT_EQ(read(taken), "someone else's");
  EXPECT_EQ(read(source_), "audio bytes");

  // The answer is the full new path, not just the name.
  EXPECT_EQ(rename_export_file(source_, "Nova - Night Drive - Master - 124 BPM.wav", files_),
            in_dir("Nova - Night Drive - Master - 124 BPM.wav"));
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_EQ(read(dir_ / "Nova - Night Drive - Master - 124 BPM.wav"), "audio bytes");
}

TEST_F(ExportNameTest, AFileThatAppearsAfterTheCheckIsNotReplaced) {
  // The rename itself sees the destination taken (as the exclusive rename answers then).
  const auto raced = [&](const fs::path&, const fs::path& to) {
    std::ofstream(to) << "arrived first";
    return std::error_code(EEXIST, std::generic_category());
  };
  // The wording differs from "Destination file already exists.", which the check gives, so this
  // error can only have come from the rename step.
  EXPECT_EQ(error_of([&] { rename_export_file(source_, "Mix final.wav", raced, files_); }),
            "Could not rename export file: File exists (os error 17)");
  // The late file keeps its content and the source keeps its name, so neither side loses data.
  EXPECT_EQ(read(dir_ / "Mix final.wav"), "arrived first");
  EXPECT_EQ(read(source_), "audio bytes");
}

}  // namespace
}  // namespace quenbar::commands::tools
