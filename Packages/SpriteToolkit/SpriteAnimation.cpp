/*
 * Plays clips of sprite frames: a library finds the clip, the play calls lead into PlayCore, and
 * UpdateAnimation then advances the clock from LateUpdate. The clock, clipTime, counts frames
 * rather than seconds. Each update turns it into a frame index by the clip's wrap mode, shows that
 * frame through SetFrameInternal and has ProcessEvents raise the events between previousFrame and
 * it. Event and completion handlers run inside these methods and may start another clip, so the
 * order of state changes and callbacks matters. The blocks at the end register the types under
 * their script names.
 */
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Packages/SpriteToolkit/UI/UIItem.h"  // with the UI manager: sk2dUITime

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdint>
#include <string>

using namespace VexilEngine;

// Names and numbers repeat the WrapMode enum of the header and must stay in step with it. A new
// mode also has to be considered in the switches of PlayCore, get_CurrentFrame and
// UpdateAnimation, which otherwise send it to their default branch.
TRANSIL_DEFINE_ENUM(SpriteToolkit::WrapMode, "", "sk2dSpriteAnimationClipWrapMode", "Packages")
{
    b.Value("Loop", 0);
    b.Value("LoopSection", 1);
    b.Value("Once", 2);
    b.Value("PingPong", 3);
    b.Value("RandomFrame", 4);
    b.Value("RandomLoop", 5);
    b.Value("Single", 6);
}

namespace SpriteToolkit {

namespace {
void AnimationLog(const char* text) { Debug::LogError(Transil::String::New(text)); }

void AnimationLog(const char* before, Transil::String* name, const char* after)
{
    Debug::LogError(Transil::String::Concat(Transil::String::Concat(Transil::String::New(before), name),
                                            Transil::String::New(after)));
}

// The whole frames of a clip clock, truncated toward zero; a clock past what an integer holds (or not a number)
// counts as frame 0 rather than converting out of range.
int64_t AnimationWholeFrames(float time)
{
    if (!std::isfinite(time) || std::fabs(time) >= 4.0e18f)
        return 0;
    return static_cast<int64_t>(time);
}

// The frame index of a whole frame count, wrapped into 0 .. n - 1 (negative counts too).
int32_t AnimationWrap(int64_t frame, int32_t n)
{
    // The remainder takes the sign of the frame in C++: -1 % 8 is -1, and adding 8 gives frame 7.
    // The count n must be above zero, so callers test FrameCount first.
    int64_t f = frame % n;
    return static_cast<int32_t>(f < 0 ? f + n : f);
}
}  // namespace

// ---- frames and clips ----

void sk2dSpriteAnimationFrame::Ctor() { eventInfo = Transil::String::New(""); }

// With full false only the sprite reference is taken, and this frame keeps its own event fields.
void sk2dSpriteAnimationFrame::CopyFromFull(sk2dSpriteAnimationFrame* source, bool full)
{
    Transil::CheckNull(source);
    spriteCollection = source->spriteCollection;
    spriteId = source->spriteId;
    if (full)
        CopyTriggerFrom(source);
}

void sk2dSpriteAnimationFrame::CopyTriggerFrom(sk2dSpriteAnimationFrame* source)
{
    Transil::CheckNull(source);
    triggerEvent = source->triggerEvent;
    eventInfo = source->eventInfo;
    eventInt = source->eventInt;
    eventFloat = source->eventFloat;
}

void sk2dSpriteAnimationFrame::ClearTrigger()
{
    triggerEvent = false;
    eventInt = 0;
    eventFloat = 0.0f;
    eventInfo = Transil::String::New("");
}

void sk2dSpriteAnimationClip::Ctor()
{
    name = Transil::String::New("Default");
    frames = Transil::Array<sk2dSpriteAnimationFrame*>::New(0);
    fps = 30.0f;
    loopStart = 0;
    wrapMode = WrapMode::Loop;
}

void sk2dSpriteAnimationClip::CtorCopy(sk2dSpriteAnimationClip* source)
{
    Ctor();
    CopyFrom(source);
}

// Copies deeply: each frame becomes a new object, so later edits to one clip's frames don't show
// in the other. A null frame array stays null, and a null entry stays a null entry at the same
// index, which keeps frame numbers equal in both clips.
void sk2dSpriteAnimationClip::CopyFrom(sk2dSpriteAnimationClip* source)
{
    Transil::CheckNull(source);
    name = source->name;
    if (source->frames == nullptr) {
        frames = nullptr;
    } else {
        int32_t count = source->frames->Length();
        frames = Transil::Array<sk2dSpriteAnimationFrame*>::New(count);
        for (int32_t i = 0; i < count; ++i) {
            sk2dSpriteAnimationFrame* from = (*source->frames)[i];
            if (from == nullptr)
                continue;
            auto* copy = Transil::New<sk2dSpriteAnimationFrame>();
            copy->CopyFromFull(from, true);
            (*frames)[i] = copy;
        }
    }
    fps = source->fps;
    loopStart = source->loopStart;
    wrapMode = source->wrapMode;
    // A Single clip shows just its first frame, so a longer list is cut down to that one: five
    // frames become one, and an error names the clip. The source keeps its full list.
    if (wrapMode == WrapMode::Single && Transil::ArrayBase::LengthOf(frames) >= 2) {
        auto* single = Transil::Array<sk2dSpriteAnimationFrame*>::New(1);
        (*single)[0] = (*frames)[0];
        frames = single;
        Debug::LogError(Transil::String::Format("Clip: '{0}' Fixed up frames for WrapMode.Single", name));
    }
}

void sk2dSpriteAnimationClip::Clear()
{
    name = Transil::String::New("");
    frames = Transil::Array<sk2dSpriteAnimationFrame*>::New(0);
    fps = 30.0f;
    loopStart = 0;
    wrapMode = WrapMode::Loop;
}

// Either a zero-length name or a lack of frames makes a clip empty; a nameless clip with frames
// still counts as empty here. PlayCore is less strict and tests the frames alone.
bool sk2dSpriteAnimationClip::get_Empty()
{
    return Transil::CheckNull(name)->Length() == 0 || Transil::ArrayBase::LengthOf(frames) == 0;
}

sk2dSpriteAnimationFrame* sk2dSpriteAnimationClip::GetFrame(int32_t index)
{
    return (*Transil::CheckNull(frames))[index];
}

// ---- the library ----

sk2dSpriteAnimationClip* sk2dSpriteAnimation::GetClipByName(Transil::String* clipName)
{
    // The first match wins when names repeat. Empty clips are not skipped as they are in
    // GetClipById, so a named clip without frames can be returned; PlayCore turns it away.
    for (sk2dSpriteAnimationClip* clip : *Transil::CheckNull(clips))
        if (Transil::String::Equals(clip->name, clipName))
            return clip;
    return nullptr;
}

sk2dSpriteAnimationClip* sk2dSpriteAnimation::GetClipById(int32_t id)
{
    if (id < 0 || id >= Transil::ArrayBase::LengthOf(clips) || (*clips)[id]->get_Empty())
        return nullptr;
    return (*clips)[id];
}

// The result is an index into clips, or -1. An index found here can still give null from
// GetClipById when that clip has no frames.
int32_t sk2dSpriteAnimation::GetClipIdByName(Transil::String* clipName)
{
    int32_t count = Transil::ArrayBase::LengthOf(clips);
    for (int32_t i = 0; i < count; ++i)
        if (Transil::String::Equals((*clips)[i]->name, clipName))
            return i;
    return -1;
}

int32_t sk2dSpriteAnimation::GetClipIdByClip(sk2dSpriteAnimationClip* clip)
{
    int32_t count = Transil::ArrayBase::LengthOf(clips);
    // Compares object identity, so a copy with the same name and frames is not found.
    for (int32_t i = 0; i < count; ++i)
        if ((*clips)[i] == clip)
            return i;
    return -1;
}

sk2dSpriteAnimationClip* sk2dSpriteAnimation::get_FirstValidClip()
{
    for (sk2dSpriteAnimationClip* clip : *Transil::CheckNull(clips)) {
        if (clip->get_Empty())
            continue;
        // The clip is judged by its first frame alone; get_Empty has already ruled out an empty
        // list, so index 0 exists.
        sk2dSpriteAnimationFrame* first = (*clip->frames)[0];
        if (first != nullptr && Alive(first->spriteCollection) && first->spriteId != -1)
            return clip;
    }
    return nullptr;
}

// ---- the animator ----

int32_t sk2dSpriteAnimator::globalState = 0;

// A rate of -1 makes get_ClipTimeSeconds fall back to the clip's own rate until one is set. A
// previousFrame of -1 matches no real index, so the first SetFrameInternal call shows its frame,
// even frame 0.
void sk2dSpriteAnimator::Ctor()
{
    clipFps = -1.0f;
    previousFrame = -1;
}

// Keeps the current clip if there is one; the default clip is looked up only while none has been
// set. When that lookup fails too, PlayCore receives null and logs it.
void sk2dSpriteAnimator::Play()
{
    if (currentClip == nullptr)
        currentClip = GetClipById(defaultClipId);
    PlayClip(currentClip);
}

void sk2dSpriteAnimator::PlayFromFrame(int32_t frame)
{
    if (currentClip == nullptr)
        currentClip = GetClipById(defaultClipId);
    PlayFromFrameOfClip(currentClip, frame);
}

void sk2dSpriteAnimator::PlayFromFrameByName(Transil::String* name, int32_t frame)
{
    PlayFromFrameOfClip(GetClipByNameVerbose(name), frame);
}

void sk2dSpriteAnimator::PlayFromFrameOfClip(sk2dSpriteAnimationClip* clip, int32_t frame)
{
    // No clip: as playing none (logged). A clip without a frame rate: played from its start, the asked frame
    // shown where it still plays, rather than a start time divided by zero.
    if (clip == nullptr || !(clip->fps > 0.0f) || !std::isfinite(clip->fps)) {
        PlayCore(clip, 0.0f, DefaultFps);
        // PlayCore has already stopped a Single or RandomFrame clip, or a handler may have
        // switched clips; in those cases the asked frame is not forced on top.
        if (clip != nullptr && get_Playing() && currentClip == clip && clip->FrameCount() > 0)
            WarpClipToLocalTime(clip, static_cast<float>(frame));
        return;
    }
    // The extra 0.001 keeps float rounding from landing just below the frame: frame 3 at 30 fps
    // gives 3.001 / 30 seconds, which PlayCore turns back into about 3.001, truncated to 3. It
    // also makes the start time nonzero for frame 0, so a clip already playing is restarted
    // instead of taking PlayCore's early return.
    PlayFromClip(clip, (static_cast<float>(frame) + 0.001f) / clip->fps);
}

void sk2dSpriteAnimator::PlayFrom(float clipStartTime)
{
    if (currentClip == nullptr)
        currentClip = GetClipById(defaultClipId);
    PlayFromClip(currentClip, clipStartTime);
}

void sk2dSpriteAnimator::PlayFromByName(Transil::String* name, float clipStartTime)
{
    sk2dSpriteAnimationClip* clip = Alive(library) ? library->GetClipByName(name) : nullptr;
    // An unknown name is logged and the running clip plays on. PlayByName differs: it passes null
    // to PlayCore, which raises the completion callback and stops the animator.
    if (clip == nullptr) {
        ClipNameError(name);
        return;
    }
    PlayFromClip(clip, clipStartTime);
}

void sk2dSpriteAnimator::PlayCore(sk2dSpriteAnimationClip* clip, float clipStartTime, float overrideFps)
{
    // A clip without frames is no clip: nothing to show, nothing to divide the clock by.
    if (clip == nullptr || clip->FrameCount() == 0) {
        AnimationLog("Calling clip.Play() with a null clip");
        // The callback receives whatever currentClip was before this call, which can be null if
        // nothing has played yet.
        OnAnimationCompleted();
        Stop();
        return;
    }
    float fps = overrideFps > 0.0f ? overrideFps : clip->fps;
    // Asking again for the clip that is already playing does not restart it, so repeated Play
    // calls are harmless to its progress; just the rate is updated. A paused clip still has its
    // Playing bit and takes this path too.
    if (clipStartTime == 0.0f && get_Playing() && currentClip == clip) {
        clipFps = fps;
        return;
    }
    // Set before the switch, so a handler called from WarpClipToLocalTime sees the animator as
    // playing even for the modes stopped right afterwards. The Paused bit is left alone: playing a
    // clip does not resume a paused animator.
    state |= int32_t(AnimatorState::Playing);
    currentClip = clip;
    clipFps = fps;
    int32_t n = clip->FrameCount();
    switch (clip->wrapMode) {
    case WrapMode::Single:
        WarpClipToLocalTime(clip, 0.0f);
        // A still clip ends here without raising the completion callback.
        Stop();
        return;
    case WrapMode::RandomFrame:
    case WrapMode::RandomLoop: {
        // Both random modes ignore clipStartTime. RandomLoop keeps playing and goes round from the
        // chosen frame, while RandomFrame stops on it.
        int32_t r = Random::Range(0, n);
        WarpClipToLocalTime(clip, static_cast<float>(r));
        if (clip->wrapMode == WrapMode::RandomFrame) {
            // Forgets the shown frame, so a later SetFrame call shows its sprite even if it picks
            // the same index.
            previousFrame = -1;
            Stop();
        }
        return;
    }
    case WrapMode::Once:
        if (fps * clipStartTime >= fps * static_cast<float>(n)) {
            WarpClipToLocalTime(clip, static_cast<float>(n - 1));
            Stop();
            return;
        }
        break;
    default:
        break;
    }
    // Seconds become frames here: a start of 0.5 at 30 fps sets the clock to 15, which in a
    // ten-frame Loop clip shows frame 5.
    WarpClipToLocalTime(clip, fps * clipStartTime);
    clipTime = fps * clipStartTime;
}

void sk2dSpriteAnimator::StopAndResetFrame()
{
    // Goes back to frame 0 by setting the sprite directly, so neither the frame's event nor the
    // completion callback is raised.
    if (currentClip != nullptr && currentClip->FrameCount() > 0) {
        sk2dSpriteAnimationFrame* first = (*currentClip->frames)[0];
        SetSprite(first->spriteCollection, first->spriteId);
    }
    Stop();
}

bool sk2dSpriteAnimator::IsPlayingName(Transil::String* name)
{
    return get_Playing() && currentClip != nullptr && Transil::String::Equals(currentClip->name, name);
}

bool sk2dSpriteAnimator::IsPlayingClip(sk2dSpriteAnimationClip* clip)
{
    return get_Playing() && currentClip != nullptr && currentClip == clip;
}

float sk2dSpriteAnimator::get_ClipTimeSeconds()
{
    // Dividing the frame clock by the rate gives seconds: 45 frames at 30 fps are 1.5. A clip is
    // required just when no positive rate has been set.
    float fps = clipFps > 0.0f ? clipFps : Transil::CheckNull(currentClip)->fps;
    return clipTime / fps;
}

void sk2dSpriteAnimator::set_ClipFps(float value)
{
    // Zero or a negative value returns to the clip's own rate; without a clip the call does
    // nothing. Because the clock counts frames, a new rate changes the speed from here on without
    // a jump in position.
    if (currentClip != nullptr)
        clipFps = value > 0.0f ? value : currentClip->fps;
}

int32_t sk2dSpriteAnimator::LoopStartOf(sk2dSpriteAnimationClip* clip)
{
    // Kept inside the frames: a section starting at or past the end would divide by a count of zero or less.
    int32_t n = clip->FrameCount();
    return clip->loopStart < 0 ? 0 : (clip->loopStart >= n ? n - 1 : clip->loopStart);
}

// Works from the clock rather than previousFrame, so a frame forced by SetFrame is not reported.
// The results for the looping modes match those of UpdateAnimation and have to be changed together
// with it.
int32_t sk2dSpriteAnimator::get_CurrentFrame()
{
    if (currentClip == nullptr || currentClip->FrameCount() == 0)
        return 0;
    int32_t n = currentClip->FrameCount();
    int64_t t = AnimationWholeFrames(clipTime);
    switch (currentClip->wrapMode) {
    case WrapMode::Loop:
    case WrapMode::RandomLoop:
        return AnimationWrap(t, n);
    case WrapMode::LoopSection: {
        int32_t s = LoopStartOf(currentClip);
        // Frames before the section play once, then the section repeats: with 8 frames and a start
        // of 3, clock 10 gives 3 + (7 % 5) = 5.
        return t < s ? AnimationWrap(t, n) : s + AnimationWrap(t - s, n - s);
    }
    case WrapMode::Once:
        return t < 0 ? 0 : static_cast<int32_t>(t < n - 1 ? t : n - 1);
    case WrapMode::PingPong: {
        // A round trip shows the two end frames once each, so its period is 2n - 2: four frames
        // give 0 1 2 3 2 1. One frame would make the period zero, hence the separate case.
        int64_t u = n > 1 ? AnimationWrap(t, 2 * n - 2) : 0;
        return static_cast<int32_t>(u < n ? u : 2 * n - 2 - u);
    }
    case WrapMode::Single:
        return 0;
    default:
        AnimationLog("Unhandled clip wrap mode");
        return AnimationWrap(t, n);
    }
}

// Shows one frame without moving the clock or changing the playing state; on a playing animator
// the next update goes back to the clock's frame.
void sk2dSpriteAnimator::SetFrameTrigger(int32_t currFrame, bool triggerEvent)
{
    if (currentClip == nullptr)
        currentClip = get_DefaultClip();
    if (currentClip == nullptr || currentClip->FrameCount() == 0)
        return;
    int32_t f = AnimationWrap(currFrame, currentClip->FrameCount());
    SetFrameInternal(f);
    // Starting one below f raises the event of f alone, even if that frame was already shown. A
    // negative request is wrapped and shown but raises nothing.
    if (triggerEvent && currFrame >= 0)
        ProcessEvents(f - 1, f, 1);
}

sk2dSpriteAnimationClip* sk2dSpriteAnimator::GetClipById(int32_t id)
{
    return Alive(library) ? library->GetClipById(id) : nullptr;
}

sk2dSpriteAnimationClip* sk2dSpriteAnimator::GetClipByName(Transil::String* name)
{
    return Alive(library) ? library->GetClipByName(name) : nullptr;
}

int32_t sk2dSpriteAnimator::GetClipIdByName(Transil::String* name)
{
    return Alive(library) ? library->GetClipIdByName(name) : -1;
}

sk2dSpriteAnimationClip* sk2dSpriteAnimator::GetClipByNameVerbose(Transil::String* name)
{
    if (!Alive(library)) {
        AnimationLog("Library not set");
        return nullptr;
    }
    sk2dSpriteAnimationClip* clip = library->GetClipByName(name);
    if (clip == nullptr)
        AnimationLog("Unable to find clip '", name, "' in library");
    return clip;
}

void sk2dSpriteAnimator::ClipNameError(Transil::String* name)
{
    AnimationLog("Unable to find clip named '", name, "' in library");
}

void sk2dSpriteAnimator::ClipIdError(int32_t id)
{
    AnimationLog("Play - Invalid clip id '", Transil::String::New(std::to_string(id)), "' in library");
}

// Shows the first frame of the given clip but does not play it or store clipId as the default. The
// index goes straight into the array, so it must be in range and the clip must have a frame; the
// object also needs its sprite component already, as SetSpriteSlot requires one.
sk2dSpriteAnimator* sk2dSpriteAnimator::AddComponent(GameObject* go, sk2dSpriteAnimation* anim, int32_t clipId)
{
    sk2dSpriteAnimator* animator = Transil::CheckNull(go)->AddComponent<sk2dSpriteAnimator>();
    animator->library = anim;
    sk2dSpriteAnimationClip* clip = (*Transil::CheckNull(anim)->clips)[clipId];
    sk2dSpriteAnimationFrame* first = (*clip->frames)[0];
    animator->SetSprite(first->spriteCollection, first->spriteId);
    return animator;
}

void sk2dSpriteAnimator::ShowFrame(sk2dSpriteAnimationClip* clip, int32_t index)
{
    sk2dSpriteAnimationFrame* frame = (*clip->frames)[index];
    SetSprite(frame->spriteCollection, frame->spriteId);
}

// Jumps the clock and shows the frame even if it is the one already up. Just the event of the
// landing frame is raised, not those of frames skipped. The clip must have at least one frame.
void sk2dSpriteAnimator::WarpClipToLocalTime(sk2dSpriteAnimationClip* clip, float time)
{
    clipTime = time;
    int32_t f = AnimationWrap(AnimationWholeFrames(time), clip->FrameCount());
    ShowFrame(clip, f);
    sk2dSpriteAnimationFrame* frame = (*clip->frames)[f];
    if (frame->triggerEvent && AnimationEventTriggered != nullptr)
        AnimationEventTriggered->Invoke(this, clip, f);
    // Marks this frame as dealt with, so the next update raises events from the frame after it.
    previousFrame = f;
}

void sk2dSpriteAnimator::SetFrameInternal(int32_t currFrame)
{
    if (currFrame == previousFrame)
        return;
    ShowFrame(currentClip, currFrame);
    previousFrame = currFrame;
}

// Raises events from the frame after start through last: 2 to 5 going forward covers 3, 4 and 5. A
// start of -1 is valid and brings in frame 0, since the index moves before it is read.
void sk2dSpriteAnimator::ProcessEvents(int32_t start, int32_t last, int32_t direction)
{
    if (AnimationEventTriggered == nullptr || start == last)
        return;
    if ((last - start > 0) != (direction > 0))
        return;
    // A handler may start another clip; the local copy keeps the remaining indices tied to the
    // frames they were computed for. The delegate is tested again on each round because a handler
    // may also clear it.
    sk2dSpriteAnimationClip* clip = currentClip;
    for (int32_t i = start; i != last;) {
        i += direction;
        if ((*clip->frames)[i]->triggerEvent && AnimationEventTriggered != nullptr)
            AnimationEventTriggered->Invoke(this, clip, i);
    }
}

void sk2dSpriteAnimator::OnAnimationCompleted()
{
    // Reset before the callback: a handler that starts a new clip sets previousFrame itself, and a
    // later reset would wipe that out.
    previousFrame = -1;
    if (AnimationCompleted != nullptr)
        AnimationCompleted->Invoke(this, currentClip);
}

void sk2dSpriteAnimator::UpdateAnimation(float deltaTime)
{
    // The combined bits must be exactly Playing. A pause, its own or the global one, gives 1 | 2 =
    // 3 and leaves the clock where it is.
    if ((state | globalState) != int32_t(AnimatorState::Playing))
        return;
    if (currentClip == nullptr || currentClip->FrameCount() == 0) {
        Stop();
        return;
    }
    clipTime += clipFps * deltaTime;
    // Taken before SetFrameInternal overwrites previousFrame; the event ranges below start from
    // it.
    int32_t p = previousFrame;
    int32_t n = currentClip->FrameCount();
    int64_t t = AnimationWholeFrames(clipTime);
    switch (currentClip->wrapMode) {
    case WrapMode::Loop:
    case WrapMode::RandomLoop: {
        int32_t f = AnimationWrap(t, n);
        SetFrameInternal(f);
        // A smaller index means the clip wrapped. With 8 frames, going from 6 to 1 raises 7 first,
        // then 0 and 1.
        if (f < p) {
            ProcessEvents(p, n - 1, 1);
            ProcessEvents(-1, f, 1);
        } else {
            ProcessEvents(p, f, 1);
        }
        break;
    }
    case WrapMode::LoopSection: {
        int32_t s = LoopStartOf(currentClip);
        if (t < s) {
            int32_t f = AnimationWrap(t, n);
            SetFrameInternal(f);
            ProcessEvents(p, f, 1);
            break;
        }
        int32_t f = s + AnimationWrap(t - s, n - s);
        SetFrameInternal(f);
        // Coming out of the opening part, its remaining events precede those of the section. With
        // a start of 3, moving from 1 to 4 raises 2, then 3 and 4.
        if (p < s) {
            ProcessEvents(p, s - 1, 1);
            ProcessEvents(s - 1, f, 1);
        } else if (f >= p) {
            ProcessEvents(p, f, 1);
        } else {
            // Wrapped inside the section: finish to the last frame, then begin again at s, not at
            // 0.
            ProcessEvents(p, n - 1, 1);
            ProcessEvents(s - 1, f, 1);
        }
        break;
    }
    case WrapMode::Once:
        // The end comes at n, not n - 1, so the last frame stays up for its full time.
        if (t >= n) {
            SetFrameInternal(n - 1);
            // Stopping precedes both callbacks; a handler that starts another clip would otherwise
            // have it stopped again at once.
            Stop();
            ProcessEvents(p, n - 1, 1);
            OnAnimationCompleted();
        } else {
            int32_t f = t < 0 ? 0 : static_cast<int32_t>(t);
            SetFrameInternal(f);
            ProcessEvents(p, f, 1);
        }
        break;
    case WrapMode::PingPong: {
        int32_t u = n > 1 ? AnimationWrap(t, 2 * n - 2) : 0;
        int32_t f = u < n ? u : 2 * n - 2 - u;
        int32_t direction = u < n ? 1 : -1;
        // The step down onto frame 0 has u = 0, which counts as the rising half. With f below p it
        // is treated as falling, so the event of frame 0 is raised.
        if (f < p)
            direction = -1;
        SetFrameInternal(f);
        ProcessEvents(p, f, direction);
        break;
    }
    default:
        break;
    }
}

void sk2dSpriteAnimator::Start()
{
    // Plays the default clip itself, not currentClip, so a different clip started earlier is
    // replaced.
    if (playAutomatically)
        PlayClip(GetClipById(defaultClipId));
}

void sk2dSpriteAnimator::OnEnable()
{
    if (get_Sprite() == nullptr)
        set_enabled(false);
}

sk2dBaseSprite* sk2dSpriteAnimator::get_SpriteSlot()
{
    // The component is looked up again once the cached one is no longer alive. A failed lookup
    // stores a plain null, which is what the null tests in OnEnable and SetSpriteSlot rely on, and
    // logs an error on each call.
    if (!Alive(_sprite)) {
        _sprite = GetComponent<sk2dBaseSprite>();
        if (!Alive(_sprite)) {
            _sprite = nullptr;
            AnimationLog("Sprite not found attached to sk2dSpriteAnimator.");
        }
    }
    return _sprite;
}

void sk2dSpriteAnimator::LateUpdateSlot() { UpdateAnimation(Time::get_deltaTime()); }

void sk2dUISpriteAnimator::LateUpdateSlot() { UpdateAnimation(sk2dUITime::get_deltaTime()); }

void sk2dSpriteAnimator::SetSpriteSlot(sk2dSpriteCollectionData* spriteCollection, int32_t spriteId)
{
    Transil::CheckNull(get_Sprite())->SetSpriteInCollection(spriteCollection, spriteId);
}

// ---- records ----

#define SK2D_ANIMATION_SERIALIZABLE(T, NAME)                                                            \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_ANIMATION_SERIALIZABLE(sk2dSpriteAnimationFrame, "sk2dSpriteAnimationFrame")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD_AS(CopyFromFull, "CopyFrom");
    TRANSIL_METHOD(CopyTriggerFrom);
    TRANSIL_METHOD(ClearTrigger);
}

SK2D_ANIMATION_SERIALIZABLE(sk2dSpriteAnimationClip, "sk2dSpriteAnimationClip")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorCopy);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(get_Empty);
    TRANSIL_METHOD(GetFrame);
}

TRANSIL_DEFINE_CLASS(sk2dSpriteAnimation, "", "sk2dSpriteAnimation", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GetClipByName);
    TRANSIL_METHOD(GetClipById);
    TRANSIL_METHOD(GetClipIdByName);
    TRANSIL_METHOD_AS(GetClipIdByClip, "GetClipIdByName");
    TRANSIL_METHOD(get_FirstValidClip);
}

// Overloads have distinct C++ names and share one script name through TRANSIL_METHOD_AS. The three
// Slot methods are registered as virtual under the names their callers use; the private helpers
// are not registered.
TRANSIL_DEFINE_CLASS(sk2dSpriteAnimator, "", "sk2dSpriteAnimator", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(get_SpriteSlot, "get_Sprite").Virtual();
    TRANSIL_METHOD_AS(LateUpdateSlot, "LateUpdate").Virtual();
    TRANSIL_METHOD_AS(SetSpriteSlot, "SetSprite").Virtual();
    TRANSIL_METHOD(Play);
    TRANSIL_METHOD_AS(PlayByName, "Play");
    TRANSIL_METHOD_AS(PlayClip, "Play");
    TRANSIL_METHOD_AS(PlayCore, "Play");
    TRANSIL_METHOD(PlayFromFrame);
    TRANSIL_METHOD_AS(PlayFromFrameByName, "PlayFromFrame");
    TRANSIL_METHOD_AS(PlayFromFrameOfClip, "PlayFromFrame");
    TRANSIL_METHOD(PlayFrom);
    TRANSIL_METHOD_AS(PlayFromByName, "PlayFrom");
    TRANSIL_METHOD_AS(PlayFromClip, "PlayFrom");
    TRANSIL_METHOD(Stop);
    TRANSIL_METHOD(StopAndResetFrame);
    TRANSIL_METHOD(Pause);
    TRANSIL_METHOD(Resume);
    TRANSIL_METHOD(get_Paused);
    TRANSIL_METHOD(set_Paused);
    TRANSIL_METHOD(get_g_Paused);
    TRANSIL_METHOD(set_g_Paused);
    TRANSIL_METHOD(get_Playing);
    TRANSIL_METHOD_AS(IsPlayingName, "IsPlaying");
    TRANSIL_METHOD_AS(IsPlayingClip, "IsPlaying");
    TRANSIL_METHOD(get_CurrentClip);
    TRANSIL_METHOD(get_ClipTimeSeconds);
    TRANSIL_METHOD(get_ClipFps);
    TRANSIL_METHOD(set_ClipFps);
    TRANSIL_METHOD(get_CurrentFrame);
    TRANSIL_METHOD(SetFrame);
    TRANSIL_METHOD_AS(SetFrameTrigger, "SetFrame");
    TRANSIL_METHOD(get_Library);
    TRANSIL_METHOD(set_Library);
    TRANSIL_METHOD(get_DefaultClipId);
    TRANSIL_METHOD(set_DefaultClipId);
    TRANSIL_METHOD(get_DefaultClip);
    TRANSIL_METHOD(GetClipById);
    TRANSIL_METHOD(GetClipByName);
    TRANSIL_METHOD(GetClipIdByName);
    TRANSIL_METHOD(GetClipByNameVerbose);
    TRANSIL_METHOD(ClipNameError);
    TRANSIL_METHOD(ClipIdError);
    TRANSIL_METHOD(AddComponent);
    TRANSIL_METHOD(UpdateAnimation);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnEnable);
}

// Replaces just the LateUpdate slot; the sprite getter and SetSprite remain those of the base.
TRANSIL_DEFINE_CLASS(sk2dUISpriteAnimator, "", "sk2dUISpriteAnimator", "Packages", sk2dSpriteAnimator)
{
    TRANSIL_METHOD_AS(LateUpdateSlot, "LateUpdate").Virtual();
}

}  // namespace SpriteToolkit
