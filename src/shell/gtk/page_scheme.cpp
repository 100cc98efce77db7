/*
 * Answers the web view's requests for the program's scheme from the assets in memory.
 * registerPageScheme hands a PageAssets to the web context, which passes it to servePage for each
 * request; servePage looks up the path, and respond wraps the result in a stream with status and
 * headers.
 */
#include "shell/gtk/page_scheme.h"

#include "shell/page_assets.h"

namespace tarnwick::shell::gtk {
namespace {

void respond(WebKitURISchemeRequest* request, std::string_view body, guint status, const char* reason,
             const char* mimeType) {
    // The stream reads body in place without copying it, so the bytes must outlive this call:
    // WebKit may read them after it returns.
    GInputStream* stream = g_memory_input_stream_new_from_data(body.data(), gssize(body.size()), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(body.size()));
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_response_set_content_type(response, mimeType);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", mimeType);
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void servePage(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const PageAssets*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    PageResponse answer = RespondTo(*assets, path != nullptr ? path : "");
    // Named copies give the C calls null-terminated text that lasts until respond returns.
    std::string reason(answer.Reason), mimeType(answer.MimeType);
    respond(request, answer.Body, guint(answer.Status), reason.c_str(), mimeType.c_str());
}

}  // namespace

void registerPageScheme(WebKitWebContext* context, std::span<const Asset> assets) {
    // The context owns the PageAssets and deletes it through the callback.
    webkit_web_context_register_uri_scheme(context, kPageScheme, servePage, new PageAssets(assets),
                                           [](gpointer data) { delete static_cast<PageAssets*>(data); });
}

}  // namespace tarnwick::shell::gtk
