#pragma once

#include <webkit2/webkit2.h>

#include "platform/config/app_context.hpp"

namespace quenbar::platform {

// Serves the embedded interface on the application scheme, registered secure and
// CORS-enabled. Each response carries its content type and "X-Content-Type-Options: nosniff";
// a page also carries its content security policy. The context must outlive `web_context`.
void register_asset_scheme(WebKitWebContext* web_context, const config::AppContext& context);

}  // namespace quenbar::platform
