/*
 * Drives an animator in set frames and logs how it responds. AnimatorDriver changes the
 * controller's parameters in Update, samples three bones in LateUpdate, and reports clip events in
 * OnStep. AnimatorStateLog reports the same controller run from the side of its states. Both log
 * through the helpers here, which add the frame number, so parameter changes, state changes and
 * poses can be lined up by frame.
 */
#include "Content/SceneTests/Scripts/AnimatorScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Time;

namespace {

void AnimatorLog(const std::string& text)
{
    Debug::Log(String::New("[animator] frame " + std::to_string(Time::get_frameCount()) + ": " + text));
}

// The comparison with 0.0f also holds for negative zero, which is therefore printed as 0.00000 and
// not -0.00000.
std::string AnimatorNumber(float value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%.5f", value == 0.0f ? 0.0f : value);
    return number;
}

// A null bone gives (none), so a driver can run with fewer than three bones set.
std::string BoneTurn(VexilEngine::Transform* bone)
{
    if (bone == nullptr)
        return "(none)";
    const VexilEngine::Quaternion turn = bone->get_localRotation();
    return "(" + AnimatorNumber(turn.x) + ", " + AnimatorNumber(turn.y) + ", " + AnimatorNumber(turn.z) + ", " +
           AnimatorNumber(turn.w) + ")";
}

// Finds the name by trying each known full path with IsName. A state outside the four is logged by
// its full path hash, so a state added to the controller needs its path in this list to appear by
// name.
std::string StateName(VexilEngine::AnimatorStateInfo& state)
{
    for (const char* name : {"Base.Idle", "Base.Move", "Base.Wave", "Upper.Lean"}) {
        if (state.IsName(String::New(name)))
            return name;
    }
    return "a state of hash " + std::to_string(state.get_fullPathHash());
}

}  // namespace

TRANSIL_DEFINE_CLASS(AnimatorDriver, "SceneTests", "AnimatorDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Animator);
    TRANSIL_FIELD(m_Bone1);
    TRANSIL_FIELD(m_Bone2);
    TRANSIL_FIELD(m_Bone3);
    TRANSIL_FIELD(m_SpeedFrame);
    TRANSIL_FIELD(m_Speed);
    TRANSIL_FIELD(m_TriggerFrame);
    TRANSIL_FIELD(m_LogEvery);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnStep);
}

void AnimatorDriver::Update()
{
    const int32_t frame = Time::get_frameCount();
    // Two separate tests, so equal frame numbers set the speed and fire the trigger in the same
    // Update, speed first.
    if (frame == m_SpeedFrame) {
        m_Animator->SetFloat(String::New("Speed"), m_Speed);
        AnimatorLog("Speed " + AnimatorNumber(m_Speed));
    }
    if (frame == m_TriggerFrame) {
        m_Animator->SetTrigger(String::New("Wave"));
        AnimatorLog("trigger Wave");
    }
}

void AnimatorDriver::LateUpdate()
{
    // An interval of zero or less turns the pose log off and keeps the remainder from dividing by
    // zero.
    if (m_LogEvery <= 0 || Time::get_frameCount() % m_LogEvery != 0)
        return;
    AnimatorLog("bone 1 " + BoneTurn(m_Bone1) + " bone 2 " + BoneTurn(m_Bone2) + " bone 3 " + BoneTurn(m_Bone3));
}

void AnimatorDriver::OnStep(VexilEngine::AnimationEvent* event)
{
    const VexilEngine::AnimatorStateInfo state = event->get_animatorStateInfo();
    const VexilEngine::AnimatorClipInfo clip = event->get_animatorClipInfo();
    // StateName takes a non-const reference, which the const state cannot bind to, hence this
    // copy.
    VexilEngine::AnimatorStateInfo named = state;
    AnimatorLog("event OnStep at " + AnimatorNumber(event->m_Time) +
                (event->get_isFiredByAnimator() ? " by the animator" : " not by the animator") + " in " +
                StateName(named) + " weight " + AnimatorNumber(clip.m_Weight));
}

TRANSIL_DEFINE_CLASS(AnimatorStateLog, "SceneTests", "AnimatorStateLog", "SceneTests",
                     VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateEnter);
    TRANSIL_METHOD(OnStateExit);
}

void AnimatorStateLog::OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo stateInfo,
                                    int32_t layerIndex)
{
    AnimatorLog("enter " + StateName(stateInfo) + " on layer " + std::to_string(layerIndex));
}

void AnimatorStateLog::OnStateExit(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo stateInfo, int32_t layerIndex)
{
    AnimatorLog("exit " + StateName(stateInfo) + " on layer " + std::to_string(layerIndex));
}

}  // namespace SceneTests
