#pragma once
// Sprite: an asset naming a rectangle of a 2D texture, a pivot inside it, nine-slice border insets and the small
// mesh that draws it (a quad, or a tight mesh traced from the texture's alpha). It owns the mesh data, its
// serialized form, creation from code, the vertices' texture coordinates, bounds and the derived UV rectangles.
// Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class IntermediateRenderer;
class Texture2D;

enum SpriteMeshType : int32_t {
    kSpriteMeshTypeFullRect = 0,  // a quad covering the rectangle
    kSpriteMeshTypeTight = 1,     // a mesh following the opaque pixels
};

// One mesh vertex: position in units relative to the pivot (z is 0), then normalized texture coordinates.
// 20 bytes, the layout the sprite batcher reads. Files store only the position (version 2; version 1 stored the
// coordinates as well).
struct SpriteVertex {
    Vector3f pos = Vector3f(0.0f, 0.0f, 0.0f);
    Vector2f uv = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(SpriteVertex) == 20, "the batcher reads 20-byte sprite vertices");

// The texture and mesh of a sprite.
struct SpriteRenderData {
    // Bits of settingsRaw; the others are kept as stored.
    enum : uint32_t {
        kSettingPacked = 1u << 0,       // the pixels were moved into a packed atlas
        kSettingPackingMode = 1u << 1,  // 1 rectangle packing, 0 tight
        kSettingMeshTypeShift = 6,      // the SpriteMeshType
    };

    PPtr<Texture2D> texture;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;  // a triangle list
    Rectf textureRect;              // the texture pixels the mesh covers
    Vector2f textureRectOffset = Vector2f(0.0f, 0.0f);
    uint32_t settingsRaw = 0;
    // x, z: pixels per unit of vertex x and y; y, w: the pivot's texture pixel x and y.
    Vector4f uvTransform = Vector4f(1.0f, 0.0f, 1.0f, 0.0f);
    bool uvDirty = true;  // not stored: the coordinates must be recomputed before use

    // Four vertices covering rect (in units around the pivot at offset from its centre), two triangles.
    void GenerateQuadMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // Recomputes the coordinates from the texture's device size when dirty or forced; nothing (and still dirty)
    // while the texture does not resolve.
    void UpdateUVs(bool force);

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Sprite : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Sprite, NamedObject)
public:
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    // Object operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Fills a sprite just created: the pivot is normalized to the rectangle. A tight mesh needs a rectangle of
    // at least 32 x 32 and a texture with CPU pixels; otherwise the quad is made. False (logged, nothing
    // changed) for pixels per unit that are not a positive finite number.
    bool Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, uint32_t extrude,
                    SpriteMeshType meshType, const Vector4f& border);

    // Local bounds (z extent 0.1) shifted by offset.
    AABB GetBounds(const Vector2f& offset = Vector2f(0.0f, 0.0f)) const;
    // The meshed texture rectangle, and the same inside the border, in normalized coordinates; (0, 0, 1, 1)
    // while the texture does not resolve.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // Pixels between the rectangle and the meshed texture rectangle: left, bottom, right, top.
    Vector4f GetPadding() const;
    // Outline paths for 2D colliders, in units around the pivot; a negative extrudeOverride uses m_Extrude.
    void GenerateOutline(int32_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int32_t extrudeOverride,
                         float detail) const;
    // Waits for a render thread that was handed the sprite's data.
    void WaitOnRenderThreadUse();
    // A render thread now reads the data until the fence passes.
    void SetRenderFence(uint32_t fence)
    {
        m_RenderFence = fence;
        m_FencePending = true;
    }

    // The intermediate renderers drawing the sprite: each links its node here while it draws and hears of the
    // sprite's release (asset deleted), after which the list is empty and every node unlinked.
    ListNode<IntermediateRenderer>& GetIntermediateUserList() { return m_IntermediateUsers; }

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }

private:
    // The stored mesh must be usable by a batcher: indices below the vertex count, whole triangles, finite
    // pixels per unit. A faulty one is logged and dropped.
    void CheckLoadedData();
    // Unlinks every intermediate user, first telling each the sprite is deleted when notify is set.
    void ReleaseIntermediateUsers(bool notify);

    Rectf m_Rect;
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    Vector4f m_Border = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    uint32_t m_RenderFence = 0;
    bool m_FencePending = false;
    ListNode<IntermediateRenderer> m_IntermediateUsers;
};

// Every live sprite recomputes its coordinates before next use (the textures' device sizes may have changed).
void MarkAllSpritesForUVUpdate();
