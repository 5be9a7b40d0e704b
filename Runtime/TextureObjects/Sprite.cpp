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
constexpr float kMinTightSide = 32.0f;

bool IsValidPixelsToUnits(float pixelsToUnits) { return std::isfinite(pixelsToUnits) && pixelsToUnits > 0.0f; }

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
    vertices[0] = {Vector3f(left, top, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[1] = {Vector3f(right, top, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[2] = {Vector3f(left, bottom, 0.0f), Vector2f(0.0f, 0.0f)};
    vertices[3] = {Vector3f(right, bottom, 0.0f), Vector2f(0.0f, 0.0f)};
    indices = {0, 1, 2, 2, 1, 3};
    uvTransform = Vector4f(pixelsToUnits, w / 2 + rect.x + offset.x, pixelsToUnits, h / 2 + rect.y + offset.y);
}

void SpriteRenderData::UpdateUVs(bool force)
{
    if (!uvDirty && !force)
        return;
    const Texture2D* resolved = texture;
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
    ReleaseIntermediateUsers(false);
    m_IntermediateUsers.prev = m_IntermediateUsers.next = nullptr;
}

void Sprite::ReleaseIntermediateUsers(bool notify)
{
    if (notify)
        NotifyMeshUsers(m_IntermediateUsers, 0);
    while (m_IntermediateUsers.next != nullptr && !m_IntermediateUsers.IsListEmpty())
        m_IntermediateUsers.next->RemoveFromList();
}

void Sprite::WaitOnRenderThreadUse()
{
    if (!m_FencePending)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    m_FencePending = false;
}

void Sprite::MainThreadCleanup()
{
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
    if (!IsValidPixelsToUnits(m_PixelsToUnits)) {
        VEXIL_ERROR_OBJECT(FormatString("Sprite '%s' has invalid pixels per unit (%g): 100 is used", GetName(),
                                        double(m_PixelsToUnits))
                               .c_str(),
                           GetInstanceID());
        m_PixelsToUnits = 100.0f;
    }
    const size_t vertexCount = m_RD.vertices.size();
    bool valid = m_RD.indices.size() % 3 == 0;
    for (size_t i = 0; valid && i < m_RD.indices.size(); ++i)
        valid = m_RD.indices[i] < vertexCount;
    if (!valid) {
        VEXIL_ERROR_OBJECT(FormatString("Sprite '%s' has corrupt mesh data (%zu indices over %zu vertices): the "
                                        "mesh is dropped",
                                        GetName(), m_RD.indices.size(), vertexCount)
                               .c_str(),
                           GetInstanceID());
        m_RD.vertices.clear();
        m_RD.indices.clear();
    }
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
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
    if constexpr (TransferFunction::kIsReading)
        CheckLoadedData();
}

bool Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, SpriteMeshType meshType, const Vector4f& border)
{
    VEXIL_FAIL_IF_OBJECT_V(!IsValidPixelsToUnits(pixelsToUnits), GetInstanceID(), false,
                           "Sprite pixels per unit must be a positive number");
    const bool tight = meshType == kSpriteMeshTypeTight && rect.width >= kMinTightSide &&
                       rect.height >= kMinTightSide && HasCPUPixels(texture);
    m_Rect = rect;
    m_Offset = Vector2f((rect.x + rect.width * pivot.x) - (rect.x + rect.width * 0.5f),
                        (rect.y + rect.height * pivot.y) - (rect.y + rect.height * 0.5f));
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_RD.texture = texture;
    if (tight) {
        Rectf local;
        GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, 0, true, extrude, nullptr, pixelsToUnits, -1.0f,
                              &m_RD.vertices, &m_RD.indices, &local, &m_RD.uvTransform);
        m_RD.textureRect = Rectf(local.x + m_Rect.x, local.y + m_Rect.y, local.width, local.height);
        m_RD.settingsRaw |= uint32_t(kSpriteMeshTypeTight) << SpriteRenderData::kSettingMeshTypeShift;
    } else {
        m_RD.GenerateQuadMesh(m_Rect, m_Offset, pixelsToUnits);
        m_RD.textureRect = m_Rect;
        const uint32_t bit = 1u << SpriteRenderData::kSettingMeshTypeShift;
        m_RD.settingsRaw =
            (m_RD.settingsRaw & ~bit) | ((uint32_t(meshType) & 1u) << SpriteRenderData::kSettingMeshTypeShift);
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - m_Rect.x, m_RD.textureRect.y - m_Rect.y);
    m_RD.uvDirty = true;
    return true;
}

AABB Sprite::GetBounds(const Vector2f& offset) const
{
    const float ppu = m_PixelsToUnits;
    const float w = m_Rect.width / ppu, h = m_Rect.height / ppu;
    const float ox = m_Offset.x / ppu, oy = m_Offset.y / ppu;
    const float x0 = -w / 2 - ox + offset.x, y0 = h / 2 - oy + offset.y;
    const float x1 = w / 2 - ox + offset.x, y1 = -h / 2 - oy + offset.y;
    const Vector3f minimum(std::min(x0, x1), std::min(y0, y1), -0.1f);
    const Vector3f maximum(std::max(x0, x1), std::max(y0, y1), 0.1f);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

Vector4f Sprite::GetPadding() const
{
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
    return Vector4f((r.x + m_Border.x - padding.x) / width, (r.y + m_Border.y - padding.y) / height,
                    (r.x + r.width - (m_Border.z - padding.z)) / width,
                    (r.y + r.height - (m_Border.w - padding.w)) / height);
}

void Sprite::GenerateOutline(int32_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int32_t extrudeOverride,
                             float detail) const
{
    const uint32_t extrude = extrudeOverride >= 0 ? uint32_t(extrudeOverride) : m_Extrude;
    GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, alphaTolerance, holeDetection, extrude, &paths,
                          m_PixelsToUnits, detail, nullptr, nullptr, nullptr, nullptr);
}

void MarkAllSpritesForUVUpdate()
{
    std::vector<Object*> sprites;
    FindObjectsOfType(Sprite::GetClassIDStatic(), &sprites, true);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->GetRenderData().uvDirty = true;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Sprite, 213, false)
VEXIL_INSTANTIATE_TRANSFERS(Sprite)
