/*
 * Connects render plug-ins to the events of the main display and the application's life cycle. A
 * plug-in keeps the surface it is given and registers itself as a life-cycle listener; its
 * destructor takes the registration back. The array delegate is itself such a plug-in: what it
 * hears, it passes on to a list of others through Forward, in list order. While a forward runs the
 * list is locked, and SetDelegateArray refuses a new one.
 */
#include "Classes/VexilAppController.h"

#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/NotificationCenter.h"

RenderPluginDelegate::~RenderPluginDelegate()
{
    // The life-cycle notifications hold the listener by address: a plug-in that goes must not be called again.
    if (m_Listening)
        iOS::NotificationCenter::Default().RemoveObserver(static_cast<LifeCycleListener*>(this));
}

void RenderPluginDelegate::MainDisplayInited(VexilDisplaySurfaceBase* surface)
{
    mainDisplaySurface = surface;
    // Once: a second call must not make every notification arrive twice.
    if (!m_Listening) {
        AddLifeCycleListener(this);
        m_Listening = true;
    }
}

void RenderPluginArrayDelegate::SetDelegateArray(DelegateArray delegates)
{
    // Replacing the vector now would destroy the elements Forward is still walking over, so the
    // old list stays in place.
    if (m_Forwarding > 0) {
        iOS::RaiseAssertion("RenderPluginArrayDelegate: delegateArray was mutated while being enumerated");
        return;
    }
    m_DelegateArray = std::move(delegates);
}

template <class Call>
void RenderPluginArrayDelegate::Forward(const Call& call)
{
    // A counter, not a flag: a forward started from inside a plug-in's call goes from 1 to 2 and
    // back to 1, so the outer loop stays protected.
    ++m_Forwarding;
    for (const std::shared_ptr<RenderPluginDelegate>& delegate : m_DelegateArray)
        if (delegate != nullptr)
            call(*delegate);
    --m_Forwarding;
}

void RenderPluginArrayDelegate::MainDisplayInited(VexilDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    Forward([surface](RenderPluginDelegate& delegate) { delegate.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // Each plug-in gets the same record, so a later one sees what an earlier one changed in it.
    Forward([params](RenderPluginDelegate& delegate) { delegate.OnBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    Forward([](RenderPluginDelegate& delegate) { delegate.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    Forward([](RenderPluginDelegate& delegate) { delegate.OnFrameResolved(); });
}

void RenderPluginArrayDelegate::DidBecomeActive(const void* notification)
{
    Forward([notification](RenderPluginDelegate& delegate) { delegate.DidBecomeActive(notification); });
}

void RenderPluginArrayDelegate::WillResignActive(const void* notification)
{
    Forward([notification](RenderPluginDelegate& delegate) { delegate.WillResignActive(notification); });
}

void RenderPluginArrayDelegate::DidEnterBackground(const void* notification)
{
    Forward([notification](RenderPluginDelegate& delegate) { delegate.DidEnterBackground(notification); });
}

void RenderPluginArrayDelegate::WillEnterForeground(const void* notification)
{
    Forward([notification](RenderPluginDelegate& delegate) { delegate.WillEnterForeground(notification); });
}

void RenderPluginArrayDelegate::WillTerminate(const void* notification)
{
    Forward([notification](RenderPluginDelegate& delegate) { delegate.WillTerminate(notification); });
}
