#include "Runtime/Platform/iOS/WebViewController.h"

#include "Platform/iOS/Application.h"
#include "Runtime/Player/PlayerLoop.h"

WebViewController::WebViewController()
{
    m_WebView = std::make_unique<iOS::WebView>(iOS::MakeRect(0, 16, 320, 432));
    m_WebView->SetBackgroundColor(iOS::kWhiteColor);
    m_WebView->SetScalesPageToFit(true);
    m_WebView->SetDelegate(this);

    m_CloseButton = std::make_unique<iOS::Button>(iOS::kButtonTypeRoundedRect, iOS::MakeRect(0, 448, 320, 32));
    m_CloseButton->SetTitle("Close", iOS::kControlStateNormal);
    m_CloseButton->SetBackgroundColor(iOS::kClearColor);
    m_CloseButton->AddTarget([this](iOS::Button& sender) { Action(sender); }, iOS::kControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    if (iOS::Window* window = iOS::Window::KeyWindow()) {
        window->AddSubview(m_WebView.get());
        window->AddSubview(m_CloseButton.get());
    }
    if (iOS::Application* app = iOS::Application::Shared())
        app->SetStatusBarHidden(false);
    m_WebView->LoadRequest(url);
}

void WebViewController::Action(iOS::Button& sender)
{
    m_WebView->StopLoading();
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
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
