#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "core/json/value.hpp"

namespace quenbar::platform {

// The native dialogs the page may open: file open and save, and the yes/no question.
// Main thread only. Each call answers exactly once through `done`: ok with the JSON of the
// answer (a path, a list of paths, null when dismissed, or true/false for the question), or
// not ok with an error text that names the dialog.
class Dialogs {
 public:
  using Done = std::function<void(bool ok, std::string text)>;

  void set_parent(GtkWindow* parent) { parent_ = parent; }

  // Options as the page sends them: title, defaultPath, filters [{name, extensions}],
  // multiple, directory, canCreateDirectories (fileAccessMode has no meaning here).
  void open(const json::Value& options, Done done);
  void save(const json::Value& options, Done done);
  void confirm(const std::string& message, const std::string& title, Done done);

 private:
  void choose_file(bool saving, const json::Value& options, Done done);

  GtkWindow* parent_ = nullptr;
};

// "/a/report" with "html" -> "/a/report.html"; a path already ending in ".HTML" stays.
std::string with_extension(const std::string& path, const std::string& extension);

// "wav" -> "*.[wW][aA][vV]": GTK's patterns are case-sensitive, the page's extensions are not.
std::string case_insensitive_pattern(const std::string& extension);

}  // namespace quenbar::platform
