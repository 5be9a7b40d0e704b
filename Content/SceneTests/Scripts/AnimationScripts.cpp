/*
 * Turns a running animation into log lines that can be compared frame by frame. Update starts a
 * cross-fade in one chosen frame, LateUpdate samples the animated objects at a fixed frame
 * interval, and the On methods report events as they arrive. All of them write through
 * AnimationLog, which adds the frame number. What the recorder does depends on the frame count and
 * its fields; it changes none of those fields.
 */
#include "Content/SceneTests/Scripts/AnimationScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Time;

namespace {

void AnimationLog(const std::string& text)
{
    Debug::Log(String::New("[anim] frame " + std::to_string(Time::get_frameCount()) + ": " + text));
}

// Writes the values as one bracketed list: {1, 0.5} gives "(1.00000, 0.50000)" and an empty list
// gives "()".
std::string AnimationNumbers(std::initializer_list<float> values)
{
    std::string text = "(";
    char number[32];
    for (float value : values) {
        // Negative zero reads as zero: the record is about values, not their signs at 0.
        std::snprintf(number, sizeof number, "%.5f", value == 0.0f ? 0.0f : value);
        // The text holds just the opening bracket until the first number is in, so a length above
        // 1 means a comma is due.
        text += (text.size() > 1 ? ", " : "") + std::string(number);
    }
    return text + ")";
}

}  // namespace

TRANSIL_DEFINE_CLASS(AnimationRecorder, "SceneTests", "AnimationRecorder", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Animation);
    TRANSIL_FIELD(m_Root);
    TRANSIL_FIELD(m_Arm);
    TRANSIL_FIELD(m_Hand);
    TRANSIL_FIELD(m_Renderer);
    TRANSIL_FIELD(m_FadeFrame);
    TRANSIL_FIELD(m_FadeTo);
    TRANSIL_FIELD(m_FadeLength);
    TRANSIL_FIELD(m_LogEvery);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnMarker);
    TRANSIL_METHOD(OnNamed);
    TRANSIL_METHOD(OnRecord);
}

void AnimationRecorder::Update()
{
    // An exact match, not a threshold: a frame number that passes before this object first updates
    // is not caught up later.
    if (Time::get_frameCount() != m_FadeFrame)
        return;
    m_Animation->CrossFade(m_FadeTo, m_FadeLength);
    AnimationLog("cross-fade to " + String::ToUtf8(m_FadeTo));
}

void AnimationRecorder::LateUpdate()
{
    // The test for zero or less comes first, as a remainder by zero is undefined. With m_LogEvery
    // 10, frames 10 and 20 are logged and 11 to 19 are not.
    if (m_LogEvery <= 0 || Time::get_frameCount() % m_LogEvery != 0)
        return;
    const VexilEngine::Vector3 root = m_Root->get_localPosition();
    const VexilEngine::Vector3 arm = m_Arm->get_localPosition();
    const VexilEngine::Quaternion turn = m_Arm->get_localRotation();
    const VexilEngine::Color colour = m_Renderer->get_material()->get_color();
    AnimationLog("root " + AnimationNumbers({root.x, root.y, root.z}) + " arm " +
                 AnimationNumbers({arm.x, arm.y, arm.z}) + " turn " +
                 AnimationNumbers({turn.x, turn.y, turn.z, turn.w}) + " colour " +
                 AnimationNumbers({colour.r, colour.g, colour.b, colour.a}) + " hand " +
                 (m_Hand->get_activeSelf() ? "active" : "inactive"));
}

void AnimationRecorder::OnMarker() { AnimationLog("event OnMarker"); }

void AnimationRecorder::OnNamed(String* text) { AnimationLog("event OnNamed \"" + String::ToUtf8(text) + "\""); }

void AnimationRecorder::OnRecord(VexilEngine::AnimationEvent* event)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.5f", event->m_Time);
    // The float goes through the list helper, so 0.5 appears in brackets as (0.50000), while the
    // time stands bare.
    AnimationLog("event OnRecord at " + std::string(time) + " float " + AnimationNumbers({event->m_FloatParameter}) +
                 " int " + std::to_string(event->m_IntParameter) + " source " +
                 std::to_string(static_cast<int>(event->m_Source)) +
                 (event->m_StateSender != nullptr ? " from a state" : " from no state"));
}

}  // namespace SceneTests
