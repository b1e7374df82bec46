/*
 * Takes the page's messages and sends one answer to each. A message's reply object is wrapped in a
 * shared handle, its command and arguments are checked, and the request then goes either to the
 * dispatcher or, for names starting with "plugin:", through the permission check to the shell's
 * own operations. Dispatcher answers come back through the main loop, while shell operations
 * answer directly on the main thread. The handle is copied into whatever callback will answer, so
 * the reply lives as long as somebody still owes it.
 */
#include "platform/bridge.hpp"

#include <utility>

#include "core/dispatch/command_error.hpp"
#include "core/dispatch/error_kind.hpp"
#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "platform/config/app_config.hpp"

namespace quenbar::platform {

// One answer owed to the page. WebKit and JSC objects are touched on the main thread only:
// whichever thread drops the last reference, the release itself is posted to the main loop.
class Bridge::PendingReply {
 public:
  // Takes its own reference on both objects, because the caller's are only lent for the length of
  // the signal and the answer may come much later.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  // Must run on the main thread. The deleter set in create() sees to that, so never delete a
  // PendingReply directly.
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  // A copy would release the same two references a second time.
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // The custom deleter does not delete: it queues the deletion on the main loop. That lets a
  // dispatcher thread hold and drop handles freely.
  static ReplyHandle create(WebKitScriptMessageReply* reply, JSCContext* context) {
    return ReplyHandle(new PendingReply(reply, context), [](PendingReply* pending) {
      g_idle_add_full(
          G_PRIORITY_DEFAULT,
          [](gpointer data) {
            delete static_cast<PendingReply*>(data);
            return G_SOURCE_REMOVE;
          },
          pending, nullptr);
    });
  }

  // Main thread. The text is the JSON of the value when ok, the error text otherwise.
  void answer(const dispatch::Answer& answer) {
    // The first answer wins and later ones are dropped, so the page's promise is settled once even
    // if two paths answer.
    if (answered_) {
      return;
    }
    answered_ = true;
    JSCValue* envelope = nullptr;
    // Success and failure differ in shape: success is one JavaScript string holding JSON, such as
    // {"ok":2}, and failure is an object with `err` and `kind` properties.
    if (answer.ok) {
      // The answer travels as the core's JSON text: an object handed across to the page loses
      // its key order, and the page compares some records as text.
      envelope = jsc_value_new_string(context_, valid_utf8("{\"ok\":" + answer.text + "}").c_str());
    } else {
      envelope = jsc_value_new_object(context_, nullptr, nullptr);
      JSCValue* err = jsc_value_new_string(context_, valid_utf8(answer.text).c_str());
      jsc_value_object_set_property(envelope, "err", err);
      // The envelope holds its own reference once the property is set, so the local one is given
      // up here.
      g_object_unref(err);
      const std::string kind(dispatch::error_kind_name(answer.kind));
      JSCValue* kind_value = jsc_value_new_string(context_, kind.c_str());
      jsc_value_object_set_property(envelope, "kind", kind_value);
      g_object_unref(kind_value);
    }
    webkit_script_message_reply_return_value(reply_, envelope);
    g_object_unref(envelope);
  }

 private:
  // JSC strings are made from UTF-8, and an answer may carry bytes that are not, for instance from
  // a file name. Such bytes become U+FFFD instead of spoiling the whole answer.
  static std::string valid_utf8(const std::string& text) {
    std::unique_ptr<gchar, decltype(&g_free)> fixed(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    return fixed.get();
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  // A plain bool is enough because answer() runs on the main thread only.
  bool answered_ = false;
};

namespace {

// Carries the handle and the answer through the single pointer that a main loop callback can take.
struct PendingAnswer {
  Bridge::ReplyHandle reply;
  dispatch::Answer answer;
};

// From a dispatcher thread to the main loop, in the order the answers were given.
void answer_later(Bridge::ReplyHandle reply, dispatch::Answer answer) {
  // Adding an idle source is allowed from another thread. Sources of equal priority run in the
  // order they were added, which keeps the answers in order, and the default priority puts them
  // ahead of GTK's redraws.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) {
        // Owning the pointer here frees the answer and drops this copy of the handle when the
        // callback returns.
        std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
        pending->reply->answer(pending->answer);
        return G_SOURCE_REMOVE;
      },
      new PendingAnswer{std::move(reply), std::move(answer)}, nullptr);
}

// The text is shown as plain text and need not be JSON, unlike that of value().
dispatch::Answer refusal(dispatch::ErrorKind kind, std::string text) {
  return {false, std::move(text), kind};
}

// The argument must already be valid JSON, since answer() splices it unchanged between {"ok": and
// the closing brace. An operation with no result passes "null".
dispatch::Answer value(std::string json) {
  return {true, std::move(json)};
}

// Takes ownership of a GLib string and frees it. Null gives an empty string.
std::string take_string(gchar* raw) {
  std::string text = raw != nullptr ? raw : "";
  g_free(raw);
  return text;
}

}  // namespace

Bridge::Bridge(dispatch::Dispatcher& dispatcher, EventHub& events, Dialogs& dialogs,
               WindowControl& window)
    : dispatcher_(dispatcher), events_(events), dialogs_(dialogs), window_(window) {}

// The name after "::" in the signal must equal the registered handler name, or the messages do not
// arrive here. The signal keeps a bare pointer to this bridge, which must therefore outlive the
// page's messages.
void Bridge::attach(WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "quenbar",
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::quenbar",
                   G_CALLBACK(&Bridge::on_message), this);
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self) {
  ReplyHandle handle = PendingReply::create(reply, jsc_value_get_context(message));
  static_cast<Bridge*>(self)->handle(message, handle);
  // TRUE marks the message as handled, even where the answer is still to come through a copy of
  // the handle.
  return TRUE;
}

void Bridge::handle(JSCValue* message, const ReplyHandle& reply) {
  constexpr const char* kMalformed =
      "malformed bridge message: expected an object with a string `cmd` and an object `args`";
  // Arrays are objects in JavaScript too, so they need a test of their own.
  if (!jsc_value_is_object(message) || jsc_value_is_array(message)) {
    reply->answer(refusal(dispatch::ErrorKind::InvalidArguments, kMalformed));
    return;
  }
  JSCValue* cmd_value = jsc_value_object_get_property(message, "cmd");
  bool named = jsc_value_is_string(cmd_value);
  std::string command = named ? take_string(jsc_value_to_string(cmd_value)) : std::string();
  g_object_unref(cmd_value);
  if (!named || command.empty()) {
    reply->answer(refusal(dispatch::ErrorKind::InvalidArguments, kMalformed));
    return;
  }

  JSCValue* args_value = jsc_value_object_get_property(message, "args");
  std::string args_json = "{}";
  // Only a missing `args` becomes an empty object. An explicit null stays the text "null" and is
  // left for the receiver to judge.
  if (!jsc_value_is_undefined(args_value)) {
    JSCContext* context = jsc_value_get_context(args_value);
    gchar* raw = jsc_value_to_json(args_value, 0);
    if (raw == nullptr || jsc_context_get_exception(context) != nullptr) {
      // Clears the exception so that it does not stay pending on the page's context after this
      // message.
      jsc_context_clear_exception(context);
      g_free(raw);
      g_object_unref(args_value);
      reply->answer(
          refusal(dispatch::ErrorKind::InvalidArguments,
                  dispatch::invalid_args_text(command, "the arguments cannot be read as JSON")));
      return;
    }
    args_json = take_string(raw);
  }
  g_object_unref(args_value);

  // Counts bytes of JSON text, for both kinds of command. The limit is 75,497,472 bytes; a 16 MiB
  // PDF at four characters a byte takes 67,108,864, which leaves 8 MiB for the rest.
  if (args_json.size() > kMaxArgumentBytes) {
    reply->answer(
        refusal(dispatch::ErrorKind::InvalidArguments,
                dispatch::invalid_args_text(
                    command, "the arguments are too large (" + std::to_string(args_json.size()) +
                                 " bytes; at most " + std::to_string(kMaxArgumentBytes) + ")")));
    return;
  }

  if (command.starts_with("plugin:")) {
    run_operation(command, args_json, reply);
    return;
  }
  // Synchronous commands run on the dispatcher's command thread, never on this one.
  dispatcher_.submit(std::move(command), std::move(args_json),
                     [reply](dispatch::Answer answer) { answer_later(reply, std::move(answer)); });
}

void Bridge::run_operation(const std::string& command, const std::string& args_json,
                           const ReplyHandle& reply) {
  // Drops the seven characters of the prefix: "plugin:event|ready" becomes "event|ready", the form
  // the permission list uses.
  const std::string operation = command.substr(std::string_view("plugin:").size());
  // Permission comes before parsing, so a name that is not on the list is refused as not permitted
  // whatever its arguments are.
  if (!config::is_permitted(operation, window_.window_label())) {
    reply->answer(refusal(
        dispatch::ErrorKind::NotPermitted,
        "command " + command + " not allowed on window " + std::string(window_.window_label())));
    return;
  }
  json::Value args;
  try {
    args = json::parse(args_json, json::DuplicateKeys::LastWins);
  } catch (const json::Error& error) {
    reply->answer(refusal(dispatch::ErrorKind::InvalidArguments,
                          dispatch::invalid_args_text(command, error.what())));
    return;
  }
  // Valid JSON may still be null or a number, and the lookups below need an object.
  if (!args.is_object()) {
    reply->answer(
        refusal(dispatch::ErrorKind::InvalidArguments,
                dispatch::invalid_args_text(command, "the arguments must be a JSON object")));
    return;
  }
  // A missing key and a value that is not a string both read as empty text.
  auto text_arg = [&args](std::string_view key) -> std::string {
    const json::Value* value = args.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
  };
  // A dialog's only failure is the dialog itself.
  auto done = [reply](bool ok, std::string text) {
    // Holds a copy of the handle, so the reply survives until the user closes the dialog. The kind
    // is read only when `ok` is false.
    reply->answer({ok, std::move(text), dispatch::ErrorKind::Dialog});
  };

  if (operation == "event|ready") {
    events_.set_page_ready(true);
    reply->answer(value("null"));
  } else if (operation == "event|listen" || operation == "event|unlisten") {
    // Other event names are accepted and answered, but change nothing here.
    if (text_arg("event") == "window:close-requested") {
      window_.set_close_listened(operation == "event|listen");
    }
    reply->answer(value("null"));
  } else if (operation == "window|scale_factor") {
    reply->answer(value(std::to_string(window_.scale_factor())));
  } else if (operation == "window|destroy") {
    // Answered first, while the window that shows the page has not yet been told to go.
    reply->answer(value("null"));
    window_.destroy_window();
  } else if (operation == "dialog|open" || operation == "dialog|save") {
    const json::Value* options = args.find("options");
    // Used where the page sent no options. It and `args` end with this call, which works because
    // the dialogs read their options before returning and keep no reference.
    json::Value none;
    if (operation == "dialog|open") {
      dialogs_.open(options != nullptr ? *options : none, done);
    } else {
      dialogs_.save(options != nullptr ? *options : none, done);
    }
  } else if (operation == "dialog|confirm") {
    const json::Value* message = args.find("message");
    if (message == nullptr || !message->is_string()) {
      reply->answer(refusal(dispatch::ErrorKind::InvalidArguments,
                            "Confirmation dialog needs a `message` text."));
      return;
    }
    std::string title = text_arg("title");
    dialogs_.confirm(message->as_string(),
                     title.empty() ? std::string(config::AppConfig{}.product_name) : title, done);
  } else {
    // Each operation now on the permission list has a branch above, so this is reached only when
    // the list gains a name without one.
    reply->answer(
        refusal(dispatch::ErrorKind::UnknownCommand, dispatch::unknown_command_text(command)));
  }
}

}  // namespace quenbar::platform
