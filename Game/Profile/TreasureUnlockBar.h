#pragma once
// What the reward screen uses of the profile's slide-to-open treasure bar before the bar exists: it opens on the
// first release of its slider (a tap), raising SlideComplete. The bar's own code grows it here.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct TreasureUnlockBar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TreasureUnlockBar);
    TRANSIL_DECLARE_FIELD(FingerTappable*, Slider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Event<EventHandler>, SlideComplete);

    void add_SlideComplete(EventHandler* handler) { SlideComplete.Add(handler); }
    void Start();
    // The slider let go: the bar is open.
    void Release();
    void Slider_OnTap(Transil::Object* sender, EventArgs* e) { Release(); }
};

}  // namespace Game
