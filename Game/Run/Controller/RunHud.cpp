#include "Game/Run/Controller/RunHud.h"

#include "Game/Framework/FancyCounter.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

TRANSIL_DEFINE_ENUM(Game::BarState, "", "BarState", "Game") { b.Value("Idle", 0).Value("Moving", 1); }

namespace Game {

TRANSIL_DEFINE_CLASS(InfoTrackerBar, "", "InfoTrackerBar", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(InfoTracker, "", "InfoTracker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(NotifyPlayerWasHit);
    TRANSIL_METHOD(SilentBoost);
}

TRANSIL_DEFINE_CLASS(TwoLineNotification, "", "TwoLineNotification", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetTexts);
}

TRANSIL_DEFINE_CLASS(ContractDisplay, "", "ContractDisplay", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(PhaseIn);
    TRANSIL_METHOD(TickUpToCurrent);
}

void InfoTrackerBar::Ctor() { realValue = 1.0f; }
void InfoTrackerBar::Start() {}
void InfoTrackerBar::Update() {}
void InfoTrackerBar::LoadTo(float percent) { realValue = percent; }
void InfoTrackerBar::LoadToUnavailable() {}
void InfoTrackerBar::SetBarPosition(float) {}
void InfoTrackerBar::FadeAwayAndReset() { realValue = 2.0f; }

// Not cached: a test's engine (and its meter) may go while a cached pointer would stay.
InfoTracker* InfoTracker::Get() { return VexilEngine::Object::FindObjectOfType<InfoTracker>(); }

void InfoTracker::Start() {}
void InfoTracker::NotifyPlayerWasHit(float) {}
void InfoTracker::SilentBoost(float amount) { silentBoosts += amount; }
bool InfoTracker::RescueAllowed(float) { return false; }

void TwoLineNotification::SetTexts(Transil::String* top, Transil::String* bottom)
{
    topText = top;
    bottomText = bottom;
    const std::string line = Transil::String::ToUtf8(top) + " / " + Transil::String::ToUtf8(bottom);
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

void TwoLineNotification::ClampPositions() {}

void ContractDisplay::Init() {}
void ContractDisplay::PhaseIn() {}
Transil::Enumerator ContractDisplay::TickUpToCurrent() { co_return; }

}  // namespace Game
