// Clips and the animator: frames shown and events raised per wrap mode on a clip clock, playing by name, the
// missing-clip messages, the global pause, and clips that would divide by zero or index outside their frames.
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Packages/SpriteToolkit/AnimatedSprite.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"  // with the UI manager: sk2dUITime

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>
#include <vector>

namespace SpriteAnimationTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// The delegates bound in SetUp capture nothing, so what they hear goes into these file-level
// variables. They outlive a single test, which is why SetUp resets all three.
std::vector<int> g_AnimationEvents;
int g_AnimationCompletions = 0;
sk2dSpriteAnimationClip* g_CompletedClip = nullptr;

Transil::String* AnimTestStr(const char* text) { return Transil::String::New(text); }

// Gives each test one object, "Hero", carrying a sprite, a clip library and an animator bound to
// that library. Most tests call UpdateAnimation(dt) by hand rather than running engine frames, so
// the clip clock moves by exactly dt x fps frames and the expected frame can be worked out on
// paper.
class SpriteAnimatorTest : public SpriteEngineTest {
protected:
    void SetUp() override
    {
        SpriteEngineTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a half-built engine.
        if (HasFatalFailure())
            return;
        g_AnimationEvents.clear();
        g_AnimationCompletions = 0;
        g_CompletedClip = nullptr;
        // The pause is static and shared by all animators. It is cleared here and again in
        // TearDown, so a test that fails while paused cannot freeze the next one.
        sk2dSpriteAnimator::set_g_Paused(false);
        m_Collection = MakeCollection(MakeObject("Atlas"), {});
        m_Collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(8);
        // Eight definitions cover each sprite id the clips use; the longest clip in these tests
        // has 6 frames.
        for (int i = 0; i < 8; ++i)
            (*m_Collection->spriteDefinitions)[i] = QuadDefinition(("f" + std::to_string(i)).c_str(), 4 * i, 0, 4, 4);
        GameObject* go = MakeObject("Hero", true);
        m_Sprite = sk2dSprite::AddComponentById(go, m_Collection, 0);
        m_Library = go->AddComponent<sk2dSpriteAnimation>();
        // Starts as an empty array, not null, because AddClip reads its length before the first
        // clip is added.
        m_Library->clips = Transil::Array<sk2dSpriteAnimationClip*>::New(0);
        m_Animator = go->AddComponent<sk2dSpriteAnimator>();
        m_Animator->set_Library(m_Library);
        // Only the frame index is recorded, so the tests compare the order of events as a plain
        // list of numbers.
        m_Animator->AnimationEventTriggered = Transil::NewDelegateFromLambda<AnimationEventAction>(
            [](sk2dSpriteAnimator*, sk2dSpriteAnimationClip*, int32_t frame) { g_AnimationEvents.push_back(frame); });
        m_Animator->AnimationCompleted = Transil::NewDelegateFromLambda<AnimationCompletedAction>(
            [](sk2dSpriteAnimator*, sk2dSpriteAnimationClip* clip) {
                ++g_AnimationCompletions;
                g_CompletedClip = clip;
            });
    }
    void TearDown() override
    {
        sk2dSpriteAnimator::set_g_Paused(false);
        SpriteEngineTest::TearDown();
    }

    // A clip of `count` frames showing sprites 0, 1, ... with an event on every frame.
    sk2dSpriteAnimationClip* AddClip(const char* name, int count, float fps, WrapMode mode, bool events = true)
    {
        auto* clip = Transil::New<sk2dSpriteAnimationClip>();
        clip->name = AnimTestStr(name);
        clip->fps = fps;
        clip->wrapMode = mode;
        clip->frames = Transil::Array<sk2dSpriteAnimationFrame*>::New(count);
        for (int i = 0; i < count; ++i) {
            auto* frame = Transil::New<sk2dSpriteAnimationFrame>();
            frame->spriteCollection = m_Collection;
            // The sprite id equals the frame index, which lets the tests read the frame on show
            // through get_spriteId().
            frame->spriteId = i;
            frame->triggerEvent = events;
            (*clip->frames)[i] = frame;
        }
        // The array has a fixed length, so adding a clip means copying into one that is a slot
        // longer. A clip's id is therefore the number of AddClip calls before it, counted since
        // the library was last emptied. Names are not checked, so two clips may share one.
        int32_t n = m_Library->clips->Length();
        auto* grown = Transil::Array<sk2dSpriteAnimationClip*>::New(n + 1);
        for (int32_t i = 0; i < n; ++i)
            (*grown)[i] = (*m_Library->clips)[i];
        (*grown)[n] = clip;
        m_Library->clips = grown;
        return clip;
    }
    // The frames shown by successive updates of dt seconds.
    std::vector<int> Shown(int updates, float dt)
    {
        std::vector<int> shown;
        for (int i = 0; i < updates; ++i) {
            m_Animator->UpdateAnimation(dt);
            // Sampled after the update, so the list begins with the frame reached after the first
            // dt and not with the frame the clip started on.
            shown.push_back(m_Sprite->get_spriteId());
        }
        return shown;
    }

    sk2dSpriteCollectionData* m_Collection = nullptr;
    sk2dSprite* m_Sprite = nullptr;
    sk2dSpriteAnimation* m_Library = nullptr;
    sk2dSpriteAnimator* m_Animator = nullptr;
};

// The clock starts at frame 2 and 0.35 s at 10 fps adds 3.5, giving 5.5. Step 5 in a loop of 4 is
// frame 5 - 4 = 1, and the steps passed are 3, 4 and 5, which are frames 3, 0 and 1.
TEST_F(SpriteAnimatorTest, ALoopUpdatedPastItsEndShowsTheWrappedFrameAndRaisesEveryPassedEventInOrder)
{
    AddClip("Run", 4, 10, WrapMode::Loop);
    m_Animator->PlayFromFrameByName(AnimTestStr("Run"), 2);
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    // Drops whatever starting the clip raised, so the list checked below holds the events of the
    // one update.
    g_AnimationEvents.clear();
    m_Animator->UpdateAnimation(0.35f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    EXPECT_EQ(g_AnimationEvents, (std::vector<int>{3, 0, 1}));
    // Playing the same clip again keeps its clock.
    m_Animator->PlayByName(AnimTestStr("Run"));
    EXPECT_EQ(m_Animator->get_CurrentFrame(), 1);
    // A start time restarts it at fps x time.
    m_Animator->PlayFromByName(AnimTestStr("Run"), 0.3f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 3);
}

// With the game's time stopped, the animator of the game stands while the UI's one steps on the UI's clock.
TEST_F(SpriteAnimatorTest, TheUIAnimatorPlaysOnTheUIClockWhileTheGamesTimeStands)
{
    AddClip("Run", 4, 10, WrapMode::Loop);
    GameObject* go = MakeObject("Button", true);
    // The UI animator drives the sprite on its own object, so the button needs one apart from
    // Hero's.
    sk2dSprite::AddComponentById(go, m_Collection, 0);
    auto* ui = go->AddComponent<sk2dUISpriteAnimator>();
    ui->set_Library(m_Library);
    m_Animator->PlayByName(AnimTestStr("Run"));
    ui->PlayByName(AnimTestStr("Run"));
    VexilEngine::Time::set_timeScale(0);
    // Both frames below step the UI animator by this 0.1 s and not by the 0.05 s given to Frame: 2
    // x 0.1 s x 10 fps is frame 2, where the frame time would only have reached frame 1.
    sk2dUITime::_deltaTime = 0.1f;  // what the UI manager measured this frame
    Frame(0.05);
    Frame(0.05);
    EXPECT_EQ(m_Animator->get_CurrentFrame(), 0);
    EXPECT_EQ(ui->get_CurrentFrame(), 2);
    EXPECT_EQ(go->GetComponent<sk2dSprite>()->get_spriteId(), 2);
    // Static UI state outlives a test, so it is reset before the next one runs.
    sk2dUIManager::ResetStatics();
}

// The older animated sprite adds its animator from its own fields and relays the animator's events with
// itself as the sender: the clip's index in the library, the frame record and its index.
TEST_F(SpriteAnimatorTest, TheAnimatedSpritePlaysThroughTheAnimatorItAddsAndRelaysItsEvents)
{
    // Idle takes index 0 so that Jump gets index 1. The id 1 expected further down then cannot be
    // mistaken for a field left at zero. Idle raises no events, so none of its frames could slip
    // into the list.
    AddClip("Idle", 2, 10, WrapMode::Loop, false);
    AddClip("Jump", 3, 10, WrapMode::Once);
    GameObject* go = MakeObject("Old", true);
    // The object is switched off before the component is added, so that the fields below are
    // filled in by the time SetActive(true) wakes it.
    go->SetActive(false);
    auto* sprite = go->AddComponent<sk2dAnimatedSprite>();
    sprite->SetSpriteInCollection(m_Collection, 0);
    sprite->anim = m_Library;
    sprite->clipId = 1;
    sprite->createCollider = true;
    // Both delegates capture this list and the sprite pointer by reference, so they may only be
    // raised while the test body is running.
    std::vector<std::string> heard;
    sprite->animationCompleteDelegate =
        Transil::NewDelegateFromLambda<AnimationCompleteDelegate>([&](sk2dAnimatedSprite* from, int32_t clip) {
            heard.push_back((from == sprite ? "done " : "done by another ") + std::to_string(clip));
        });
    sprite->animationEventDelegate = Transil::NewDelegateFromLambda<AnimationEventDelegate>(
        [&](sk2dAnimatedSprite* from, sk2dSpriteAnimationClip* clip, sk2dSpriteAnimationFrame* frame, int32_t index) {
            heard.push_back((from == sprite ? "event " : "event by another ") + Transil::String::ToUtf8(clip->name) +
                            " " + std::to_string(frame->spriteId) + " " + std::to_string(index));
        });
    go->SetActive(true);

    sk2dSpriteAnimator* animator = go->GetComponent<sk2dSpriteAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(sprite->get_Animator(), animator);
    EXPECT_EQ(animator->get_Library(), m_Library);
    EXPECT_EQ(animator->get_DefaultClipId(), 1);
    EXPECT_TRUE(sprite->NeedBoxCollider());
    sprite->Play();  // the default clip, "Jump"
    EXPECT_TRUE(sprite->IsPlayingName(AnimTestStr("Jump")));
    sprite->UpdateAnimation(0.35f);  // past its third and last frame
    EXPECT_EQ(go->GetComponent<sk2dSprite>()->get_spriteId(), 2);
    EXPECT_FALSE(sprite->get_Playing());
    // The order matters: each frame's event comes before the completion, the last frame's
    // included, although a single update of 3.5 frames passes them all. The 1 after "done" is the
    // clip's index in the library.
    EXPECT_EQ(heard, (std::vector<std::string>{"event Jump 0 0", "event Jump 1 1", "event Jump 2 2", "done 1"}));

    // Disabled, the animator's events reach nobody.
    go->SetActive(false);
    EXPECT_EQ(animator->AnimationCompleted, nullptr);
    EXPECT_EQ(animator->AnimationEventTriggered, nullptr);
}

TEST_F(SpriteAnimatorTest, WrapModesWalkTheirFrames)
{
    // Each list holds the frames after 8 updates of one frame each. PingPong over 4 frames repeats
    // every 2 x 4 - 2 = 6 steps, so step 5 is frame 6 - 5 = 1 and step 7 is frame 1 again.
    // LoopSection over 6 frames from 2 repeats its last 6 - 2 = 4 frames, so step 8 is frame 2 +
    // (8 - 2) % 4 = 4.
    struct Case {
        WrapMode mode;
        int frames;
        int loopStart;
        std::vector<int> shown;
    } cases[] = {
        {WrapMode::PingPong, 4, 0, {1, 2, 3, 2, 1, 0, 1, 2}},
        {WrapMode::LoopSection, 6, 2, {1, 2, 3, 4, 5, 2, 3, 4}},
        {WrapMode::Once, 3, 0, {1, 2, 2, 2, 2, 2, 2, 2}},
        // A section starting past the end: kept on the last frame instead of a modulo by zero or less.
        {WrapMode::LoopSection, 3, 7, {1, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        // Names the wrap mode in a failure message. The two LoopSection cases print the same
        // number, so the frames in the message have to tell them apart.
        SCOPED_TRACE(int(c.mode));
        sk2dSpriteAnimationClip* clip = AddClip("Walk", c.frames, 10, c.mode);
        // AddClip has no parameter for the loop start, so it is set here, before the clip is
        // played.
        clip->loopStart = c.loopStart;
        m_Animator->PlayClip(clip);
        EXPECT_EQ(Shown(8, 0.1f), c.shown);
        // Every case begins with a stopped animator and an empty library, so clips named "Walk" do
        // not pile up from one case to the next.
        m_Animator->Stop();
        m_Library->clips = Transil::Array<sk2dSpriteAnimationClip*>::New(0);
    }
}

TEST_F(SpriteAnimatorTest, PingPongRaisesItsEventsDownwardOnTheWayBack)
{
    // Four frames make a cycle of 6 steps, climbing through 1, 2, 3 and coming back through 2, 1,
    // 0.
    sk2dSpriteAnimationClip* clip = AddClip("Bounce", 4, 10, WrapMode::PingPong);
    m_Animator->PlayClip(clip);
    g_AnimationEvents.clear();
    m_Animator->UpdateAnimation(0.5f);  // from 0 to 5: up to 3, down to 1
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    m_Animator->UpdateAnimation(0.0f);
    g_AnimationEvents.clear();
    m_Animator->SetFrameTrigger(3, false);
    m_Animator->UpdateAnimation(0.2f);  // 5 to 7: frame 1 (from 3 by the downward path)
    EXPECT_EQ(g_AnimationEvents, (std::vector<int>{2, 1}));
}

// 0.45 s at 10 fps is 4.5 frames, well past the last index, 2. The overshoot must not repeat the
// last frame's event or the completion, and the animator stays on frame 2 instead of going back to
// 0.
TEST_F(SpriteAnimatorTest, AOnceClipCompletesOnceOnItsLastFrame)
{
    sk2dSpriteAnimationClip* clip = AddClip("Break", 3, 10, WrapMode::Once);
    m_Animator->PlayClip(clip);
    g_AnimationEvents.clear();
    m_Animator->UpdateAnimation(0.45f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    EXPECT_EQ(g_AnimationEvents, (std::vector<int>{1, 2}));
    EXPECT_EQ(g_AnimationCompletions, 1);
    EXPECT_EQ(g_CompletedClip, clip);
    EXPECT_FALSE(m_Animator->get_Playing());
    EXPECT_EQ(m_Animator->get_CurrentFrame(), 2);
    // The clip has already ended, so more time must not raise a second completion.
    m_Animator->UpdateAnimation(0.5f);
    EXPECT_EQ(g_AnimationCompletions, 1);
    // Without a frame rate it shows its last frame at once, without completing.
    sk2dSpriteAnimationClip* still = AddClip("Still", 3, 0, WrapMode::Once);
    m_Animator->PlayClip(still);
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    EXPECT_FALSE(m_Animator->get_Playing());
    // The count is still the 1 left by "Break"; a completion from "Still" would have made it 2.
    EXPECT_EQ(g_AnimationCompletions, 1);
}

TEST_F(SpriteAnimatorTest, AMissingClipIsLoggedThenPlayedAsNoClip)
{
    AddClip("Run", 4, 10, WrapMode::Loop);
    m_Animator->PlayByName(AnimTestStr("Run"));
    // Moves on to frame 1, so the last sprite check can tell a picture left alone from one reset
    // to frame 0.
    m_Animator->UpdateAnimation(0.1f);
    LogCapture log;
    m_Animator->PlayByName(AnimTestStr("Fly"));
    std::string text = log.Stop();
    size_t missing = text.find("Unable to find clip 'Fly' in library");
    size_t nullClip = text.find("Calling clip.Play() with a null clip");
    ASSERT_NE(missing, std::string::npos);
    ASSERT_NE(nullClip, std::string::npos);
    // The lookup reports the missing name first, and only then does the null clip it returned
    // reach the play call with its own message.
    EXPECT_LT(missing, nullClip);
    EXPECT_FALSE(m_Animator->get_Playing());
    // "Run" loops and has no end of its own, so this one completion comes from replacing it with
    // no clip.
    EXPECT_EQ(g_AnimationCompletions, 1);
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    // No library at all.
    m_Animator->set_Library(nullptr);
    LogCapture noLibrary;
    // Without a library the lookup logs and returns null instead of reading through the null
    // library.
    EXPECT_EQ(m_Animator->GetClipByNameVerbose(AnimTestStr("Run")), nullptr);
    EXPECT_EQ(LogCapture::CountOccurrences(noLibrary.Stop(), "Library not set"), 1);
}

// Time that passes during the global pause is dropped, not saved up: after the release one update
// of 0.1 s shows frame 1, where a stored 0.1 s would have given frame 2. The clip itself is never
// stopped, so it goes on without another play call.
TEST_F(SpriteAnimatorTest, TheGlobalPauseFreezesEveryAnimatorAndReleasesThoseStillPlaying)
{
    AddClip("Run", 4, 10, WrapMode::Loop);
    m_Animator->PlayByName(AnimTestStr("Run"));
    sk2dSpriteAnimator::set_g_Paused(true);
    m_Animator->UpdateAnimation(0.1f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 0);
    sk2dSpriteAnimator::set_g_Paused(false);
    m_Animator->UpdateAnimation(0.1f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    // The animator's own pause holds the frame in the same way, here with the global flag off.
    m_Animator->Pause();
    m_Animator->UpdateAnimation(0.1f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
}

TEST_F(SpriteAnimatorTest, SetFrameWrapsItsFrameAndRaisesThatFramesEventAlone)
{
    AddClip("Run", 4, 10, WrapMode::Loop);
    m_Animator->PlayByName(AnimTestStr("Run"));
    m_Animator->Stop();
    g_AnimationEvents.clear();
    // Works on a stopped animator, which still knows its last clip. 5 wraps to 5 - 4 = 1, and only
    // frame 1 raises its event, not the frames in between.
    m_Animator->SetFrame(5);
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    EXPECT_EQ(g_AnimationEvents, (std::vector<int>{1}));
    // A negative frame is wrapped into the clip, no event.
    m_Animator->SetFrame(-1);
    EXPECT_EQ(m_Sprite->get_spriteId(), 3);
    EXPECT_EQ(g_AnimationEvents.size(), 1u);
}

TEST_F(SpriteAnimatorTest, ClipsThatWouldDivideByZeroOrIndexOutsideTheirFramesPlaySoundly)
{
    // An empty clip: no clip.
    sk2dSpriteAnimationClip* empty = AddClip("Empty", 0, 10, WrapMode::Loop);
    LogCapture log;
    m_Animator->PlayClip(empty);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Calling clip.Play() with a null clip"), 1);
    EXPECT_FALSE(m_Animator->get_Playing());
    m_Animator->UpdateAnimation(0.1f);
    EXPECT_EQ(m_Animator->get_CurrentFrame(), 0);
    // PlayFromFrame of a clip without a frame rate: the asked frame, a finite clock.
    sk2dSpriteAnimationClip* still = AddClip("Still", 4, 0, WrapMode::Loop);
    m_Animator->PlayFromFrameOfClip(still, 2);
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    EXPECT_TRUE(std::isfinite(m_Animator->clipTime));
    // At 0 fps half a second adds 0 x 0.5 = 0 frames, so the asked frame stays on show.
    m_Animator->UpdateAnimation(0.5f);
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    // PlayFromFrame of a missing clip: as no clip.
    LogCapture missing;
    m_Animator->PlayFromFrameByName(AnimTestStr("Nope"), 3);
    EXPECT_EQ(LogCapture::CountOccurrences(missing.Stop(), "Calling clip.Play() with a null clip"), 1);
    // A negative start frame plays from the wrapped frame.
    sk2dSpriteAnimationClip* run = AddClip("Run", 4, 10, WrapMode::Loop);
    m_Animator->PlayFromFrameOfClip(run, -6);
    EXPECT_EQ(m_Sprite->get_spriteId(), 3);
    m_Animator->UpdateAnimation(0.1f);
    // In C++ the remainder of a negative number is zero or negative, so a clock that starts below
    // zero has to be folded into the clip before it indexes the frames.
    EXPECT_GE(m_Sprite->get_spriteId(), 0);
}

TEST_F(SpriteAnimatorTest, LibraryLookupsSkipEmptyClipsAndCopiesFixSingleClips)
{
    sk2dSpriteAnimationClip* unnamed = AddClip("", 2, 10, WrapMode::Loop);
    AddClip("Run", 2, 10, WrapMode::Loop);
    sk2dSpriteAnimationClip* second = AddClip("Run", 2, 10, WrapMode::Loop);
    EXPECT_EQ(m_Library->GetClipById(0), nullptr);
    // Two clips are called "Run", at 1 and 2. The lookup by name gives the first of them, while
    // the lookup by clip below can still find the second.
    EXPECT_EQ(m_Library->GetClipIdByName(AnimTestStr("Run")), 1);
    EXPECT_EQ(m_Library->GetClipIdByClip(second), 2);
    auto* copy = Transil::New<sk2dSpriteAnimationClip>();
    copy->CopyFrom(second);
    // A clip is looked up by identity: the copy has the same contents as the clip at 2 but is
    // another object, so it is not found.
    EXPECT_EQ(m_Library->GetClipIdByClip(copy), -1);
    (*(*unnamed->frames)[0]).spriteId = -1;
    EXPECT_EQ(m_Library->get_FirstValidClip(), (*m_Library->clips)[1]);
    // Five frames are too many for a Single clip. Copying it cuts the copy down to one frame and
    // logs that it did so.
    sk2dSpriteAnimationClip* single = AddClip("One", 5, 10, WrapMode::Single);
    LogCapture log;
    copy->CopyFrom(single);
    EXPECT_EQ(copy->FrameCount(), 1);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Clip: 'One' Fixed up frames for WrapMode.Single"), 1);
    // A Single clip only puts its first frame on the sprite, so the animator is not playing
    // afterwards.
    m_Animator->PlayClip(single);
    EXPECT_FALSE(m_Animator->get_Playing());
    EXPECT_EQ(m_Sprite->get_spriteId(), 0);
}

}  // namespace

}  // namespace SpriteAnimationTestsFile
