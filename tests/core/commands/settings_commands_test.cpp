// The settings commands through the real command line tool, one process per command, so that
// what is stored survives from run to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/commands/invoke_support.hpp"

namespace quenbar::commands {
namespace {

namespace fs = std::filesystem;
using namespace invoke_support;

class SettingsCommandsTest : public InvokeTest {
 protected:
  SettingsCommandsTest() : InvokeTest("quenbar-settings") {}

  // Only builds the path and creates nothing, so a test can take its absence as proof that no
  // command wrote, or put something of its own there first.
  fs::path store() const { return data_home_ / "com.quenbar.desktop"; }
};

// Answers are compared as whole text, so the order of the members and the spelling of numbers
// count: 1.0 here would not match 1.
constexpr const char* kDefaults =
    R"({"language":"ru","activeSection":"analyzer","interfaceDensity":"comfortable",)"
    R"("reduceMotion":false,"showTechnicalDetailsByDefault":false,"onboardingVersion":0,)"
    R"("referencePlayer":{"trackAVolume":1.0,"referenceBVolume":1.0,"loudnessMatchEnabled":false}})";

TEST_F(SettingsCommandsTest, NothingStoredAnswersTheDefaultsAndWritesNothing) {
  EXPECT_EQ(invoke("load_settings"), ok(kDefaults));
  // A load that finds no file must not save the defaults it answers; not even the directory may
  // appear.
  EXPECT_FALSE(fs::exists(store()));
}

TEST_F(SettingsCommandsTest, SavedSettingsPersistAcrossRuns) {
  // Each member differs from its default, so a member lost on the way to disk or back would show
  // up as its default and fail the comparison. The 1.5 also shows that a volume above 1.0 is kept
  // as given.
  const std::string saved =
      R"({"language":"en","activeSection":"diagnostics","interfaceDensity":"compact",)"
      R"("reduceMotion":true,"showTechnicalDetailsByDefault":true,"onboardingVersion":2,)"
      R"("referencePlayer":{"trackAVolume":0.35,"referenceBVolume":1.5,"loudnessMatchEnabled":true}})";
  EXPECT_EQ(invoke("save_settings", R"({"settings":)" + saved + "}"), ok(saved));
  // A second process answers this, so the values can only have come from the file.
  EXPECT_EQ(invoke("load_settings"), ok(saved));
  EXPECT_TRUE(fs::is_regular_file(store() / "quenbar.storage.json"));

  // Members left out take their defaults; unknown ones are dropped.
  EXPECT_EQ(
      invoke("save_settings", R"({"settings":{"referencePlayer":{"trackAVolume":0.5},"x":1}})"),
      ok(R"({"language":"ru","activeSection":"analyzer","interfaceDensity":"comfortable",)"
         R"("reduceMotion":false,"showTechnicalDetailsByDefault":false,"onboardingVersion":0,)"
         R"("referencePlayer":{"trackAVolume":0.5,"referenceBVolume":1.0,)"
         R"("loudnessMatchEnabled":false}})"));
  // The previous generation is the backup.
  EXPECT_NE(slurp(store() / "quenbar.storage.backup.json").find("diagnostics"), std::string::npos);
}

TEST_F(SettingsCommandsTest, ArgumentsAreCheckedBeforeAnythingIsStored) {
  // The settings key itself is required, although each member inside it may be left out.
  EXPECT_EQ(invoke("save_settings", "{}"),
            error("command save_settings missing required key settings"));
  // Variant names are matched with their case: "Compact" is refused where "compact" would be
  // taken.
  EXPECT_EQ(invoke("save_settings", R"({"settings":{"interfaceDensity":"Compact"}})"),
            error("invalid args `settings` for command `save_settings`: unknown variant "
                  "`Compact`, expected `comfortable` or `compact`"));
  // A text holding NUL is refused before its value is looked at.
  EXPECT_EQ(invoke("save_settings", R"({"settings":{"language":"en\u0000x"}})"),
            error("invalid args `settings` for command `save_settings`: a text cannot contain "
                  "the NUL character"));
  // A volume past the 32-bit float range would be stored as null, which no load accepts.
  EXPECT_EQ(invoke("save_settings", R"({"settings":{"referencePlayer":{"trackAVolume":1e39}}})"),
            error("invalid args `settings` for command `save_settings`: invalid value: floating "
                  "point `1e39`, expected f32"));
  // One check after all four refusals covers each of them: a refused save leaves no directory
  // behind, let alone a file.
  EXPECT_FALSE(fs::exists(store()));
}

TEST_F(SettingsCommandsTest, LegacyDataIsCopiedOnceAndRead) {
  // The spaces after the colons matter. They set this text apart from the compact form the
  // commands answer with, so the test can tell copied bytes from rewritten ones.
  const std::string legacy =
      R"({"schemaVersion": 10, "settings": {"language": "en", "onboardingVersion": 4},)"
      R"( "recentFiles": [], "currentSession": {}})";
  // Only the legacy directory is made here; the current one has to come from the load itself.
  fs::create_directories(data_home_ / "com.corvelanthis.desktop");
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << legacy;

  const Answer loaded = invoke("load_settings");
  // Stops the test here on a failure, since an error text has no settings to search and the checks
  // below would only add noise.
  ASSERT_TRUE(loaded.ok) << loaded;
  // Searched without a space after the colon: the legacy text has one, so a match means the
  // settings were parsed and written out again for the answer.
  EXPECT_NE(loaded.text.find(R"("language":"en")"), std::string::npos);
  EXPECT_NE(loaded.text.find(R"("onboardingVersion":4)"), std::string::npos);
  // The file is copied byte for byte, keeping its spacing and leaving out nothing, rather than
  // being saved again from the parsed settings.
  EXPECT_EQ(slurp(store() / "quenbar.storage.json"), legacy);

  // Once the current store exists the legacy files are no longer looked at.
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << "{}";
  // A second copy would bring in the empty object and lose "en" and 4, so an unchanged answer
  // proves the copy was not repeated.
  EXPECT_EQ(invoke("load_settings"), loaded);
}

TEST_F(SettingsCommandsTest, StorageFailuresAnswerTheirTexts) {
  // With nullopt the process gets no data home, so the command fails before it has a path to look
  // at.
  EXPECT_EQ(invoke_with(std::nullopt, "load_settings", "{}"),
            error("Could not resolve app data directory: neither XDG_DATA_HOME nor HOME names "
                  "an absolute directory"));

  // A file where the data directory should be: the legacy copy cannot create it.
  fs::create_directories(data_home_ / "com.corvelanthis.desktop");
  std::ofstream(data_home_ / "com.corvelanthis.desktop" / "corvelanthis.storage.json") << "{}";
  // The legacy file written above is what makes the load try to copy; the plain file at this path
  // then makes the system answer ENOTDIR, number 20 on Linux.
  std::ofstream(store()) << "not a directory";
  EXPECT_EQ(
      invoke("load_settings"),
      error("Could not migrate legacy app data: Storage I/O error: Not a directory (os error 20)"));

  // The plain file has to go before a directory can be made at the same path, and the legacy data
  // goes too so that only the version decides the answers below.
  fs::remove(store());
  fs::remove_all(data_home_ / "com.corvelanthis.desktop");
  fs::create_directories(store());
  // One above the supported version 10, the smallest step that must be refused.
  std::ofstream(store() / "quenbar.storage.json")
      << R"({"schemaVersion": 11, "settings": {}, "recentFiles": [], "currentSession": {}})";
  // Saving answers the same error as loading even though its arguments are valid, so it too looks
  // at the stored version. The load is handed a settings argument it has no use for, which does
  // not disturb it.
  for (const char* command : {"load_settings", "save_settings"}) {
    EXPECT_EQ(invoke(command, R"({"settings":{}})"),
              error("Storage schema version 11 is newer than supported version 10."))
        << command;
  }
}

}  // namespace
}  // namespace quenbar::commands
