/*
 * Gives the touch UI its feedback: one-shot sounds, a scale tween on press and release, and a bar
 * showing a value from 0 to 1. The sound and tween components hook onto their item's events while
 * enabled and must take off the same handlers when disabled. An audio manager, found or made on
 * demand, plays clips through a single audio source. The tween runs one coroutine at a time and
 * re-aims it through shared start and target scales. The bar has no item and is driven by its
 * setter, which both draws the value and reports completion.
 */
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

// sk2dUIAudioManager

sk2dUIAudioManager* sk2dUIAudioManager::instance = nullptr;

sk2dUIAudioManager* sk2dUIAudioManager::get_Instance()
{
    // Tests for a living object and not just for null, so a manager that was destroyed is replaced
    // by one in the scene or by a new one.
    if (!Alive(instance)) {
        instance = Object::FindObjectOfType<sk2dUIAudioManager>();
        if (!Alive(instance)) {
            auto* go = Transil::New<GameObject>(Transil::String::New("sk2dUIAudioManager"));
            go->AddComponent<sk2dUIAudioManager>();  // its Awake claims the instance
        }
    }
    return instance;
}

void sk2dUIAudioManager::Awake()
{
    if (!Alive(instance)) {
        instance = this;
    } else if (instance != this) {
        // A second manager removes only its own component, not the object it sits on, and returns
        // before Setup so that it adds no audio source.
        Object::Destroy(this);
        return;
    }
    Setup();
}

void sk2dUIAudioManager::Setup()
{
    // Calling Setup again is harmless: a living source is kept, and one already on the object is
    // used before a new one is added.
    if (Alive(audioSrc))
        return;
    audioSrc = GetComponent<AudioSource>();
    if (!Alive(audioSrc)) {
        audioSrc = get_gameObject()->AddComponent<AudioSource>();
        // A source added here should sound only through Play, never by itself.
        if (Alive(audioSrc))
            audioSrc->set_playOnAwake(false);
    }
}

void sk2dUIAudioManager::Play(AudioClip* clip)
{
    if (Alive(audioSrc))
        audioSrc->PlayOneShot(clip, AudioListener::get_volume());
}

TRANSIL_DEFINE_CLASS(sk2dUIAudioManager, "", "sk2dUIAudioManager", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Setup);
    TRANSIL_METHOD(Play);
}

// sk2dUISoundItem

void sk2dUISoundItem::Subscribe(bool add)
{
    if (!HasItem())
        return;
    // Enabling and disabling share this one path, so the pairs of event and handler cannot drift
    // apart.
    auto apply = [add](UIActionEvent& e, UIAction* handler) {
        if (add)
            e += handler;
        else
            e -= handler;
    };
    // Only events with a clip are hooked. The same test decides what is unhooked, so a clip field
    // must not switch between set and null while the component is enabled.
    if (downButtonSound != nullptr)
        apply(uiItem->OnDown, UIHandler<&sk2dUISoundItem::PlayDownSound>(this));
    if (upButtonSound != nullptr)
        apply(uiItem->OnUp, UIHandler<&sk2dUISoundItem::PlayUpSound>(this));
    if (clickButtonSound != nullptr)
        apply(uiItem->OnClick, UIHandler<&sk2dUISoundItem::PlayClickSound>(this));
    if (releaseButtonSound != nullptr)
        apply(uiItem->OnRelease, UIHandler<&sk2dUISoundItem::PlayReleaseSound>(this));
}

TRANSIL_DEFINE_CLASS(sk2dUISoundItem, "", "sk2dUISoundItem", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(PlayDownSound);
    TRANSIL_METHOD(PlayUpSound);
    TRANSIL_METHOD(PlayClickSound);
    TRANSIL_METHOD(PlayReleaseSound);
    TRANSIL_METHOD(PlaySound);
}

// sk2dUITweenItem

void sk2dUITweenItem::Ctor()
{
    onDownScale = Vector3{0.9f, 0.9f, 0.9f};
    tweenDuration = 0.1f;
    canButtonBeHeldDown = true;
    tweenTargetScale = Vector3{1, 1, 1};
    tweenStartingScale = Vector3{1, 1, 1};
}

// The resting scale is read once, here, so the object must already have it when it wakes; OnEnable
// puts it back each time.
void sk2dUITweenItem::Awake() { onUpScale = get_transform()->get_localScale(); }

void sk2dUITweenItem::OnEnable()
{
    if (HasItem()) {
        uiItem->OnDown += UIHandler<&sk2dUITweenItem::ButtonDown>(this);
        // The two options are remembered as they were when hooking up, so OnDisable takes the
        // handler off the right event even if they change in between.
        subscribedUp = canButtonBeHeldDown;
        subscribedOnRelease = useOnReleaseInsteadOfOnUp;
        // A button that cannot be held has no up handler, since ScaleTween grows it back by
        // itself.
        if (subscribedUp)
            (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) += UIHandler<&sk2dUITweenItem::ButtonUp>(this);
    }
    // Deactivating the object can cut a tween off with the flag still set, and StartTweenTo would
    // then never start another coroutine.
    internalTweenInProgress = false;
    tweenTimeElapsed = 0.0f;
    get_transform()->set_localScale(onUpScale);
}

void sk2dUITweenItem::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnDown -= UIHandler<&sk2dUITweenItem::ButtonDown>(this);
    if (subscribedUp)
        (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) -= UIHandler<&sk2dUITweenItem::ButtonUp>(this);
}

void sk2dUITweenItem::StartTweenTo(Vector3 target)
{
    tweenTargetScale = target;
    // Starting from the current scale avoids a jump when a tween is turned round midway.
    tweenStartingScale = get_transform()->get_localScale();
    // A running coroutine picks up the new start and target but keeps its clock. With a duration
    // of 0.2 and a turn at 0.05, the way back takes only the remaining 0.15.
    if (!internalTweenInProgress) {
        internalTweenInProgress = true;
        StartCoroutine(ScaleTween());
    }
}

void sk2dUITweenItem::ButtonDown()
{
    if (tweenDuration <= 0.0f) {
        get_transform()->set_localScale(onDownScale);
        return;
    }
    // Each press starts from the full up scale, even if an earlier tween had not finished.
    get_transform()->set_localScale(onUpScale);
    StartTweenTo(onDownScale);
}

void sk2dUITweenItem::ButtonUp()
{
    if (tweenDuration <= 0.0f) {
        get_transform()->set_localScale(onUpScale);
        return;
    }
    StartTweenTo(onUpScale);
}

Transil::Enumerator sk2dUITweenItem::ScaleTween()
{
    tweenTimeElapsed = 0.0f;
    while (tweenTimeElapsed < tweenDuration) {
        get_transform()->set_localScale(
            Vector3::Lerp(tweenStartingScale, tweenTargetScale, tweenTimeElapsed / tweenDuration));
        // One step per frame. The time is added after the wait, so the first frame still shows the
        // starting scale.
        co_yield nullptr;
        tweenTimeElapsed += sk2dUITime::get_deltaTime();
    }
    // The loop ends without drawing the end point, so the exact target is set here.
    get_transform()->set_localScale(tweenTargetScale);
    // Must be cleared before the call below, which starts a new coroutine only when none is marked
    // as running.
    internalTweenInProgress = false;
    // A button that cannot be held grows back once: the chain stops when the up scale is the target reached.
    if (!canButtonBeHeldDown && tweenTargetScale != onUpScale)
        StartTweenTo(onUpScale);
}

TRANSIL_DEFINE_CLASS(sk2dUITweenItem, "", "sk2dUITweenItem", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_UseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(InternalSetUseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(ButtonDown);
    TRANSIL_METHOD(ButtonUp);
    TRANSIL_METHOD(ScaleTween);
}

// sk2dUIProgressBar

void sk2dUIProgressBar::Ctor() { SendMessageOnProgressCompleteMethodName = Transil::String::New(""); }

void sk2dUIProgressBar::set_Value(float value)
{
    percent = Mathf::Clamp01(value);
    // Outside play mode the value is only stored: nothing is drawn and no completion is reported.
    if (!Application::get_isPlaying())
        return;
    // Only one display is driven, the first that is alive: clipped sprite, then scaled transform,
    // then sliced sprite.
    if (Alive(clippedSpriteBar)) {
        clippedSpriteBar->set_clipTopRight(Vector2{percent, 1.0f});
    } else if (Alive(scalableBar)) {
        Vector3 scale = scalableBar->get_localScale();
        scalableBar->set_localScale(Vector3{percent, scale.y, scale.z});
    } else if (Alive(slicedSpriteBar)) {
        // The full size has to be recorded before the first resize, and the value may be set
        // before Start has run.
        InitializeSlicedSpriteDimensions();
        // A full width of 40 at 0.25 gives 10; the height does not change.
        float width = Mathf::Lerp(0.0f, fullSlicedSpriteDimensions.x, percent);
        currentDimensions = Vector2{width, fullSlicedSpriteDimensions.y};
        slicedSpriteBar->set_dimensions(currentDimensions);
    }
    // Falling below full arms the completion again, so it is reported once for each rise to 1.
    if (isProgressComplete && percent < 1.0f)
        isProgressComplete = false;
    // The exact comparison works because clamping turns anything from 1 upwards into exactly 1.
    // The flag is set before the event, so a handler that sets full again does not raise it twice.
    if (!isProgressComplete && percent == 1.0f) {
        isProgressComplete = true;
        OnProgressComplete.Raise();
        if (sendMessageTarget != nullptr)
            SendUIMessage(sendMessageTarget, SendMessageOnProgressCompleteMethodName, this);
    }
}

void sk2dUIProgressBar::InitializeSlicedSpriteDimensions()
{
    if (initializedSlicedSpriteDimensions)
        return;
    if (Alive(slicedSpriteBar)) {
        fullSlicedSpriteDimensions = slicedSpriteBar->get_dimensions();
        emptySlicedSpriteDimensions = Vector2{0.0f, fullSlicedSpriteDimensions.y};
        fullHorizontalBorders = Vector2{slicedSpriteBar->borderLeft, slicedSpriteBar->borderRight};
    }
    initializedSlicedSpriteDimensions = true;
}

void sk2dUIProgressBar::Start()
{
    // Comes before set_Value, which shrinks the sprite. If the stored value is already 1,
    // completion is reported at this point.
    InitializeSlicedSpriteDimensions();
    set_Value(percent);
}

// Sets the alpha outright and keeps the colour. Both the background and the clipped sprite are
// required; scaled and sliced bars are not faded.
void sk2dUIProgressBar::FadeElementsTo(float alpha)
{
    Color background = Transil::CheckNull(BackgroundSprite)->get_color();
    background.a = alpha;
    BackgroundSprite->set_color(background);
    Color bar = Transil::CheckNull(clippedSpriteBar)->get_color();
    bar.a = alpha;
    clippedSpriteBar->set_color(bar);
}

TRANSIL_DEFINE_CLASS(sk2dUIProgressBar, "", "sk2dUIProgressBar", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Value);
    TRANSIL_METHOD(set_Value);
    TRANSIL_METHOD(FadeElementsTo);
    TRANSIL_METHOD(InitializeSlicedSpriteDimensions);
    TRANSIL_METHOD(Start);
}

}  // namespace SpriteToolkit
