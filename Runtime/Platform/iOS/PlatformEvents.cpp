#include "Runtime/Platform/iOS/PlatformEvents.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <string>

namespace {

PlatformEventFlags s_Flags = {0, 0, 0, 0};

struct EventMethod {
    const char* nameSpace;
    const char* className;
    const char* methodName;
    bool missingLogged;
};

EventMethod s_DisplaysUpdated = {"VexilEngine", "Display", "FireDisplaysUpdated", false};
EventMethod s_BannerClicked = {"VexilEngine.iOS", "ADBannerView", "FireBannerWasClicked", false};
EventMethod s_BannerLoaded = {"VexilEngine.iOS", "ADBannerView", "FireBannerWasLoaded", false};
EventMethod s_InterstitialLoaded = {"VexilEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false};

void CallStatic(EventMethod& event)
{
    // Looked up at each delivery: events are rare, and a restarted script runtime brings classes of its own.
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return;
    ScriptingClassPtr klass = manager->FindClass("VexilEngine", event.nameSpace, event.className);
    ScriptingInvocation invocation = ScriptingInvocation::FromMethodName(klass, event.methodName);
    if (invocation.method == nullptr) {
        // Games without ads lack the ad classes altogether: one line, not one per event.
        if (!event.missingLogged) {
            event.missingLogged = true;
            VEXIL_WARNING((std::string("No script method ") + event.nameSpace + "." + event.className + "." +
                           event.methodName + " to deliver the platform event to")
                              .c_str());
        }
        return;
    }
    invocation.Invoke();
}

void Deliver(UInt8& flag, EventMethod& event)
{
    if (flag != 1)
        return;
    CallStatic(event);
    // After the call: a flag raised while its method runs is cleared with it.
    flag = 0;
}

}  // namespace

PlatformEventFlags& GetPlatformEventFlags() { return s_Flags; }

void ProcessPlatformEvents()
{
    Deliver(s_Flags.displaysUpdated, s_DisplaysUpdated);
    Deliver(s_Flags.bannerClicked, s_BannerClicked);
    Deliver(s_Flags.bannerLoaded, s_BannerLoaded);
    Deliver(s_Flags.interstitialLoaded, s_InterstitialLoaded);
}
