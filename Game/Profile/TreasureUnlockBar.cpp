/*
 * Start hooks the slider's tap to Slider_OnTap, which calls Release, and Release raises
 * SlideComplete with the bar as sender.
 */
#include "Game/Profile/TreasureUnlockBar.h"

namespace Game {

TRANSIL_DEFINE_CLASS(TreasureUnlockBar, "", "TreasureUnlockBar", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Release);
    TRANSIL_METHOD(Slider_OnTap);
}

void TreasureUnlockBar::Start()
{
    if (VexilEngine::Object::op_Implicit(Slider))
        Slider->add_OnTap(Transil::NewDelegate<EventHandler, &TreasureUnlockBar::Slider_OnTap>(this));
}

void TreasureUnlockBar::Release()
{
    // The event is empty until a handler is added; a tap before that does nothing.
    if (SlideComplete.Get() != nullptr)
        SlideComplete.Get()->Invoke(this, Transil::New<EventArgs>());
}

}  // namespace Game
