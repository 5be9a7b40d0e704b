#pragma once
// The drawing side of a GUI style: which of the eight states a control shows, the pixel-snapped rectangle, the
// placing of image and text inside the padding, the content clip, the clip texture and its matrix, and the
// drawing of the background and image through the GUI texture routine. Main thread only.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"

#include <cstdint>

class GUIState;
struct GUIClip;
class Texture2D;
namespace Vexil {
class Material;
}
namespace TextRenderingPrivate {
class Font;
}

struct GUIStyleDrawFlags {
    bool isHover = false;
    bool isActive = false;
    bool on = false;
    bool hasKeyboardFocus = false;
};

// The state supplying background and text colour: the hover, focused and active states (or their "on" forms)
// when they have a background, else normal (with "on": onNormal when it has one, else normal).
const GUIStyleState& SelectGUIStyleState(const GUIStyle& style, const GUIStyleDrawFlags& flags);

// The drawing rectangle: the fixed sizes when set, every edge snapped with floor(v + 0.5).
Rectf SnapGUIStyleRect(const GUIStyle& style, const Rectf& position);

struct GUIContentPlacement {
    Rectf imageRect{0.0f, 0.0f, 0.0f, 0.0f};  // width 0: no image drawn
    Rectf textRect{0.0f, 0.0f, 0.0f, 0.0f};   // width 0: no text drawn
    Vector2f contentSize{0.0f, 0.0f};
};

// Places an image of the size and a text of the size in the content rectangle by the style's image position,
// anchor and content offset.
GUIContentPlacement PlaceGUIContent(const GUIStyle& style, const Rectf& contentRect, Vector2f imageSize,
                                    Vector2f textSize);

struct GUIStyleDrawPlan {
    bool culled = false;  // entirely above or below the visible rectangle: nothing drawn
    Rectf rect;
    const GUIStyleState* state = nullptr;
    Rectf backgroundRect;  // rect grown by the overflow
    GUIContentPlacement placement;
    bool clipContent = false;    // the content has its own clip, contentClip
    bool contentHidden = false;  // that clip is empty: no content drawn
    Rectf contentClip;
};

GUIStyleDrawPlan PlanGUIStyleDraw(const GUIStyle& style, const Rectf& position, const GUIStyleDrawFlags& flags,
                                  const Rectf& visibleRect, Vector2f imageSize, Vector2f textSize);

// The flags for a control with the ID: hover while the mouse is inside the position (left and top edges
// included) and inside the clip, with no other hot control (which also marks the mouse used); active when it
// is also the hot control; focus when it is the keyboard control.
GUIStyleDrawFlags GUIStyleFlagsForControl(GUIState& state, const Rectf& position, int32_t controlID, bool on);

// Maps content coordinates in the visible rectangle onto the clip texture's opaque interior.
Matrix4x4f GUIClipTextureMatrix(const Rectf& visibleRect);
// That matrix into the graphics device's built-in "_GUIClipTextureMatrix"; remembered as the current clip
// rectangle even without a device.
void SetGUIClipTextureMatrix(const Rectf& visibleRect);
// The 16 x 16 alpha of the clip texture: 255 inside, 0 on the outermost ring.
void BuildGUIClipTextureAlpha(uint8_t (&alpha)[256]);
// The rectangle last given to the clip texture matrix.
const Rectf& GetCurrentGUIClipRect();
// The clip texture "VexilGUIClip" (made on first use, point filtered, clamped) and its global binding
// "_GUIClipTexture"; null without a texture system.
Texture2D* GetGUIClipTexture();
// The materials every GUI draw uses, from the built-in "Internal-GUITextureClip.shader" and
// "Internal-GUITextureClipText.shader"; null while the built-in resources hold neither.
Vexil::Material* GetGUITextureClipMaterial();
Vexil::Material* GetGUITextClipMaterial();
// Forgets the clip texture and the materials (clean-up, tests).
void ResetGUIDrawingResources();

// The device transform of a repaint for the top clip: the viewport over the whole render target, a pixel
// projection with y growing downwards, and a world matrix that puts a content point p (through the GUI
// matrix) at pixel (X + originOffset + p) with X = floor(clip.x - renderOffset.x + 0.5); then the clip texture
// matrix for the visible rectangle. Nothing without a device.
void LoadGUIClipTransform(const GUIClip& top, const Matrix4x4f& guiMatrix, const Rectf& visibleRect);
// The world matrix of that transform alone.
Matrix4x4f GUIClipWorldMatrix(const GUIClip& top, const Matrix4x4f& guiMatrix);

// Draws a laid-out text whose block starts at the position (content coordinates, y down) with the text
// material: "_Color" white, "_MainTex" the font's texture, once per pass.
void DrawGUITextMesh(const TextRenderingPrivate::TextMeshCacheEntry& entry, TextRenderingPrivate::Font& font,
                     const Vector2f& position);

// Draws the style in the current GUI state's visible rectangle and colours.
void DrawGUIStyle(const GUIStyle& style, const Rectf& position, const GUIContentData& content,
                  const GUIStyleDrawFlags& flags);
