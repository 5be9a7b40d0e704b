/*
 * Draws one style with its background, text and image, clipped to the current GUI group.
 * PlanGUIStyleDraw settles the geometry without touching the device: it snaps the rectangle,
 * culls, picks the state, places the content and works out a tighter content clip. DrawGUIStyle
 * then carries the plan out. Clipping is done by a small alpha texture with a transparent rim,
 * onto which a matrix maps the clip rectangle; that matrix is shared device state, so it has to be
 * set before the draws it should affect. LoadGUIClipTransform prepares the viewport, the matrices
 * and the clip texture that these draws rely on.
 */
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/DrawMeshDynamic.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshCacheEntry;

namespace {

// Passed to the registry lookup, whose result is cast to Shader without a further check, so it has
// to stay the class ID of shaders.
constexpr int kGUIDrawingShaderClassID = 48;

// The rectangle last given to SetGUIClipTextureMatrix.
Rectf s_CurrentClipRect(0.0f, 0.0f, 0.0f, 0.0f);
// Instance IDs instead of pointers: once an object is destroyed its ID resolves to null and the
// getter makes a new one. 0 means not made.
SInt32 s_GUIClipTextureID = 0;
SInt32 s_GUITextureClipMaterialID = 0;
SInt32 s_GUITextClipMaterialID = 0;

// The material of the built-in shader, made once and held by instance ID.
Vexil::Material* GUIClipMaterial(SInt32& id, const char* shaderName)
{
    // The lookup runs on each call, so a material destroyed in the meantime is noticed here and
    // replaced below.
    if (Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(id))
        return material;
    DefaultResourceRegistry* resources = DefaultResourceRegistry::InstanceIfCreated();
    Object* found = resources != nullptr ? resources->Find(kGUIDrawingShaderClassID, shaderName) : nullptr;
    // The ID is left alone on this path, so a call that comes before the registry or the shader is
    // there can simply be repeated later.
    if (found == nullptr)
        return nullptr;
    Vexil::Material* material =
        Vexil::Material::CreateWithShader(static_cast<Shader*>(found), Object::kHideAndDontSave);
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. Rounding in one direction keeps
// the spacing of edges the same on both sides of zero.
float Snap(float value) { return std::floor(value + 0.5f); }

// Tests the stored ID alone and does not load the texture.
bool HasBackground(const GUIStyleState& state) { return state.background != 0; }

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Clamped first, because tints are free floats and converting a value outside the byte's range is
// undefined. The added 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t ToByte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
ColorRGBA32 ToColor32(const ColorRGBAf& c) { return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

// Image scale s for the image position, image sizes rounded.
Vector2f ScaledImage(float s, Vector2f image) { return Vector2f(Snap(image.x * s), Snap(image.y * s)); }

// Indexed by the alignment, three to a row: the column is index % 3 and the row index / 3. Index 5
// gives (1.0, 0.5), the right edge at middle height.
const float kAnchorX[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
const float kAnchorY[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

// Rectangles that do not meet give a size of zero, not a negative one, so callers can test for
// width or height <= 0.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

// Later tests override earlier ones, so active beats keyboard focus and focus beats hover. A state
// without a background is passed over, even if it has its own text colour. The result refers into
// the style, which must outlive its use.
const GUIStyleState& SelectGUIStyleState(const GUIStyle& style, const GUIStyleDrawFlags& flags)
{
    const GUIStyleState& hover = flags.on ? style.m_OnHover : style.m_Hover;
    const GUIStyleState& focused = flags.on ? style.m_OnFocused : style.m_Focused;
    const GUIStyleState& active = flags.on ? style.m_OnActive : style.m_Active;
    const GUIStyleState* taken = nullptr;
    if (flags.isHover && HasBackground(hover))
        taken = &hover;
    // A focused control whose style has no focused background borrows the hover look, even when
    // the mouse is elsewhere.
    if (flags.hasKeyboardFocus) {
        if (HasBackground(focused))
            taken = &focused;
        else if (HasBackground(hover))
            taken = &hover;
    }
    // Needs the hover flag too, so a pressed control drops its active look when the mouse leaves
    // it.
    if (flags.isActive && flags.isHover && HasBackground(active))
        taken = &active;
    if (taken != nullptr && HasBackground(*taken))
        return *taken;
    // An on control with no matching on-state background falls back to the on-normal look, not to
    // the off variant of hover or active; plain normal is the last resort.
    if (flags.on && HasBackground(style.m_OnNormal))
        return style.m_OnNormal;
    return style.m_Normal;
}

// A fixed size of 0 means that the caller's size counts.
Rectf SnapGUIStyleRect(const GUIStyle& style, const Rectf& position)
{
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : position.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : position.height;
    const float x = Snap(position.x);
    const float y = Snap(position.y);
    // Rounds the far edges and subtracts, instead of rounding the size. For x 0.4 and width 10.3
    // the edges become 0 and 11, so the width is 11; a neighbour starting at 10.7 also snaps to 11
    // and leaves no gap.
    return Rectf(x, y, Snap(position.x + width) - x, Snap(position.y + height) - y);
}

// Works in two steps: the first switch shrinks the image and measures the block of image and text
// together, the second places both parts inside the anchored block. Here c is the rectangle left
// after padding, and a size of zero stands for a missing image or text.
GUIContentPlacement PlaceGUIContent(const GUIStyle& style, const Rectf& c, Vector2f image, Vector2f text)
{
    GUIContentPlacement out;
    Vector2f img = image;
    float cw = 0.0f;
    float ch = 0.0f;
    switch (style.m_ImagePosition) {
    case kImageLeft:
        // The text keeps its size and the image gets what is left, without being enlarged. With c
        // at 100 x 20, text 60 x 16 and image 32 x 32, the scale is min(40 / 32, 20 / 32) = 0.625,
        // so the image is 20 x 20 and the block 80 x 20. Text wider than c brings the scale to 0
        // and the image disappears.
        if (image.x > 0.0f)
            img =
                ScaledImage(std::clamp(std::min((c.width - text.x) / image.x, c.height / image.y), 0.0f, 1.0f), image);
        cw = img.x + text.x;
        ch = std::max(text.y, img.y);
        break;
    case kImageAbove:
        // Same rule turned upright: the text's height is taken off first and the image shares the
        // full width.
        if (image.x > 0.0f)
            img =
                ScaledImage(std::clamp(std::min(c.width / image.x, (c.height - text.y) / image.y), 0.0f, 1.0f), image);
        cw = std::max(img.x, text.x);
        ch = img.y + text.y;
        break;
    case kImageOnly:
        if (image.x > 0.0f)
            img = ScaledImage(std::min(std::min(c.width / image.x, c.height / image.y), 1.0f), image);
        cw = img.x;
        ch = img.y;
        break;
    default:
        cw = text.x;
        ch = text.y;
        break;
    }
    // An alignment outside the tables falls back to the upper left corner instead of reading past
    // their ends.
    const bool anchored = style.m_Alignment >= 0 && style.m_Alignment < 9;
    const float fx = anchored ? kAnchorX[style.m_Alignment] : 0.0f;
    const float fy = anchored ? kAnchorY[style.m_Alignment] : 0.0f;
    // The anchor takes a share of the free space: 100 wide with an 80 wide block and factor 0.5
    // starts 10 in. A block larger than c makes the free space negative, so a centred one sticks
    // out equally on both sides. The content offset is added after anchoring.
    const float x0 = Snap(c.x + fx * (c.width - cw) + style.m_ContentOffset.x);
    const float y0 = Snap(c.y + fy * (c.height - ch) + style.m_ContentOffset.y);
    // The unshifted block size; PlanGUIStyleDraw compares it with the content rectangle to see
    // whether clipping is needed.
    out.contentSize = Vector2f(cw, ch);
    switch (style.m_ImagePosition) {
    case kImageLeft:
        if (img.x > 0.0f)
            out.imageRect = Rectf(x0, y0 + (ch - img.y) * 0.5f, img.x, img.y);
        // Text beside an image starts one pixel after it; without an image it starts at the
        // block's left edge.
        if (text.x > 0.0f)
            out.textRect = Rectf(img.x > 0.0f ? x0 + img.x + 1.0f : x0, y0 + (ch - text.y) * 0.5f, text.x, text.y);
        break;
    case kImageAbove:
        // The block is as wide as the wider part, so the narrower one is centred over it: a 20
        // wide image above 50 wide text moves in by 15.
        out.imageRect = Rectf(Snap(x0 + (cw - img.x) * 0.5f), y0, img.x, img.y);
        if (text.x > 0.0f)
            out.textRect = Rectf(Snap(x0 + (cw - text.x) * 0.5f), y0 + img.y, text.x, text.y);
        break;
    case kImageOnly:
        out.imageRect = Rectf(Snap(x0 + (cw - img.x) * 0.5f), y0, img.x, img.y);
        break;
    default:
        if (text.x > 0.0f)
            out.textRect = Rectf(x0, y0, text.x, text.y);
        break;
    }
    return out;
}

// Takes the visible rectangle and the sizes as arguments and reads no global state, so the result
// depends on the arguments alone. A culled plan stops early with no state chosen, so callers must
// test culled before using plan.state.
GUIStyleDrawPlan PlanGUIStyleDraw(const GUIStyle& style, const Rectf& position, const GUIStyleDrawFlags& flags,
                                  const Rectf& visible, Vector2f imageSize, Vector2f textSize)
{
    GUIStyleDrawPlan plan;
    plan.rect = SnapGUIStyleRect(style, position);
    const float bottom = plan.rect.y + plan.rect.height;
    // Only the vertical direction is tested, and strictly, so a rectangle just touching the
    // visible edge is still planned.
    if (bottom < visible.y || plan.rect.y > visible.y + visible.height) {
        plan.culled = true;
        return plan;
    }
    plan.state = &SelectGUIStyleState(style, flags);
    const RectOffset& o = style.m_Overflow;
    // Overflow grows the painted background outwards; the content below is laid out from plan.rect
    // and does not move with it.
    plan.backgroundRect = Rectf(plan.rect.x - float(o.left), plan.rect.y - float(o.top),
                                plan.rect.width + float(o.left + o.right), plan.rect.height + float(o.top + o.bottom));
    const Rectf content = RemoveRectOffset(style.m_Padding, plan.rect);
    plan.placement = PlaceGUIContent(style, content, imageSize, textSize);
    // Content that fits keeps the group's own clip; a tighter one is made just when the block is
    // larger than the padded rectangle in some direction.
    if (style.m_TextClipping == 1 &&
        (plan.placement.contentSize.x > content.width || plan.placement.contentSize.y > content.height)) {
        plan.clipContent = true;
        // PlaceGUIContent has already shifted the content by the content offset, so the clip
        // window has to follow it. The clip offset moves the window alone.
        const Rectf moved(content.x + style.m_ContentOffset.x + style.m_ClipOffset.x,
                          content.y + style.m_ContentOffset.y + style.m_ClipOffset.y, content.width, content.height);
        // The clip matrix can hold a single rectangle, so the group's clip must be folded in here;
        // otherwise content could show outside the group.
        plan.contentClip = Intersect(moved, visible);
        plan.contentHidden = plan.contentClip.width <= 0.0f || plan.contentClip.height <= 0.0f;
    }
    return plan;
}

// The position must be in the top clip's content coordinates, since the event's mouse position is
// in those too.
GUIStyleDrawFlags GUIStyleFlagsForControl(GUIState& state, const Rectf& position, int32_t controlID, bool on)
{
    GUIStyleDrawFlags flags;
    flags.on = on;
    const Vector2f& mouse = state.GetCurrentEvent().m_MousePosition;
    // The far edges are excluded, so two controls sharing an edge are not both hit: x 10 with
    // width 20 covers 10 up to but not including 30.
    const bool inside = mouse.x >= position.x && mouse.x < position.x + position.width && mouse.y >= position.y &&
                        mouse.y < position.y + position.height;
    const int32_t hot = state.idSource != nullptr ? state.idSource->hotControl : 0;
    // The clip test matters as well, because part of a control may be cut away by its group while
    // its rectangle still contains the mouse.
    if (inside && state.clips.IsMouseInside()) {
        state.mouseUsed = true;
        // While another control is hot, for instance during a drag, this one does not light up
        // under the mouse.
        flags.isHover = hot == controlID || hot == 0;
    }
    flags.isActive = hot == controlID && inside;
    flags.hasKeyboardFocus = controlID == state.keyboardControl;
    return flags;
}

// Maps the visible rectangle onto the opaque inside of the 16 x 16 clip texture, from 1/16 to
// 15/16, which is 0.0625 plus 0.875. For x 10 and width 70, sx is 0.0125 and the offset -0.0625,
// so 10 goes to 0.0625 and 80 to 0.9375. Anything outside falls on the transparent rim.
Matrix4x4f GUIClipTextureMatrix(const Rectf& visible)
{
    Matrix4x4f m;
    m.SetIdentity();
    const float infinity = std::numeric_limits<float>::infinity();
    const float sx = visible.width > 0.0f ? 0.875f / visible.width : infinity;
    const float sy = visible.height > 0.0f ? 0.875f / visible.height : infinity;
    m.Get(0, 0) = sx;
    m.Get(0, 3) = 0.0625f - visible.x * sx;
    m.Get(1, 1) = sy;
    m.Get(1, 3) = 0.0625f - visible.y * sy;
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    return m;
}

// A rim one texel wide is transparent and the 14 x 14 inside opaque. GUIClipTextureMatrix counts
// on exactly this rim width, so the two must change together.
void BuildGUIClipTextureAlpha(uint8_t (&alpha)[256])
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            alpha[y * 16 + x] = (x == 0 || y == 0 || x == 15 || y == 15) ? 0 : 255;
}

// The reference follows later changes of the clip; copy the rectangle to keep it.
const Rectf& GetCurrentGUIClipRect() { return s_CurrentClipRect; }

void SetGUIClipTextureMatrix(const Rectf& visible)
{
    // Stored before the device check, so GetCurrentGUIClipRect also answers correctly when there
    // is no device.
    s_CurrentClipRect = visible;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->GetBuiltinParamValues().SetMatrixParam(kShaderMatGUIClipTexture, GUIClipTextureMatrix(visible));
}

Texture2D* GetGUIClipTexture()
{
    if (Texture2D* texture = PPtr<Texture2D>::FromInstanceID(s_GUIClipTextureID))
        return texture;
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(Object::kHideAndDontSave);
    texture->InitTexture(16, 16, kTexFormatAlpha8, 0, 1, 0);
    texture->SetName("VexilGUIClip");
    // Nearest filtering keeps the clip edge hard, where blending would soften it between rim and
    // inside. Clamping makes coordinates beyond the texture read the transparent rim; repeating
    // would bring the opaque inside back.
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->GetSettings().m_Aniso = 0;
    texture->ApplySettings();
    uint8_t alpha[256];
    BuildGUIClipTextureAlpha(alpha);
    PixelImageView image;
    // Copied row by row through GetRow, so the image's rows need not lie directly after one
    // another.
    if (texture->GetWritableImage(image, 0, 0))
        for (int32_t row = 0; row < 16; ++row)
            std::memcpy(image.GetRow(row), alpha + row * 16, 16);
    texture->UpdateImageDataDontTouchMipmap();
    s_GUIClipTextureID = texture->GetInstanceID();
    // Set as a global property, so the clip shaders find the texture without each material being
    // given it.
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetTexture(FastPropertyName::FromString("_GUIClipTexture"), texture);
    return texture;
}

// May be null while the registry or the shader is not there.
Vexil::Material* GetGUITextureClipMaterial()
{
    return GUIClipMaterial(s_GUITextureClipMaterialID, "Internal-GUITextureClip.shader");
}

Vexil::Material* GetGUITextClipMaterial()
{
    return GUIClipMaterial(s_GUITextClipMaterialID, "Internal-GUITextureClipText.shader");
}

// Forgets the IDs without destroying the objects; the next call of each getter makes a new one.
void ResetGUIDrawingResources()
{
    s_GUIClipTextureID = 0;
    s_GUITextureClipMaterialID = 0;
    s_GUITextClipMaterialID = 0;
}

// Gives the content origin on screen. A child at physical x 100 with origin offset -30 and no
// render offset starts at 70, so its content keeps its unclipped place. The GUI matrix is
// multiplied in on the right and thus acts on the content before the translation.
Matrix4x4f GUIClipWorldMatrix(const GUIClip& top, const Matrix4x4f& guiMatrix)
{
    const float x = Snap(top.physicalRect.x - top.renderOffset.x) + top.originOffset.x;
    const float y = Snap(top.physicalRect.y - top.renderOffset.y) + top.originOffset.y;
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(x, y, 0.0f));
    translate *= guiMatrix;
    return translate;
}

void LoadGUIClipTransform(const GUIClip& top, const Matrix4x4f& guiMatrix, const Rectf& visibleRect)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    float width = 0.0f, height = 0.0f;
    // An active render texture takes precedence, since its size may differ from the screen's and
    // the projection must match the surface being drawn to.
    if (const RenderTexture* target = RenderTexture::GetActive()) {
        width = float(target->GetWidth());
        height = float(target->GetHeight());
    } else if (const ScreenManager* screen = GetScreenManagerPtr()) {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    SetViewportFromRect(*device, Rectf(0.0f, 0.0f, width, height));
    Matrix4x4f projection;
    // Bottom is the height and top is 0, so y grows downwards and one unit is one pixel, as GUI
    // coordinates expect.
    projection.SetOrtho(0.0f, width, height, 0.0f, -1.0f, 100.0f);
    device->SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewMatrix(identity);
    device->SetWorldMatrix(GUIClipWorldMatrix(top, guiMatrix));
    // Called for its side effect: the texture has to exist and be set globally before the first
    // clipped draw.
    GetGUIClipTexture();
    SetGUIClipTextureMatrix(visibleRect);
}

void DrawGUITextMesh(const TextMeshCacheEntry& entry, Font& font, const Vector2f& position)
{
    Vexil::Material* material = GetGUITextClipMaterial();
    Mesh* mesh = entry.GetMesh();
    if (material == nullptr || mesh == nullptr)
        return;
    static const FastPropertyName s_Color = FastPropertyName::FromString("_Color");
    static const FastPropertyName s_MainTex = FastPropertyName::FromString("_MainTex");
    // The tint was already handed to GetGUIStyleText with the text, so the material stays white to
    // avoid applying it twice.
    material->SetColor(s_Color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // One material serves all fonts, so the texture has to be set for each draw.
    material->SetTexture(s_MainTex, font.GetTexture());
    // Moved to its place on the CPU, so the clip matrix sees content coordinates.
    DrawMeshDynamic(*mesh, *material, position);
}

// Expects the transform of the current clip to be loaded already; it sets just the clip texture
// matrix itself.
void DrawGUIStyle(const GUIStyle& style, const Rectf& position, const GUIContentData& content,
                  const GUIStyleDrawFlags& flags)
{
    GUIState* state = GetImmediateGUIState();
    if (state == nullptr)
        return;
    const Rectf visible = state->clips.GetVisibleRect();
    Texture* image = style.m_ImagePosition != kTextOnly ? content.GetImage() : nullptr;
    const Vector2f imageSize =
        image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0, 0);
    // The text size does not depend on the state, so it is read before the plan picks one.
    const GUIStyleState& chosen = SelectGUIStyleState(style, flags);
    // The tints multiply, alpha included: a GUI colour and a content colour of alpha 0.5 each
    // leave text at a quarter of its own alpha.
    const ColorRGBAf textColor = Multiply(Multiply(state->color, state->contentColor), chosen.textColor);
    Vector2f textSize(0.0f, 0.0f);
    const TextMeshCacheEntry* text = nullptr;
    if (style.m_ImagePosition != kImageOnly && !content.text.empty()) {
        // Uses the same snapped rectangle as the plan, so the text is measured for the size it
        // will be drawn in.
        text = GetGUIStyleText(style, content, SnapGUIStyleRect(style, position), ToColor32(textColor));
        if (text != nullptr)
            textSize = Vector2f(text->textRect.width, text->textRect.height);
    }
    const GUIStyleDrawPlan plan = PlanGUIStyleDraw(style, position, flags, visible, imageSize, textSize);
    // Has to come before plan.state is used, which a culled plan does not set.
    if (plan.culled)
        return;
    // The background is clipped to the whole group; the tighter content clip applies to text and
    // image alone.
    SetGUIClipTextureMatrix(visible);
    Vexil::Material* textureMaterial = GetGUITextureClipMaterial();
    if (Texture* background = PPtr<Texture>::FromInstanceID(plan.state->background)) {
        const RectOffset& b = style.m_Border;
        DrawGUITexture(plan.backgroundRect, background, b.left, b.right, b.top, b.bottom,
                       ToColor32(Multiply(state->color, state->backgroundColor)), textureMaterial);
    }
    // Returning here is fine for later draws, because the matrix still holds the group's
    // rectangle.
    if (plan.contentHidden)
        return;
    SetGUIClipTextureMatrix(plan.clipContent ? plan.contentClip : visible);
    const Rectf& textRect = plan.placement.textRect;
    if (text != nullptr && textRect.width != 0.0f) {
        if (Font* font = PPtr<Font>::FromInstanceID(text->font))
            DrawGUITextMesh(*text, *font, TextRenderingPrivate::GetTextAnchorPosition(*text, textRect));
    }
    if (image != nullptr && plan.placement.imageRect.width != 0.0f)
        DrawGUITexture(plan.placement.imageRect, image, ToColor32(Multiply(state->color, state->contentColor)),
                       textureMaterial);
    // Puts the group's clip back, so that the next draw is not cut to this control's content.
    SetGUIClipTextureMatrix(visible);
}
