#include "core/commands/production/official_links.hpp"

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

// White space anywhere, the control characters that are not white space, and the invisible
// format characters (zero-width ones, direction marks that make an address read otherwise
// than it leads): none of them belongs in an address handed to the desktop.
bool has_space_or_control(std::string_view text) {
  for (char32_t c : storage::decode_scalar_values(text)) {
    if (storage::is_unicode_white_space(c) || c <= 0x08 || (c >= 0x0E && c <= 0x1F) ||
        (c >= 0x7F && c <= 0x9F) || storage::is_unicode_format_character(c)) {
      return true;
    }
  }
  return false;
}

void open_checked(std::string_view url, std::span<const std::string> hosts,
                  std::string_view validation_label, std::string_view launcher_label,
                  const dispatch::Launcher& launcher) {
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
  if (!trimmed.starts_with(kScheme)) {
    return std::string(label) + " must use HTTPS.";
  }
  const std::size_t slash = trimmed.find('/', kScheme.size());
  if (slash == std::string_view::npos) {
    return std::string(label) + " must include an official path.";
  }
  const std::string_view host = trimmed.substr(kScheme.size(), slash - kScheme.size());
  const std::string_view path = trimmed.substr(slash + 1);
  const bool allowed = host.find('@') == std::string_view::npos &&
                       host.find(':') == std::string_view::npos && !path.empty() &&
                       !has_space_or_control(trimmed) &&
                       std::find(hosts.begin(), hosts.end(), host) != hosts.end();
  if (!allowed) {
    return std::string(label) + " is not allowlisted.";
  }
  return std::nullopt;
}

void open_daw_manual(std::string_view source_url, const dispatch::Launcher& launcher) {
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
    return json::Value();
  });
  table.add("open_plugin_product_page", Mode::Sync, [](const Args& args, AppHandle& app) {
    production::open_plugin_product_page(args.required<std::string>("productUrl"), app.launcher());
    return json::Value();
  });
}

}  // namespace quenbar::commands
