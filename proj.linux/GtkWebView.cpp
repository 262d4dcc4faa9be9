#include "GtkWebView.h"

#include "kelno/core/Log.h"
#include "kelno/view/ViewHost.h"

#include "cocos2d.h"
#include "platform/desktop/GLViewImpl.h"

#include <SDL.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

USING_NS_CC;

namespace tdgame {

namespace {

bool s_started = false;

// The page's side of the bridge, made in the main frame of the loaded page when the game publishes
// it: bd_ops_bt with a getParams that answers the params handed over with it and the bridge's other
// methods as messages to the game; script errors from then on go to the game too. Every message
// carries the token of this publication, which only this closure holds: the game's message handler
// is visible in every frame of the page, but a frame of another origin can neither read the token
// nor call the main frame's bridge, so what it sends is refused.
const char* const BRIDGE_SCRIPT = R"((function () {
  var params = %s, token = %s;
  var handler = window.webkit.messageHandlers.bd_ops_bt;
  function post(op, arg) { handler.postMessage({op: op, arg: arg === undefined ? "" : String(arg), token: token}); }
  var bridge = { getParams: function () { return params; } };
  %s.forEach(function (name) { bridge[name] = function (arg) { post(name, arg); }; });
  Object.defineProperty(window, "bd_ops_bt", {value: Object.freeze(bridge), enumerable: true, configurable: true});
  window.addEventListener("error", function (e) { post("__exception", e.message); });
})();)";

// A UTF-8 text as a JavaScript string literal.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
            out += buffer;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // U+2028 and U+2029 end a line inside a literal.
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Where a frame of the game's screen (points, from its top left) lies on the desktop, in pixels:
// through the window's letterbox when it has been resized.
Rect desktopRect(const Rect& frame) {
    GLView* view = Director::getInstance()->getOpenGLView();
    auto* desktop = dynamic_cast<GLViewImpl*>(view);
    if (desktop == nullptr || desktop->getWindow() == nullptr) {
        return frame;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(desktop->getWindow(), &x, &y);
    const Rect pixels = desktop->screenToWindowPixels(frame);
    return Rect(x + pixels.origin.x, y + pixels.origin.y, pixels.size.width, pixels.size.height);
}

// A new secret for each publication of a bridge: 128 random bits in hexadecimal.
std::string newToken() {
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof(part), "%08x", static_cast<unsigned>(source()));
        token += part;
    }
    return token;
}

// The text of a property of a message object; empty when the message is no object or the property
// is no string.
std::string stringProperty(JSCValue* message, const char* name) {
    if (!jsc_value_is_object(message)) {
        return std::string();
    }
    JSCValue* value = jsc_value_object_get_property(message, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars != nullptr ? chars : "";
        g_free(chars);
    }
    g_object_unref(value);
    return text;
}

class GtkWebView;
std::set<GtkWebView*>& liveViews() {
    static std::set<GtkWebView*> views;
    return views;
}

class GtkWebView final : public kelno::web::WebView {
public:
    GtkWebView() {
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        g_object_ref_sink(m_view);
        m_content = webkit_web_view_get_user_content_manager(m_view);
        WebKitSettings* settings = webkit_web_view_get_settings(m_view);
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        g_signal_connect(m_content, "script-message-received::bd_ops_bt", G_CALLBACK(onScriptMessage), this);
        webkit_user_content_manager_register_script_message_handler(m_content, "bd_ops_bt");
        g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
        m_window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        liveViews().insert(this);
    }

    ~GtkWebView() override {
        liveViews().erase(this);
        g_signal_handlers_disconnect_by_data(m_content, this);
        g_signal_handlers_disconnect_by_data(m_view, this);
        webkit_user_content_manager_unregister_script_message_handler(m_content, "bd_ops_bt");
        gtk_widget_destroy(m_window);
        g_object_unref(m_view);
    }

    void setFrame(const Rect& frame) override {
        m_frame = frame;
        place();
    }
    Rect getFrame() const override { return m_frame; }

    void setAlpha(float alpha) override {
        m_alpha = alpha;
        show();
    }
    float getAlpha() const override { return m_alpha; }

    void setDelegate(kelno::web::WebViewDelegate* delegate) override { m_delegate = delegate; }

    // Web addresses only: a local file, a script or a data address is refused as a failed load.
    // (WebKit itself keeps a web page from going to a local file.)
    void loadRequest(const std::string& url) override {
        if (!kelno::web::isWebAddress(url)) {
            kelno::logTag("WebView", "not a web address, not loaded: %s", url.c_str());
            m_failed = true;
            if (m_delegate != nullptr) {
                m_delegate->didFailLoadWithError(this, "Only web addresses (http, https) are loaded.");
            }
            return;
        }
        m_failed = false;
        webkit_web_view_load_uri(m_view, url.c_str());
        show();
    }

    void removeFromSuperview() override {
        m_delegate = nullptr;
        m_removed = true;
        gtk_widget_hide(m_window);
        webkit_web_view_stop_loading(m_view);
    }

    // Into the main frame of the page that has loaded: a page that loads after it has no bridge
    // until it gets its own.
    void setPageBridge(std::shared_ptr<kelno::web::PageBridge> bridge) override {
        m_bridge = std::move(bridge);
        m_token.clear();
        if (!m_bridge) {
            return;
        }
        m_token = newToken();
        std::string methods;
        for (const std::string& name : m_bridge->getMethods()) {
            methods += (methods.empty() ? "[" : ",") + quote(name);
        }
        methods += methods.empty() ? "[]" : "]";
        char* source = g_strdup_printf(BRIDGE_SCRIPT, quote(m_bridge->getParams()).c_str(), quote(m_token).c_str(),
                                       methods.c_str());
        evaluate(source);
        g_free(source);
    }

    void callPageFunction(const std::string& name) override {
        evaluate("if (typeof window[" + quote(name) + "] === \"function\") { window[" + quote(name) + "](); }");
    }

    std::string getUserAgent() override {
        const char* agent = webkit_settings_get_user_agent(webkit_web_view_get_settings(m_view));
        return agent != nullptr ? agent : "";
    }

    // Follows the game window when it moves or is resized.
    void place() {
        const Rect placed = desktopRect(m_frame);
        const int width = static_cast<int>(placed.size.width);
        const int height = static_cast<int>(placed.size.height);
        const int left = static_cast<int>(placed.origin.x);
        const int top = static_cast<int>(placed.origin.y);
        if (width <= 0 || height <= 0 || (left == m_placed[0] && top == m_placed[1] && width == m_placed[2] &&
                                          height == m_placed[3])) {
            return;
        }
        m_placed[0] = left;
        m_placed[1] = top;
        m_placed[2] = width;
        m_placed[3] = height;
        gtk_widget_set_size_request(m_window, width, height);
        gtk_window_resize(GTK_WINDOW(m_window), width, height);
        gtk_window_move(GTK_WINDOW(m_window), left, top);
    }

private:
    // A view of alpha 0 is not on the screen; any other alpha shows it (with that opacity where the
    // desktop composites windows).
    void show() {
        if (m_removed) {
            return;
        }
        if (m_alpha <= 0) {
            gtk_widget_hide(m_window);
            return;
        }
        place();
        gtk_widget_set_opacity(m_window, m_alpha);
        gtk_widget_show_all(m_window);
        // Without a window manager every window sits where it is put, the newest on top.
        if (GdkWindow* window = gtk_widget_get_window(m_window)) {
            gdk_window_raise(window);
        }
    }

    void evaluate(const std::string& script) {
        webkit_web_view_evaluate_javascript(m_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // A message reaches the bridge only when it carries the token of the bridge published into
    // the page now shown (so it comes from that page's main frame) and names one of the bridge's
    // methods (or reports a script error).
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        JSCValue* message = webkit_javascript_result_get_js_value(result);
        const std::string method = stringProperty(message, "op");
        const std::string argument = stringProperty(message, "arg");
        // The bridge may close this view: keep it alive through the call.
        std::shared_ptr<kelno::web::PageBridge> bridge = self->m_bridge;
        if (!bridge || self->m_token.empty() || stringProperty(message, "token") != self->m_token) {
            kelno::logTag("WebView", "refused a page call from outside the bridge: %s", method.c_str());
            return;
        }
        if (method == "__exception") {
            bridge->onPageException(argument);
            return;
        }
        const std::vector<std::string> methods = bridge->getMethods();
        if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
            kelno::logTag("WebView", "refused a page call the bridge does not have: %s", method.c_str());
            return;
        }
        bridge->onPageCall(method, argument);
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        if (event == WEBKIT_LOAD_COMMITTED) {
            // Another document is shown: the bridge of the last one answers no more.
            self->m_bridge.reset();
            self->m_token.clear();
        }
        if (self->m_delegate == nullptr) {
            return;
        }
        if (event == WEBKIT_LOAD_STARTED) {
            self->m_failed = false;
            self->m_delegate->webViewDidStartLoad(self);
        } else if (event == WEBKIT_LOAD_FINISHED && !self->m_failed) {
            self->m_delegate->webViewDidFinishLoad(self);
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        self->m_failed = true;
        if (self->m_delegate != nullptr) {
            self->m_delegate->didFailLoadWithError(self, error != nullptr ? error->message : "load failed");
        }
        return TRUE;
    }

    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    GtkWidget* m_window = nullptr;
    Rect m_frame;
    float m_alpha = 1.0f;
    bool m_failed = false;
    bool m_removed = false;
    int m_placed[4] = {-1, -1, -1, -1};
    kelno::web::WebViewDelegate* m_delegate = nullptr;
    std::shared_ptr<kelno::web::PageBridge> m_bridge;
    // The secret of the bridge's publication; empty while the page shown has no bridge.
    std::string m_token;
};

void schedulePump() {
    static int target = 0;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled("kelno.gtk", &target)) {
        scheduler->schedule([](float) { GtkWebViews::pump(); }, &target, 0, false, "kelno.gtk");
    }
}

} // namespace

bool GtkWebViews::start() {
    if (s_started) {
        return true;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        kelno::logTag("WebView", "no display for web views: pages open in the system's browser");
        return false;
    }
    s_started = true;
    return true;
}

kelno::web::WebViewFactory GtkWebViews::factory() {
    return []() -> std::unique_ptr<kelno::web::WebView> {
        if (!s_started) {
            return nullptr;
        }
        schedulePump();
        return std::make_unique<GtkWebView>();
    };
}

void GtkWebViews::pump() {
    if (!s_started) {
        return;
    }
    for (GtkWebView* view : liveViews()) {
        view->place();
    }
    // A bounded number of events per frame keeps the game's frame rate.
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

bool openInBrowser(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        return false;
    }
    // The address is one argument of the program: nothing in it reaches a shell.
    char* const arguments[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    // xdg-open hands the address on and ends; its exit is collected so that no zombie stays.
    std::thread([child]() { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace tdgame
