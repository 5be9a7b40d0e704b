/*
 * Draws textures as pixel-aligned screen rectangles, both for GUITexture components and for direct
 * callers of DrawGUITexture. Both paths share one material, made on first use, and stretch the
 * middle of a texture while its borders keep their pixel size. A component holds its own property
 * sheet and state key, which SetupTexture builds and RenderGUIElement hands to the shader's
 * passes, rebuilding them when the texture's size or mip shift has changed. The direct path writes
 * the texture into the material instead. Component rectangles count y upwards, direct ones
 * downwards.
 */
#include "Runtime/Rendering/GUITexture.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>

namespace {

constexpr int kShaderClassID = 48;
// A texture padded into a larger allocation that already draws with its own UV scale.
constexpr int32_t kPaddedUsage = 6;

// Held as an ID, not a pointer, so a destroyed material resolves to null and is made anew. It is 0
// while there is none.
SInt32 s_GUITextureMaterialID = 0;
FastPropertyName s_MainTex;

// Returns the shared material, creating it when the stored ID doesn't resolve. Without the
// built-in shader it falls back to the error shader; null means that neither was available or that
// the creation failed.
Vexil::Material* GetGUITextureMaterial()
{
    // Comes before the early return, so s_MainTex is valid after any call. SetupTexture and
    // DrawGUITexture rely on that.
    if (!s_MainTex.IsValid())
        s_MainTex = FastPropertyName::FromString("_MainTex");
    if (Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(s_GUITextureMaterialID))
        return material;
    DefaultResourceRegistry* resources = DefaultResourceRegistry::InstanceIfCreated();
    Object* found = resources != nullptr ? resources->Find(kShaderClassID, "Internal-GUITexture.shader") : nullptr;
    Shader* shader = found != nullptr ? static_cast<Shader*>(found) : GetErrorShader();
    if (shader == nullptr)
        return nullptr;
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    s_GUITextureMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Shader* GetGUITextureShader()
{
    Vexil::Material* material = GetGUITextureMaterial();
    return material != nullptr ? material->GetShaderOrError() : GetErrorShader();
}

// The number of halvings that the global texture limit applies; a texture without mip maps has no
// smaller level to drop to, so it gets 0.
int32_t MipShiftOf(const Texture& texture) { return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0; }

// A power of two shares no bit with its predecessor: 64 & 63 is 0, while 96 & 95 is 64. The first
// test keeps 0 out, which would otherwise pass.
bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// The UV factor of a padded non-power-of-two texture, or none.
bool PaddedScale(const Texture& texture, int32_t width, int32_t height, float& fx, float& fy)
{
    // Padding is considered for 2D textures with at least one side that isn't a power of two, when
    // the texture can't be used at that size directly. On false, fx and fy keep the caller's
    // values.
    if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwo(width) && IsPowerOfTwo(height)) ||
        texture.IsNonPowerOfTwoUsable() || texture.GetLightmapFormat() == kPaddedUsage)
        return false;
    // The share of the stored size that holds image data: 100 of 128 texels gives 0.78125, and at
    // shift 1 it is 50 of 64, the same. If the shift brings a stored side to 0, the factor is 1,
    // which avoids a division by zero.
    const int32_t k = MipShiftOf(texture);
    const int32_t storedWidth = texture.GetGLWidth() >> k;
    const int32_t storedHeight = texture.GetGLHeight() >> k;
    fx = storedWidth < 1 ? 1.0f : float(texture.GetDataWidth() >> k) / float(storedWidth);
    fy = storedHeight < 1 ? 1.0f : float(texture.GetDataHeight() >> k) / float(storedHeight);
    return true;
}

// Returns 0 without a parsed form or sub-shaders, and the caller's pass loop then draws nothing.
UInt32 PassCountOf(const Shader& shader)
{
    const Tessary::ParsedShader* parsed = shader.GetParsedForm();
    if (parsed == nullptr || parsed->subShaders.empty())
        return 0;
    const size_t active = size_t(shader.ChosenSubShaderIndex());
    // An index past the end gives 0 passes. If the chosen sub-shader has 3 passes and the first
    // has 2, the result is 2.
    const size_t count = active < parsed->subShaders.size() ? parsed->subShaders[active]->passes.size() : 0;
    // Passes are applied from the first sub-shader: never past its own.
    return UInt32(std::min(count, parsed->subShaders[0]->passes.size()));
}

// Writes 54 indices: 3 x 3 cells of two triangles over a 4 x 4 vertex grid stored row by row. In
// the cell at n, n + 1 is the next column and n + 4 the next row, so cell 5 gives 5, 9, 6 and 6,
// 9, 10. The buffer must have room for all 54.
void FillIndices(UInt16* indices)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UInt16 n = UInt16(4 * row + column);
            const UInt16 cell[6] = {n, UInt16(n + 4), UInt16(n + 1), UInt16(n + 1), UInt16(n + 4), UInt16(n + 5)};
            for (UInt16 index : cell)
                *indices++ = index;
        }
    }
}

}  // namespace

// Adding a half and flooring sends halves upwards for negative values too, so edges round the same
// way on both sides of 0.
float RoundGUIPixel(float value) { return std::floor(value + 0.5f); }

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // The same value that SetTexture stores for a null texture.
    m_CachedMipShift = Texture::GetMasterTextureLimit();
}

GUITexture::~GUITexture()
{
    if (m_PropertySheet != nullptr)
        m_PropertySheet->Release(kMemShader);
}

// With borders of 0 the outer cells of the nine-slice have no area, and the middle one covers the
// whole rectangle.
void GUITexture::Reset()
{
    Super::Reset();
    m_Texture = PPtr<Texture>();
    m_Color = SerializedColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

// Carries the authored values alone. The property sheet, state key and cached sizes are derived
// from them, and AwakeFromLoad and RenderGUIElement build them again.
template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The cached size isn't refreshed here. If it differs from the loaded texture's, the next
    // RenderGUIElement notices and sets the sheet up again.
    SetupTexture();
}

void GUITexture::MainThreadCleanup()
{
    // Lets go of the textures but keeps the sheet, which the destructor releases.
    if (m_PropertySheet != nullptr)
        m_PropertySheet->DetachTextures();
    Super::MainThreadCleanup();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = SerializedColorRGBAf(color.r, color.g, color.b, color.a);
    SetupTexture();
}

Texture* GUITexture::GetTexture() const { return m_Texture; }

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    // The cached values have to be stored before SetupTexture, which works out the padding from
    // them. With a null texture SetupTexture returns at once, and RenderGUIElement draws nothing.
    if (texture != nullptr) {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipShift = MipShiftOf(*texture);
    } else {
        m_CachedMipShift = Texture::GetMasterTextureLimit();
    }
    SetupTexture();
}

// Needs no SetupTexture: borders matter first when RenderGUIElement builds the vertices. They
// count as screen pixels and as texels alike.
void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

// Rebuilds the property sheet and the state key from the current texture and cached size. The
// order matters: the sheet's values must be in place before the key and pass states are computed
// from them.
void GUITexture::SetupTexture()
{
    Texture* texture = m_Texture;
    if (texture == nullptr)
        return;
    Shader* shader = GetGUITextureShader();
    if (shader == nullptr)
        return;
    // Released after the early returns, so a missing texture or shader leaves the former sheet in
    // place. If no new sheet can be made, the null pointer makes the next RenderGUIElement try
    // again.
    if (m_PropertySheet != nullptr)
        m_PropertySheet->Release(kMemShader);
    m_PropertySheet = shader->CreatePropertySheet();
    if (m_PropertySheet == nullptr)
        return;
    m_PropertySheet->SetTexture(s_MainTex, texture);
    float fx = 1.0f, fy = 1.0f;
    if (PaddedScale(*texture, m_CachedWidth, m_CachedHeight, fx, fy))
        m_PropertySheet->SetTextureScale(s_MainTex, texture->GetUVScaleX() * fx, texture->GetUVScaleY() * fy);
    else
        m_PropertySheet->SetTextureScale(s_MainTex, 1.0f, 1.0f);
    m_PropertySheet->SetTextureOffset(s_MainTex, 0.0f, 0.0f);
    // The device states the passes keep for this sheet's values.
    Tessary::ParsedShader* parsed = shader->GetParsedForm();
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // Stays 0 when the pass states depend on no property. RenderGUIElement passes the same key to
    // ApplyPass, so it must match the one whose states are updated here.
    m_StateKey = 0;
    if (parsed != nullptr) {
        if (!parsed->propertyDependencies.empty())
            m_StateKey = parsed->ComputeStateKey(m_PropertySheet, globals);
        parsed->UpdatePassStates(m_StateKey, m_PropertySheet, globals);
    }
}

// Position and scale are fractions of the viewport, centred on the position; the inset shifts the
// result and adds its size in pixels. With width 800, position 0.25, scale 0.5 and an inset of x
// 10, width 20, the edges are 10 and 400 + 30 = 430. World position and scale are used, unlike the
// local z that orders the elements. Without a transform the rectangle is centred on the origin at
// full viewport size.
Rectf GUITexture::GetScreenRect(const Rectf& c)
{
    Vector3f p(0, 0, 0), s(1, 1, 1);
    if (const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr) {
        p = transform->GetPosition();
        s = transform->GetLossyScale();
    }
    const Rectf& i = m_PixelInset;
    const float xMin = c.width * (p.x - s.x * 0.5f) + i.x;
    const float xMax = c.width * (p.x + s.x * 0.5f) + i.x + i.width;
    const float yMin = c.height * (p.y - s.y * 0.5f) + i.y;
    const float yMax = c.height * (p.y + s.y * 0.5f) + i.y + i.height;
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

// Row 0 is the bottom edge, so the bottom border goes with y0 and v 0, the top border with y3 and
// v 1. A border of n pixels on screen spans n texels of the texture, which keeps the corners
// unscaled. Needs room for 16 vertices and 54 indices, and a width and height other than 0.
void GUITexture::BuildNineSlice(float x0, float y0, float x3, float y3, int left, int right, int top, int bottom,
                                float width, float height, ColorRGBA32 color, EffectVertex* vertices, UInt16* indices)
{
    const float xs[4] = {x0, x0 + float(left), x3 - float(right), x3};
    const float us[4] = {0.0f, float(left) / width, 1.0f - float(right) / width, 1.0f};
    const float ys[4] = {y0, y0 + float(bottom), y3 - float(top), y3};
    const float vs[4] = {0.0f, float(bottom) / height, 1.0f - float(top) / height, 1.0f};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    FillIndices(indices);
}

void GUITexture::RenderGUIElement(const Rectf& c)
{
    Texture* texture = m_Texture;
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (texture == nullptr || device == nullptr || globals == nullptr)
        return;
    const int32_t width = texture->GetDataWidth();
    const int32_t height = texture->GetDataHeight();
    const int32_t mipShift = MipShiftOf(*texture);
    // Catches changes that don't pass through SetTexture, such as a resized texture or a new
    // global mip limit, as well as a sheet that was never made.
    if (width != m_CachedWidth || height != m_CachedHeight || mipShift != m_CachedMipShift ||
        m_PropertySheet == nullptr) {
        m_CachedWidth = width;
        m_CachedHeight = height;
        m_CachedMipShift = mipShift;
        SetupTexture();
    }
    Shader* shader = GetGUITextureShader();
    if (shader == nullptr)
        return;
    SavedDeviceMatrices saved(*device);
    // The pixel space starts at 0, 0 and not at the camera rect's corner, in line with
    // GetScreenRect, which uses only the rect's width and height.
    LoadPixelMatrix(Rectf(0, 0, c.width, c.height), *device, true, false);

    const Rectf r = GetScreenRect(c);
    // The edges are rounded, not the size, so elements that share an edge meet without a gap. For
    // x 10.3 and width 10.4 the edges are 10 and 21, making the drawn width 11.
    const float x0 = RoundGUIPixel(r.x), x3 = RoundGUIPixel(r.x + r.width);
    const float y0 = RoundGUIPixel(r.y), y3 = RoundGUIPixel(r.y + r.height);
    const ColorRGBA32 color = EffectColorToRGBA32(m_Color);

    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(sizeof(EffectVertex), 16, 54, kPrimitiveTriangles, &vertices, &indices))
        return;
    BuildNineSlice(x0, y0, x3, y3, m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder, float(width),
                   float(height), color, static_cast<EffectVertex*>(vertices), static_cast<UInt16*>(indices));
    // The chunk is written in full and released with its final counts before the first draw; the
    // passes then reuse the same vertices.
    vbo.ReleaseChunk(16, 54);
    const UInt32 passes = PassCountOf(*shader);
    for (UInt32 i = 0; i < passes; ++i) {
        // A pass that yields no channel assignment is skipped, and the rest still run.
        if (const ShaderChannelAssignment* channels =
                shader->ApplyPass(0, int(i), m_StateKey, m_PropertySheet, globals))
            vbo.DrawChunk(*channels, GetEffectVertexDeclaration(*device, *channels));
    }
}

// Forgets the ID, so the next use of the material creates a new one.
void GUITexture::CleanupClass() { s_GUITextureMaterialID = 0; }

// Draws part t of the texture into s, whose y grows downwards. A null material means the shared
// one.
void DrawGUITexture(const Rectf& s, Texture* texture, const Rectf& t, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Vexil::Material* material)
{
    // Fetched even when the caller brings a material, because the call also sets up s_MainTex,
    // used below.
    Vexil::Material* shared = GetGUITextureMaterial();
    VEXIL_FAIL_IF(texture == nullptr, "DrawGUITexture: texture is null");
    if (material == nullptr)
        material = shared;
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (material == nullptr || device == nullptr || globals == nullptr)
        return;
    const float x0 = RoundGUIPixel(s.x), x3 = RoundGUIPixel(s.x + s.width);
    // For y 10 and height 20 the top edge is 10 and the bottom edge 30. The bottom takes the lower
    // v, t.y, so the image stands upright.
    const float yTop = RoundGUIPixel(s.y), yBottom = RoundGUIPixel(s.y + s.height);
    // Without borders a plain quad of 4 vertices and 6 indices is enough. The same counts must go
    // to GetChunk and ReleaseChunk.
    const bool sliced = left != 0 || right != 0 || top != 0 || bottom != 0;
    const UInt32 vertexCount = sliced ? 16 : 4;
    const UInt32 indexCount = sliced ? 54 : 6;
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* out = nullptr;
    void* outIndices = nullptr;
    if (!vbo.GetChunk(sizeof(EffectVertex), vertexCount, indexCount, kPrimitiveTriangles, &out, &outIndices))
        return;
    auto* vertices = static_cast<EffectVertex*>(out);
    auto* indices = static_cast<UInt16*>(outIndices);
    const float w = float(texture->GetDataWidth());
    const float h = float(texture->GetDataHeight());
    if (sliced) {
        const float xs[4] = {x0, x0 + float(left), x3 - float(right), x3};
        // Borders are measured in texels of the whole texture, not of the part t: with t.x 0.5, a
        // left border of 8 and width 64, the second column is at 0.5 + 0.125 = 0.625.
        const float us[4] = {t.x, t.x + float(left) / w, t.x + t.width - float(right) / w, t.x + t.width};
        // Rows run from the bottom up as in BuildNineSlice, but here going up means subtracting,
        // so the bottom border is taken off yBottom and the top border added to yTop.
        const float ys[4] = {yBottom, yBottom - float(bottom), yTop + float(top), yTop};
        const float vs[4] = {t.y, t.y + float(bottom) / h, t.y + t.height - float(top) / h, t.y + t.height};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                vertices[4 * row + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
        FillIndices(indices);
    } else {
        vertices[0] = {x0, yBottom, 0.0f, color, t.x, t.y};
        vertices[1] = {x3, yBottom, 0.0f, color, t.x + t.width, t.y};
        vertices[2] = {x0, yTop, 0.0f, color, t.x, t.y + t.height};
        vertices[3] = {x3, yTop, 0.0f, color, t.x + t.width, t.y + t.height};
        // Same winding as a cell of FillIndices, with the next row 2 vertices away instead of 4.
        const UInt16 quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(quad, quad + 6, indices);
    }
    vbo.ReleaseChunk(vertexCount, indexCount);
    // Written into the material itself, so one supplied by the caller is changed by the draw.
    material->SetTexture(s_MainTex, texture);
    float fx = 1.0f, fy = 1.0f;
    if (PaddedScale(*texture, texture->GetDataWidth(), texture->GetDataHeight(), fx, fy))
        material->SetTextureScale(s_MainTex, Vector2f(texture->GetUVScaleX() * fx, texture->GetUVScaleY() * fy));
    else
        material->SetTextureScale(s_MainTex, Vector2f(texture->GetUVScaleX(), texture->GetUVScaleY()));
    for (int i = 0; i < material->GetPassCount(); ++i) {
        if (const ShaderChannelAssignment* channels = material->SetPass(i, *globals, 0))
            vbo.DrawChunk(*channels, GetEffectVertexDeclaration(*device, *channels));
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Vexil::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Vexil::Material* material)
{
    // Borders of 0 select the four-vertex path.
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

void RegisterGUITextureClassLifecycle()
{
    // There is no start-up callback, as the shared material is made on first use; the clean-up
    // drops its ID.
    SetClassLifecycleCallbacks(GUITexture::GetClassIDStatic(), &GUITexture::RegisterClass, nullptr, nullptr,
                               &GUITexture::CleanupClass);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(GUITexture, 131, false)
VEXIL_INSTANTIATE_TRANSFERS(GUITexture)
