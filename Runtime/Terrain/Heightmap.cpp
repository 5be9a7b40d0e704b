#include "Runtime/Terrain/Heightmap.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vexil {

namespace {

int HeightmapClamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

Heightmap::Heightmap(TerrainData* owner)
    : m_Owner(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain)
{
}

Heightmap::~Heightmap() { ReleasePhysics(); }

void Heightmap::ReleasePhysics()
{
    if (m_PhysicsHeightfield == nullptr)
        return;
    if (PhysicsModule* physics = GetPhysicsModuleInterface())
        physics->ReleaseKitObject(m_PhysicsHeightfield);
    m_PhysicsHeightfield = nullptr;
}

void Heightmap::RebuildPhysics()
{
    ReleasePhysics();
    PhysicsModule* physics = GetPhysicsModuleInterface();
    // A refused (empty) grid has no heightfield.
    if (physics == nullptr || IsEmpty())
        return;
    std::vector<physicskit::PkHeightFieldSample> samples(size_t(m_Width) * size_t(m_Height));
    // Row x, column y: the kit's rows run along the grid's x.
    for (int x = 0; x < m_Width; ++x)
        for (int y = 0; y < m_Height; ++y) {
            physicskit::PkHeightFieldSample& sample = samples[size_t(x) * size_t(m_Height) + size_t(y)];
            sample.height = GetRawHeight(x, y);
            sample.materialIndex0 = 0x80;
            sample.materialIndex1 = 0;
        }
    physicskit::PkHeightFieldDesc description;
    description.nbRows = UInt32(m_Width);
    description.nbColumns = UInt32(m_Height);
    description.format = physicskit::PkHeightFieldFormat::eS16_TM;
    description.samples.count = UInt32(samples.size());
    description.samples.stride = sizeof(physicskit::PkHeightFieldSample);
    description.samples.data = samples.data();
    description.thickness = -m_Thickness;
    description.convexEdgeThreshold = 4.0f;
    description.flags = 0;
    m_PhysicsHeightfield = physics->CreateHeightField(&description);
}

void* Heightmap::GetPhysicsHeightfield()
{
    if (m_PhysicsHeightfield == nullptr)
        RebuildPhysics();
    return m_PhysicsHeightfield;
}

void Heightmap::Clear()
{
    ReleasePhysics();
    m_Heights.release();
    m_PrecomputedError.release();
    m_MinMaxPatchHeights.release();
    m_Width = m_Height = 0;
    m_Levels = 0;
}

int Heightmap::PatchCountForLevels(int levels)
{
    int count = 0;
    for (int level = 0; level <= levels; ++level) {
        const int side = 1 << (levels - level);
        count += side * side;
    }
    return count;
}

bool Heightmap::Validate(const char* assetName, SInt32 instanceID)
{
    std::string fault;
    if (m_Levels < 0 || m_Levels > kMaxLevels) {
        fault = FormatString("its level count %d is outside 0..%d", int(m_Levels), kMaxLevels);
    } else {
        const int side = kPatchSize * (1 << m_Levels) + 1;
        const size_t patches = size_t(PatchCountForLevels(m_Levels));
        if (m_Width != side || m_Height != side)
            fault = FormatString("its grid is %d x %d where %d levels need %d x %d", int(m_Width), int(m_Height),
                                 int(m_Levels), side, side);
        else if (m_Heights.size() != size_t(side) * size_t(side))
            fault = FormatString("it holds %zu heights where its grid needs %zu", m_Heights.size(),
                                 size_t(side) * size_t(side));
        else if (m_PrecomputedError.size() != patches)
            fault =
                FormatString("it holds %zu patch errors where its levels need %zu", m_PrecomputedError.size(), patches);
        else if (m_MinMaxPatchHeights.size() != 2 * patches)
            fault = FormatString("it holds %zu patch height bounds where its levels need %zu",
                                 m_MinMaxPatchHeights.size(), 2 * patches);
    }
    if (fault.empty()) {
        // A scale that is not finite over the grid makes every height and size non-finite.
        const Vector3f size = GetSize();
        if (std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z))
            return true;
        VEXIL_ERROR_OBJECT(FormatString("Terrain data '%s' has a damaged heightmap: its scale (%g, %g, %g) is not "
                                        "finite over its grid; it reads as (1, 1, 1)",
                                        assetName, double(m_Scale.x), double(m_Scale.y), double(m_Scale.z))
                               .c_str(),
                           instanceID);
        m_Scale = Vector3f(1, 1, 1);
        return true;
    }
    // An empty heightmap in a fresh asset is not damage.
    if (!(m_Width == 0 && m_Height == 0 && m_Heights.empty() && m_PrecomputedError.empty() &&
          m_MinMaxPatchHeights.empty()))
        VEXIL_ERROR_OBJECT(
            FormatString("Terrain data '%s' has a damaged heightmap: %s; it is left empty", assetName, fault.c_str())
                .c_str(),
            instanceID);
    Clear();
    return false;
}

void Heightmap::SetHeights(int levels, const Vector3f& scale, const SInt16* samples)
{
    Clear();
    if (levels < 0 || levels > kMaxLevels)
        return;
    const int side = kPatchSize * (1 << levels) + 1;
    m_Width = m_Height = side;
    m_Levels = levels;
    m_Scale = scale;
    m_Heights.assign(samples, samples + size_t(side) * size_t(side));
    const int patches = PatchCountForLevels(levels);
    m_PrecomputedError.resize_initialized(size_t(patches), 0.0f);
    m_MinMaxPatchHeights.resize_initialized(size_t(patches) * 2, 0.0f);
    for (int level = 0; level <= levels; ++level) {
        const int count = 1 << (levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
                PrecomputePatch(x, y, level);
    }
}

// The patch's height range, and its error: the largest distance (as a fraction of the full height) between a
// sample and the surface the patch's coarser grid draws there.
void Heightmap::PrecomputePatch(int x, int y, int level)
{
    const int step = 1 << level;
    const int span = kPatchSize * step;
    const int x0 = x * span, y0 = y * span;
    float low = 1.0f, high = 0.0f, error = 0.0f;
    for (int sx = x0; sx <= x0 + span; ++sx) {
        for (int sy = y0; sy <= y0 + span; ++sy) {
            const float h = float(GetRawHeight(sx, sy)) / kMaxHeight;
            low = std::min(low, h);
            high = std::max(high, h);
            const int cx = x0 + (sx - x0) / step * step, cy = y0 + (sy - y0) / step * step;
            const float fx = float(sx - cx) / float(step), fy = float(sy - cy) / float(step);
            const float h00 = float(GetRawHeight(cx, cy)), h10 = float(GetRawHeight(cx + step, cy));
            const float h01 = float(GetRawHeight(cx, cy + step)), h11 = float(GetRawHeight(cx + step, cy + step));
            const float coarse =
                fx > fy ? h00 + fx * (h10 - h00) + fy * (h11 - h10) : h00 + fy * (h01 - h00) + fx * (h11 - h01);
            error = std::max(error, std::fabs(coarse / kMaxHeight - h));
        }
    }
    const int index = GetPatchIndex(x, y, level);
    m_PrecomputedError[size_t(index)] = error;
    m_MinMaxPatchHeights[size_t(index) * 2] = low;
    m_MinMaxPatchHeights[size_t(index) * 2 + 1] = high;
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

SInt16 Heightmap::GetRawHeight(int x, int y) const
{
    if (m_Heights.empty())
        return 0;
    x = HeightmapClamp(x, 0, m_Width - 1);
    y = HeightmapClamp(y, 0, m_Height - 1);
    return m_Heights[size_t(y) + size_t(x) * size_t(m_Height)];
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    if (m_Heights.empty())
        return 0.0f;
    const float gx = u * float(m_Width - 1), gy = v * float(m_Height - 1);
    const int ix = int(gx), iy = int(gy);
    const float fx = gx - float(ix), fy = gy - float(iy);
    const float h00 = GetHeight(ix, iy), h10 = GetHeight(ix + 1, iy);
    const float h01 = GetHeight(ix, iy + 1), h11 = GetHeight(ix + 1, iy + 1);
    if (fx > fy)
        return h00 + fx * (h10 - h00) + fy * (h11 - h10);
    return h00 + fy * (h01 - h00) + fx * (h11 - h01);
}

Vector3f Heightmap::GetNormal(int x, int y) const
{
    const float gx = (GetHeight(x + 1, y - 1) + 2 * GetHeight(x + 1, y) + GetHeight(x + 1, y + 1)) -
                     (GetHeight(x - 1, y - 1) + 2 * GetHeight(x - 1, y) + GetHeight(x - 1, y + 1));
    const float gz = (GetHeight(x - 1, y + 1) + 2 * GetHeight(x, y + 1) + GetHeight(x + 1, y + 1)) -
                     (GetHeight(x - 1, y - 1) + 2 * GetHeight(x, y - 1) + GetHeight(x + 1, y - 1));
    return Normalize(Vector3f(-gx / m_Scale.x, 8.0f, -gz / m_Scale.z));
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float gx = u * float(m_Width - 1), gy = v * float(m_Height - 1);
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    const float fx = gx - float(ix), fy = gy - float(iy);
    const Vector3f a = GetNormal(ix, iy) * (1 - fx) + GetNormal(ix + 1, iy) * fx;
    const Vector3f b = GetNormal(ix, iy + 1) * (1 - fx) + GetNormal(ix + 1, iy + 1) * fx;
    return Normalize(a * (1 - fy) + b * fy);
}

int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    int index = 0;
    for (int i = 0; i < level; ++i) {
        const int side = 1 << (m_Levels - i);
        index += side * side;
    }
    return index + x + y * (1 << (m_Levels - level));
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    if (index < 0 || size_t(index) >= m_PrecomputedError.size())
        return 0.0f;
    return m_PrecomputedError[size_t(index)];
}

AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    float low = 0.0f, high = 0.0f;
    if (index >= 0 && size_t(index) * 2 + 1 < m_MinMaxPatchHeights.size()) {
        low = m_MinMaxPatchHeights[size_t(index) * 2];
        high = m_MinMaxPatchHeights[size_t(index) * 2 + 1];
    }
    const float span = float(kPatchSize * (1 << level));
    const Vector3f minimum(float(x) * span * m_Scale.x, low * m_Scale.y, float(y) * span * m_Scale.z);
    const Vector3f maximum(float(x + 1) * span * m_Scale.x, high * m_Scale.y, float(y + 1) * span * m_Scale.z);
    Vector3f extent = (maximum - minimum) * 0.5f;
    extent.y = std::max(extent.y, 0.0001f);
    return AABB((minimum + maximum) * 0.5f, extent);
}

}  // namespace Vexil
