#pragma once
// The height field of a terrain asset: a square grid of 16-bit heights with a scale, and the two tables kept per
// quad-tree patch (the level-of-detail error and the minimum and maximum height). Filled by loading and read-only
// afterwards; a loaded grid that does not fit its quad tree is refused (Validate) and the heightmap stays empty.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

namespace Vexil {

class TerrainData;

class Heightmap {
public:
    // 32766, not 32767, stands for the full height.
    static constexpr float kMaxHeight = 32766.0f;
    // Finest patches cover this many grid steps per side.
    static constexpr int kPatchSize = 16;
    // The most quad-tree levels a loaded grid may have (a grid of 65537 samples per side).
    static constexpr int kMaxLevels = 12;

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // After a load (on the loading thread first, again on the main thread): a grid whose sizes or tables do not
    // match its levels is logged (naming the asset) and emptied; a scale that is not finite over the grid is
    // logged and reads as (1, 1, 1). Answers whether the heightmap holds a usable grid.
    bool Validate(const char* assetName, SInt32 instanceID);
    bool IsEmpty() const { return m_Heights.empty(); }

    // The physics kit's heightfield of the grid (through the physics module; null without one or without a
    // grid), built on first request; RebuildPhysics builds it again; the heightmap releases it.
    void* GetPhysicsHeightfield();
    void RebuildPhysics();
    void ReleasePhysics();

    // Fills the grid from samples and precomputes the patch tables (fixtures and the data builder).
    void SetHeights(int levels, const Vector3f& scale, const SInt16* samples);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    float GetThickness() const { return m_Thickness; }
    void SetThickness(float thickness) { m_Thickness = thickness; }
    const Vector3f& GetScale() const { return m_Scale; }
    Vector3f GetSize() const;

    // Clamped sample: its raw value and its world height.
    SInt16 GetRawHeight(int x, int y) const;
    float GetHeight(int x, int y) const { return float(GetRawHeight(x, y)) * m_Scale.y / kMaxHeight; }
    // u, v normalised over the terrain; each cell is split along its diagonal as the patch triangles are.
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetNormal(int x, int y) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;

    // Patch tables, indexed level by level from the finest, rows of x inside a level.
    int GetPatchCount() const { return PatchCountForLevels(m_Levels); }
    int GetPatchIndex(int x, int y, int level) const;
    float GetPatchError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    AABB GetBounds() const { return GetPatchBounds(0, 0, m_Levels); }
    static int PatchCountForLevels(int levels);

    const dynamic_array<SInt16>& GetHeights() const { return m_Heights; }
    const dynamic_array<float>& GetPrecomputedError() const { return m_PrecomputedError; }
    const dynamic_array<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    TerrainData* GetOwner() const { return m_Owner; }

private:
    void Clear();
    void PrecomputePatch(int x, int y, int level);

    TerrainData* m_Owner;
    dynamic_array<SInt16> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    SInt32 m_Width = 0;
    SInt32 m_Height = 0;
    SInt32 m_Levels = 0;
    float m_Thickness = 1.0f;
    Vector3f m_Scale = Vector3f(1, 1, 1);
    void* m_PhysicsHeightfield = nullptr;  // the kit's, through the physics module
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.AlignTo4();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale", 0x200000);
}

}  // namespace Vexil
