#pragma once
// A minimal in-application web page: a web view over the top of the key window with a "Close" button below
// it, at fixed positions whatever the screen. Loading shows the status bar; closing removes both views, hides
// the status bar and sets the player running again (the opener paused it). A failed load shows an error page
// in its place, the error's description escaped as HTML text. Main thread.
#include "Platform/iOS/ViewController.h"
#include "Platform/iOS/WebView.h"

#include <memory>
#include <string>

class WebViewController : public iOS::ViewController, public iOS::WebViewDelegate {
public:
    WebViewController();
    ~WebViewController() override;  // removes both views

    void Load(const std::string& url);
    void Action(iOS::Button& sender);  // the close button's

    void WebViewDidStartLoad(iOS::WebView& webView) override {}
    void WebViewDidFinishLoad(iOS::WebView& webView) override {}
    void WebViewDidFailLoad(iOS::WebView& webView, const std::string& description) override;

    iOS::WebView& GetWebView() const { return *m_webView; }
    iOS::Button& GetCloseButton() const { return *m_closeButton; }

private:
    std::unique_ptr<iOS::WebView> m_webView;
    std::unique_ptr<iOS::Button> m_closeButton;
};

// The error page for a load that failed with this description.
std::string WebViewErrorPage(const std::string& description);
