/*
 * Fits one, two or four orthographic shadow projections to slices of the camera frustum and packs
 * them as tiles of a single shadow map. FitDirectionalShadowCascades fills the split distances,
 * spheres and matrices; the caster masks and the receiver's shader values are derived from that
 * result, so the fit has to run first. Stable fit bounds each slice by a sphere, while the other
 * mode clips the slice to the receivers for a tighter rectangle. The light axes are used as
 * coordinates through dot products and need to be perpendicular and of unit length.
 */
#include "Runtime/Lighting/ShadowCascades.h"

#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCulling.h"
#include "Runtime/Lighting/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The depth fraction (of the shadow distance) at which the frustum's far corners leave the fade sphere.
float StableFitDepthScale(const ShadowCascadeCamera& camera)
{
    const Matrix4x4f& m = camera.projectionInverse;
    float p[4];
    // Summing the four columns multiplies the inverse projection by (1, 1, 1, 1), a far corner in
    // clip space. The divide by w is skipped when w is nearly zero; the zero corner then leads to
    // a scale of 1.
    for (int row = 0; row < 4; ++row)
        p[row] = m.Get(row, 0) + m.Get(row, 1) + m.Get(row, 2) + m.Get(row, 3);
    const Vector3f corner = std::fabs(p[3]) <= 1e-7f ? Vector3f(0, 0, 0) : Vector3f(p[0], p[1], p[2]) / p[3];
    const float ratio = camera.farClip != 0.0f ? Magnitude(corner) / camera.farClip : 0.0f;
    const float q = ratio * ratio;
    // Written as a negation so that NaN also takes this way out.
    if (!(q > 0.0f))
        return 1.0f;
    const float f = camera.fadeFraction;
    // Larger root of q s² - 2 f s - (1 - 2f) = 0: the corner ray meeting a sphere centred at depth
    // f with radius 1 - f. With f = 0.5 and q = 1.25 it is (0.5 + 0.5) / 1.25 = 0.8. For f above
    // 0.5 the term under the root can turn negative, hence the max with 0.
    return (f + std::sqrt(std::max(f * f + q * (1.0f - 2.0f * f), 0.0f))) / q;
}

struct CascadeExtents {
    float minX, maxX, minY, maxY;
};

// The extents must start inverted, minimum at +infinity and maximum at -infinity, so that the
// first point sets all four sides.
void GrowExtents(CascadeExtents& e, const Vector3f& point, const Vector3f& origin, const Vector3f& x, const Vector3f& y)
{
    const float px = Dot(point - origin, x), py = Dot(point - origin, y);
    e.minX = std::min(e.minX, px);
    e.maxX = std::max(e.maxX, px);
    e.minY = std::min(e.minY, py);
    e.maxY = std::max(e.maxY, py);
}

}  // namespace

void FitDirectionalShadowCascades(const ShadowCascadeCamera& camera, const Vector3f& lightX, const Vector3f& lightY,
                                  const Vector3f& lightZ, const MinMaxAABB& casterBox, const MinMaxAABB& receivers,
                                  int32_t cascadeCount, float twoSplit, const Vector3f& fourSplit, int32_t width,
                                  int32_t height, DirectionalShadowCascades& out)
{
    // Other counts are rounded down to a supported one: 3 becomes 2, and 0 or less becomes 1.
    const int32_t count = cascadeCount >= 4 ? 4 : (cascadeCount >= 2 ? 2 : 1);
    out.cascadeCount = count;
    CalculateCascadeSplits(count, out.splitDistances, out.splitFractions, camera.nearClip, camera.shadowDistance,
                           twoSplit, fourSplit);
    const float infinity = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 4; ++k) {
        // The w component is a squared radius, so -infinity marks a cascade without a sphere.
        // CalculateCascadeCasterMasks skips such entries.
        out.splitSpheres[k] = Vector4f(0, 0, 0, -infinity);
        out.rendered[k] = false;
        out.worldToShadow[k].SetIdentity();
        out.view[k].SetIdentity();
        out.projection[k].SetIdentity();
    }
    const int32_t columns = count == 1 ? 1 : 2;
    const int32_t rows = count == 4 ? 2 : 1;
    const float tileWidth = float(width / columns), tileHeight = float(height / rows);

    const float scale = camera.stableFit ? StableFitDepthScale(camera) : 1.0f;
    const float range = camera.farClip - camera.nearClip;
    // Turns the shadow distance into a fraction of the near to far range: near 1, far 101 and
    // distance 51 give 0.5. An empty range gives 0, which keeps the cascade loop from running.
    const float depth = range != 0.0f ? (camera.shadowDistance * scale - camera.nearClip) / range : 0.0f;

    // The light's origin behind the casters, and the depth span of casters and receivers along its axis.
    Vector3f boxCorners[8];
    const Vector3f casterCenter = (casterBox.m_Min + casterBox.m_Max) * 0.5f;
    const float halfDiagonal = Magnitude(casterBox.m_Max - casterBox.m_Min) * 0.5f;
    // No box corner is further than halfDiagonal from the centre, so 1.2 times that puts all
    // casters in front of the origin.
    const Vector3f origin = casterCenter - lightZ * (1.2f * halfDiagonal);
    MinMaxAABB::Merge(casterBox, receivers).GetCorners(boxCorners);
    float lowZ = infinity, highZ = -infinity;
    for (const Vector3f& corner : boxCorners) {
        const float z = Dot(corner - origin, lightZ);
        lowZ = std::min(lowZ, z);
        highZ = std::max(highZ, z);
    }
    const float middleZ = (lowZ + highZ) * 0.5f, halfZ = (highZ - lowZ) * 0.5f;

    Vector3f frustum[8];
    // Stable fit takes its corners in camera space, so a slice's sphere keeps its radius while the
    // camera moves and turns; the centre is brought to world space later. The other mode works on
    // world-space corners throughout.
    GetFrustumCorners(camera.stableFit ? camera.projectionInverse : camera.cullingMatrixInverse, frustum);
    for (int k = 0; k < count && depth > 1e-5f; ++k) {
        Vector3f slice[8];
        LerpFrustumCorners(frustum, depth * out.splitFractions[k], depth * out.splitFractions[k + 1], slice);
        CascadeExtents extents = {infinity, -infinity, infinity, -infinity};
        if (camera.stableFit) {
            Vector3f center;
            float radius;
            FrustumBoundingSphere(slice, center, radius);
            const Vector3f world = camera.cameraToWorld.MultiplyPoint3(center);
            out.splitSpheres[k] = Vector4f(world.x, world.y, world.z, radius * radius);
            const float x = Dot(world - origin, lightX), y = Dot(world - origin, lightY);
            extents = {x - radius, x + radius, y - radius, y + radius};
        } else {
            std::vector<Vector3f> points;
            ClipFrustumToBoxAlongDirection(slice, lightZ, receivers, points);
            // No receiver in this slice: the cascade stays unrendered and borrows another matrix
            // after the loop.
            if (points.empty())
                continue;
            for (const Vector3f& point : points)
                GrowExtents(extents, point, origin, lightX, lightY);
            // A squared radius this large takes in any point within 1e9 units, so the sphere
            // excludes nothing in practice.
            out.splitSpheres[k] = Vector4f(0, 0, 0, 1e18f);
        }
        float spanX = extents.maxX - extents.minX, spanY = extents.maxY - extents.minY;
        if (count > 1) {
            // Widens the area by ten texels' worth where tiles share the map, leaving a margin
            // towards the neighbours. A span of 100 over 1000 texels becomes 101.
            spanX += spanX / tileWidth * 10.0f;
            spanY += spanY / tileHeight * 10.0f;
        }
        const float texelX = spanX / tileWidth, texelY = spanY / tileHeight;
        const Vector3f middle = origin + lightX * ((extents.minX + extents.maxX) * 0.5f) +
                                lightY * ((extents.minY + extents.maxY) * 0.5f) + lightZ * middleZ;
        // Removing the remainder moves the projection in whole texels, which keeps shadow edges
        // from crawling as the camera moves. At 10.3 with a texel of 0.5 the remainder is 0.3 and
        // the position becomes 10. A zero texel would make fmod return NaN.
        const double snapX = texelX > 0.0f ? std::fmod(double(Dot(middle, lightX)), double(texelX)) : 0.0;
        const double snapY = texelY > 0.0f ? std::fmod(double(Dot(middle, lightY)), double(texelY)) : 0.0;
        const Vector3f position = middle - lightX * float(snapX) - lightY * float(snapY) - lightZ * (1.1f * halfZ);
        // With halfZ = 10 the view sits 11 before the middle, so the contents lie between depths 1
        // and 21, inside the near plane at 1 and the far plane at 22.
        out.lightNear[k] = 0.1f * halfZ;
        out.lightFar[k] = 2.2f * halfZ;
        out.texelSize[k][0] = texelX;
        out.texelSize[k][1] = texelY;
        out.projection[k].SetOrtho(-spanX * 0.5f, spanX * 0.5f, -spanY * 0.5f, spanY * 0.5f, out.lightNear[k],
                                   out.lightFar[k]);
        Matrix4x4f lightToWorld;
        // The view looks down its negative z axis, so the light's direction goes in negated.
        lightToWorld.SetPositionAndAxes(position, lightX, lightY, -lightZ);
        Matrix4x4f::Invert(lightToWorld, out.view[k]);

        // Clip space to 0 .. 1, then into the cascade's tile (row-major from the bottom-left).
        Matrix4x4f bias, tile, biasProjection, toTile;
        bias.SetIdentity();
        for (int axis = 0; axis < 3; ++axis) {
            bias.Get(axis, axis) = 0.5f;
            bias.Get(axis, 3) = 0.5f;
        }
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / float(columns);
        tile.Get(1, 1) = 1.0f / float(rows);
        // Cascade 3 of four gets the offset (0.5, 0.5), cascade 1 gets (0.5, 0). The products
        // below apply to a point from right to left: view, projection, bias, tile.
        tile.Get(0, 3) = float(k % columns) / float(columns);
        tile.Get(1, 3) = float(k / columns) / float(rows);
        MultiplyMatrices4x4(bias.m_Data, out.projection[k].m_Data, biasProjection.m_Data);
        MultiplyMatrices4x4(tile.m_Data, biasProjection.m_Data, toTile.m_Data);
        MultiplyMatrices4x4(toTile.m_Data, out.view[k].m_Data, out.worldToShadow[k].m_Data);
        out.rendered[k] = true;
    }
    // If no cascade was rendered, slot 3 still holds the identity, and that is what gets copied.
    int first = 3;
    for (int k = 0; k < count; ++k) {
        if (out.rendered[k]) {
            first = k;
            break;
        }
    }
    for (int k = 0; k < count; ++k)
        if (!out.rendered[k])
            out.worldToShadow[k] = out.worldToShadow[first];
    for (int k = count; k < 4; ++k)
        for (float& value : out.worldToShadow[k].m_Data)
            value = 0.0f;
}

void CalculateCascadeCasterMasks(const ShadowCascadeCamera& camera, const DirectionalShadowCascades& cascades,
                                 const Vector3f& lightX, const Vector3f& lightY, const Vector3f& lightZ,
                                 const AABB* bounds, uint8_t* masks, size_t count)
{
    const int32_t cascadeCount = cascades.cascadeCount;
    // Returns without writing, so the masks keep whatever the caller put in them.
    if (!camera.stableFit && cascadeCount == 1)
        return;
    // One bit per cascade: two cascades give 3, four give 15. The tests below only clear bits.
    const uint8_t all = uint8_t((1u << cascadeCount) - 1u);
    for (size_t i = 0; i < count; ++i)
        masks[i] = all;
    if (camera.stableFit) {
        for (int32_t k = 0; k < cascadeCount; ++k) {
            const Vector4f& sphere = cascades.splitSpheres[k];
            if (!(sphere.w >= 0.0f))
                continue;
            const Vector3f center(sphere.x, sphere.y, sphere.z);
            const float radius = std::sqrt(sphere.w);
            for (size_t i = 0; i < count; ++i) {
                const Vector3f offset = bounds[i].m_Center - center;
                const float x = Dot(offset, lightX), y = Dot(offset, lightY);
                // Distance is measured across the light direction only, since a caster far up the
                // light can still shadow the slice. The length of the extent is the radius of a
                // sphere around the box.
                if (std::sqrt(x * x + y * y) > radius + Magnitude(bounds[i].m_Extent))
                    masks[i] &= uint8_t(~(1u << k));
            }
        }
    }
    if (cascadeCount < 2)
        return;
    const float viewPlane = Dot(camera.forward, camera.position);
    for (int32_t k = 0; k < cascadeCount; ++k) {
        const float nearDistance = cascades.splitDistances[k], farDistance = cascades.splitDistances[k + 1];
        Plane planes[6];
        for (int p = 0; p < 6; ++p)
            planes[p] = camera.cullingPlanes[p];
        // The camera's near and far planes are replaced by the slice's own, both facing inwards.
        planes[4] = {camera.forward, -(viewPlane + nearDistance)};
        planes[5] = {-camera.forward, viewPlane + farDistance};
        // The four sides are flagged for every cascade, the near plane only for the first and the
        // far plane only for the last.
        const uint8_t skip[6] = {1, 1, 1, 1, uint8_t(k == 0 ? 1 : 0), uint8_t(k == cascadeCount - 1 ? 1 : 0)};
        ShadowCasterCullPlanes slice;
        // The two ratios relate the slice's distances to the clip distances; a clip distance of
        // zero gives 1 instead of a division by zero.
        BuildShadowCasterCullPlanes(camera.orthographic, planes, camera.cullingMatrixInverse, camera.position,
                                    kLightTypeDirectional, lightZ, slice, skip,
                                    camera.nearClip != 0.0f ? nearDistance / camera.nearClip : 1.0f,
                                    camera.farClip != 0.0f ? farDistance / camera.farClip : 1.0f);
        for (size_t i = 0; i < count; ++i)
            if (!IntersectAABBPlanes(bounds[i], slice.planes, slice.count))
                masks[i] &= uint8_t(~(1u << k));
    }
}

ShadowCascadeReceiverValues ComputeShadowCascadeReceiverValues(const DirectionalShadowCascades& cascades)
{
    ShadowCascadeReceiverValues values;
    const float* split = cascades.splitDistances;
    // Five split distances make four near and far pairs, each far being the next near.
    values.splitsNear = Vector4f(split[0], split[1], split[2], split[3]);
    values.splitsFar = Vector4f(split[1], split[2], split[3], split[4]);
    const Vector4f* spheres = cascades.splitSpheres;
    values.splitSqRadii = Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w);
    auto columnLength = [&](int k) {
        const Matrix4x4f& m = cascades.worldToShadow[k];
        // The small addend keeps the divisions below finite for unused cascades, whose matrices
        // are all zero. A cascade with half the first one's length gets a scale of about 2.
        return Magnitude(Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0))) + 1e-6f;
    };
    const float first = columnLength(0);
    values.cascadeScales = Vector4f(1.0f, first / columnLength(1), first / columnLength(2), first / columnLength(3));
    return values;
}

// Both branches write the keyword, so a set left over from another light or cascade count ends up
// right.
void SetShadowCascadeKeyword(ShaderKeywordSet& keywords, int32_t cascadeCount)
{
    if (cascadeCount < 2)
        keywords.Enable(kShadowKeywordSingleCascade);
    else
        keywords.Disable(kShadowKeywordSingleCascade);
}
