#pragma once
// The scripts' displays: the list the engine keeps current, each display's sizes and buffers, and the event that
// announces a changed list. Before any update from the engine the list holds the default display alone.
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Transil {
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

// A colour or depth buffer of a display or render texture.
struct RenderBuffer {
    TRANSIL_CLASS(RenderBuffer);
    TRANSIL_DECLARE_FIELD(int32_t, m_RenderTextureInstanceID, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(void*, m_BufferPtr, .Flags(Transil::kFieldPrivate));
};

// Display.DisplaysUpdatedDelegate.
struct DisplaysUpdatedDelegate : Transil::Delegate<void()> {
    TRANSIL_CLASS(DisplaysUpdatedDelegate);
};

struct Display : Transil::Object {
    TRANSIL_CLASS(Display);
    void* nativeDisplay;  // the platform's display; zero for the default display

    static Transil::Array<Display*>* displays;
    static Display* _mainDisplay;
    static Transil::Event<DisplaysUpdatedDelegate> onDisplaysUpdated;

    // One default display as the main display; no handler.
    static void StaticInit();
    void Ctor();
    void CtorNative(void* display);

    static Display* get_main();
    static Transil::Array<Display*>* get_displays();
    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    // At the display's current size and 60 Hz.
    void Activate();
    void Activate(int32_t width, int32_t height, int32_t refreshRate);
    void SetParams(int32_t width, int32_t height, int32_t x, int32_t y);
    void SetRenderingResolution(int32_t width, int32_t height);
    // (relative x, relative y, the display under the position as z); x and y truncated.
    static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates);
    // The combined or reduced handler must stay a DisplaysUpdatedDelegate (InvalidCastException otherwise).
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // Called by the engine: one display per native display, in order, the first as the main display (an empty
    // list raises IndexOutOfRangeException after the list was replaced); then the event, when it has handlers.
    static void RecreateDisplayList(Transil::Array<void*>* nativeDisplays);
    static void FireDisplaysUpdated();
};

}  // namespace VexilEngine
