#pragma once
// The UI tests' engine: the gestures' fixture (runtime, player managers, the player's frames on a virtual clock,
// fingers through the touch table) with both physics worlds, the input manager's keys and axes and the built-in
// tags. Positions are screen pixels of a 1000 by 1000 screen; MakeCamera's orthographic camera at z = -10 sees
// world x = (px - 500) / 100, y = (py - 500) / 100. The event system's statics are cleared before and after each
// test. Recorder logs every event it receives as "<kind> <object>" into g_UIEvents.
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/ExecuteEvents.h"
#include "Packages/UI/EventSystems/InputModules.h"
#include "Packages/UI/EventSystems/Raycasters.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <string>
#include <vector>

class InputManager;

namespace UITest {

extern std::vector<std::string> g_UIEvents;

class UIEventsTest : public GesturesTest::GesturesEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddModules(EngineTestScope::Modules& modules) const override;
    void AddManagers() override;

    // Key codes (Runtime/Player/KeyNames.h numbering): held until released; each state change shows in the next
    // frame.
    void PressKey(int keyCode);
    void ReleaseKey(int keyCode);

    VexilEngine::Camera* MakeCamera(const char* name, float depth = 0.0f);
    // An object with a box collider of size (w, h, 1) centred at (x, y, z) world units.
    VexilEngine::GameObject* MakeBox(const char* name, float x, float y, float z = 0.0f, float w = 1.0f, float h = 1.0f,
                                     VexilEngine::GameObject* parent = nullptr);
    // An event system with the touch module and a standalone module allowed on this device.
    VexilEngine::EventSystems::EventSystem* MakeEventSystem(VexilEngine::GameObject** holder = nullptr);
    VexilEngine::EventSystems::PointerEventData* NewPointerData();
    std::string Joined() const;

    InputManager* m_Input = nullptr;
};

std::string NameOf(Transil::Object* object);

// Implements all seventeen handler interfaces; each call appends "<Kind> <object>" (pointer kinds add " id=<pointer
// id> n=<click count>").
struct Recorder : VexilEngine::EventSystems::UIBehaviour {
    TRANSIL_CLASS(Recorder);
    void OnPointerEnter(VexilEngine::EventSystems::PointerEventData* data);
    void OnPointerExit(VexilEngine::EventSystems::PointerEventData* data);
    void OnPointerDown(VexilEngine::EventSystems::PointerEventData* data);
    void OnPointerUp(VexilEngine::EventSystems::PointerEventData* data);
    void OnPointerClick(VexilEngine::EventSystems::PointerEventData* data);
    void OnInitializePotentialDrag(VexilEngine::EventSystems::PointerEventData* data);
    void OnBeginDrag(VexilEngine::EventSystems::PointerEventData* data);
    void OnDrag(VexilEngine::EventSystems::PointerEventData* data);
    void OnEndDrag(VexilEngine::EventSystems::PointerEventData* data);
    void OnDrop(VexilEngine::EventSystems::PointerEventData* data);
    void OnScroll(VexilEngine::EventSystems::PointerEventData* data);
    void OnUpdateSelected(VexilEngine::EventSystems::BaseEventData* data);
    void OnSelect(VexilEngine::EventSystems::BaseEventData* data);
    void OnDeselect(VexilEngine::EventSystems::BaseEventData* data);
    void OnMove(VexilEngine::EventSystems::AxisEventData* data);
    void OnSubmit(VexilEngine::EventSystems::BaseEventData* data);
    void OnCancel(VexilEngine::EventSystems::BaseEventData* data);
    void Log(const char* kind, VexilEngine::EventSystems::BaseEventData* data);
};

}  // namespace UITest
