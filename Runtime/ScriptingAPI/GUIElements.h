#pragma once
// The script side of the screen-space GUI elements and the camera's GUI layer: a GUI texture's colour, texture
// and pixel inset, and the layer's hit test. Each member is one internal call (InternalCallKeys.h).
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace VexilEngine {

struct GUIElement : Behaviour {
    TRANSIL_CLASS(GUIElement);
};

struct GUITexture : GUIElement {
    TRANSIL_CLASS(GUITexture);
    Color get_color();
    void set_color(Color value);
    void set_texture(Texture* value);
    Rect get_pixelInset();
    void set_pixelInset(Rect value);
};

struct Material;

// Screen-space text drawn by a camera's GUI layer.
struct GUIText : GUIElement {
    TRANSIL_CLASS(GUIText);
    Material* get_material();
};

struct GUILayer : Behaviour {
    TRANSIL_CLASS(GUILayer);
    // The topmost element of the layer under the screen position (x and y in pixels); null when none.
    GUIElement* HitTest(Vector3 screenPosition);
};

}  // namespace VexilEngine
