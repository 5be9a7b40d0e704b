#pragma once
// The one scene behaviour that turns the gesture package's finger and gesture messages into game input: a finger
// on the board starts the run's line slider, buttons are pressed and tapped, the hub's camera pans and zooms
// within limits and follows scripted seeks, quest panels are swiped away and the settings screen opens.

#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct EventArgs;
struct FingerTappable;

struct MainInputManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MainInputManager);
    // Every handler returns at once while set (the game's flows own it).
    TRANSIL_DECLARE_FIELD(bool, ForceNoInput, .Flags(Transil::kFieldPublic));
    // The profile's settings screen: its prefab and the one open (the profile's hooks make and test it).
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, SettingsPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, CurrentSettingsScreen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inOverworld, .Flags(Transil::kFieldPublic));
    // Blocks pan, pinch, wheel zoom and empty-tap feedback (the hub's screens own it; a seek sets it).
    TRANSIL_DECLARE_FIELD(bool, DisablePan, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CurrentlyDepressedTappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, SettingsButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ZoomFactor, .Flags(Transil::kFieldPublic));
    // Set when a pinch starts; blocks drag panning until no finger touches the screen.
    TRANSIL_DECLARE_FIELD(bool, dragBlocker, .Flags(Transil::kFieldPublic));
    // The run's line slider following the finger (the run's hooks make, move and settle it).
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, LiveHexlyScroller, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, CameraParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, minPanOver, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, maxPanOver, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, minPanBounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, maxPanBounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DisableYBoundChecking, .Flags(Transil::kFieldPublic));
    static MainInputManager* instance;
    static Transil::Action<>* s_NoOpCompletion;

    void Ctor() { ZoomFactor = 1.0f; }
    static MainInputManager* Get();
    void Start();
    void Update();
    void OnFingerDown(Packages::FingerDownEvent* e);
    void OnFingerMove(Packages::FingerMotionEvent* e);
    void OnFingerUp(Packages::FingerUpEvent* e);
    void OnTap(Packages::TapGesture* gesture);
    void OnSwipe(Packages::SwipeGesture* gesture);
    void OnDrag(Packages::DragGesture* gesture);
    void OnPinch(Packages::PinchGesture* gesture);
    // Clamps into [0.8, 1.75] unless overridden, zooms and re-centres a little towards the screen point.
    void QuickZoom(float zoomFactor, VexilEngine::Vector3 zoomToPosition, bool clampOverride);
    void DoZoom(float scroll, VexilEngine::Vector3 zoomToPosition);
    void JustZoom(float p);
    void RequestMoveTo(VexilEngine::Vector3 newPosition);
    // Moves the camera against the finger and pulls the view back inside the limits.
    void DoDrag(VexilEngine::Vector3 worldMove);
    // Closes the open screen, else opens the settings when they are not open.
    void OpenSettingsIfClosed();
    void SettingsButton_OnTap(Transil::Object* sender, EventArgs* e);
    // Leaves DisablePan set: whoever starts a seek clears it.
    Transil::Enumerator DoCameraSeekYouAreResponsibleForReenablingPan(float timeToSeek,
                                                                      VexilEngine::Vector3 cameraTarget, float targetZo,
                                                                      bool clampOverride);
    void CheekyRoute(float p, VexilEngine::Vector3 vector3, float p_2);
    Transil::Enumerator FlickBack();
};

}  // namespace Game
