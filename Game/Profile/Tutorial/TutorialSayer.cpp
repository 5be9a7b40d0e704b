#include "Game/Profile/Tutorial/TutorialSayer.h"

#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Framework/Shakes.h"

#include "Packages/DistanceFieldText/TextContainer.h"
#include "Packages/Gestures/Core/TouchGestures.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>
#include <string>

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TutorialSayer, "", "TutorialSayer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Say);
    TRANSIL_METHOD(TweenOutSayer);
    TRANSIL_METHOD(HideMe);
    TRANSIL_METHOD(Boot);
    TRANSIL_METHOD(FitLineOnScreen);
    TRANSIL_METHOD(HaveOpenedButNotClosedBrace);
}

namespace {

void SayerPlay(const char* clip, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayWithPitch(String::New(clip), 1.0f, pitch);
}

// The first finger's state now and in the previous frame; no gesture tracking reads as no touch.
struct FingerState {
    bool down = false;
    bool wasDown = false;
};

FingerState FirstFinger()
{
    Packages::Finger* finger = Packages::TouchGestures::GetFinger(0);
    if (finger == nullptr)
        return {};
    return {finger->get_IsDown(), finger->get_WasDown()};
}

float RealNow() { return VexilEngine::Time::get_realtimeSinceStartup(); }

bool InRunScene() { return String::ToUtf8(VexilEngine::Application::get_loadedLevelName()) == "DungeonRun"; }

void SayerMoveTo(VexilEngine::GameObject* speaker, Vector3 position, float seconds)
{
    HashTween::MoveTo(
        speaker, HashTween::HashOf(String::New("position"), BoxValue(position), String::New("time"), BoxValue(seconds),
                                   String::New("islocal"), BoxValue(true), String::New("ignoretimescale"),
                                   BoxValue(true), String::New("easetype"), BoxValue(Packages::EaseType::easeOutBack)));
}

void SayerLog(const char* prefix, String* text) { VexilEngine::Debug::Log(String::Concat(String::New(prefix), text)); }

}  // namespace

void TutorialSayer::Start()
{
    if (!booted)
        Boot();
}

bool TutorialSayer::IsZombie()
{
    if (!Object::op_Implicit(characterSprite))
        return false;
    return characterSprite->get_spriteId() == characterSprite->GetSpriteIdByName(String::New("RoomMob_Zombie"));
}

void TutorialSayer::Boot()
{
    if (!ScreenLayout::Portrait()) {
        const bool zombie = IsZombie();
        VexilEngine::Debug::Log(String::New(zombie ? "am i zombie?True" : "am i zombie?False"));
        const Vector3 offset = zombie ? Vector3{-1.6f, -0.8f, 0.0f} : Vector3{1.6f, 0.8f, 0.0f};
        LivePosition = LivePosition + offset;
        DormantPosition = DormantPosition + offset;
        get_transform()->set_localPosition(DormantPosition);
        if (InRunScene())
            get_transform()->set_localScale({0.8f, 0.8f, 0.8f});
    }
    if (Object::op_Implicit(characterSprite))
        SpriteHomePos = characterSprite->get_transform()->get_localPosition();
    if (Object::op_Implicit(theMesh)) {
        theMesh->get_transform()->Translate(0.0f, 0.0f, -1.0f);
        TextHomePos = theMesh->get_transform()->get_localPosition();
    }
    booted = true;
}

void TutorialSayer::FitLineOnScreen(String* line)
{
    // The hub's lessons stand on the rig under their own camera and keep their places; the run's speakers stand
    // at the screen's sides, where a long line ran past the edge.
    if (!Object::op_Implicit(theMesh) || !InRunScene())
        return;
    // A lesson on the rig is drawn by its own camera, not zoomed with the boat's.
    VexilEngine::Camera* camera = CameraDrawingLayer(theMesh->get_gameObject()->get_layer(), false);
    if (!Object::op_Implicit(camera))
        return;
    VexilEngine::Transform* text = theMesh->get_transform();
    text->set_localPosition(TextHomePos);
    auto* renderer = theMesh->GetComponent<VexilEngine::Renderer>();
    if (!Object::op_Implicit(renderer))
        return;
    theMesh->set_text(line);
    theMesh->ForceMeshUpdate();
    // Where the line will stand once the speaker is at its live place (its slide in may not be over).
    VexilEngine::Transform* sayer = get_transform();
    VexilEngine::Transform* parent = sayer->get_parent();
    const Vector3 live = Object::op_Implicit(parent) ? parent->TransformPoint(LivePosition) : LivePosition;
    const Vector3 toLive = live - sayer->get_position();
    constexpr float kMargin = 0.02f;
    float left = 0.0f;
    float right = 0.0f;
    float viewLeft = 0.0f;
    float viewRight = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    auto measure = [&] {
        VexilEngine::Bounds bounds = renderer->get_bounds();
        const Vector3 low = bounds.get_min() + toLive;
        const Vector3 high = bounds.get_max() + toLive;
        left = low.x;
        right = high.x;
        bottom = low.y;
        top = high.y;
        // In the view's units (0 at its left edge, 1 at its right).
        viewLeft = camera->WorldToViewportPoint(low).x;
        viewRight = camera->WorldToViewportPoint(high).x;
    };
    measure();
    // A line wider than the view (the upright run's, whose view is the board's width) wraps inside it, growing
    // away from the other speaker's line: the lower speaker's down from its top, the others' up from their foot.
    float rise = 0.0f;
    const float scale = text->get_lossyScale().x;
    if (viewRight > viewLeft && viewRight - viewLeft > 1.0f - 2.0f * kMargin && scale > 0.0f) {
        const float viewWidth = (right - left) / (viewRight - viewLeft);
        if (SdfText::TextContainer* box = theMesh->get_textContainer(); Object::op_Implicit(box)) {
            box->set_width(viewWidth * (1.0f - 4.0f * kMargin) / scale);
            theMesh->set_enableWordWrapping(true);
            const float oneLineBottom = bottom;
            const float oneLineTop = top;
            theMesh->ForceMeshUpdate();
            measure();
            rise = IsLowestSpeaker() ? oneLineTop - top : oneLineBottom - bottom;
        }
    }
    float shift = 0.0f;
    if (viewRight > viewLeft) {
        float viewShift = 0.0f;
        if (viewRight - viewLeft > 1.0f - 2.0f * kMargin)
            viewShift = 0.5f - (viewLeft + viewRight) / 2.0f;
        else if (viewRight > 1.0f - kMargin)
            viewShift = 1.0f - kMargin - viewRight;
        else if (viewLeft < kMargin)
            viewShift = kMargin - viewLeft;
        shift = viewShift * (right - left) / (viewRight - viewLeft);
    }
    theMesh->set_text(String::New(""));
    if (shift != 0.0f || rise != 0.0f)
        text->set_position(text->get_position() + Vector3{shift, rise, 0.0f});
}

bool TutorialSayer::IsLowestSpeaker()
{
    VexilEngine::Transform* parent = get_transform()->get_parent();
    if (!Object::op_Implicit(parent))
        return true;
    if (auto* speakers = parent->GetComponentsInChildren<TutorialSayer>(); speakers != nullptr)
        for (TutorialSayer* other : *speakers)
            if (other != this && Object::op_Implicit(other) && other->LivePosition.y < LivePosition.y)
                return false;
    return true;
}

void TutorialSayer::HideMe() { get_transform()->set_localPosition(DormantPosition); }

bool TutorialSayer::HaveOpenedButNotClosedBrace(String* text)
{
    if (text == nullptr)
        return false;
    const int32_t open = text->LastIndexOf(u'<');
    const int32_t close = text->LastIndexOf(u'>');
    return open > close;
}

float TutorialSayer::ReadingSeconds(int32_t length)
{
    const float t = std::clamp(float(length) / 30.0f, 0.0f, 1.0f);
    return 1.4f + (2.0f - 1.4f) * t;
}

Transil::Enumerator TutorialSayer::Say(String* textToReveal)
{
    String* line = textToReveal != nullptr ? textToReveal : String::New("");
    if (!booted)
        Boot();
    if (CurrentlyVisible) {
        VexilEngine::Debug::LogWarning(String::New("Somebody forgot to tween out the tutorial sayer"));
        co_yield StartCoroutine(TweenOutSayer());
    }
    CurrentlyVisible = true;
    SayerPlay("SwishIn", 1.0f);
    if (Object::op_Implicit(theMesh))
        theMesh->set_text(String::New(""));
    SayerMoveTo(get_gameObject(), LivePosition, 0.6f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.8f));
    FitLineOnScreen(line);

    const int32_t length = line->Length();
    const bool zombieVoice = IsZombie();
    int32_t currentChars = 0;
    int32_t sayEvery = 0;
    const int32_t revealFrom = VexilEngine::Time::get_frameCount();
    auto nextIs = [&](char16_t unit) { return currentChars < length && line->At(currentChars) == unit; };
    for (;;) {
        // A reveal step: spaces and whole colour tags come with the letter before them, at no cost.
        bool done = false;
        for (;;) {
            if (currentChars > length) {
                done = true;
                break;
            }
            if (Object::op_Implicit(theMesh))
                theMesh->set_text(line->Substring(0, currentChars));
            if (sayEvery == 3) {
                sayEvery = 0;
                SayerPlay("SpeechBase", zombieVoice ? VexilEngine::Random::Range(1.4f, 2.0f)
                                                    : VexilEngine::Random::Range(0.9f, 1.6f));
            }
            ++sayEvery;
            if (nextIs(u' '))
                currentChars += 1;
            else if (nextIs(u'<'))
                currentChars += kTagLength;
            else
                break;
        }
        if (done)
            break;
        // The letter's wait: at least one frame and kSecondsPerLetter of real time; a new touch jumps ahead.
        const float timeStarted = RealNow();
        for (;;) {
            if (Object::op_Implicit(characterSprite)) {
                const float t = RealNow();
                characterSprite->get_transform()->set_localPosition(
                    SpriteHomePos + Vector3{0.0f, 0.05f * VexilEngine::Mathf::PerlinNoise(6.0f * t, 6.0f * t), 0.0f});
            }
            co_yield nullptr;
            const float dt = RealNow() - timeStarted;
            const FingerState finger = FirstFinger();
            if (finger.down && !finger.wasDown) {
                if (Shaker* shaker = Shaker::Get(); Object::op_Implicit(shaker))
                    shaker->RequestObjectShake(get_gameObject(), shaker->XY * 0.04f, 0.06f, JuicePriority::Important,
                                               false);
                currentChars = std::min(currentChars + VexilEngine::Random::Range(6, 9), length);
                // Never stop inside a tag: stretch to the tag's end, then back one so the next step completes it.
                bool stretched = false;
                while (HaveOpenedButNotClosedBrace(line->Substring(0, currentChars))) {
                    stretched = true;
                    SayerLog("We have an issue with ", line->Substring(0, currentChars));
                    if (currentChars >= length) {
                        VexilEngine::Debug::Log(String::New("too many chars, bugging out"));
                        ++currentChars;
                        break;
                    }
                    ++currentChars;
                    SayerLog("massaged it now to  ", line->Substring(0, currentChars));
                }
                if (stretched)
                    --currentChars;
            }
            if (finger.down && nextIs(u'<')) {
                currentChars += kTagLength;
                continue;
            }
            if (dt >= kSecondsPerLetter) {
                ++currentChars;
                break;
            }
        }
    }

    if (Object::op_Implicit(theMesh))
        theMesh->set_text(line);
    if (Object::op_Implicit(characterSprite))
        characterSprite->get_transform()->set_localPosition(SpriteHomePos);
    // For the whole-game checks: the reveal's frames, two a letter on a 1/60 s clock when untouched.
    const int32_t revealTo = VexilEngine::Time::get_frameCount();
    SayerLog(("Line revealed in " + std::to_string(revealTo - revealFrom) + " frames (frame " +
              std::to_string(revealTo) + "): ")
                 .c_str(),
             line);
    // The reading wait: a finger held after a lift counts 0.3 s a frame; one held since before does not.
    const float waitTime = ReadingSeconds(length);
    float timeWaiting = 0.0f;
    bool gotUp = !FirstFinger().down;
    while (timeWaiting < waitTime) {
        const bool down = FirstFinger().down;
        gotUp = gotUp || !down;
        if (gotUp && down)
            timeWaiting += 0.3f;
        timeWaiting += VexilEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
}

Transil::Enumerator TutorialSayer::TweenOutSayer()
{
    SayerPlay("SwishOut", 1.0f);
    SayerMoveTo(get_gameObject(), DormantPosition, 0.3f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.31f));
    CurrentlyVisible = false;
    // Upright the dormant place leaves the line's letters at the screen's foot, over the bar: the line goes with
    // its speaker.
    if (Object::op_Implicit(theMesh))
        theMesh->set_text(String::New(""));
}

}  // namespace Game
