#pragma once
// The touch UI's fixture: the sprite fixture's engine with a 1000 x 1000 screen, touches fed through the platform
// layer's touch table before each frame (positions in screen pixels, origin bottom left), orthographic UI cameras
// (100 pixels a unit, the screen's centre at the world origin) and items on box colliders. Events and messages
// land in one log, in order.
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PlatformTouch;

namespace SpriteTest {

// The log of events and messages: "B.OnDown", "msg:Target.Clicked(B)", ...
extern std::vector<std::string> g_UILog;

// Receives the items' messages into the log: "msg:<method>(<argument's object name>)".
struct UIMessageReceiver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UIMessageReceiver);
    void Record(const char* method, Transil::Object* argument);
    void OnDown(Transil::Object* a) { Record("OnDown", a); }
    void OnUp(Transil::Object* a) { Record("OnUp", a); }
    void OnClick(Transil::Object* a) { Record("OnClick", a); }
    void OnRelease(Transil::Object* a) { Record("OnRelease", a); }
    void OnChange(Transil::Object* a) { Record("OnChange", a); }
    void OnToggle(Transil::Object* a) { Record("OnToggle", a); }
    void OnValue(Transil::Object* a) { Record("OnValue", a); }
    void Pressed() { g_UILog.push_back("msg:Pressed"); }
};

class UIEngineTest : public SpriteEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the touch table closes its input frame, then the scripts run.
    void UIFrame(double dt = 0.05);
    void UIFrames(int count, double dt = 0.05);
    void Down(int finger, float x, float y);
    void Move(int finger, float x, float y);
    void Up(int finger);
    void Cancel(int finger);
    // Characters typed in the next frame (Input.inputString).
    void Type(const std::string& typed) { m_Typed = typed; }
    // The mouse (screen pixels, origin lower left) and its button 0, read by the next frames.
    void MouseAt(float x, float y);
    void MouseButton(bool down);

    // The world point under a screen pixel at z 0 (the cameras' mapping).
    static float WorldX(float px) { return (px - 500.0f) / 100.0f; }
    static float PixelX(float wx) { return wx * 100.0f + 500.0f; }

    // An orthographic camera at z -10 showing (-5, -5)-(5, 5) with a UI camera behaviour.
    SpriteToolkit::sk2dUICamera* MakeUICamera(
        const char* name, float depth = 0.0f, int32_t cullingMask = -1,
        SpriteToolkit::sk2dRaycastType type = SpriteToolkit::sk2dRaycastType::Physics3D);
    SpriteToolkit::sk2dUIManager* MakeManager();
    // An item on a box collider of size (w, h, 0.2) centred at (x, y, z) world units, its events in the log.
    SpriteToolkit::sk2dUIItem* MakeItem(const char* name, float x, float y, float w = 1.0f, float h = 1.0f,
                                        float z = 0.0f, VexilEngine::Transform* parent = nullptr);
    // Logs the item's twelve events as "<name>.<event>".
    static void LogItemEvents(SpriteToolkit::sk2dUIItem* item);
    static std::string Joined();
    static std::string NameOf(Transil::Object* object);

    std::map<int, std::shared_ptr<PlatformTouch>> m_Fingers;
    std::string m_Typed;
};

std::string UIEngineTest_NameOf(Transil::Object* object);

// Logs "<label>" when the no-argument event fires.
void LogOn(SpriteToolkit::UIActionEvent& event, const char* label);

}  // namespace SpriteTest
