#pragma once
// AnimationState: one playable instance of a legacy clip inside an Animation component: the clip-local time
// under its wrap mode, the weight and the fade that moves it, the event cursor, and the map from the clip's
// curves to the component's bound curves. Owned by its component; main thread.
#include "Runtime/Objects/ListNode.h"

#include <string>

class Animation;
class AnimationClip;

// Wrap modes of states, of the component's m_WrapMode and of clips.
enum AnimationWrapMode : unsigned {
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClamp = 8,
};

class AnimationState {
public:
    enum Flags : unsigned {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kTemporaryCopy = 0x8,
        kOwnsCurves = 0x10,
        kEndFadeStarted = 0x20,
        kMarkedForDeletion = 0x40,
        kClipHasEvents = 0x80,
        kClone = 0x100,
        kEventCursorMask = 0x600,
        kEventCursorSeek = 0x200,
        kEventCursorNoneAhead = 0x400,
    };
    // changeMask bits, consumed by the component.
    enum : unsigned { kRebuildBoundCurves = 1, kResortStates = 2 };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, unsigned wrapMode, bool clone, double timeReference);
    void SetWrapMode(unsigned mode);
    float WrapTime(float t) const;
    void SetTime(double t);
    void SetEnabled(bool enabled);
    void Fade(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void Stop();
    // Advances to the global time; true when a fade stopped the state in this step.
    bool Update(double globalTime);
    void HoldLastFrame();
    void ReleaseLastFrame();

    // The clip-changed hook of AnimationClip: every state of the list takes the clip's range and event mark, or
    // forgets a released clip.
    static void RefreshStatesOfClip(AnimationClip* clip, ListNode<AnimationState>& states);

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool HasFlag(unsigned flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(unsigned flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    unsigned GetEventCursor() const { return m_Flags & kEventCursorMask; }
    void SetEventCursor(unsigned cursor) { m_Flags = (m_Flags & ~unsigned(kEventCursorMask)) | cursor; }

    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    unsigned GetWrapMode() const { return m_WrapMode; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }
    float GetSpeed() const { return m_Speed; }
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    unsigned ConsumeChangeMask()
    {
        const unsigned mask = m_ChangeMask;
        m_ChangeMask = 0;
        return mask;
    }
    void SetChangeMask(unsigned mask) { m_ChangeMask = mask; }

    // The component and the script object (a handle of the wrapping script object, 0 for none).
    Animation* GetOwner() const { return m_Owner; }
    void SetOwner(Animation* owner) { m_Owner = owner; }
    unsigned GetScriptWrapperHandle() const { return m_ScriptWrapper; }
    void SetScriptWrapperHandle(unsigned handle) { m_ScriptWrapper = handle; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    const std::string& GetParentName() const { return m_ParentName; }

    // One entry per bound-curve index of the component: the clip's curve for it, or null.
    void** GetCurves() const { return m_Curves; }
    void SetCurves(void** curves, bool owned);
    void FreeCurves();

    int m_EventIndex = -1;

private:
    bool UpdateFading(float dt);
    bool FadeStep(float dt, bool force);
    void FireEventsOfStep(double previousTime, double newTime, float newWrapped);

    unsigned m_ScriptWrapper = 0;
    void** m_Curves = nullptr;
    float m_Weight = 0;
    float m_WrappedTime = 0;
    double m_Time = 0;
    double m_TimeReference = 0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_PlaybackSpeed = 1.0f;
    float m_StopTime = 0;
    float m_FadeOutLength = 0;
    float m_TargetWeight = 0;
    unsigned m_Flags = 0;
    unsigned m_ChangeMask = 3;
    unsigned m_WrapMode = 0;
    float m_FadeSpeed = 0;
    float m_HeldWrappedTime = 0;
    float m_HeldWeight = 0;
    float m_RangeStart = 0;
    float m_RangeEnd = 0;
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipLink;
    Animation* m_Owner = nullptr;
    std::string m_Name;
    std::string m_ParentName;
};

// The events of one step between the state's current wrapped time and `end`, in one direction: true when it
// ran to the end or out of events, false when a callback changed the state's time.
bool FireStateEvents(AnimationState& state, bool forward, float end);
