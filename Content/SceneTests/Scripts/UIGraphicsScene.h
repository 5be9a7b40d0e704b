#pragma once
// The UI graphics scene (Content/SceneTests/UIGraphics): UIGraphicsScene builds, in its Awake, on the scene's
// overlay canvas (which holds the graphic raycaster; the event system with the touch module is the scene's too) the
// images, masks, raw image and vertex effects the scene shows, each cut from the scene's atlas texture. UIGraphicsFader, on the last
// image, cross-fades its colour when it is clicked. The builder logs what it built ("UIGraphicsLog: <frame> built <n>
// graphics"); the click shows in the picture only (a player without a graphics device places no canvas element, so
// its ray casts find none).
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

namespace SceneTests {

struct UIGraphicsScene : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UIGraphicsScene);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, m_Atlas, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Canvas*, m_Canvas, .Attribute<VexilEngine::SerializeField>());
    void Awake();
    void Update();
};

struct UIGraphicsFader : VexilEngine::EventSystems::UIBehaviour {
    TRANSIL_CLASS(UIGraphicsFader);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, m_Target, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_Duration, .Attribute<VexilEngine::SerializeField>());
    void OnPointerClick(VexilEngine::EventSystems::PointerEventData* data);
};

}  // namespace SceneTests
