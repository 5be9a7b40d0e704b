/*
 * Builds, loads and measures sprites: a rectangle of a texture with a pivot, drawn as an outline
 * mesh or a plain quad. Initialize builds the mesh in a copy of the render data and commits it
 * once every check has passed, while loaded data goes through CheckLoadedData, which repairs it
 * instead. Texture coordinates are worked out later from the positions by UpdateUVs, whenever they
 * are marked dirty. The rectangle, pivot offset and border are in pixels, and dividing by pixels
 * per unit gives mesh positions and bounds. Renderers using the sprite sit on an intrusive list
 * that has to be emptied before the sprite goes.
 */
#include "Runtime/TextureObjects/Sprite.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/TextureObjects/SpriteOutline.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kVectorMetaFlag = 0x200000;  // shown as one vector in editors
// In pixels. A rectangle narrower or lower than this gets a quad even when a tight mesh is asked
// for.
constexpr float kMinTightSide = 32.0f;

bool IsValidPixelsToUnits(float pixelsToUnits) { return std::isfinite(pixelsToUnits) && pixelsToUnits > 0.0f; }

bool IsFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Vector4f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
bool IsFinite(const Rectf& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The local bounds of a rectangle around its pivot, in units, shifted by offset (z extent 0.1).
AABB ComputeBounds(const Rectf& rect, const Vector2f& pivotOffset, float ppu, const Vector2f& offset)
{
    // The pivot is the origin, so its offset from the centre is subtracted. At 100 pixels per
    // unit, a 100 by 50 rectangle with a centred pivot spans -0.5 to 0.5 across and -0.25 to 0.25
    // up.
    const float w = rect.width / ppu, h = rect.height / ppu;
    const float ox = pivotOffset.x / ppu, oy = pivotOffset.y / ppu;
    const float x0 = -w / 2 - ox + offset.x, y0 = h / 2 - oy + offset.y;
    const float x1 = w / 2 - ox + offset.x, y1 = -h / 2 - oy + offset.y;
    // The corners are sorted because a negative width or height would swap them and give a
    // negative extent.
    const Vector3f minimum(std::min(x0, x1), std::min(y0, y1), -0.1f);
    const Vector3f maximum(std::max(x0, x1), std::max(y0, y1), 0.1f);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Whether a rectangle at these pixels per unit has finite bounds: a tiny (positive, finite) value can still make
// the sizes overflow to infinity.
bool HasFiniteBounds(const Rectf& rect, const Vector2f& pivotOffset, float ppu)
{
    const AABB bounds = ComputeBounds(rect, pivotOffset, ppu, Vector2f(0.0f, 0.0f));
    return IsFinite(bounds.m_Center) && IsFinite(bounds.m_Extent);
}

// Why a mesh cannot be handed to a batcher; null when it can: whole triangles whose indices address the vertices,
// finite positions.
const char* CheckMesh(const SpriteRenderData& rd)
{
    // An empty mesh passes, since it has no triangle to be wrong. CheckLoadedData relies on that
    // when it drops a mesh.
    if (rd.indices.size() % 3 != 0)
        return "a partial triangle";
    const size_t vertexCount = rd.vertices.size();
    for (uint16_t index : rd.indices)
        if (index >= vertexCount)
            return "an index past the vertices";
    for (const SpriteVertex& vertex : rd.vertices)
        if (!IsFinite(vertex.pos))
            return "a vertex that is not finite";
    return nullptr;
}

// A tight mesh is traced from pixels in memory, so a texture without a store, or with an empty
// one, can't provide it.
bool HasCPUPixels(const Texture2D* texture)
{
    return texture != nullptr && texture->GetTexData() != nullptr && texture->GetTexData()->GetDataSize() > 0;
}

}  // namespace

template <class TransferFunction>
void SpriteVertex::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(pos, "pos", kVectorMetaFlag);
    // Version 1 stored texture coordinates beside the positions, and they must be read to reach
    // the next vertex. The current version stores positions alone.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionIs(1))
            transfer.Transfer(uv, "uv");
    }
}

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;  // no other references
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(indices, "indices");
    // Indices take 2 bytes each, so an odd number of them, such as 3 in 6 bytes, would leave the
    // next field off a 4-byte boundary.
    transfer.AlignTo4();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset", kVectorMetaFlag);
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform", kVectorMetaFlag);
}

void SpriteRenderData::GenerateQuadMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    const float w = rect.width, h = rect.height;
    vertices.resize(4);
    const float left = (-w / 2 - offset.x) / pixelsToUnits, right = (w / 2 - offset.x) / pixelsToUnits;
    const float top = (h / 2 - offset.y) / pixelsToUnits, bottom = (-h / 2 - offset.y) / pixelsToUnits;
    // The coordinates are placeholders until UpdateUVs derives them from the positions and
    // uvTransform.
    vertices[0] = {Vector3f(left, top, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[1] = {Vector3f(right, top, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[2] = {Vector3f(left, bottom, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[3] = {Vector3f(right, bottom, 0.0f), Vector2f(0.0f, 0.0f)};
    // Two triangles that share the diagonal between top right and bottom left.
    indices = {0, 1, 2, 2, 1, 3};
    // This undoes the division and shift above, leading from a position back to a texture pixel.
    // With x 10, width 20, no offset and 10 pixels per unit, the left edge is at -1, and -1 * 10 +
    // 20 gives pixel 10 again.
    uvTransform = Vector4f(pixelsToUnits, w / 2 + rect.x + offset.x, pixelsToUnits, h / 2 + rect.y + offset.y);
}

void SpriteRenderData::UpdateUVs(bool force)
{
    if (!uvDirty && !force)
        return;
    const Texture2D* resolved = texture;
    // The dirty mark stays set when the texture can't be resolved, so a later call tries again.
    if (resolved == nullptr)
        return;
    const float width = float(resolved->GetGLWidth()), height = float(resolved->GetGLHeight());
    for (SpriteVertex& vertex : vertices)
        vertex.uv = Vector2f((vertex.pos.x * uvTransform.x + uvTransform.y) / width,
                             (vertex.pos.y * uvTransform.z + uvTransform.w) / height);
    uvDirty = false;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_IntermediateUsers.InitAsListHead();
}

Sprite::~Sprite()
{
    // No notification is sent from the destructor. That belongs to MainThreadCleanup, which runs
    // while the sprite is still whole.
    ReleaseIntermediateUsers(false);
    m_IntermediateUsers.prev = m_IntermediateUsers.next = nullptr;
}

void Sprite::ReleaseIntermediateUsers(bool notify)
{
    // Users are told before they are unlinked, because the list is what says whom to tell.
    if (notify)
        NotifyMeshUsers(m_IntermediateUsers, 0);
    // Removing the first node brings up the next, so the loop ends with an empty list. The null
    // test covers a head whose links were cleared, as the destructor does.
    while (m_IntermediateUsers.next != nullptr && !m_IntermediateUsers.IsListEmpty())
        m_IntermediateUsers.next->RemoveFromList();
}

void Sprite::WaitOnRenderThreadUse()
{
    if (!m_FencePending)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    // Cleared even without a device, as there is then no render thread work left to wait for.
    m_FencePending = false;
}

void Sprite::MainThreadCleanup()
{
    // The wait comes first: the render thread may still be reading this sprite's data, which the
    // steps below begin to take apart.
    WaitOnRenderThreadUse();
    ReleaseIntermediateUsers(true);
    Super::MainThreadCleanup();
}

void Sprite::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_RD.UpdateUVs(false);
}

void Sprite::CheckLoadedData()
{
    // Bounds are tested only when the rectangle and offset are finite, otherwise the blame would
    // fall on the wrong value. A width of 100 at 1e-38 pixels per unit would be 1e40 units, more
    // than a float can hold.
    if (!IsValidPixelsToUnits(m_PixelsToUnits) ||
        (IsFinite(m_Rect) && IsFinite(m_Offset) && !HasFiniteBounds(m_Rect, m_Offset, m_PixelsToUnits))) {
        VEXIL_ERROR_OBJECT(FormatString("Sprite '%s' has invalid pixels per unit (%g): 100 is used", GetName(),
                                        double(m_PixelsToUnits))
                               .c_str(),
                           GetInstanceID());
        m_PixelsToUnits = 100.0f;
    }
    if (const char* fault = CheckMesh(m_RD)) {
        VEXIL_ERROR_OBJECT(FormatString("Sprite '%s' has corrupt mesh data (%s: %zu indices over %zu vertices): the "
                                        "mesh is dropped",
                                        GetName(), fault, m_RD.indices.size(), m_RD.vertices.size())
                               .c_str(),
                           GetInstanceID());
        // Both arrays go together, since indices without vertices would fail the same check again.
        m_RD.vertices.clear();
        m_RD.indices.clear();
    }
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The texture inside the render data is the one reference handled here, so remapping
    // references can skip the plain values.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        transfer.Transfer(m_RD, "m_RD");
        return;
    }
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", kVectorMetaFlag);
    transfer.Transfer(m_Border, "m_Border", kVectorMetaFlag);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.AlignTo4();
    // Runs after the last field, because the checks compare fields with one another.
    if constexpr (TransferFunction::kIsReading)
        CheckLoadedData();
}

bool Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, SpriteMeshType meshType, const Vector4f& border)
{
    VEXIL_FAIL_IF_OBJECT_V(!IsValidPixelsToUnits(pixelsToUnits), GetInstanceID(), false,
                           "Sprite pixels per unit must be a positive number");
    VEXIL_FAIL_IF_OBJECT_V(
        !IsFinite(rect) || !IsFinite(pivot) || !IsFinite(border), GetInstanceID(), false,
        FormatString("Sprite '%s': the rectangle, pivot and border must be finite numbers", GetName()).c_str());
    // The distance from the rectangle's centre to the pivot, in pixels. With x 10 and width 100, a
    // pivot of 0 gives 10 - 60 = -50, and a pivot of 0.5 gives 0.
    const Vector2f offset((rect.x + rect.width * pivot.x) - (rect.x + rect.width * 0.5f),
                          (rect.y + rect.height * pivot.y) - (rect.y + rect.height * 0.5f));
    VEXIL_FAIL_IF_OBJECT_V(!IsFinite(offset) || !HasFiniteBounds(rect, offset, pixelsToUnits), GetInstanceID(), false,
                           FormatString("Sprite '%s': a rectangle of %g x %g at %g pixels per unit has bounds that are "
                                        "not finite numbers",
                                        GetName(), double(rect.width), double(rect.height), double(pixelsToUnits))
                               .c_str());

    // The mesh is made aside and checked before anything of the sprite changes: a refused one leaves it whole.
    SpriteRenderData rd = m_RD;
    // The outline generator below reads the texture from this copy, so it has to be set before the
    // mesh is made.
    rd.texture = texture;
    bool tight = meshType == kSpriteMeshTypeTight && rect.width >= kMinTightSide && rect.height >= kMinTightSide &&
                 HasCPUPixels(texture);
    if (tight) {
        Rectf local;
        const SpriteOutlineResult outline =
            GenerateSpriteOutline(rd.texture, rect, offset, 0, true, extrude, nullptr, pixelsToUnits, -1.0f,
                                  &rd.vertices, &rd.indices, &local, &rd.uvTransform);
        if (outline == SpriteOutlineResult::kMeshTooLarge) {
            VEXIL_WARNING_OBJECT(FormatString("Sprite '%s': its tight mesh needs more vertices than 16-bit indices "
                                              "address (%zu): the full-rect quad is used instead",
                                              GetName(), kMaxSpriteMeshVertices)
                                     .c_str(),
                                 GetInstanceID());
            // Sends control on to the quad branch, which replaces the vertices, indices and
            // transform the generator may have touched.
            tight = false;
        } else {
            // The generator's rectangle is relative to the sprite's, so it is moved into texture
            // space: 5 inside a rectangle at 20 is 25.
            rd.textureRect = Rectf(local.x + rect.x, local.y + rect.y, local.width, local.height);
            rd.settingsRaw |= uint32_t(kSpriteMeshTypeTight) << SpriteRenderData::kSettingMeshTypeShift;
        }
    }
    if (!tight) {
        rd.GenerateQuadMesh(rect, offset, pixelsToUnits);
        rd.textureRect = rect;
        const uint32_t bit = 1u << SpriteRenderData::kSettingMeshTypeShift;
        // The old bit is cleared first because the settings came from the earlier render data.
        // What is stored is the type asked for, so a quad used in place of a tight mesh keeps the
        // requested type.
        rd.settingsRaw =
            (rd.settingsRaw & ~bit) | ((uint32_t(meshType) & 1u) << SpriteRenderData::kSettingMeshTypeShift);
    }
    rd.textureRectOffset = Vector2f(rd.textureRect.x - rect.x, rd.textureRect.y - rect.y);
    // The new positions and transform make the old coordinates useless, and the next UpdateUVs
    // works them out.
    rd.uvDirty = true;
    const char* fault = CheckMesh(rd);
    if (fault == nullptr && !IsFinite(rd.uvTransform))
        fault = "a texture transform that is not finite";
    VEXIL_FAIL_IF_OBJECT_V(fault != nullptr, GetInstanceID(), false,
                           FormatString("Sprite '%s': its mesh has %s (%zu indices over %zu vertices): nothing is "
                                        "changed",
                                        GetName(), fault, rd.indices.size(), rd.vertices.size())
                               .c_str());

    // Every check is behind us, so the fields change together and keep matching the mesh.
    m_Rect = rect;
    m_Offset = offset;
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_RD = std::move(rd);
    return true;
}

AABB Sprite::GetBounds(const Vector2f& offset) const
{
    return ComputeBounds(m_Rect, m_Offset, m_PixelsToUnits, offset);
}

Vector4f Sprite::GetPadding() const
{
    // The margins trimmed from the sprite's rectangle, as left, bottom, right and top. If 60 of
    // 100 pixels remain at an offset of 10, the right margin is 100 - 70 = 30.
    const Rectf& textureRect = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + textureRect.width),
                    m_Rect.height - (offset.y + textureRect.height));
}

Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float invWidth = 1.0f / float(texture->GetGLWidth()), invHeight = 1.0f / float(texture->GetGLHeight());
    const Rectf& r = m_RD.textureRect;
    // Minimum corner, then maximum corner. A rectangle at x 32 and 64 wide in a 128-pixel texture
    // runs from 0.25 to 0.75.
    return Vector4f(r.x * invWidth, r.y * invHeight, (r.x + r.width) * invWidth, (r.y + r.height) * invHeight);
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float width = float(texture->GetGLWidth()), height = float(texture->GetGLHeight());
    const Vector4f padding = GetPadding();
    const Rectf& r = m_RD.textureRect;
    // Borders are measured from the full rectangle, but the padding has already been trimmed from
    // the texture rectangle. A left border of 12 with 10 pixels of padding therefore lies 2 pixels
    // inside it.
    return Vector4f((r.x + m_Border.x - padding.x) / width, (r.y + m_Border.y - padding.y) / height,
                    (r.x + r.width - (m_Border.z - padding.z)) / width,
                    (r.y + r.height - (m_Border.w - padding.w)) / height);
}

void Sprite::GenerateOutline(int32_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int32_t extrudeOverride,
                             float detail) const
{
    // A negative override means the sprite's own value. Zero is a valid override and turns
    // extrusion off.
    const uint32_t extrude = extrudeOverride >= 0 ? uint32_t(extrudeOverride) : m_Extrude;
    // The four null mesh outputs leave the paths as the single result, so the sprite's own mesh is
    // untouched.
    GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, alphaTolerance, holeDetection, extrude, &paths,
                          m_PixelsToUnits, detail, nullptr, nullptr, nullptr, nullptr);
}

void MarkAllSpritesForUVUpdate()
{
    std::vector<Object*> sprites;
    // Sprites are only marked here. Their coordinates change at the next UpdateUVs, for instance
    // after texture sizes have changed.
    FindObjectsOfType(Sprite::GetClassIDStatic(), &sprites, true);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->GetRenderData().uvDirty = true;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Sprite, 213, false)
VEXIL_INSTANTIATE_TRANSFERS(Sprite)
