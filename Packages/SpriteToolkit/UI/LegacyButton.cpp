/*
 * Turns a touch or left click on an object's collider into a press that runs as a coroutine over
 * many frames. Start gathers the camera, sprite, collider and audio source; Update watches for a
 * new press and hands it to coHandleButtonPress, which follows that finger or the mouse until
 * release, changing sprite and scale, playing sounds and raising events. The buttonDown flag links
 * the two: while it is set, Update ignores input, so presses don't overlap. Waits and scaling run
 * on real time, so a change of game speed doesn't affect them.
 */
#include "Packages/SpriteToolkit/UI/LegacyButton.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <limits>

using namespace VexilEngine;

namespace SpriteToolkit {

TRANSIL_DEFINE_CLASS(ButtonHandlerDelegate, "", "sk2dButton/ButtonHandlerDelegate", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

void sk2dButton::Ctor()
{
    buttonDownSprite = Transil::String::New("button_down");
    buttonUpSprite = Transil::String::New("button_up");
    buttonPressedSprite = Transil::String::New("button_up");
    // -1 means no sprite: ShowSprite skips it, and the button keeps its current look.
    buttonDownSpriteId = -1;
    buttonUpSpriteId = -1;
    buttonPressedSpriteId = -1;
    messageName = Transil::String::New("");
    targetScale = 1.1f;
    scaleTime = 0.05f;
    pressedWaitTime = 0.3f;
}

void sk2dButton::Start()
{
    // A camera assigned beforehand wins. Otherwise the nearest one on this object or its parents
    // is taken, then the toolkit camera's, then the main camera.
    if (!Alive(viewCamera)) {
        for (Transform* t = get_transform(); t != nullptr && Alive(t); t = t->get_parent()) {
            Camera* found = t->GetComponent<Camera>();
            if (Alive(found)) {
                viewCamera = found;
                break;
            }
        }
        if (!Alive(viewCamera) && Alive(sk2dCamera::get_Instance()))
            viewCamera = sk2dCamera::get_Instance()->GetComponent<Camera>();
        if (!Alive(viewCamera))
            viewCamera = Camera::get_main();
    }
    sprite = GetComponent<sk2dBaseSprite>();
    if (Alive(sprite))
        UpdateSpriteIds();
    // Hit tests need a collider, so a button without one gets a box, with a depth of 0.2 for the
    // ray to meet.
    if (!Alive(GetComponent<Collider>())) {
        auto* box = get_gameObject()->AddComponent<BoxCollider>();
        Vector3 size = box->get_size();
        box->set_size(Vector3{size.x, size.y, 0.2f});
    }
    bool anySound = buttonDownSound != nullptr || buttonUpSound != nullptr || buttonPressedSound != nullptr;
    if (anySound && !Alive(GetComponent<AudioSource>())) {
        auto* source = get_gameObject()->AddComponent<AudioSource>();
        if (Alive(source))
            source->set_playOnAwake(false);
    }
}

void sk2dButton::UpdateSpriteIds()
{
    // Uses sprite without a check, so UpdateSpriteIds may run only once a live sprite is set. An
    // empty name gives -1.
    auto idOf = [this](Transil::String* name) {
        return Transil::String::IsNullOrEmpty(name) ? -1 : sprite->GetSpriteIdByName(name);
    };
    buttonDownSpriteId = idOf(buttonDownSprite);
    buttonUpSpriteId = idOf(buttonUpSprite);
    buttonPressedSpriteId = idOf(buttonPressedSprite);
}

void sk2dButton::PlaySound(AudioClip* source)
{
    AudioSource* audio = GetComponent<AudioSource>();
    if (Alive(audio) && source != nullptr)
        audio->PlayOneShot(source);
}

void sk2dButton::ShowSprite(int32_t id)
{
    if (id != -1 && Alive(sprite))
        sprite->SetSpriteById(id);
}

bool sk2dButton::HitUncovered(Vector3 screenPoint)
{
    if (!Alive(viewCamera))
        return false;
    Collider* own = GetComponent<Collider>();
    if (!Alive(own))
        return false;
    Ray ray = viewCamera->ScreenPointToRay(screenPoint);
    RaycastHit hit{};
    if (!own->Raycast(ray, hit, 1.0e8f))
        return false;
    // The second ray stops 0.01 short of the button's own surface, so the button doesn't block
    // itself. With a hit at distance 10, a collider met within 9.99 covers the button and the
    // press is refused.
    return !Physics::Raycast(ray, hit.get_distance() - 0.01f);
}

void sk2dButton::Update()
{
    if (buttonDown)
        return;
    if (Input::get_multiTouchEnabled()) {
        const int32_t count = Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i) {
            Touch touch = Input::GetTouch(i);
            if (touch.get_phase() != TouchPhase::Began)
                continue;
            Vector2 p = touch.get_position();
            if (HitUncovered(Vector3{p.x, p.y, 0.0f})) {
                StartCoroutine(coHandleButtonPress(touch.get_fingerId()));
                // One press is enough: other touches that began in this frame, and the mouse check
                // below, are passed over.
                return;
            }
        }
    }
    // Finger id -1 tells the coroutine to follow the mouse instead of a touch.
    if (Input::GetMouseButtonDown(0) && HitUncovered(Input::get_mousePosition()))
        StartCoroutine(coHandleButtonPress(-1));
}

Transil::Enumerator sk2dButton::coScale(Vector3 defaultScale, float startScale, float endScale)
{
    float t0 = Time::get_realtimeSinceStartup();
    float s = 0.0f;
    // Halfway through a scaleTime of 0.05, going from 1 to 1.1, the factor is 1.05. A scaleTime of
    // 0 skips the loop, so the division never sees it.
    while (s < scaleTime) {
        float factor = Mathf::Lerp(startScale, endScale, Mathf::Clamp01(s / scaleTime));
        get_transform()->set_localScale(defaultScale * factor);
        co_yield nullptr;
        s = Time::get_realtimeSinceStartup() - t0;
    }
    // The loop ends without having drawn the final factor, so it is set here exactly.
    get_transform()->set_localScale(defaultScale * endScale);
}

Transil::Enumerator sk2dButton::LocalWaitForSeconds(float seconds)
{
    float t0 = Time::get_realtimeSinceStartup();
    while (Time::get_realtimeSinceStartup() - t0 < seconds)
        co_yield nullptr;
}

Transil::Enumerator sk2dButton::coHandleButtonPress(int32_t fingerId)
{
    buttonDown = true;
    bool pressed = true;
    // Taken before any scaling; every later scale is a multiple of this value, so repeated presses
    // and releases don't add up.
    Vector3 defaultScale = get_transform()->get_localScale();
    if (targetScale != 1.0f)
        co_yield StartCoroutine(coScale(defaultScale, 1.0f, targetScale));
    PlaySound(buttonDownSound);
    ShowSprite(buttonDownSpriteId);
    ButtonDownEvent.Raise(this);
    // Runs once a frame until release. pressed says whether the button counts as held, over
    // whether the cursor is on it; sliding off raises the up event, and sliding back on raises
    // down again.
    while (true) {
        Vector3 cursor{};
        bool active = false;
        if (fingerId == -1) {
            active = Input::GetMouseButton(0);
            cursor = Input::get_mousePosition();
        } else {
            // A finger that is no longer in the list leaves active false, which counts as a
            // release.
            const int32_t count = Input::get_touchCount();
            for (int32_t i = 0; i < count; ++i) {
                Touch touch = Input::GetTouch(i);
                if (touch.get_fingerId() != fingerId)
                    continue;
                if (touch.get_phase() != TouchPhase::Ended && touch.get_phase() != TouchPhase::Canceled) {
                    active = true;
                    cursor = Vector3{touch.get_position().x, touch.get_position().y, 0.0f};
                }
                break;
            }
        }
        if (!active)
            break;
        RaycastHit hit{};
        Collider* own = GetComponent<Collider>();
        // Only the button's own collider is tested here, so something moving in front of it
        // doesn't interrupt a press under way.
        bool over = Alive(own) && Alive(viewCamera) &&
                    own->Raycast(viewCamera->ScreenPointToRay(cursor), hit, std::numeric_limits<float>::infinity());
        if (pressed && over) {
            ButtonAutoFireEvent.Raise(this);
        } else if (pressed) {
            if (targetScale != 1.0f)
                co_yield StartCoroutine(coScale(defaultScale, targetScale, 1.0f));
            PlaySound(buttonUpSound);
            ShowSprite(buttonUpSpriteId);
            ButtonUpEvent.Raise(this);
            pressed = false;
        } else if (over) {
            if (targetScale != 1.0f)
                co_yield StartCoroutine(coScale(defaultScale, 1.0f, targetScale));
            PlaySound(buttonDownSound);
            ShowSprite(buttonDownSpriteId);
            ButtonDownEvent.Raise(this);
            pressed = true;
            ButtonAutoFireEvent.Raise(this);
        }
        co_yield nullptr;
    }
    // Releasing after sliding off skips this block: the up event was already raised, and no click
    // is reported.
    if (pressed) {
        if (targetScale != 1.0f)
            co_yield StartCoroutine(coScale(defaultScale, targetScale, 1.0f));
        PlaySound(buttonPressedSound);
        ShowSprite(buttonPressedSpriteId);
        if (targetObject != nullptr && Alive(targetObject))
            targetObject->SendMessage(messageName, nullptr, SendMessageOptions::RequireReceiver);
        ButtonUpEvent.Raise(this);
        ButtonPressedEvent.Raise(this);
        // The message or a handler may have switched the object off, and a coroutine can't be
        // started on an inactive object. Otherwise the pressed sprite stays for pressedWaitTime,
        // and new presses are ignored during that time too.
        if (get_gameObject()->get_activeInHierarchy())
            co_yield StartCoroutine(LocalWaitForSeconds(pressedWaitTime));
        ShowSprite(buttonUpSpriteId);
    }
    buttonDown = false;
}

TRANSIL_DEFINE_CLASS(sk2dButton, "", "sk2dButton", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(UpdateSpriteIds);
    TRANSIL_METHOD(PlaySound);
    TRANSIL_METHOD(coHandleButtonPress);
    TRANSIL_METHOD(coScale);
    TRANSIL_METHOD(LocalWaitForSeconds);
}

}  // namespace SpriteToolkit
