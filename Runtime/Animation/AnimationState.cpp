/*
 * Advances one playing clip: its time, that time wrapped into the clip's range, its blend weight
 * and the events it passes. Update moves the time, fires events while the old wrapped time is
 * still in place, stores the new wrapped time and then runs the fade. SetTime and Stop put the
 * event cursor into seek mode, so that the next firing looks up its place again.
 * RefreshStatesOfClip brings the states in line when their clip changes or goes away.
 */
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Animation/Internal/AnimationShared.h"

#include <cmath>
#include <limits>

namespace {

using animation_internal::CurrentActiveTime;

// Bounces t between s and s + L with a period of 2L. With s 1 and L 2, a t of 4.5 gives m 1.5 and
// the result 1.5: up to 3, then back by 1.5.
float PingPong(float t, float s, float L)
{
    const float m = (t - s) - 2.0f * L * std::floor((t - s) / (2.0f * L)) - L;
    return s + (L - std::fabs(m));
}

// floor of (t - s) / L in double, narrowed to float and floored again.
SInt64 CycleOf(double t, float s, float L)
{
    const float cycles = float(std::floor((t - double(s)) / double(L)));
    return SInt64(std::floor(cycles));
}

}  // namespace

AnimationState::AnimationState() : m_ClipLink(this) {}

AnimationState::~AnimationState()
{
    if (m_ScriptWrapper != 0) {
        if (AnimationStateWrapperRelease release = GetAnimationStateWrapperRelease())
            release(*this);
    }
    m_Clip = nullptr;
    FreeCurves();
    m_ClipLink.RemoveFromList();
}

void AnimationState::SetCurves(void** curves, bool owned)
{
    FreeCurves();
    m_Curves = curves;
    SetFlag(kOwnsCurves, owned);
}

void AnimationState::FreeCurves()
{
    if (HasFlag(kOwnsCurves) && m_Curves != nullptr)
        FreeWithLabel(m_Curves, kMemAnimation);
    m_Curves = nullptr;
    SetFlag(kOwnsCurves, false);
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, unsigned wrapMode, bool clone,
                          double timeReference)
{
    m_Clip = clip;
    SetFlag(kClone, clone);
    SetFlag(kClipHasEvents, false);
    if (clip != nullptr) {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeEnd = range.second;
        m_ClipLink.InsertBefore(clip->GetStateList());
        m_Name = name;
        SetFlag(kClipHasEvents, clip->HasAnimationEvents());
    }
    m_Weight = 0;
    m_FadeOutLength = 0;
    m_WrappedTime = 0;
    m_Time = 0;
    m_Layer = 0;
    m_EventIndex = -1;
    m_TimeReference = timeReference;
    m_Speed = 1.0f;
    m_PlaybackSpeed = 1.0f;
    m_Flags &= ~unsigned(kFading | kEnabled | kStopWhenFaded | kTemporaryCopy | kEndFadeStarted | kMarkedForDeletion |
                         kEventCursorMask);
    SetEventCursor(kEventCursorSeek);
    // Has to follow the range and the speed, since the wrapped time and the stop time are derived
    // from them.
    SetWrapMode(wrapMode);
    m_Time = 0;
    m_WrappedTime = WrapTime(0);
    SetEventCursor(kEventCursorSeek);
    m_ChangeMask = 3;
}

void AnimationState::SetWrapMode(unsigned mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(float(m_Time));
    const float infinity = std::numeric_limits<float>::infinity();
    // With a range of 0 to 2, playing once stops at 2 forward and at 0 backward. Other modes get
    // an infinite stop time in the direction of play.
    if (mode == kWrapModeDefault || mode == kWrapModeOnce)
        m_StopTime = m_Speed < 0 ? m_RangeStart : m_RangeEnd;
    else
        m_StopTime = m_Speed >= 0 ? infinity : -infinity;
}

float AnimationState::WrapTime(float t) const
{
    const float s = m_RangeStart;
    const float e = m_RangeEnd;
    const float L = e - s;
    const unsigned mode = m_WrapMode;
    // The end counts as outside: in a range of 1 to 3, looping maps 3 to 1 and 4.5 to 2.5, while
    // clamping gives 3 for both. The default mode keeps t unchanged.
    if (t >= e || t < s) {
        if (mode == kWrapModeOnce || mode == kWrapModeClamp)
            return t >= e ? e : s;
        if (mode == kWrapModeLoop)
            return s + ((t - s) - L * std::floor((t - s) / L));
        if (mode == kWrapModePingPong)
            return PingPong(t, s, L);
    }
    return t;
}

void AnimationState::SetTime(double t)
{
    m_Time = t;
    m_WrappedTime = WrapTime(float(t));
    SetEventCursor(kEventCursorSeek);
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarts the clock only on the change to enabled, so time spent disabled is not played later
    // and enabling a running state loses none.
    if (enabled && !IsEnabled())
        m_TimeReference = CurrentActiveTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Fade(float target, float length, bool stopWhenFaded)
{
    const float candidate = double(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // A repeated call for the same target keeps the faster fade. From 0 to 1 over 0.5 seconds the
    // speed is 2; asked again at weight 0.5 it would drop to 1 and finish late.
    if (!(IsFading() && std::fabs(m_TargetWeight - target) <= 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(candidate)))
        m_FadeSpeed = candidate;
    // With the weight already at the target, a speed of zero would never pass it, and FadeStep
    // could not finish the fade or stop the state.
    if (std::fabs(m_FadeSpeed) <= 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_TargetWeight = target;
    m_Flags &= ~unsigned(kFading | kStopWhenFaded | kEndFadeStarted);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kFading, true);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~unsigned(kFading | kStopWhenFaded | kEndFadeStarted);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared, because only a copy that was still playing gets marked.
    if (IsEnabled() && HasFlag(kTemporaryCopy))
        SetFlag(kMarkedForDeletion, true);
    m_Flags &= ~unsigned(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0;
    m_WrappedTime = WrapTime(0);
    SetEventCursor(kEventCursorSeek);
}

bool AnimationState::Update(double globalTime)
{
    const float dt = float(globalTime - m_TimeReference);
    m_TimeReference = globalTime;
    // The playback speed scales the movement in time only. The fade takes dt itself, so it goes on
    // at speed zero.
    const float step = m_PlaybackSpeed * dt;
    if (step != 0.0f) {
        const double previousTime = m_Time;
        const double newTime = m_Time + double(step);
        m_Time = newTime;
        const float previous = m_WrappedTime;
        const float w = previous + step;
        const float s = m_RangeStart;
        const float e = m_RangeEnd;
        const float L = e - s;
        float wrapped = w;
        switch (m_WrapMode) {
        case kWrapModeDefault:
            break;
        case kWrapModeOnce:
        case kWrapModeClamp:
            wrapped = std::min(std::max(float(newTime), s), e);
            break;
        case kWrapModeLoop:
            if (w >= e || w < s) {
                const double ds = double(s);
                const double dl = double(L);
                wrapped = float(ds + ((newTime - ds) - dl * std::floor((newTime - ds) / dl)));
            }
            break;
        case kWrapModePingPong:
            wrapped = PingPong(float(newTime), s, L);
            break;
        default:
            VEXIL_ERROR("Unknown wrapMode");
            break;
        }
        // Comes before m_WrappedTime moves, because a seek in FireStateEvents starts from the old
        // wrapped time.
        if (HasFlag(kClipHasEvents))
            FireEventsOfStep(previousTime, newTime, wrapped);
        // If an event handler has changed the wrapped time, through SetTime for example, its value
        // wins over this step.
        if (m_WrappedTime == previous)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(dt);
}

void AnimationState::FireEventsOfStep(double previousTime, double newTime, float newWrapped)
{
    if (m_Clip == nullptr)
        return;
    const bool forward = m_PlaybackSpeed >= 0;
    const float s = m_RangeStart;
    const float e = m_RangeEnd;
    const float L = e - s;
    const int count = int(m_Clip->m_Events.size());
    switch (m_WrapMode) {
    case kWrapModeOnce:
    case kWrapModeClamp:
        FireStateEvents(*this, forward, float(newTime));
        return;
    case kWrapModeLoop: {
        const float w = m_WrappedTime + float(newTime - previousTime);
        // Splits the step at the wrap: in a range of 0 to 2, going from 1.5 to 2.5 fires up to 2,
        // then from the first event up to 0.5. False means a handler moved the state, and the
        // second part is dropped.
        if (w >= e) {
            if (FireStateEvents(*this, forward, e)) {
                m_EventIndex = 0;
                SetEventCursor(0);
                FireStateEvents(*this, forward, newWrapped);
            }
        } else if (w < s) {
            if (FireStateEvents(*this, forward, s)) {
                m_EventIndex = count - 1;
                SetEventCursor(0);
                FireStateEvents(*this, forward, newWrapped);
            }
        } else {
            FireStateEvents(*this, forward, newWrapped);
        }
        return;
    }
    case kWrapModePingPong: {
        const SInt64 c0 = CycleOf(previousTime, s, L);
        const SInt64 c1 = CycleOf(newTime, s, L);
        // Even cycles run with the playback direction, odd ones against it.
        const bool d = (c1 % 2 == 0) ? forward : !forward;
        if (c0 == c1) {
            FireStateEvents(*this, d, newWrapped);
        } else if (d) {
            if (FireStateEvents(*this, false, s)) {
                m_EventIndex = (count > 0 && m_Clip->m_Events[0].time == s) ? 1 : 0;
                SetEventCursor(0);
                FireStateEvents(*this, true, newWrapped);
            }
        } else {
            if (FireStateEvents(*this, true, e)) {
                // In a range of 0 to 2, going from 1.5 to 2.5 fires up to 2 and then back down to
                // 1.5. An event at exactly 2 has fired on the way up, so the return starts one
                // before it; with a single event that is -1, and nothing fires.
                m_EventIndex = (count > 0 && m_Clip->m_Events[size_t(count - 1)].time == e) ? count - 2 : count - 1;
                SetEventCursor(0);
                FireStateEvents(*this, false, newWrapped);
            }
        }
        return;
    }
    default:
        FireStateEvents(*this, forward, newWrapped);
        return;
    }
}

bool AnimationState::UpdateFading(float dt)
{
    bool result = false;
    if (!HasFlag(kEndFadeStarted) && (m_WrapMode == kWrapModeDefault || m_WrapMode == kWrapModeOnce)) {
        // With stop time 2 and a fade-out of 0.5, time 1.6 is 0.1 past the fade's start at 1.5.
        // From weight 1 the fade speed is -2, so the first FadeStep below takes the weight to 0.8.
        const float overshoot = m_Speed >= 0 ? float(m_Time - double(m_StopTime - m_FadeOutLength))
                                             : float(double(m_StopTime + m_FadeOutLength) - m_Time);
        if (overshoot > 0) {
            Fade(0, m_FadeOutLength, true);
            // Must follow Fade, which clears this flag. While it is set, later updates do not
            // start the end fade again.
            SetFlag(kEndFadeStarted, true);
            result = FadeStep(overshoot, m_FadeOutLength == 0);
        }
    }
    if (IsFading())
        return FadeStep(dt, false);
    return result;
}

bool AnimationState::FadeStep(float dt, bool force)
{
    m_Weight += m_FadeSpeed * dt;
    const bool reached =
        force || (m_FadeSpeed > 0 && m_Weight > m_TargetWeight) || (m_FadeSpeed <= 0 && m_Weight < m_TargetWeight);
    if (!reached)
        return false;
    m_Weight = m_TargetWeight;
    m_Flags &= ~unsigned(kFading | kEndFadeStarted);
    if (HasFlag(kStopWhenFaded)) {
        // Saved first, because Stop resets the wrapped time that HoldLastFrame needs.
        m_HeldWrappedTime = m_WrappedTime;
        Stop();
        return true;
    }
    return false;
}

void AnimationState::HoldLastFrame()
{
    // Brings back the time at which the fade stopped the state and parks the current one in its
    // place. The flag is set directly, since SetEnabled would also move the time reference. Pair
    // each call with ReleaseLastFrame: a second swap undoes the first.
    std::swap(m_WrappedTime, m_HeldWrappedTime);
    m_HeldWeight = m_Weight;
    m_Weight = 0.0001001f;
    SetFlag(kEnabled, true);
}

void AnimationState::ReleaseLastFrame()
{
    std::swap(m_WrappedTime, m_HeldWrappedTime);
    m_Weight = m_HeldWeight;
    SetFlag(kEnabled, false);
}

void AnimationState::RefreshStatesOfClip(AnimationClip* clip, ListNode<AnimationState>& states)
{
    for (ListNode<AnimationState>* node = states.next; node != &states; node = node->next) {
        AnimationState& state = *node->owner;
        if (clip != nullptr) {
            const std::pair<float, float> range = clip->GetRange();
            state.m_RangeStart = range.first;
            state.m_RangeEnd = range.second;
            state.SetFlag(kClipHasEvents, clip->HasAnimationEvents());
        } else {
            state.m_Clip = nullptr;
            state.SetFlag(kClipHasEvents, false);
        }
        state.m_ChangeMask |= kRebuildBoundCurves;
    }
    if (clip == nullptr) {
        // Unlinking waits until the walk is over, because the loop above still needs each node's
        // next pointer.
        while (!states.IsListEmpty())
            states.next->RemoveFromList();
    }
}

// Fires events from the cursor up to and including end. False has one cause: the cursor is back in
// seek mode after an event, and the caller must then not set its own position.
bool FireStateEvents(AnimationState& state, bool forward, float end)
{
    AnimationClip* clip = state.GetClip();
    if (clip == nullptr)
        return true;
    const float seek = state.GetWrappedTime();
    if (state.GetEventCursor() == AnimationState::kEventCursorSeek) {
        const int count = int(clip->m_Events.size());
        int found = -1;
        // Relies on events sorted by time. With events at 0.5, 1 and 1.5 and a wrapped time of
        // 0.7, forward finds index 1 and backward index 0.
        if (forward) {
            for (int i = 0; i < count && found < 0; ++i) {
                if (clip->m_Events[size_t(i)].time >= seek)
                    found = i;
            }
        } else {
            for (int i = count - 1; i >= 0 && found < 0; --i) {
                if (clip->m_Events[size_t(i)].time <= seek)
                    found = i;
            }
        }
        if (found >= 0) {
            state.m_EventIndex = found;
            state.SetEventCursor(0);
        } else {
            state.SetEventCursor(AnimationState::kEventCursorNoneAhead);
        }
    }
    if (state.m_EventIndex < 0)
        return true;
    // The list is re-read after every event: a handler may change it.
    while (state.GetClip() != nullptr && size_t(state.m_EventIndex) < state.GetClip()->m_Events.size()) {
        AnimationEvent& event = state.GetClip()->m_Events[size_t(state.m_EventIndex)];
        // The cursor stays on the first event not yet reached, where the next step goes on. An
        // event exactly at end fires now, and the advance below keeps it from firing twice.
        if (forward ? event.time > end : event.time < end)
            return true;
        if (state.GetOwner() != nullptr)
            FireAnimationEvent(event, *static_cast<Vexil::Component*>(state.GetOwner()), &state);
        if (state.GetEventCursor() == AnimationState::kEventCursorSeek)
            return false;
        state.m_EventIndex += forward ? 1 : -1;
        if (state.m_EventIndex < 0)
            return true;
    }
    return true;
}
