#include "Platform/iOS/WebView.h"

namespace iOS {

WebView::~WebView() { m_Delegate = nullptr; }

void WebView::LoadRequest(const std::string& url)
{
    m_URL = url;
    m_Loading = true;
    ++m_Loads;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(*this);
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_HTML = html;
    m_Loading = false;
    ++m_Loads;
}

void WebView::FinishLoad()
{
    if (!m_Loading)
        return;
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(*this);
}

void WebView::FailLoad(const std::string& description)
{
    if (!m_Loading)
        return;
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFailLoad(*this, description);
}

void Button::SetTitle(const std::string& title, unsigned state)
{
    for (auto& entry : m_Titles) {
        if (entry.first == state) {
            entry.second = title;
            return;
        }
    }
    m_Titles.emplace_back(state, title);
}

std::string Button::Title(unsigned state) const
{
    for (const auto& entry : m_Titles)
        if (entry.first == state)
            return entry.second;
    return std::string();
}

void Button::AddTarget(Action action, unsigned controlEvents)
{
    if (action)
        m_Actions.emplace_back(controlEvents, std::move(action));
}

void Button::SendActions(unsigned controlEvents)
{
    // A copy: an action may remove the button from its window or add targets.
    const auto actions = m_Actions;
    for (const auto& [events, action] : actions)
        if ((events & controlEvents) != 0)
            action(*this);
}

}  // namespace iOS
