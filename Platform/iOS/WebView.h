#pragma once
// The web view and the system button, simulated: nothing here renders a page. A web view remembers what it
// was asked to load and tells its delegate that loading started; tests (standing in for the network) finish
// or fail the load. A button sends its actions to its targets for the control events it is tapped with.
// Main thread.
#include "Platform/iOS/View.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace iOS {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView& webView) {}
    virtual void WebViewDidFinishLoad(WebView& webView) {}
    // description: the error's localized description.
    virtual void WebViewDidFailLoad(WebView& webView, const std::string& description) {}
};

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;
};
inline bool operator==(const Color& a, const Color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline constexpr Color kWhiteColor{1, 1, 1, 1};
inline constexpr Color kClearColor{0, 0, 0, 0};

class WebView : public View {
public:
    explicit WebView(const Rect& frame) : View(frame) {}
    ~WebView() override;

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    WebViewDelegate* Delegate() const { return m_Delegate; }
    void SetBackgroundColor(const Color& color) { m_Background = color; }
    Color BackgroundColor() const { return m_Background; }
    void SetScalesPageToFit(bool scales) { m_ScalesToFit = scales; }
    bool ScalesPageToFit() const { return m_ScalesToFit; }

    // A request for the URL; the page is shown once the load finishes.
    void LoadRequest(const std::string& url);
    // HTML shown as it is (no base URL when empty); it loads at once.
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    void StopLoading() { m_Loading = false; }

    bool IsLoading() const { return m_Loading; }
    const std::string& RequestedURL() const { return m_URL; }  // of the last LoadRequest
    const std::string& HTML() const { return m_HTML; }         // of the last LoadHTMLString
    int LoadCount() const { return m_Loads; }

    // The network's side: the pending request finished or failed (ignored when nothing loads).
    void FinishLoad();
    void FailLoad(const std::string& description);

private:
    WebViewDelegate* m_Delegate = nullptr;
    Color m_Background{1, 1, 1, 1};
    bool m_ScalesToFit = false;
    bool m_Loading = false;
    std::string m_URL;
    std::string m_HTML;
    int m_Loads = 0;
};

// Button types: 1 the rounded-rectangle system button. Control events: 64 touch-up-inside.
constexpr int64_t kButtonTypeRoundedRect = 1;
constexpr unsigned kControlEventTouchUpInside = 64;
constexpr unsigned kControlStateNormal = 0;

class Button : public View {
public:
    Button(int64_t type, const Rect& frame) : View(frame), m_Type(type) {}
    int64_t ButtonType() const { return m_Type; }
    void SetTitle(const std::string& title, unsigned state);
    std::string Title(unsigned state = kControlStateNormal) const;
    void SetBackgroundColor(const Color& color) { m_Background = color; }
    Color BackgroundColor() const { return m_Background; }

    using Action = std::function<void(Button& sender)>;
    void AddTarget(Action action, unsigned controlEvents);
    // Runs the actions registered for any of the events (a tap inside sends 64).
    void SendActions(unsigned controlEvents);

private:
    int64_t m_Type;
    std::vector<std::pair<unsigned, std::string>> m_Titles;
    std::vector<std::pair<unsigned, Action>> m_Actions;
    Color m_Background{0, 0, 0, 0};
};

}  // namespace iOS
