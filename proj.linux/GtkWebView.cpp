#include "GtkWebView.h"

#include "kelno/core/Log.h"
#include "kelno/view/ViewHost.h"

#include "cocos2d.h"
#include "platform/desktop/GLViewImpl.h"

#include <SDL.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

USING_NS_CC;

namespace tdgame {

namespace {

bool s_started = false;
// The display is gone (GtkWebViews::loseDisplay): nothing of GTK is called again.
std::atomic<bool> s_displayLost{false};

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

// Where the page paints, told to the game whenever it may have changed: the boxes of elements that
// draw a background, a border or a shadow, of pictures, frames, form controls, links and elements
// that take clicks, and the lines of text, in the view's pixels (from its top left), as
// "x,y,w,h;..." ("all" for a page that paints its whole view). Run in the main frame of every page
// of a view that stands only where its page paints.
const char* const CONTENT_SCRIPT = R"((function () {
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kelno_content;
  if (!handler) { return; }
  var TAKES_INPUT = "a[href], area, button, input, select, textarea, label, iframe, embed, object, img, video," +
                    " canvas, svg, [onclick], [role=button]";
  var last = null, pending = false;
  function seen(colour) { return colour && colour !== "transparent" && !/^rgba\(.*,\s*0\)$/.test(colour); }
  function paints(style) {
    if (style.backgroundImage !== "none" || seen(style.backgroundColor) || style.boxShadow !== "none") { return true; }
    return ["Top", "Right", "Bottom", "Left"].some(function (side) {
      return parseFloat(style["border" + side + "Width"]) > 0 && style["border" + side + "Style"] !== "none" &&
             seen(style["border" + side + "Color"]);
    });
  }
  function measure() {
    pending = false;
    var width = innerWidth, height = innerHeight, boxes = [], whole = false;
    function add(r) {
      var x0 = Math.max(0, Math.floor(r.left)), y0 = Math.max(0, Math.floor(r.top));
      var x1 = Math.min(width, Math.ceil(r.right)), y1 = Math.min(height, Math.ceil(r.bottom));
      if (x1 > x0 && y1 > y0) { boxes.push(x0 + "," + y0 + "," + (x1 - x0) + "," + (y1 - y0)); }
    }
    var root = document.documentElement, body = document.body;
    [root, body].forEach(function (element) { if (element && paints(getComputedStyle(element))) { whole = true; } });
    if (!whole && root) {
      var all = root.querySelectorAll("body *");
      for (var i = 0; i < all.length && boxes.length <= 400; ++i) {
        var style = getComputedStyle(all[i]);
        if (style.visibility === "visible" && (paints(style) || all[i].matches(TAKES_INPUT))) {
          Array.prototype.forEach.call(all[i].getClientRects(), add);
        }
      }
      var walker = document.createTreeWalker(body || root, NodeFilter.SHOW_TEXT), range = document.createRange();
      for (var text = walker.nextNode(); text && boxes.length <= 400; text = walker.nextNode()) {
        var parent = text.parentElement;
        if (/\S/.test(text.data) && parent && getComputedStyle(parent).visibility === "visible") {
          range.selectNodeContents(text);
          Array.prototype.forEach.call(range.getClientRects(), add);
        }
      }
    }
    var message = whole || boxes.length > 400 ? "all" : boxes.join(";");
    if (message !== last) { last = message; handler.postMessage(message); }
  }
  function soon() { if (!pending) { pending = true; setTimeout(measure, 0); } }
  new MutationObserver(soon).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
  addEventListener("resize", soon);
  addEventListener("load", soon);
  document.addEventListener("DOMContentLoaded", soon);
  if (document.fonts) { document.fonts.ready.then(soon); }
  soon();
})();)";

// The boxes of a content message ("x,y,w,h;..."); false for "all" or a message that does not read.
bool readBoxes(const std::string& message, std::vector<GdkRectangle>& boxes) {
    boxes.clear();
    if (message == "all") {
        return false;
    }
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t end = message.find(';', at);
        if (end == std::string::npos) {
            end = message.size();
        }
        GdkRectangle box{};
        char tail = 0;
        if (std::sscanf(message.substr(at, end - at).c_str(), "%d,%d,%d,%d%c", &box.x, &box.y, &box.width, &box.height,
                        &tail) != 4 ||
            box.width <= 0 || box.height <= 0) {
            boxes.clear();
            return false;
        }
        boxes.push_back(box);
        at = end + 1;
    }
    return true;
}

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
// The views that exist, the oldest first: each stands above the ones made before it.
std::vector<GtkWebView*>& liveViews() {
    static std::vector<GtkWebView*> views;
    return views;
}
void restackViews();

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
        g_signal_connect(m_content, "script-message-received::kelno_content", G_CALLBACK(onContentMessage), this);
        webkit_user_content_manager_register_script_message_handler(m_content, "kelno_content");
        g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(m_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(m_view, "create", G_CALLBACK(onCreate), this);
        for (const char* input : {"button-press-event", "key-press-event", "touch-event"}) {
            g_signal_connect(m_view, input, G_CALLBACK(onInput), this);
        }
        m_window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        liveViews().push_back(this);
    }

    ~GtkWebView() override {
        liveViews().erase(std::find(liveViews().begin(), liveViews().end(), this));
        // GObject's own bookkeeping, which never reaches the display: no handler is left with this view.
        g_signal_handlers_disconnect_by_data(m_content, this);
        g_signal_handlers_disconnect_by_data(m_view, this);
        if (s_displayLost) {
            // Its window lived on the display that is gone: let go of without a call of GTK, it ends
            // with the process.
            return;
        }
        webkit_user_content_manager_unregister_script_message_handler(m_content, "bd_ops_bt");
        webkit_user_content_manager_unregister_script_message_handler(m_content, "kelno_content");
        gtk_widget_destroy(m_window);
        g_object_unref(m_view);
        // The views a covering page hid come back.
        restackViews();
    }

    void setFrame(const Rect& frame) override {
        m_frame = frame;
        place();
    }
    Rect getFrame() const override { return m_frame; }

    void setAlpha(float alpha) override {
        m_alpha = alpha;
        restackViews();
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
        m_origin = kelno::web::originOf(url);
        m_asked = true;
        webkit_web_view_load_uri(m_view, url.c_str());
        restackViews();
    }

    void followOtherSites() override { m_keepsToSite = false; }

    // The pages loaded from now on report where they paint, and the window takes their shape.
    void standOnlyWherePainted() override {
        if (m_onlyWherePainted) {
            return;
        }
        m_onlyWherePainted = true;
        WebKitUserScript* measuring =
            webkit_user_script_new(CONTENT_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, measuring);
        webkit_user_script_unref(measuring);
    }

    void removeFromSuperview() override {
        m_delegate = nullptr;
        m_removed = true;
        webkit_web_view_stop_loading(m_view);
        restackViews();
    }

    // Into the main frame of the page that has loaded: a page that loads after it has no bridge
    // until it gets its own.
    void setPageBridge(std::shared_ptr<kelno::web::PageBridge> bridge) override {
        m_bridge = std::move(bridge);
        m_token.clear();
        if (!m_bridge) {
            return;
        }
        const char* shown = webkit_web_view_get_uri(m_view);
        if (shown == nullptr || kelno::web::originOf(shown) != m_origin || m_origin.empty()) {
            kelno::logTag("WebView", "no bridge for a page of another site than the one asked for: %s",
                          shown != nullptr ? shown : "");
            m_bridge.reset();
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

    void coverOtherViews() override {
        m_covering = true;
        standWhole();
        restackViews();
    }

    bool isLoading() const override { return m_loading; }

    // On the screen when the game asked for a page, has not made it transparent and has not
    // removed it.
    bool wantsShown() const { return m_asked && !m_removed && m_alpha > 0; }
    bool covers() const { return m_covering && !m_removed; }

    // Shows the view above every view before it, or hides it.
    void stack(bool shown) {
        if (!shown) {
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

    // Follows the game window when it moves or is resized.
    void place() {
        if (s_displayLost) {
            return;
        }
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
    // A banner's view stands only where its page paints: the game shows through the rest and takes
    // the taps there (the window's shape, so without a compositor too). Any other view, and a page
    // over the whole screen, stands whole: its page's transparent parts take their taps.
    static void onContentMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        JSCValue* message = webkit_javascript_result_get_js_value(result);
        if (!self->m_onlyWherePainted || self->m_covering || !jsc_value_is_string(message)) {
            return;
        }
        char* chars = jsc_value_to_string(message);
        std::vector<GdkRectangle> boxes;
        const bool shaped = readBoxes(chars != nullptr ? chars : "", boxes);
        g_free(chars);
        if (!shaped) {
            self->standWhole();
            return;
        }
        cairo_region_t* region = cairo_region_create();
        for (const GdkRectangle& box : boxes) {
            cairo_region_union_rectangle(region, &box);
        }
        gtk_widget_shape_combine_region(self->m_window, region);
        cairo_region_destroy(region);
        self->m_shaped = true;
    }

    void standWhole() {
        if (m_shaped) {
            gtk_widget_shape_combine_region(m_window, nullptr);
            m_shaped = false;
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

    // A load is told to the delegate once its page is taken (committed) or it fails: a page of
    // another site that is refused leaves the page shown as it was, bridge and all, and the
    // delegate hears nothing of it.
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            self->m_loading = true;
            self->m_failed = false;
            self->m_refused = false;
            self->m_startPending = true;
            return;
        }
        if (event == WEBKIT_LOAD_COMMITTED) {
            // Another document is shown: the bridge of the last one answers no more.
            self->m_shown = true;
            self->m_bridge.reset();
            self->m_token.clear();
            self->reportStart();
        }
        if (event == WEBKIT_LOAD_FINISHED) {
            self->m_loading = false;
            // A tap for another site that did not become the view's page (a frame's link) is spent.
            self->m_tapped.clear();
            if (!self->m_failed && self->m_delegate != nullptr) {
                self->m_delegate->webViewDidFinishLoad(self);
            }
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        self->m_failed = true;
        if (self->m_refused) {
            self->m_startPending = false;
            return TRUE;
        }
        self->reportStart();
        if (self->m_delegate != nullptr) {
            self->m_delegate->didFailLoadWithError(self, error != nullptr ? error->message : "load failed");
        }
        return TRUE;
    }

    void reportStart() {
        if (m_startPending) {
            m_startPending = false;
            if (m_delegate != nullptr) {
                m_delegate->webViewDidStartLoad(this);
            }
        }
    }

    // The view keeps to its site unless it follows other sites. Frames inside a page load what they
    // like; a page of another site in the view itself is refused when its answer comes (only then
    // does WebKit say that it is the view's own page and not a frame's, and where the server's
    // redirects end), and it goes to the delegate when the player tapped for it. A new window is
    // never opened: a tapped one goes to the delegate too.
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            return self->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        }
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string url = target != nullptr ? target : "";
        const bool tapped = self->playerAsked(action);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            self->handOver(url, tapped, "a new window");
            return TRUE;
        }
        if (tapped && self->m_keepsToSite && kelno::web::originOf(url) != self->m_origin) {
            self->m_tapped = url;
        }
        return FALSE;
    }

    gboolean decideResponse(WebKitResponsePolicyDecision* decision) {
        const char* target = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
        const std::string url = target != nullptr ? target : "";
        if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
            return FALSE;
        }
        const std::string site = kelno::web::originOf(url);
        if (!m_shown && !site.empty() && site != m_origin) {
            // The server redirected the address the game asked for (an http address moved to https,
            // say). No page has been shown in the view yet, so nothing but that address's server
            // can have sent it there: the view keeps to the site where the redirects end.
            kelno::logTag("WebView", "the address asked for was redirected to another site, the view's own: %s",
                          url.c_str());
            m_origin = site;
        }
        if (!m_keepsToSite || (!m_origin.empty() && site == m_origin)) {
            return FALSE;
        }
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
        m_refused = true;
        const bool tapped = url == m_tapped;
        m_tapped.clear();
        handOver(url, tapped, "a page of another site");
        return TRUE;
    }

    // A link the player tapped (http and https only) goes to the delegate; anything else is only
    // logged.
    void handOver(const std::string& url, bool tapped, const char* what) {
        if (!tapped || !kelno::web::isWebAddress(url) || m_delegate == nullptr) {
            kelno::logTag("WebView", "%s not shown: %s", what, url.c_str());
            return;
        }
        m_delegate->webViewOpensLink(this, url);
    }

    // WebKit counts the game's own calls of the page's functions as gestures of the user too: only
    // what follows the player's own input in this view within a second counts as the player's.
    bool playerAsked(WebKitNavigationAction* action) const {
        return webkit_navigation_action_is_user_gesture(action) && m_inputMicros != 0 &&
               g_get_monotonic_time() - m_inputMicros < 1000000;
    }

    static gboolean onInput(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<GtkWebView*>(data)->m_inputMicros = g_get_monotonic_time();
        return FALSE;
    }

    // No view is made for a new window (window.open asks here without a decision above; the page
    // gets null). A window the player asked for goes to the delegate.
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
        auto* self = static_cast<GtkWebView*>(data);
        const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        self->handOver(target != nullptr ? target : "", self->playerAsked(action), "a new window");
        return nullptr;
    }

    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    GtkWidget* m_window = nullptr;
    Rect m_frame;
    float m_alpha = 1.0f;
    bool m_failed = false;
    bool m_removed = false;
    // A page was asked for (the view is not shown before).
    bool m_asked = false;
    // A page has been shown in the view (its site is settled from then on).
    bool m_shown = false;
    // Pages of other sites are refused; a view without a bridge may follow them instead.
    bool m_keepsToSite = true;
    bool m_covering = false;
    // The view is to stand only where its page paints (a banner's).
    bool m_onlyWherePainted = false;
    // The window has the shape of where its page paints.
    bool m_shaped = false;
    bool m_loading = false;
    // A load has started and the delegate has not heard of it yet.
    bool m_startPending = false;
    // The load under way was refused here (a page of another site).
    bool m_refused = false;
    // The view's site: that of the address the game asked for, or of where its redirects ended.
    std::string m_origin;
    // The address of another site the player last tapped for.
    std::string m_tapped;
    // When the player last pressed a button or a key in the view (monotonic clock); 0 for never.
    gint64 m_inputMicros = 0;
    int m_placed[4] = {-1, -1, -1, -1};
    kelno::web::WebViewDelegate* m_delegate = nullptr;
    std::shared_ptr<kelno::web::PageBridge> m_bridge;
    // The secret of the bridge's publication; empty while the page shown has no bridge.
    std::string m_token;
};

void restackViews() {
    if (s_displayLost) {
        return;
    }
    const std::vector<GtkWebView*>& views = liveViews();
    // A page over the whole screen covers the game and with it every other view (an ad's, made
    // before or after the page): only the last page is shown while pages are open, as only the top
    // screen of a navigation stack is.
    const auto page = std::find_if(views.rbegin(), views.rend(), [](GtkWebView* view) { return view->covers(); });
    for (GtkWebView* view : views) {
        view->stack(view->wantsShown() && (page == views.rend() || view == *page));
    }
}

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
    // The pages are asked for in the game's language (its texts are English), whatever the
    // desktop's language is: a page server that speaks several answers in the game's.
    const gchar* const languages[] = {"en-US", "en", nullptr};
    webkit_web_context_set_preferred_languages(webkit_web_context_get_default(), languages);
    s_started = true;
    return true;
}

void GtkWebViews::setDisplayErrorHandlersNow() {
    // Kept for the process: a class of GDK's is made once and never finalised.
    g_type_class_ref(GDK_TYPE_X11_DISPLAY);
}

kelno::web::WebViewFactory GtkWebViews::factory() {
    return []() -> std::unique_ptr<kelno::web::WebView> {
        if (!s_started || s_displayLost) {
            return nullptr;
        }
        schedulePump();
        return std::make_unique<GtkWebView>();
    };
}

void GtkWebViews::pump() {
    if (!s_started || s_displayLost) {
        return;
    }
    for (GtkWebView* view : liveViews()) {
        view->place();
    }
    // A bounded number of events per frame keeps the game's frame rate. The display may go during any
    // of them (seen by the thread that watches it): no more is asked of GTK then.
    for (int i = 0; i < 100 && !s_displayLost && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void* GtkWebViews::xDisplay() {
    GdkDisplay* display = s_started ? gdk_display_get_default() : nullptr;
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return nullptr;
    }
    return gdk_x11_display_get_xdisplay(display);
}

void GtkWebViews::loseDisplay() {
    s_displayLost = true;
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
    // xdg-open hands the address on and ends; its exit is collected so that no zombie stays. The thread
    // holds the child's id alone and asks only the system, nothing of the process that exit destroys:
    // it may outlive main, and the end of a run need not wait for it (no kelno::startWorker).
    std::thread([child]() { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace tdgame
