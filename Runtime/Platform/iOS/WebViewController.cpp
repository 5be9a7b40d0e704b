#include "Runtime/Platform/iOS/WebViewController.h"

#include "Platform/iOS/Application.h"
#include "Runtime/Player/PlayerLoop.h"

WebViewController::WebViewController()
{
    m_webView = std::make_unique<iOS::WebView>(iOS::MakeRect(0, 16, 320, 432));
    m_webView->SetBackgroundColor(iOS::kWhiteColor);
    m_webView->SetScalesPageToFit(true);
    m_webView->SetDelegate(this);

    m_closeButton = std::make_unique<iOS::Button>(iOS::kButtonTypeRoundedRect, iOS::MakeRect(0, 448, 320, 32));
    m_closeButton->SetTitle("Close", iOS::kControlStateNormal);
    m_closeButton->SetBackgroundColor(iOS::kClearColor);
    m_closeButton->AddTarget([this](iOS::Button& sender) { Action(sender); }, iOS::kControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    m_webView->SetDelegate(nullptr);
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    if (iOS::Window* window = iOS::Window::KeyWindow()) {
        window->AddSubview(m_webView.get());
        window->AddSubview(m_closeButton.get());
    }
    if (iOS::Application* app = iOS::Application::Shared())
        app->SetStatusBarHidden(false);
    m_webView->LoadRequest(url);
}

void WebViewController::Action(iOS::Button& sender)
{
    m_webView->StopLoading();
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    if (iOS::Application* app = iOS::Application::Shared())
        app->SetStatusBarHidden(true);
    SetPlayerPauseState(0);
}

void WebViewController::WebViewDidFailLoad(iOS::WebView& webView, const std::string& description)
{
    webView.LoadHTMLString(WebViewErrorPage(description), std::string());
}

std::string WebViewErrorPage(const std::string& description)
{
    // The description may quote the address or the server's words: it is text, never markup.
    std::string escaped;
    for (const char c : description) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + escaped + "</font></center></html>";
}
