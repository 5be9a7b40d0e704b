/*
 * Keeps the static list of displays, the main display and the update event, and passes size,
 * buffer and mode requests on to the engine. StaticInit sets up the shared state and
 * RecreateDisplayList later replaces the list and the main display together. The static functions
 * that touch this state call EnsureDisplays first. A Display stores nothing but its native
 * pointer, so sizes and buffers are asked of the engine on every read.
 */
#include "Runtime/ScriptingAPI/DisplayClasses.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace VexilEngine {

TRANSIL_DEFINE_STRUCT(RenderBuffer, "VexilEngine", "RenderBuffer", "VexilEngine") {}

TRANSIL_DEFINE_CLASS(DisplaysUpdatedDelegate, "VexilEngine", "Display/DisplaysUpdatedDelegate", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

// The pointer is plain data to the collector: the display belongs to the platform.
TRANSIL_DEFINE_CLASS(Display, "VexilEngine", "Display", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(nativeDisplay).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&Display::displays>("displays", Transil::kFieldPublic);
    b.Field<&Display::_mainDisplay>("_mainDisplay", Transil::kFieldPrivate);
    b.Field<&Display::onDisplaysUpdated>("onDisplaysUpdated", Transil::kFieldPrivate);
    b.StaticConstructor(&Display::StaticInit);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorNative);
    TRANSIL_METHOD(get_main);
    TRANSIL_METHOD(get_displays);
    TRANSIL_METHOD(get_renderingWidth);
    TRANSIL_METHOD(get_renderingHeight);
    TRANSIL_METHOD(get_systemWidth);
    TRANSIL_METHOD(get_systemHeight);
    TRANSIL_METHOD(get_colorBuffer);
    TRANSIL_METHOD(get_depthBuffer);
    TRANSIL_OVERLOAD(Activate, void(Display::*)());
    TRANSIL_OVERLOAD(Activate, void(Display::*)(int32_t, int32_t, int32_t));
    TRANSIL_METHOD(SetParams);
    TRANSIL_METHOD(SetRenderingResolution);
    TRANSIL_METHOD(RelativeMouseAt);
    TRANSIL_METHOD(add_onDisplaysUpdated);
    TRANSIL_METHOD(remove_onDisplaysUpdated);
    TRANSIL_METHOD(RecreateDisplayList);
    TRANSIL_METHOD(FireDisplaysUpdated);
}

Transil::Array<Display*>* Display::displays;
Display* Display::_mainDisplay;
Transil::Event<DisplaysUpdatedDelegate> Display::onDisplaysUpdated;

namespace {

Display* NewDisplay(void* native)
{
    // Allocation and construction are two steps here: the pointer is set by the explicit
    // CtorNative call, not by NewObject.
    auto* display = static_cast<Display*>(Transil::NewObject(Display::StaticClass()));
    display->CtorNative(native);
    return display;
}

// Static members read from C++ run the static constructor first, as a call through the record would.
void EnsureDisplays() { Display::StaticClass()->EnsureStaticInitialized(); }

}  // namespace

void Display::StaticInit()
{
    displays = Transil::Array<Display*>::New(1);
    displays->Set(0, NewDisplay(nullptr));
    // Read back from the list, so the main display and entry 0 are the same object.
    _mainDisplay = displays->Get(0);
    onDisplaysUpdated.m_Delegate = nullptr;
}

void Display::Ctor() { nativeDisplay = nullptr; }
void Display::CtorNative(void* display) { nativeDisplay = display; }

Display* Display::get_main()
{
    EnsureDisplays();
    return _mainDisplay;
}

Transil::Array<Display*>* Display::get_displays()
{
    EnsureDisplays();
    return displays;
}

namespace {

// The engine answers a display's sizes and buffers in pairs, one call each.
struct DisplayExtent {
    // The zeros are what a caller sees if the engine call leaves the outputs unwritten.
    int32_t width = 0, height = 0;
};
DisplayExtent RenderingExtent(void* display)
{
    DisplayExtent extent;
    VEXIL_INTERNAL_CALL(Display_GetRenderingExtImpl)(display, &extent.width, &extent.height);
    return extent;
}
DisplayExtent SystemExtent(void* display)
{
    DisplayExtent extent;
    VEXIL_INTERNAL_CALL(Display_GetSystemExtImpl)(display, &extent.width, &extent.height);
    return extent;
}

struct DisplayBuffers {
    RenderBuffer color{}, depth{};
};
DisplayBuffers RenderingBuffers(void* display)
{
    DisplayBuffers buffers;
    VEXIL_INTERNAL_CALL(Display_GetRenderingBuffersImpl)(display, &buffers.color, &buffers.depth);
    return buffers;
}

}  // namespace

// Each getter fetches the whole pair and drops one half, so reading width and height makes two
// engine calls.
int32_t Display::get_renderingWidth() { return RenderingExtent(nativeDisplay).width; }
int32_t Display::get_renderingHeight() { return RenderingExtent(nativeDisplay).height; }
int32_t Display::get_systemWidth() { return SystemExtent(nativeDisplay).width; }
int32_t Display::get_systemHeight() { return SystemExtent(nativeDisplay).height; }
RenderBuffer Display::get_colorBuffer() { return RenderingBuffers(nativeDisplay).color; }
RenderBuffer Display::get_depthBuffer() { return RenderingBuffers(nativeDisplay).depth; }

void Display::Activate() { VEXIL_INTERNAL_CALL(Display_ActivateDisplayImpl)(nativeDisplay, 0, 0, 60); }
void Display::Activate(int32_t width, int32_t height, int32_t refreshRate)
{
    VEXIL_INTERNAL_CALL(Display_ActivateDisplayImpl)(nativeDisplay, width, height, refreshRate);
}

void Display::SetParams(int32_t width, int32_t height, int32_t x, int32_t y)
{
    VEXIL_INTERNAL_CALL(Display_SetParamsImpl)(nativeDisplay, width, height, x, y);
}

void Display::SetRenderingResolution(int32_t width, int32_t height)
{
    VEXIL_INTERNAL_CALL(Display_SetRenderingResolutionImpl)(nativeDisplay, width, height);
}

Vector3 Display::RelativeMouseAt(Vector3 inputMouseCoordinates)
{
    int32_t x = 0, y = 0;
    // The casts cut toward zero, so 10.9 is sent as 10 and -0.5 as 0. The z of the input is not
    // used.
    int32_t display = VEXIL_INTERNAL_CALL(Display_RelativeMouseAtImpl)(
        static_cast<int32_t>(inputMouseCoordinates.x), static_cast<int32_t>(inputMouseCoordinates.y), &x, &y);
    return Vector3{float(x), float(y), float(display)};
}

namespace {

// Lets null through, which is what removing the last handler leaves behind. Otherwise the class
// must be exactly DisplaysUpdatedDelegate, since the records are compared for identity.
DisplaysUpdatedDelegate* AsDisplaysUpdated(Transil::MulticastDelegate* handler)
{
    if (handler != nullptr && handler->m_Class != DisplaysUpdatedDelegate::StaticClass())
        Transil::ThrowInvalidCast(handler->m_Class, DisplaysUpdatedDelegate::StaticClass());
    return static_cast<DisplaysUpdatedDelegate*>(handler);
}

}  // namespace

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    EnsureDisplays();
    // The result is checked before it is stored, so a delegate of the wrong class raises and
    // leaves the event as it was.
    onDisplaysUpdated.m_Delegate =
        AsDisplaysUpdated(Transil::MulticastDelegate::Combine(onDisplaysUpdated.Get(), value));
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    EnsureDisplays();
    onDisplaysUpdated.m_Delegate =
        AsDisplaysUpdated(Transil::MulticastDelegate::Remove(onDisplaysUpdated.Get(), value));
}

void Display::RecreateDisplayList(Transil::Array<void*>* nativeDisplays)
{
    EnsureDisplays();
    // The null check comes before the list is replaced: a null argument raises and the old
    // displays stay in place.
    int32_t count = Transil::CheckNull(nativeDisplays)->Length();
    displays = Transil::Array<Display*>::New(count);
    // Builds a fresh wrapper for each entry, even for a native display that was listed before. A
    // Display that a script kept from the old list still holds its old pointer but is no longer an
    // element of the new list, so the two must not be compared by reference.
    for (int32_t i = 0; i < count; ++i)
        displays->Set(i, NewDisplay(nativeDisplays->Get(i)));
    _mainDisplay = displays->Get(0);  // raises for an empty list, the list already replaced
}

void Display::FireDisplaysUpdated()
{
    EnsureDisplays();
    // Raised separately from the rebuild, so handlers see the new list only if RecreateDisplayList
    // ran before this call.
    onDisplaysUpdated.Raise();
}

}  // namespace VexilEngine
