#include "Content/SceneTests/Scripts/GUILog.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"

#include "Platform/Transil/Heap.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

TRANSIL_DEFINE_CLASS(GUILog, "SceneTests", "GUILog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnGUI);
    b.Native<&GUILog::m_Repainted>();
}

TRANSIL_DEFINE_CLASS(GUIPicture, "SceneTests", "GUIPicture", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_BoxStyle);
    TRANSIL_FIELD(m_LabelStyle);
    TRANSIL_METHOD(OnGUI);
}

namespace {

VexilEngine::Rect MakeRect(float x, float y, float width, float height)
{
    VexilEngine::Rect rect;
    rect.m_XMin = x;
    rect.m_YMin = y;
    rect.m_Width = width;
    rect.m_Height = height;
    return rect;
}

std::string Text(const VexilEngine::Rect& r)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "(%.0f, %.0f, %.0f, %.0f)", r.m_XMin, r.m_YMin, r.m_Width, r.m_Height);
    return buffer;
}

void Log(const std::string& line)
{
    Debug::Log(String::New(("GUILog: " + std::to_string(VexilEngine::Time::get_frameCount()) + " " + line).c_str()));
}

}  // namespace

void GUILog::OnGUI()
{
    using namespace VexilEngine;
    Event* event = Event::get_current();
    const EventType type = event->get_type();
    const Vector2 mouse = event->get_mousePosition();

    // The panel: a style drawn as a control, the first ID of the pass.
    const Rect panel = MakeRect(150, 250, 200, 100);
    const int32_t id = GUIUtility::GetControlID(17, FocusType::Passive);
    if (type == EventType::Repaint)
        Transil::New<VexilEngine::GUIStyle>()->Draw(panel, GUIContent::none, id, false);

    // Two labels laid out in an area below it.
    GUILayout::BeginArea(MakeRect(150, 400, 300, 100));
    const Rect first = GUILayoutUtility::GetRect(GUIContent::Temp(String::New("first")), GUI::LabelStyle(), nullptr);
    GUI::Label(first, GUIContent::Temp(String::New("first")), GUI::LabelStyle());
    GUILayout::Space(10);
    const Rect second = GUILayoutUtility::GetRect(GUIContent::Temp(String::New("second")), GUI::LabelStyle(), nullptr);
    GUI::Label(second, GUIContent::Temp(String::New("second")), GUI::LabelStyle());
    GUILayout::EndArea();

    if (type == EventType::Layout)
        return;
    if (type == EventType::Repaint) {
        if (!m_Repainted) {
            m_Repainted = true;
            Log("first repaint: label one " + Text(first) + ", label two " + Text(second));
        }
        return;
    }
    // After a release the emulated mouse moves far away, where no control can be.
    char where[64] = "far away";
    if (mouse.x < 100000.0f && mouse.y < 100000.0f)
        std::snprintf(where, sizeof(where), "%.0f,%.0f", mouse.x, mouse.y);
    const bool inside = mouse.x >= panel.m_XMin && mouse.x < panel.m_XMin + panel.m_Width && mouse.y >= panel.m_YMin &&
                        mouse.y < panel.m_YMin + panel.m_Height;
    Log(std::to_string(int(type)) + " at " + where + (inside ? " in the panel" : " outside the panel") + ", control " +
        std::to_string(id));
}

void GUIPicture::OnGUI()
{
    using namespace VexilEngine;
    GUI::Box(MakeRect(32, 32, 192, 56), GUIContent::Temp(String::New("Box")), m_BoxStyle);
    // The finger overlay's calls: an area holding a vertical group of default-skin labels and a space.
    GUILayout::BeginArea(MakeRect(8, 96, 128, 56));
    GUILayout::BeginVertical(nullptr);
    GUILayout::Label(String::New("Touches: 0"), nullptr);
    GUILayout::Space(5);
    GUILayout::Label(String::New("Clusters: 0"), nullptr);
    GUILayout::EndVertical();
    GUILayout::EndArea();
    GUI::Label(MakeRect(32, 160, 192, 40), GUIContent::Temp(String::New("Label")), m_LabelStyle);
    // A box wider than its group, cut to the group's rectangle by the clip texture.
    GUI::BeginGroup(MakeRect(32, 208, 96, 24), GUIContent::none, VexilEngine::GUIStyle::get_none());
    GUI::Box(MakeRect(-16, 0, 192, 24), GUIContent::Temp(String::New("clipped")), m_BoxStyle);
    GUI::EndGroup();
    // A default-skin label starting left of its group and running past it, cut on every side but the bottom.
    GUI::BeginGroup(MakeRect(40, 236, 64, 18), GUIContent::none, VexilEngine::GUIStyle::get_none());
    GUI::Label(MakeRect(-24, -2, 200, 24), GUIContent::Temp(String::New("cut label text")),
               GUI::get_skin()->get_label());
    GUI::EndGroup();
    // The default skin's box: its nine-sliced background and its caption at the top.
    GUI::Box(MakeRect(144, 152, 96, 80), GUIContent::Temp(String::New("Skin")), GUI::get_skin()->get_box());
}

}  // namespace SceneTests
