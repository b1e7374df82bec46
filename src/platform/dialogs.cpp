/*
 * Shows GTK's file choosers and question boxes and reports each result as JSON text through a
 * callback. A request is read from its JSON options, its callback is stored in a heap-allocated
 * Pending, and the dialog is shown without blocking. The dialog's response signal later hands the
 * Pending back to a handler, which frees it and calls the callback. In the test build the answers
 * come from a file and the callback runs before the request returns.
 */
#include "platform/dialogs.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "core/json/writer.hpp"

#ifdef QUENBAR_E2E
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#endif

namespace quenbar::platform {
namespace {

// Gives null for options that are not an object, so callers can look up a key without checking the
// type first.
const json::Value* member(const json::Value& options, std::string_view key) {
  return options.is_object() ? options.find(key) : nullptr;
}

// Tells a missing or non-text value (nullopt) from a text that is empty.
std::optional<std::string> text_member(const json::Value& options, std::string_view key) {
  const json::Value* value = member(options, key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return value->as_string();
}

// Only a real JSON true counts; the text "true" or the number 1 reads as false.
bool flag_member(const json::Value& options, std::string_view key) {
  const json::Value* value = member(options, key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

// What a response handler needs after the request has returned. It is made with new when the
// dialog is shown and owned by the handler from then on.
struct Pending {
  Dialogs::Done done;
  bool multiple = false;
  // A save whose first filter names an extension: it is added to a chosen name that lacks it
  // before the overwrite question, so the question is asked about the file actually written.
  std::string extension;
  // The window that an overwrite question is attached to. A confirmation leaves it null.
  GtkWindow* parent = nullptr;
};

// The first extension of the first filter, for a save dialog.
std::string expected_extension(const json::Value& options) {
  // Each level is checked because the page supplies it. Filters of [{"extensions":["m3u","txt"]}]
  // give "m3u"; any other shape gives an empty string, meaning that no extension is expected.
  const json::Value* filters = member(options, "filters");
  if (filters == nullptr || !filters->is_array() || filters->as_array().empty()) {
    return {};
  }
  const json::Value* extensions = member(filters->as_array().front(), "extensions");
  if (extensions == nullptr || !extensions->is_array() || extensions->as_array().empty() ||
      !extensions->as_array().front().is_string()) {
    return {};
  }
  return extensions->as_array().front().as_string();
}

#ifdef QUENBAR_E2E
// The test build never shows a dialog: answers come from a queue the test fills, the file
// named by QUENBAR_E2E_DIALOG_ANSWERS with one JSON value per line (first line first), and
// each request is logged to QUENBAR_E2E_DIALOG_LOG as one JSON line. An empty queue
// dismisses the dialog.
std::string queued_answer(std::string_view kind, const json::Value& request,
                          const char* dismissed) {
  // The request is logged before the answer is looked up, so a dismissed dialog is logged too.
  if (const char* log = std::getenv("QUENBAR_E2E_DIALOG_LOG"); log != nullptr) {
    json::Value line = json::Value::object();
    line.set("kind", json::Value(kind));
    line.set("request", request);
    std::ofstream(log, std::ios::app) << json::write_compact(line) << "\n";
  }
  const char* path = std::getenv("QUENBAR_E2E_DIALOG_ANSWERS");
  if (path == nullptr) {
    return dismissed;
  }
  std::ifstream in(path);
  std::string first;
  if (!std::getline(in, first) || first.empty()) {
    return dismissed;
  }
  // The remaining lines must be read before the file is reopened below, since opening it with
  // trunc empties it.
  std::string rest((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::ofstream(path, std::ios::trunc) << rest;
  return first;
}
#endif

// Runs once per question and takes back the pair that ask_overwrite() allocated.
void overwrite_answered(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<std::pair<Pending, std::string>> asked(
      static_cast<std::pair<Pending, std::string>*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Cancelling, or closing the question, is no error: the callback gets ok with "null", the same
  // answer as a dismissed file dialog.
  asked->first.done(true, response == GTK_RESPONSE_ACCEPT
                              ? json::write_compact(json::Value(asked->second))
                              : std::string("null"));
}

// GTK's own wording, in the user's language, for a file that the added extension made clash.
void ask_overwrite(std::unique_ptr<Pending> pending, std::string path) {
  // The question shows only the file's name, while the full path travels on to the handler.
  std::unique_ptr<gchar, decltype(&g_free)> name(g_path_get_basename(path.c_str()), &g_free);
  GtkWidget* question = gtk_message_dialog_new(
      pending->parent,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      g_dgettext("gtk30", "A file named “%s” already exists.  Do you want to replace it?"),
      name.get());
  gtk_dialog_add_buttons(GTK_DIALOG(question), g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                         g_dgettext("gtk30", "_Replace"), GTK_RESPONSE_ACCEPT, nullptr);
  // Pressing Enter cancels, so replacing a file takes a deliberate choice.
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
  // The callback moves from the old Pending into this pair, so from here on only
  // overwrite_answered() can call it.
  auto* asked = new std::pair<Pending, std::string>(std::move(*pending), std::move(path));
  g_signal_connect(question, "response", G_CALLBACK(overwrite_answered), asked);
  gtk_widget_show(question);
}

void file_chosen(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  // Stays as it is unless the user accepts, and is then written as JSON null.
  json::Value answer;
  if (response == GTK_RESPONSE_ACCEPT) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    json::Value paths = json::Value::array();
    for (GSList* item = names; item != nullptr; item = item->next) {
      paths.push_back(json::Value(static_cast<const char*>(item->data)));
    }
    // The list and its strings belong to us; the paths were copied into JSON values above.
    g_slist_free_full(names, g_free);
    // With multiple selection the answer is an array even for one file; otherwise it is a single
    // text.
    if (pending->multiple) {
      answer = std::move(paths);
    } else if (!paths.as_array().empty()) {
      answer = paths.as_array().front();
    }
  }
  // A native dialog belongs to whoever created it and is released here, once nothing more is read
  // from the chooser.
  g_object_unref(dialog);
  if (!pending->extension.empty() && answer.is_string()) {
    std::string chosen = with_extension(answer.as_string(), pending->extension);
    if (chosen != answer.as_string() && g_file_test(chosen.c_str(), G_FILE_TEST_EXISTS)) {
      ask_overwrite(std::move(pending), std::move(chosen));
      return;
    }
    answer = json::Value(chosen);
  }
  pending->done(true, json::write_compact(answer));
}

void question_answered(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Closing the box without choosing counts as a no.
  pending->done(true, response == GTK_RESPONSE_YES ? "true" : "false");
}

}  // namespace

// Compares the ending without regard to ASCII case. With the extension "pdf", "a/Report.PDF" is
// returned unchanged and "a/Report" becomes "a/Report.pdf".
std::string with_extension(const std::string& path, const std::string& extension) {
  const std::string suffix = "." + extension;
  if (path.size() >= suffix.size() &&
      g_ascii_strcasecmp(path.c_str() + path.size() - suffix.size(), suffix.c_str()) == 0) {
    return path;
  }
  return path + suffix;
}

// The filter pattern itself is case-sensitive, so each letter becomes a pair: "mp3" gives
// "*.[mM][pP]3".
std::string case_insensitive_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    char lower = g_ascii_tolower(c);
    char upper = g_ascii_toupper(c);
    if (lower != upper) {
      // Lower and upper case differ only for ASCII letters; digits, dots and the bytes of other
      // characters go on to the branches below.
      pattern += {'[', lower, upper, ']'};
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // Brackets make a wildcard character stand for itself.
      pattern += {'[', c, ']'};
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void Dialogs::open(const json::Value& options, Done done) {
  choose_file(false, options, std::move(done));
}

void Dialogs::save(const json::Value& options, Done done) {
  choose_file(true, options, std::move(done));
}

// Builds both kinds of file dialog. `done` may run before this returns, for refused options and in
// the test build, so a caller must be ready for it at once.
void Dialogs::choose_file(bool saving, const json::Value& options, Done done) {
  // Null is accepted as "no options", and every later lookup then finds nothing and falls back to
  // its default.
  if (!options.is_object() && !options.is_null()) {
    done(false, "File dialog options must be an object.");
    return;
  }
  // Folder and multiple selection have no meaning when saving, so those two flags are ignored
  // there.
  const bool directory = !saving && flag_member(options, "directory");
  const bool multiple = !saving && flag_member(options, "multiple");
#ifdef QUENBAR_E2E
  done(true, queued_answer(saving ? "save" : "open", options, "null"));
  return;
#endif
  GtkFileChooserAction action = saving      ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title = text_member(options, "title")
                          .value_or(saving      ? "Save File"
                                    : directory ? "Select Folder"
                                                : "Open File");
  // Null button labels leave GTK's own wording in place.
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), parent_, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_create_folders(chooser,
                                      saving || flag_member(options, "canCreateDirectories"));
  const std::string save_extension = saving ? expected_extension(options) : std::string();
  if (saving) {
    // With an expected extension the question waits until the extension is in the name.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, save_extension.empty());
  }

  if (const json::Value* filters = member(options, "filters"); filters && filters->is_array()) {
    for (const json::Value& entry : filters->as_array()) {
      const json::Value* extensions = member(entry, "extensions");
      // An entry without an extension list is left out instead of becoming a filter that matches
      // nothing.
      if (extensions == nullptr || !extensions->is_array()) {
        continue;
      }
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, text_member(entry, "name").value_or("").c_str());
      for (const json::Value& extension : extensions->as_array()) {
        if (extension.is_string()) {
          gtk_file_filter_add_pattern(filter,
                                      case_insensitive_pattern(extension.as_string()).c_str());
        }
      }
      // The chooser takes over the new filter's floating reference, so there is nothing to free
      // here.
      gtk_file_chooser_add_filter(chooser, filter);
    }
  }

  // For "/music/list.txt" the folder is "/music" and the name is "list.txt". The folder is opened
  // if it exists, and the name is proposed when saving.
  if (auto proposed = text_member(options, "defaultPath"); proposed && !proposed->empty()) {
    std::unique_ptr<gchar, decltype(&g_free)> base(g_path_get_basename(proposed->c_str()), &g_free);
    std::unique_ptr<gchar, decltype(&g_free)> folder(g_path_get_dirname(proposed->c_str()),
                                                     &g_free);
    // An existing folder is opened itself; splitting it would start the dialog in its parent.
    if (g_file_test(proposed->c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, proposed->c_str());
    } else {
      // A relative path such as "list.txt" has the folder ".", which would depend on the process's
      // working directory, so only an absolute path sets the folder.
      if (g_path_is_absolute(proposed->c_str()) && g_file_test(folder.get(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, folder.get());
      }
      if (saving) {
        gtk_file_chooser_set_current_name(chooser, base.get());
      } else if (g_file_test(proposed->c_str(), G_FILE_TEST_EXISTS)) {
        gtk_file_chooser_set_filename(chooser, proposed->c_str());
      }
    }
  }

  // file_chosen() frees this, so nothing here may use it once the signal is connected.
  auto* pending = new Pending{std::move(done), multiple, save_extension, parent_};
  g_signal_connect(dialog, "response", G_CALLBACK(file_chosen), pending);
  // Returns at once; the choice arrives later through the response signal.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void Dialogs::confirm(const std::string& message, const std::string& title, Done done) {
#ifdef QUENBAR_E2E
  json::Value request = json::Value::object();
  request.set("message", json::Value(message));
  request.set("title", json::Value(title));
  std::string answer = queued_answer("confirm", request, "false");
  // Any queued text other than exactly true counts as a no.
  done(true, answer == "true" ? "true" : "false");
  return;
#endif
  // The message is passed through "%s" so that a percent sign in it is shown and not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // Only the callback matters to question_answered(); the other members are placeholders.
  auto* pending = new Pending{std::move(done), false, {}, nullptr};
  g_signal_connect(dialog, "response", G_CALLBACK(question_answered), pending);
  gtk_widget_show(dialog);
}

}  // namespace quenbar::platform
