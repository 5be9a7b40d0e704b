// The gestures' manager: the input provider it picks, the fingers it updates each frame, the recognizers and the
// events it sends; and the distance units' extensions. The fingers and clusters, the providers and the screen
// raycaster have a file each (TouchGesturesFingers.cpp, TouchGesturesProviders.cpp, TouchGesturesRaycaster.cpp).
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Packages/Gestures/Core/GestureRecognizer.h"
#include "Packages/Gestures/Core/FingerEventDetectors.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cmath>

using namespace VexilEngine;

// Claims one live manager, gives it an input source and polls that source finger by finger, at
// most once per engine frame. The first manager to wake stores itself in the static instance, lets
// its own game object choose the provider prefab, instantiates it and sizes the finger array from
// it. Each update refreshes the provider, updates every Finger and rebuilds the list of those that
// are down. The static getters for fingers, touches, clusters and the filter go through the live
// instance and give null without one. The recognizer list, the events and the screen DPI are
// static themselves and work before a manager exists.
TRANSIL_DEFINE_ENUM(Packages::FingerPhase, "Packages", "FingerPhase", "Packages")
{
    b.Value("None", 0);
    b.Value("Begin", 1);
    b.Value("Moving", 2);
    b.Value("Stationary", 3);
}
TRANSIL_DEFINE_ENUM(Packages::DistanceUnit, "Packages", "DistanceUnit", "Packages")
{
    b.Value("Pixels", 0);
    b.Value("Inches", 1);
    b.Value("Centimeters", 2);
}
// These names and numbers repeat the SwipeDirection enum in the header, so a change there has to
// be made here too. Single directions are one bit each, and the later entries are unions of them:
// Horizontal 3 is Right 1 + Left 2, and Diagonals 240 is 16 + 32 + 64 + 128.
TRANSIL_DEFINE_ENUM(Packages::SwipeDirection, "Packages", "SwipeDirection", "Packages")
{
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("None", 0);
    b.Value("Right", 1);
    b.Value("Left", 2);
    b.Value("Up", 4);
    b.Value("Down", 8);
    b.Value("UpperLeftDiagonal", 16);
    b.Value("UpperRightDiagonal", 32);
    b.Value("LowerRightDiagonal", 64);
    b.Value("LowerLeftDiagonal", 128);
    b.Value("Horizontal", 3);
    b.Value("Vertical", 12);
    b.Value("Cross", 15);
    b.Value("UpperDiagonals", 48);
    b.Value("LowerDiagonals", 192);
    b.Value("Diagonals", 240);
    b.Value("All", 255);
}

namespace Packages {

namespace {
Transil::String* GesturesText(const char* text) { return Transil::String::New(text); }

Transil::String* GesturesConcat(const char* a, Transil::String* b, const char* c = "")
{
    return Transil::String::Concat(Transil::String::Concat(GesturesText(a), b), GesturesText(c));
}

Transil::String* GesturesNameOf(VexilEngine::Object* object)
{
    return object != nullptr ? object->get_name() : GesturesText("null");
}
}  // namespace

TRANSIL_DEFINE_CLASS(InputProviderEvent, "Packages", "InputProviderEvent", "Packages", Transil::Object) {}
TRANSIL_DEFINE_CLASS(GlobalTouchFilterDelegate, "Packages", "GlobalTouchFilterDelegate", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(TouchGesturesEventHandler, "Packages", "TouchGestures/EventHandler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(GestureEventHandler, "Packages", "Gesture/EventHandler", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FingerEventHandler, "Packages", "FingerEventHandler`1", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TouchGestures* TouchGestures::instance = nullptr;
Transil::List<VexilEngine::Component*>* TouchGestures::gestureRecognizers = nullptr;
// Zero means not determined yet; get_ScreenDPI fills it on first use.
float TouchGestures::screenDPI = 0;
Transil::Event<GestureEventHandler> TouchGestures::OnGestureEvent{};
Transil::Event<FingerEventHandler> TouchGestures::OnFingerEvent{};
Transil::Event<TouchGesturesEventHandler> TouchGestures::OnInputProviderChanged{};

TRANSIL_DEFINE_CLASS(TouchGestures, "Packages", "TouchGestures", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(InstallInputProvider);
    TRANSIL_METHOD(InitNodes);
    TRANSIL_METHOD(ShouldProcessTouch);
    TRANSIL_METHOD(get_MaxFingers);
    TRANSIL_METHOD(get_InputProvider);
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(GetFinger);
    TRANSIL_METHOD(get_Touches);
    TRANSIL_METHOD(get_DefaultClusterManager);
    TRANSIL_METHOD(get_RegisteredGestureRecognizers);
    TRANSIL_METHOD(Register);
    TRANSIL_METHOD(Unregister);
    // Both senders are registered under the one name "FireEvent" and differ only in their
    // parameter type.
    TRANSIL_METHOD_AS(FireFingerEvent, "FireEvent");
    TRANSIL_METHOD_AS(FireGestureEvent, "FireEvent");
    TRANSIL_METHOD(get_GlobalTouchFilter);
    TRANSIL_METHOD(set_GlobalTouchFilter);
    TRANSIL_METHOD(get_ScreenDPI);
    TRANSIL_METHOD(set_ScreenDPI);
    TRANSIL_METHOD(Convert);
    TRANSIL_METHOD_AS(ConvertVector, "Convert");
    // The function pointer type picks which of the two C++ overloads each line registers.
    TRANSIL_OVERLOAD(GetSwipeDirection, SwipeDirection(*)(Vector2, float));
    TRANSIL_OVERLOAD(GetSwipeDirection, SwipeDirection(*)(Vector2));
    TRANSIL_METHOD(NormalizeAngle360);
    TRANSIL_METHOD(SignedAngle);
    TRANSIL_METHOD(AllFingersMoving);
    TRANSIL_METHOD(FingersMovedInOppositeDirections);
    TRANSIL_METHOD(UsingVexilRemote);
}

void TouchGestures::Ctor()
{
    makePersistent = true;
    detectVexilRemote = true;
    // No real frame has the number -1, so the first UpdateFrame is not mistaken for a repeat.
    lastUpdateFrame = -1;
}

void TouchGestures::Awake() { CheckInit(); }
void TouchGestures::OnEnable() { CheckInit(); }

// Runs from both Awake and OnEnable. For the manager that claimed the instance, the second call
// finds instance == this and does nothing. Once op_Implicit rejects the stored instance, the next
// manager to get here takes over.
void TouchGestures::CheckInit()
{
    if (!Object::op_Implicit(instance)) {
        // Set before Init, because Init sends a message and raises OnInputProviderChanged, and
        // handlers that call get_Instance must already find this manager.
        instance = this;
        Init();
    } else if (instance != this) {
        Debug::LogWarning(GesturesConcat("There is already an instance of TouchGestures created (",
                                         GesturesNameOf(instance->get_gameObject()), "). Destroying new one."));
        // Removes the whole game object, with any other components on it, and not just the surplus
        // manager. Init is not run for it.
        Object::Destroy(get_gameObject());
    }
}

void TouchGestures::Init()
{
    // The provider comes first, so OnInputProviderChanged handlers run before the cluster manager
    // below has been looked up or added.
    InitInputProvider();
    fingerClusterManager = GetComponent<FingerClusterManager>();
    if (!Object::op_Implicit(fingerClusterManager))
        fingerClusterManager = get_gameObject()->AddComponent<FingerClusterManager>();
}

void TouchGestures::InitInputProvider()
{
    InputProviderEvent* e = Transil::New<InputProviderEvent>();
    // This platform is a touch screen.
    e->inputProviderPrefab = touchInputProviderPrefab;
    // The receivers run before the prefab is read back from e, so a replacement they store there
    // is the one installed. With no receiver, the touch prefab stands.
    get_gameObject()->SendMessage(GesturesText("OnSelectInputProvider"), e, SendMessageOptions::DontRequireReceiver);
    InstallInputProvider(e->inputProviderPrefab);
}

// Swaps the input source at run time as well as at start. A rejected prefab leaves the current
// provider and its fingers untouched. An accepted one brings new Finger records and a new touch
// list, so references held from before are no longer updated by this manager. If this frame's
// update has already run, the new fingers get their first state in the next frame.
void TouchGestures::InstallInputProvider(FGInputProvider* inputProviderPrefab)
{
    if (!Object::op_Implicit(inputProviderPrefab)) {
        Debug::LogError(GesturesText("Invalid InputProvider (null)"));
        return;
    }
    if (Object::op_Implicit(inputProvider))
        Object::Destroy(inputProvider->get_gameObject());
    inputProvider = Object::Instantiate(inputProviderPrefab);
    inputProvider->set_name(inputProviderPrefab->get_name());
    inputProvider->get_transform()->set_parent(get_transform());
    InitFingers(inputProvider->get_MaxSimultaneousFingers());
    // Raised last, so that handlers see the new provider, the finger array sized for it and an
    // empty touch list.
    OnInputProviderChanged.Raise();
}

void TouchGestures::InitFingers(int32_t count)
{
    // A negative count from a provider becomes an empty array.
    fingers = Transil::Array<Finger*>::New(std::max(count, 0));
    for (int32_t i = 0; i < fingers->Length(); ++i)
        (*fingers)[i] = Transil::New<Finger>(i);
    touches = Transil::New<FingerList>();
}

void TouchGestures::Start()
{
    if (makePersistent)
        Object::DontDestroyOnLoad(get_gameObject());
}

void TouchGestures::Update() { UpdateFrame(); }

// The touch list is rebuilt from nothing each frame, in ascending finger index and not in the
// order of touching down. Without a provider the frame is not marked as done, so one installed
// later in the same frame can still be read.
int32_t TouchGestures::UpdateFrame()
{
    const int32_t frame = Time::get_frameCount();
    if (frame == lastUpdateFrame || !Object::op_Implicit(inputProvider))
        return frame;
    // Marked before the work starts, so a call that comes back in during the update returns at
    // once instead of clearing the list while it is being filled.
    lastUpdateFrame = frame;
    // Must precede the GetInputState calls, which would otherwise answer from the provider's
    // earlier state.
    inputProvider->RefreshFrame(frame);
    touches->Clear();
    for (int32_t i = 0; i < fingers->Length(); ++i) {
        Finger* finger = (*fingers)[i];
        bool down = false;
        Vector2 position{0, 0};
        inputProvider->GetInputState(finger->index, down, position);
        finger->Update(down, position);
        if (finger->get_IsDown())
            touches->Add(finger);
    }
    return frame;
}

// Makes one child transform per finger the provider supports, "Finger0" to "Finger4" for five.
// Running it again destroys the earlier nodes first; without a provider the array is empty.
void TouchGestures::InitNodes()
{
    if (fingerNodes != nullptr)
        for (int32_t i = 0; i < fingerNodes->Length(); ++i)
            if (Object::op_Implicit((*fingerNodes)[i]))
                Object::Destroy((*fingerNodes)[i]->get_gameObject());
    const int32_t count = get_MaxFingers();
    fingerNodes = Transil::Array<Transform*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        GameObject* node = Transil::New<GameObject>(Transil::String::New("Finger" + std::to_string(i)));
        node->get_transform()->set_parent(get_transform());
        (*fingerNodes)[i] = node->get_transform();
    }
}

bool TouchGestures::ShouldProcessTouch(int32_t fingerIndex, Vector2 position)
{
    // No filter lets every touch through; otherwise the delegate's answer decides.
    return globalTouchFilterFunc == nullptr || globalTouchFilterFunc->Invoke(fingerIndex, position);
}

int32_t TouchGestures::get_MaxFingers()
{
    return Object::op_Implicit(inputProvider) ? inputProvider->get_MaxSimultaneousFingers() : 0;
}

// Turns an instance that op_Implicit rejects into a plain null, so callers can test with !=
// nullptr.
TouchGestures* TouchGestures::get_Instance() { return Object::op_Implicit(instance) ? instance : nullptr; }

Finger* TouchGestures::GetFinger(int32_t index)
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->FingerAt(index) : nullptr;
}

// The index is the finger's number, not its place in the touch list, and a finger that is up is
// still returned. Before any provider is installed there is no array, and every index raises the
// exception.
Finger* TouchGestures::FingerAt(int32_t index)
{
    if (fingers == nullptr || index < 0 || index >= fingers->Length())
        Transil::ThrowIndexOutOfRange();
    return (*fingers)[index];
}

// Hands out the manager's own list, not a copy. It is cleared and refilled by each frame's update,
// so a caller that needs the fingers later must copy them.
IFingerList* TouchGestures::get_Touches()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->touches : nullptr;
}

FingerClusterManager* TouchGestures::get_DefaultClusterManager()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->fingerClusterManager : nullptr;
}

// Created on first use, so recognizers can register before any manager has woken.
Transil::List<VexilEngine::Component*>* TouchGestures::get_RegisteredGestureRecognizers()
{
    if (gestureRecognizers == nullptr)
        gestureRecognizers = Transil::New<Transil::List<VexilEngine::Component*>>();
    return gestureRecognizers;
}

void TouchGestures::Register(GestureRecognizer* recognizer)
{
    Transil::List<VexilEngine::Component*>* list = get_RegisteredGestureRecognizers();
    // Keeps each recognizer in the list once, so a single Unregister is enough however often it
    // was registered.
    if (!list->Contains(recognizer))
        list->Add(recognizer);
}

void TouchGestures::Unregister(GestureRecognizer* recognizer)
{
    get_RegisteredGestureRecognizers()->Remove(recognizer);
}

void TouchGestures::FireFingerEvent(FingerEvent* eventData) { OnFingerEvent.Raise(eventData); }
void TouchGestures::FireGestureEvent(Gesture* gesture) { OnGestureEvent.Raise(gesture); }

GlobalTouchFilterDelegate* TouchGestures::get_GlobalTouchFilter()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->globalTouchFilterFunc : nullptr;
}

void TouchGestures::set_GlobalTouchFilter(GlobalTouchFilterDelegate* value)
{
    // The filter is stored on the manager itself, so a value set while none is live is dropped.
    if (TouchGestures* manager = get_Instance())
        manager->globalTouchFilterFunc = value;
}

// Gives a positive value, which Convert relies on when dividing. The first result is kept, so a
// later change of screen is not noticed; setting the DPI to zero or less makes the next call read
// the screen again.
float TouchGestures::get_ScreenDPI()
{
    if (screenDPI > 0)
        return screenDPI;
    float dpi = Screen::get_dpi();
    if (dpi <= 0)
        dpi = DESKTOP_SCREEN_STANDARD_DPI;
    // One tablet class reports 260 where it has 326 (the device generation is not reported here: unknown).
    if (Screen::get_width() == 2048 && Screen::get_height() == 1536 && dpi == 260)
        dpi = 326;
    screenDPI = dpi;
    return screenDPI;
}

// Goes through pixels: at 96 DPI, 5 centimeters are 5 * 0.3937008 * 96, about 189 pixels, and
// dividing by 96 gives about 1.97 inches. Equal units return early, without reading the DPI.
float TouchGestures::Convert(float distance, DistanceUnit fromUnit, DistanceUnit toUnit)
{
    if (fromUnit == toUnit)
        return distance;
    const float dpi = get_ScreenDPI();
    float pixels = distance;
    if (fromUnit == DistanceUnit::Inches)
        pixels = distance * dpi;
    else if (fromUnit == DistanceUnit::Centimeters)
        pixels = distance * CENTIMETERS_TO_INCHES * dpi;
    if (toUnit == DistanceUnit::Centimeters)
        return pixels / dpi * INCHES_TO_CENTIMETERS;
    if (toUnit == DistanceUnit::Inches)
        return pixels / dpi;
    return pixels;
}

Vector2 TouchGestures::ConvertVector(Vector2 v, DistanceUnit fromUnit, DistanceUnit toUnit)
{
    return Vector2{Convert(v.x, fromUnit, toUnit), Convert(v.y, fromUnit, toUnit)};
}

// Finds the 45 degree sector that holds the angle, then accepts it only near the sector's centre.
// Tolerance 1 accepts the full 22.5 degrees on each side and 0.5 accepts 11.25, with None in the
// gaps between. For (1, -0.1) the angle is about -5.7, so 0.5 gives Right while 0.1, which allows
// 2.25, gives None. Length plays no part: (0, 0) has angle 0 and gives Right.
SwipeDirection TouchGestures::GetSwipeDirection(Vector2 dir, float tolerance)
{
    // Entry i is the direction centred on i * 45 degrees, counter-clockwise from Right, so the
    // order matters.
    static constexpr SwipeDirection kAngleToDirection[8] = {SwipeDirection::Right, SwipeDirection::UpperRightDiagonal,
                                                            SwipeDirection::Up,    SwipeDirection::UpperLeftDiagonal,
                                                            SwipeDirection::Left,  SwipeDirection::LowerLeftDiagonal,
                                                            SwipeDirection::Down,  SwipeDirection::LowerRightDiagonal};
    // The small floor lets tolerance 0 still match a direction that is exact but for float
    // rounding.
    const float deviation = std::max(std::clamp(tolerance, 0.0f, 1.0f) * 22.5f, 0.0001f);
    float angle = NormalizeAngle360(std::atan2(dir.y, dir.x) * 57.29578f);
    // Right's sector straddles zero. Moving 337.5 to 360 down to -22.5 to 0 makes it one
    // continuous range for the loop's first test.
    if (angle >= 337.5f)
        angle -= 360.0f;
    for (int i = 0; i < 8; ++i) {
        if (angle <= float(i) * 45.0f + 22.5f) {
            const float centre = float(i) * 45.0f;
            if (angle >= centre - deviation && angle <= centre + deviation)
                return kAngleToDirection[i];
            return SwipeDirection::None;
        }
    }
    // The eight sectors cover every ordinary angle, so only a NaN angle gets here.
    return SwipeDirection::None;
}

float TouchGestures::NormalizeAngle360(float angleInDegrees)
{
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 becomes 5.
    float angle = std::fmod(angleInDegrees, 360.0f);
    if (angle < 0)
        angle += 360.0f;
    // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360 in a float; this
    // brings it back to 0, so the result stays below 360.
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

// Takes atan2 of the cross and dot products, so neither vector needs to be normalized. The result
// is in radians, positive when to lies counter-clockwise of from: (1, 0) to (0, 1) gives about
// 1.571.
float TouchGestures::SignedAngle(Vector2 from, Vector2 to)
{
    return std::atan2(from.x * to.y - from.y * to.x, Vector2::Dot(from, to));
}

bool TouchGestures::AllFingersMoving(Finger* finger0, Finger* finger1)
{
    return finger0->get_IsMoving() && finger1->get_IsMoving();
}

// The dot product of the two unit vectors is the cosine of the angle between this frame's
// movements, and minDOT is the limit it must stay below. With -0.7, exactly opposite movements
// (-1) pass and perpendicular ones (0) do not.
bool TouchGestures::FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1, float minDOT)
{
    return Vector2::Dot(finger0->deltaPos.get_normalized(), finger1->deltaPos.get_normalized()) < minDOT;
}

// ---- Extensions ----

TRANSIL_DEFINE_CLASS(TouchGesturesExtensions, "Packages", "TouchGesturesExtensions", "Packages", Transil::Object)
{
    TRANSIL_METHOD(Centimeters);
    TRANSIL_METHOD(Inches);
    TRANSIL_OVERLOAD(In, float (*)(float, DistanceUnit));
    TRANSIL_OVERLOAD(In, Vector2(*)(Vector2, DistanceUnit));
    TRANSIL_METHOD(Abreviation);
}

float TouchGesturesExtensions::Centimeters(float valueInPixels)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, DistanceUnit::Centimeters);
}
float TouchGesturesExtensions::Inches(float valueInPixels)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, DistanceUnit::Inches);
}
float TouchGesturesExtensions::In(float valueInPixels, DistanceUnit unit)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, unit);
}
Vector2 TouchGesturesExtensions::In(Vector2 valueInPixels, DistanceUnit unit)
{
    return TouchGestures::ConvertVector(valueInPixels, DistanceUnit::Pixels, unit);
}
Transil::String* TouchGesturesExtensions::Abreviation(DistanceUnit unit)
{
    switch (unit) {
    case DistanceUnit::Pixels:
        return GesturesText("px");
    case DistanceUnit::Inches:
        return GesturesText("in");
    case DistanceUnit::Centimeters:
        return GesturesText("cm");
    }
    // A value outside the enum is shown as its number.
    return Transil::String::New(std::to_string(int32_t(unit)));
}

}  // namespace Packages
