/*
 * Opens web pages for two commands, but only at addresses that pass a check against a fixed host
 * list. Each handler calls an open function that picks the list and the labels; open_checked then
 * trims the address, has validate_official_url judge it, and either throws the refusal as invalid
 * input or hands the address to the launcher. The check compares plain text without a URL parser,
 * so a host must equal a list entry character for character.
 */
#include "core/commands/production/official_links.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "core/commands/external.hpp"
#include "core/commands/production/official_hosts.hpp"
#include "core/commands/registry.hpp"
#include "core/dispatch/command_error.hpp"
#include "core/dispatch/command_table.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::production {
namespace {

constexpr std::string_view kScheme = "https://";

// Nothing in an address handed to the desktop may be invisible or read otherwise than where it
// leads: white space, control characters, format characters (zero-width ones, direction
// marks), every other code point that fonts draw as nothing (the default-ignorable ones, such
// as variation selectors and the Hangul fillers, and the blank braille pattern), and private-use
// and noncharacter code points, which have no agreed look at all.
bool is_hidden(char32_t c) {
  const auto point = static_cast<UChar32>(c);
  // The control ranges leave out 0x09 to 0x0D, tab to carriage return, because Unicode counts
  // those as white space.
  return storage::is_unicode_white_space(c) || c <= 0x08 || (c >= 0x0E && c <= 0x1F) ||
         (c >= 0x7F && c <= 0x9F) || storage::is_unicode_format_character(c) || c == 0x2800 ||
         u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         u_hasBinaryProperty(point, UCHAR_NONCHARACTER_CODE_POINT) ||
         u_charType(point) == U_PRIVATE_USE_CHAR;
}

bool has_hidden_character(std::string_view text) {
  // The test needs code points, not bytes: the letter U+00DF is stored in UTF-8 as C3 9F, and its
  // second byte alone would fall in the control range 0x7F to 0x9F.
  const std::u32string values = storage::decode_scalar_values(text);
  return std::any_of(values.begin(), values.end(), is_hidden);
}

void open_checked(std::string_view url, std::span<const std::string> hosts,
                  std::string_view validation_label, std::string_view launcher_label,
                  const dispatch::Launcher& launcher) {
  // The same trimmed copy is checked and opened, so the launcher gets exactly the text that was
  // judged.
  const std::string trimmed(storage::trim_unicode_white_space(url));
  if (auto refusal = validate_official_url(trimmed, hosts, validation_label)) {
    throw dispatch::CommandError(dispatch::ErrorKind::InvalidInput, *refusal);
  }
  external::open_url(trimmed, launcher_label, launcher);
}

}  // namespace

std::optional<std::string> validate_official_url(std::string_view url,
                                                 std::span<const std::string> hosts,
                                                 std::string_view label) {
  const std::string_view trimmed = storage::trim_unicode_white_space(url);
  // The comparison is case-sensitive, so a scheme in capitals is refused here too.
  if (!trimmed.starts_with(kScheme)) {
    return std::string(label) + " must use HTTPS.";
  }
  // The search starts at index 8, past the scheme's own two slashes. With an 11-character host the
  // slash is found at index 19, the host is the text from 8 to 18 and the path starts at 20.
  const std::size_t slash = trimmed.find('/', kScheme.size());
  if (slash == std::string_view::npos) {
    return std::string(label) + " must include an official path.";
  }
  const std::string_view host = trimmed.substr(kScheme.size(), slash - kScheme.size());
  const std::string_view path = trimmed.substr(slash + 1);
  // A user name, port, query mark or backslash before the first slash stays part of the host text,
  // which then matches no plain host name. Subdomains of a listed host fail the exact match as
  // well, and a lone slash after the host leaves the path empty.
  const bool allowed = host.find('@') == std::string_view::npos &&
                       host.find(':') == std::string_view::npos && !path.empty() &&
                       !has_hidden_character(trimmed) &&
                       std::find(hosts.begin(), hosts.end(), host) != hosts.end();
  if (!allowed) {
    return std::string(label) + " is not allowlisted.";
  }
  return std::nullopt;
}

void open_daw_manual(std::string_view source_url, const dispatch::Launcher& launcher) {
  // The first label begins the refusal text, as in "DAW manual URL must use HTTPS."; the second
  // goes to external::open_url.
  open_checked(source_url, daw_manual_hosts(), "DAW manual URL", "DAW manual", launcher);
}

void open_plugin_product_page(std::string_view product_url, const dispatch::Launcher& launcher) {
  open_checked(product_url, plugin_product_hosts(), "Plugin product URL", "plugin product page",
               launcher);
}

}  // namespace quenbar::commands::production

namespace quenbar::commands {

void register_official_link_commands(dispatch::CommandTable& table) {
  using dispatch::AppHandle;
  using dispatch::Args;
  using dispatch::Mode;

  table.add("open_daw_manual", Mode::Sync, [](const Args& args, AppHandle& app) {
    production::open_daw_manual(args.required<std::string>("sourceUrl"), app.launcher());
    // Success has nothing to report, so a default JSON value is answered. A refusal leaves the
    // handler as the thrown CommandError.
    return json::Value();
  });
  table.add("open_plugin_product_page", Mode::Sync, [](const Args& args, AppHandle& app) {
    production::open_plugin_product_page(args.required<std::string>("productUrl"), app.launcher());
    return json::Value();
  });
}

}  // namespace quenbar::commands
