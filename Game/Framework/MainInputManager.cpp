/*
 * Turns gestures, the mouse wheel and a key press into camera movement, taps on objects and the
 * opening or closing of screens. Drags and moves go through DoDrag, which shifts CameraParent and
 * pushes it back inside the pan bounds; QuickZoom sets the toolkit camera's zoom and then drags
 * toward the zoomed point. The handlers share ZoomFactor, the pressed tappable and the live
 * slider, and are held back by ForceNoInput, DisablePan and dragBlocker. A camera seek sets
 * DisablePan and leaves it set, so whoever starts one has to clear it.
 */
#include "Game/Framework/MainInputManager.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Framework/ScriptShortcuts.h"

#include "Packages/Gestures/Core/TouchGestures.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <algorithm>

using Transil::String;
using VexilEngine::Camera;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Screen;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(ClosableGui, "", "ClosableGui", "Game", VexilEngine::TransilBehaviour)
{
    b.Flags(Transil::kClassAbstract);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    // Scripts see CloseSlot under the name Close, as a virtual method.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
    TRANSIL_METHOD(ZoomBack);
}

TRANSIL_DEFINE_CLASS(MainInputManager, "", "MainInputManager", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnFingerDown);
    TRANSIL_METHOD(OnFingerMove);
    TRANSIL_METHOD(OnFingerUp);
    TRANSIL_METHOD(OnTap);
    TRANSIL_METHOD(OnSwipe);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(QuickZoom);
    TRANSIL_METHOD(DoZoom);
    TRANSIL_METHOD(JustZoom);
    TRANSIL_METHOD(RequestMoveTo);
    TRANSIL_METHOD(DoDrag);
    TRANSIL_METHOD(OpenSettingsIfClosed);
    TRANSIL_METHOD(SettingsButton_OnTap);
    TRANSIL_METHOD(DoCameraSeekYouAreResponsibleForReenablingPan);
    TRANSIL_METHOD(CheekyRoute);
    TRANSIL_METHOD(FlickBack);
}

MainInputManager* MainInputManager::instance = nullptr;
Transil::Action<>* MainInputManager::s_NoOpCompletion = nullptr;

namespace {

// A scene without a main camera, or one without the toolkit's camera on it, raises NullReferenceException here
// (as a script's call on a missing component does), not a crash.
Vector3 InputWorldPoint(float x, float y, float depth)
{
    return Transil::CheckNull(Camera::get_main())->ScreenToWorldPoint(Vector3{x, y, depth});
}

SpriteToolkit::sk2dCamera* InputToolkitCamera()
{
    return Transil::CheckNull(Transil::CheckNull(Camera::get_main())->GetComponent<SpriteToolkit::sk2dCamera>());
}

}  // namespace

void ClosableGui::ZoomBack()
{
    MainInputManager* input = MainInputManager::Get();
    // A scene without the input rig (a screen tried alone) has no camera to send back.
    if (!Alive(input) || !Alive(input->CameraParent))
        return;
    // The hub derives the home position from where the camera is now, so the position is read
    // before the seek starts moving it.
    const Vector3 at = input->CameraParent->get_transform()->get_position();
    input->CheekyRoute(0.1f, HubArea().homeCameraPosition(at), HubArea().homeCameraScale());
}

MainInputManager* MainInputManager::Get()
{
    // A destroyed instance fails Alive and is searched for again. The result can still be null,
    // which is why ZoomBack checks it.
    if (!Alive(instance))
        instance = Object::FindObjectOfType<MainInputManager>();
    return instance;
}

void MainInputManager::Start()
{
    if (!Alive(SettingsButton))
        return;
    // Orientation is read once, here: upright the button gets its handler, in landscape it is
    // hidden and the key in Update remains the way to the settings.
    if (ScreenLayout::Portrait())
        SettingsButton->add_OnTap(Transil::NewDelegate<EventHandler, &MainInputManager::SettingsButton_OnTap>(this));
    else
        SettingsButton->get_gameObject()->SetActive(false);
}

void MainInputManager::Update()
{
    if (ForceNoInput)
        return;
    // The axis's name made once, not a string a frame.
    static String* const s_ScrollWheel = Key("Mouse ScrollWheel");
    const float axis = VexilEngine::Input::GetAxis(s_ScrollWheel);
    if (axis != 0.0f) {
        if (!inOverworld || DisablePan)
            return;
        // QuickZoom writes the clamped value back to ZoomFactor, so turning the wheel past a limit
        // does not pile up: 1.7 plus 0.5 * 0.3 gives 1.85 and is stored as 1.75. The first turn
        // back then takes effect at once.
        ZoomFactor += axis * 0.3f;
        QuickZoom(ZoomFactor, VexilEngine::Input::get_mousePosition(), false);
    }
    // Without the gesture package's manager no finger touches the screen.
    Packages::IFingerList* touches = Packages::TouchGestures::get_Touches();
    // A pinch sets the blocker and only an empty screen clears it, so the finger left over after a
    // pinch does not drag the camera.
    if (touches == nullptr || touches->get_Count() == 0)
        dragBlocker = false;
    if (VexilEngine::Input::GetKeyDownInt(27)) {
        if (inOverworld && HubArea().inTitleMenu())
            return;
        OpenSettingsIfClosed();
    }
}

void MainInputManager::OnFingerDown(Packages::FingerDownEvent* e)
{
    if (ForceNoInput)
        return;
    GameObject* hit = e->get_Raycast().get_GameObject();
    if (!Alive(hit))
        return;
    // The board has first claim on the touch; when it takes it, no tappable is pressed.
    if (RunArea().boardFingerDown(this, hit))
        return;
    if (auto* tappable = hit->GetComponent<FingerTappable>(); Alive(tappable)) {
        tappable->Depressed();
        // Remembered so that OnFingerUp can release it wherever the finger is lifted.
        CurrentlyDepressedTappable = tappable;
    }
}

void MainInputManager::OnFingerMove(Packages::FingerMotionEvent* e)
{
    if (ForceNoInput)
        return;
    if (RunArea().sliderAlive(LiveHexlyScroller)) {
        const VexilEngine::Vector2 p = e->get_Position();
        // ScreenToWorldPoint reads its third argument as the distance from the camera, so the
        // depth passed here decides where the finger lands in the world.
        RunArea().slideTo(LiveHexlyScroller, InputWorldPoint(p.x, p.y, Layers::Tiles + 500.0f));
    }
}

void MainInputManager::OnFingerUp(Packages::FingerUpEvent*)
{
    // ForceNoInput is not tested here, so a slide or press begun before input was blocked still
    // ends. A live slide goes first, and one finger-up ends the slide or the press, not both.
    if (RunArea().sliderAlive(LiveHexlyScroller)) {
        RunArea().endSlide(LiveHexlyScroller);
        LiveHexlyScroller = nullptr;
    } else if (Alive(CurrentlyDepressedTappable)) {
        CurrentlyDepressedTappable->Release();
        CurrentlyDepressedTappable = nullptr;
    }
}

void MainInputManager::OnTap(Packages::TapGesture* gesture)
{
    if (ForceNoInput)
        return;
    // The hub hears of every tap in the overworld, including those that land on an object.
    if (inOverworld)
        HubArea().boatTapped();
    GameObject* hit = gesture->get_Raycast().get_GameObject();
    if (Alive(hit)) {
        if (auto* tappable = hit->GetComponent<FingerTappable>(); Alive(tappable))
            tappable->Tap();
        // Any live object under the finger ends the tap, tappable or not. The miss sound and
        // particles below are for empty space only.
        return;
    }
    if (inOverworld && !DisablePan) {
        // A scene without the jukebox or the prefab registry raises a null reference, which the engine logs.
        Transil::Ref<Jukebox>(Jukebox::Get())->PlayWithPitch(String::New("SoftWoosh03"), 1.0f, 1.0f);
        const VexilEngine::Vector2 p = gesture->get_Position();
        Object::Instantiate(Transil::Ref<PrefabManager>(PrefabManager::Get())->BadTapParticles,
                            InputWorldPoint(p.x, p.y, 480.0f), VexilEngine::Quaternion::get_identity());
    }
}

void MainInputManager::OnSwipe(Packages::SwipeGesture* gesture)
{
    if (ForceNoInput || !inOverworld)
        return;
    GameObject* hit = gesture->get_Raycast().get_GameObject();
    if (!Alive(hit))
        return;
    const Packages::SwipeDirection d = gesture->get_Direction();
    // Only the three rightward directions count, and only when the swipe has an object under it.
    if (d != Packages::SwipeDirection::Right && d != Packages::SwipeDirection::UpperRightDiagonal &&
        d != Packages::SwipeDirection::LowerRightDiagonal)
        return;
    ProfileArea().swipedRight(hit);
}

void MainInputManager::OnDrag(Packages::DragGesture* gesture)
{
    if (ForceNoInput || !inOverworld || DisablePan || dragBlocker)
        return;
    if (gesture->get_State() == Packages::GestureRecognitionState::Ended)
        return;
    const VexilEngine::Vector2 delta = gesture->get_DeltaMove();
    // Movement is taken as a fraction of the screen, so panning feels the same at any resolution:
    // 108 pixels on a 1080 wide screen give 0.1, which DoDrag turns into -0.5 world units before
    // the hub's bonus.
    const Vector3 move{delta.x / float(Screen::get_width()), delta.y / float(Screen::get_height()), 0.0f};
    DoDrag(move * HubArea().panBonus());
}

void MainInputManager::OnPinch(Packages::PinchGesture* gesture)
{
    if (ForceNoInput || !inOverworld || DisablePan)
        return;
    // Keeps the same fingers from dragging while they pinch; Update lifts this once all are up.
    if (gesture->get_State() == Packages::GestureRecognitionState::Started)
        dragBlocker = true;
    // A pinch delta of 100 changes the zoom by 0.2.
    ZoomFactor += gesture->get_Delta() * 0.002f;
    // The start position stays fixed during the gesture, so the zoom keeps aiming at one point
    // while the fingers move.
    const VexilEngine::Vector2 start = gesture->get_StartPosition();
    QuickZoom(ZoomFactor, Vector3{start.x, start.y, 0.0f}, false);
}

void MainInputManager::QuickZoom(float zoomFactor, Vector3 zoomToPosition, bool clampOverride)
{
    // The limits are 0.8 and 1.75; clampOverride lets a caller go beyond them.
    if (!clampOverride)
        zoomFactor = std::clamp(zoomFactor, 0.8f, 1.75f);
    ZoomFactor = zoomFactor;
    SpriteToolkit::sk2dCamera* camera = InputToolkitCamera();
    // An unchanged zoom also skips the drag, so pushing against a limit does not creep toward the
    // point.
    if (camera->get_ZoomFactor() == ZoomFactor)
        return;
    camera->set_ZoomFactor(ZoomFactor);
    const Vector3 a = InputWorldPoint(zoomToPosition.x, zoomToPosition.y, -500.0f);
    const Vector3 b = InputWorldPoint(float(Screen::get_width()) * 0.5f, float(Screen::get_height()) * 0.5f, -500.0f);
    // a - b leads from the screen's centre to the zoomed point. DoDrag multiplies by -5, so the
    // minus sign here makes the camera move toward the point: an offset of 2 at zoom 1.5 gives
    // -0.03, a move of 0.15.
    DoDrag(-((a - b) / 100.0f) * ZoomFactor);
}

void MainInputManager::DoZoom(float scroll, Vector3 zoomToPosition)
{
    ZoomFactor += scroll;
    QuickZoom(ZoomFactor, zoomToPosition, false);
}

void MainInputManager::JustZoom(float p)
{
    // Sets the zoom without clamping or panning, so the pan bounds are not applied again until the
    // next DoDrag.
    ZoomFactor = p;
    SpriteToolkit::sk2dCamera* camera = InputToolkitCamera();
    if (camera->get_ZoomFactor() != p)
        camera->set_ZoomFactor(p);
}

void MainInputManager::RequestMoveTo(Vector3 newPosition)
{
    CameraParent->get_transform()->set_position(newPosition);
    // A drag of zero moves nothing but runs the bounds correction, so the camera may settle short
    // of the requested position.
    DoDrag(Vector3::get_zero());
}

void MainInputManager::DoDrag(Vector3 worldMove)
{
    VexilEngine::Transform* parent = CameraParent->get_transform();
    // The factor is negative because the camera moves against the finger, which makes the scene
    // follow it.
    Vector3 p = parent->get_position() + worldMove * -5.0f;
    // Applied before checking, because the limits concern the visible corners and those can only
    // be measured from the new position.
    parent->set_position(p);
    float minX = minPanBounds.x;
    float maxX = maxPanBounds.x;
    const float maxY = maxPanBounds.y;
    if (!ScreenLayout::Portrait()) {
        // Landscape allows 2 more units on either side.
        minX -= 2.0f;
        maxX += 2.0f;
    }
    Camera* camera = Camera::get_main();
    camera->Render();
    const Vector3 topRight =
        InputWorldPoint(float(camera->get_pixelWidth()), float(camera->get_pixelHeight()), -500.0f);
    const Vector3 bottomLeft = InputWorldPoint(0.0f, 0.0f, -500.0f);
    // The correction is the overshoot itself: with minX at -10 and the left edge at -10.5, the
    // camera moves right by 0.5.
    if (bottomLeft.x < minX)
        p.x += minX - bottomLeft.x;
    // The lower limit is the constant -6, not minPanBounds.y, which only FlickBack reads.
    if (bottomLeft.y < -6.0f) {
        // With the vertical check off, returning here leaves the position set before the
        // measurement in place.
        if (DisableYBoundChecking)
            return;
        p.y += -6.0f - bottomLeft.y;
    }
    if (topRight.x > maxX)
        p.x -= topRight.x - maxX;
    if (topRight.y > maxY) {
        if (DisableYBoundChecking)
            return;
        p.y -= topRight.y - maxY;
    }
    parent->set_position(p);
}

void MainInputManager::OpenSettingsIfClosed()
{
    if (HubArea().finaleRunning())
        return;
    ClosableGui* open = Object::FindObjectOfType<ClosableGui>();
    if (ProfileArea().awaySelect(open))
        open = nullptr;  // off-screen
    // An open screen is closed and nothing else happens in that call, so it takes a second press
    // to bring up the settings.
    if (Alive(open)) {
        open->Close();
        return;
    }
    if (ProfileArea().settingsAlive(CurrentSettingsScreen))
        return;
    VexilEngine::Transform* screen = nullptr;
    // openSettings also fills in screen, the transform placed below; CheckNull raises if it stays
    // null.
    CurrentSettingsScreen = ProfileArea().openSettings(SettingsPrefab, screen);
    const bool runLandscape =
        String::Equals(VexilEngine::Application::get_loadedLevelName(), String::New("DungeonRun")) &&
        !ScreenLayout::Portrait();
    Transil::CheckNull(screen)->set_localPosition(runLandscape ? Vector3{-1.5f, 0.0f, 50.0f}
                                                               : Vector3{0.0f, 0.0f, 50.0f});
    // Upright in the hub the screen draws at the station screens' size: they open with the camera at the stations'
    // zoom, this one under the camera as it is.
    if (inOverworld && ScreenLayout::Portrait()) {
        // Stays at 1 when there is no camera, no toolkit camera or no positive zoom, which also
        // keeps the division below from dividing by zero.
        float zoom = 1.0f;
        if (Camera* main = Camera::get_main(); Alive(main))
            if (auto* toolkit = main->GetComponent<SpriteToolkit::sk2dCamera>();
                Alive(toolkit) && toolkit->get_ZoomFactor() > 0.0f)
                zoom = toolkit->get_ZoomFactor();
        // At zoom 1.75 the scale is unchanged; at 0.875 it doubles, making up for the smaller
        // picture.
        screen->set_localScale(Vector3::op_Multiply(screen->get_localScale(), 1.75f / zoom));
    }
}

void MainInputManager::SettingsButton_OnTap(Transil::Object*, EventArgs*) { OpenSettingsIfClosed(); }

Transil::Enumerator MainInputManager::DoCameraSeekYouAreResponsibleForReenablingPan(float timeToSeek,
                                                                                    Vector3 cameraTarget,
                                                                                    float targetZo, bool clampOverride)
{
    DisablePan = true;
    const Vector3 startPosition = CameraParent->get_transform()->get_position();
    const float startZoom = ZoomFactor;
    // A target of -1 means keep the current zoom, so the seek only moves the camera.
    const float targetZoom = targetZo == -1.0f ? startZoom : targetZo;
    // A time of 0 or less skips the loop, and with it the division, and goes straight to the
    // target.
    for (float t = 0.0f; t < timeToSeek;) {
        const float e = Curves::easeOutSine(0.0f, 1.0f, t / timeToSeek);
        // Zoom comes before the move because QuickZoom also drags, here toward screen position
        // zero. RequestMoveTo then sets the position outright and wipes out that drag.
        QuickZoom(startZoom + (targetZoom - startZoom) * e, Vector3::get_zero(), clampOverride);
        RequestMoveTo(Vector3::Lerp(startPosition, cameraTarget, e));
        t += Time::get_deltaTime();
        co_yield nullptr;
    }
    // The loop ends without reaching e = 1: a 0.1 s seek with 0.04 s frames last runs at t = 0.08.
    // These two calls land on the exact zoom and position, still subject to the clamp and the pan
    // bounds.
    QuickZoom(targetZoom, Vector3::get_zero(), clampOverride);
    RequestMoveTo(cameraTarget);
}

void MainInputManager::CheekyRoute(float p, Vector3 vector3, float p_2)
{
    // Passes false for clampOverride, so a target zoom outside 0.8 to 1.75 ends at the nearer
    // limit.
    StartCoroutine(DoCameraSeekYouAreResponsibleForReenablingPan(p, vector3, p_2, false));
}

Transil::Enumerator MainInputManager::FlickBack()
{
    constexpr float kSpeed = 1.0f;
    bool moved = true;
    while (moved) {
        for (int pass = 0; pass < 4; ++pass) {
            moved = false;
            VexilEngine::Transform* parent = CameraParent->get_transform();
            const float step = kSpeed * Time::get_deltaTime();
            // Compares the parent's own position with the pan bounds, not the visible corners as
            // DoDrag does, and reads it anew in each pass because the one before may have moved
            // it.
            const Vector3 p = parent->get_position();
            if (p.x > maxPanBounds.x) {
                // A pass moves one unit per second of frame time, and with four passes a frame the
                // camera can return at up to four units per second on each axis.
                parent->Translate(-step, 0.0f, 0.0f);
                moved = true;
            }
            if (p.x < minPanBounds.x) {
                parent->Translate(step, 0.0f, 0.0f);
                moved = true;
            }
            if (p.y > maxPanBounds.y) {
                parent->Translate(0.0f, -step, 0.0f);
                moved = true;
            }
            if (p.y < minPanBounds.y) {
                parent->Translate(0.0f, step, 0.0f);
                moved = true;
            }
        }
        co_yield Transil::New<VexilEngine::WaitForEndOfFrame>();
    }
}

}  // namespace Game
