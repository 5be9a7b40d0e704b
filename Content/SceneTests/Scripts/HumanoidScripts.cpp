/*
 * Writes the positions of chosen transforms and the arrival of IK callbacks to the log as plain
 * text. HumanoidLog samples its transforms in LateUpdate on the frames m_LogEvery selects, while
 * HumanoidIKLog reports callbacks as they come in. Both go through HumanoidLogLine, which adds the
 * prefix and frame number, and neither changes the objects it observes.
 */
#include "Content/SceneTests/Scripts/HumanoidScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Time;

namespace {

void HumanoidLogLine(const std::string& text)
{
    Debug::Log(String::New("[humanoid] frame " + std::to_string(Time::get_frameCount()) + ": " + text));
}

std::string HumanoidPoint(VexilEngine::Transform* transform)
{
    // An unassigned transform prints a placeholder, so the line keeps its other columns.
    if (transform == nullptr)
        return "(none)";
    const VexilEngine::Vector3 p = transform->get_position();
    char text[96];
    // Negative zero compares equal to zero, so it is replaced by positive zero and prints without
    // a minus sign.
    const auto clean = [](float v) { return v == 0.0f ? 0.0f : v; };
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", clean(p.x), clean(p.y), clean(p.z));
    return text;
}

}  // namespace

TRANSIL_DEFINE_CLASS(HumanoidLog, "SceneTests", "HumanoidLog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_ARoot);
    TRANSIL_FIELD(m_ALeftFoot);
    TRANSIL_FIELD(m_ARightFoot);
    TRANSIL_FIELD(m_ALeftHand);
    TRANSIL_FIELD(m_ARightHand);
    TRANSIL_FIELD(m_BRoot);
    TRANSIL_FIELD(m_BLeftFoot);
    TRANSIL_FIELD(m_BRightFoot);
    TRANSIL_FIELD(m_BLeftHand);
    TRANSIL_FIELD(m_BRightHand);
    TRANSIL_FIELD(m_Mover);
    TRANSIL_FIELD(m_LogEvery);
    TRANSIL_METHOD(LateUpdate);
}

void HumanoidLog::LateUpdate()
{
    // Zero or less turns the logging off, and testing it first also keeps the remainder from
    // dividing by zero. With 10, frames 10, 20 and 30 are logged.
    if (m_LogEvery <= 0 || Time::get_frameCount() % m_LogEvery != 0)
        return;
    HumanoidLogLine("A root " + HumanoidPoint(m_ARoot) + " feet " + HumanoidPoint(m_ALeftFoot) + " " +
                    HumanoidPoint(m_ARightFoot) + " hands " + HumanoidPoint(m_ALeftHand) + " " +
                    HumanoidPoint(m_ARightHand));
    HumanoidLogLine("B root " + HumanoidPoint(m_BRoot) + " feet " + HumanoidPoint(m_BLeftFoot) + " " +
                    HumanoidPoint(m_BRightFoot) + " hands " + HumanoidPoint(m_BLeftHand) + " " +
                    HumanoidPoint(m_BRightHand));
    if (m_Mover != nullptr)
        HumanoidLogLine("mover " + HumanoidPoint(m_Mover));
}

TRANSIL_DEFINE_CLASS(HumanoidIKLog, "SceneTests", "HumanoidIKLog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnAnimatorIK);
}

void HumanoidIKLog::OnAnimatorIK(int32_t layerIndex)
{
    const int32_t frame = Time::get_frameCount();
    // Frame 1 is included so that the log shows early that callbacks arrive; after it come 30, 60
    // and so on, with a line for each layer called.
    if (frame == 1 || frame % 30 == 0)
        HumanoidLogLine("OnAnimatorIK layer " + std::to_string(layerIndex));
}

}  // namespace SceneTests
