/*
 * Answers WebKit requests on the application scheme from the embedded assets. Registration ties
 * the handler to the scheme and passes the application context as its user data; the handler then
 * looks up the path, wraps the bytes in a stream and finishes the request with either a response
 * or a not-found error.
 */
#include "platform/asset_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

namespace quenbar::platform {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto* context = static_cast<const config::AppContext*>(data);
  std::optional<assets::ServedAsset> asset =
      context->assets.serve(webkit_uri_scheme_request_get_path(request));
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found: %s",
                                webkit_uri_scheme_request_get_path(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }

  // Taken before the move below, which leaves `asset->bytes` without its contents.
  const gsize length = asset->bytes.size();
  // The string moves to the heap so that GBytes can point at its data without a copy; the free
  // function deletes it when the last reference goes, which may be after this handler returns.
  auto* owned = new std::string(std::move(asset->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The stream holds its own reference to the bytes, as the response does to the stream further
  // down.
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  g_object_unref(stream);
  const std::string content_type(asset->content_type);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  // Once headers are set the content type above is no longer used: it goes in here too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  if (asset->is_page()) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                config::page_policy(asset->script_hashes).c_str());
  }
  // The response takes ownership of the headers, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, const config::AppContext& context) {
  const std::string scheme(config::kScheme);
  // WebKit takes a non-const pointer, but the handler casts it back to const. No destroy function
  // is given, as the context is not owned.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve,
                                         const_cast<config::AppContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace quenbar::platform
