#pragma once
// The UI controls scene (Content/SceneTests/UIControls): UIControlsScene builds, in its Awake, on the scene's overlay
// canvas (which holds the graphic raycaster; the event system with both input modules is the scene's too) a canvas
// scaler, a button, a group of three toggles, a slider, a horizontal scrollbar, a scroll view whose masked content is
// a vertical layout group of ten images sized by a content size fitter, and a grid of six images, each cut from the
// scene's atlas texture; in its Start it selects the button. UIControlsLog logs the selection as it changes and each
// control's events ("UIControlsLog: <frame> <what>": the button's clicks, the toggles' states, the slider's, the
// scrollbar's and the scroll view's values). A player without a graphics device places no canvas element, so the
// touches after the keys reach the controls only in a run with a device: without one (the button never placed) the
// record stops at frame 90, the part of the run the keys drive; with one it goes on through the touches.
#include "Packages/UI/Controls/Button.h"
#include "Packages/UI/Controls/ScrollRect.h"
#include "Packages/UI/Controls/Slider.h"
#include "Packages/UI/Controls/Toggle.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

namespace SceneTests {

struct UIControlsLog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UIControlsLog);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_LastSelected);
    static constexpr int32_t kLastLoggedFrame = 90;
    static bool s_ControlsPlaced;  // the button has a draw depth: a camera drew the canvas
    void Update();
    static void Line(const std::string& what);
};

struct UIControlsScene : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UIControlsScene);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, m_Atlas, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Canvas*, m_Canvas, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::UI::Button*, m_Button);
    void Awake();
    void Start();
};

}  // namespace SceneTests
