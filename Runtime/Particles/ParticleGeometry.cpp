#include "Runtime/Particles/ParticleGeometry.h"

#include "Runtime/Particles/ParticleCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

Vector3f RotateBy(const Matrix4x4f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

// The inverse of the matrix's rotation part (its transpose, the rotation being orthonormal).
Vector3f InverseRotateBy(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                    m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

struct KeyedIndex {
    int32_t key;
    uint32_t index;
};

}  // namespace

int32_t ParticleSortKey(float value)
{
    const double scaled = double(value) * 40000.0;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (scaled <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(scaled);
}

void SortParticles(ParticleArrays& particles, int32_t sortMode, const Matrix4x4f& sortMatrix, ColorRGBA32* colors,
                   float* sizes, float* frames)
{
    const size_t count = particles.Count();
    if (sortMode == kParticleSortNone || count < 2)
        return;
    std::vector<KeyedIndex> keys(count);
    for (size_t i = 0; i < count; ++i) {
        float value = 0.0f;
        const float age = particles.startLifetime[i] - particles.lifetime[i];
        if (sortMode == kParticleSortByDistance) {
            const Vector3f& p = particles.position[i];
            value = sortMatrix[2] * p.x + sortMatrix[6] * p.y + sortMatrix[10] * p.z;
        } else if (sortMode == kParticleSortYoungestFirst) {
            value = age;
        } else if (sortMode == kParticleSortOldestFirst) {
            value = -age;
        }
        keys[i] = {ParticleSortKey(value), uint32_t(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const KeyedIndex& a, const KeyedIndex& b) { return a.key < b.key; });
    // Slot i takes particle keys[i].index: follow each cycle of the permutation with pairwise swaps.
    std::vector<uint32_t> source(count);
    for (size_t i = 0; i < count; ++i)
        source[i] = keys[i].index;
    for (size_t start = 0; start < count; ++start) {
        size_t i = start;
        while (source[i] != start && source[i] != i) {
            const size_t j = source[i];
            particles.Swap(i, j);
            if (colors != nullptr)
                std::swap(colors[i], colors[j]);
            if (sizes != nullptr)
                std::swap(sizes[i], sizes[j]);
            if (frames != nullptr)
                std::swap(frames[i], frames[j]);
            source[i] = uint32_t(i);
            i = j;
        }
        source[i] = uint32_t(i);
    }
}

float ComputeParticleSizeLimit(bool orthographic, float viewportWidthAtNear, float nearPlane, float maxParticleSize)
{
    if (orthographic)
        return viewportWidthAtNear * maxParticleSize;
    return nearPlane > 0.0f ? viewportWidthAtNear * maxParticleSize / nearPlane : -1.0f;
}

void ComputeSheetUVs(int32_t tilesX, int32_t tilesY, float frame, float uv[4][2], float next[4][2], float& blend)
{
    const int32_t tiles = tilesX * tilesY;
    const float g = float(tiles) * frame;
    const float k = std::floor(g);
    blend = g - k;
    auto cell = [&](int64_t index, float out[4][2]) {
        const int64_t column = tilesX != 0 ? index % tilesX : 0;
        const int64_t row = tilesX != 0 ? index / tilesX : 0;
        const float x = tilesX != 0 ? 1.0f / float(tilesX) : 0.0f;
        const float y = tilesY != 0 ? 1.0f / float(tilesY) : 0.0f;
        const float left = float(column) * x, right = float(column + 1) * x;
        const float bottom = 1.0f - float(row + 1) * y, top = 1.0f - float(row) * y;
        const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int c = 0; c < 4; ++c) {
            out[c][0] = corners[c][0];
            out[c][1] = corners[c][1];
        }
    };
    cell(int64_t(k), uv);
    cell(int64_t(k) + 1, next);
}

size_t WriteParticleQuads(const ParticleArrays& particles, size_t first, size_t count, const ColorRGBA32* colors,
                          const float* sizes, const float* frames, const Matrix4x4f& viewModel, const Matrix4x4f& view,
                          const ParticleQuadSettings& settings, ParticleQuadVertex* out)
{
    const int32_t mode = settings.renderMode;
    if (mode < kParticleRenderBillboard || mode > kParticleRenderVerticalBillboard)
        return 0;
    const float theta = settings.normalDirection * 1.5707964f;
    const float spread = std::cos(theta) * (mode == kParticleRenderBillboard ? 0.7071f : 1.0f);
    const float lift = std::sin(theta);
    static const float kPlainUV[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

    // The two axis-aligned modes: their world axes in view space.
    Vector3f axisA(0.0f, 0.0f, 0.0f), axisB(0.0f, 0.0f, 0.0f);
    if (mode == kParticleRenderHorizontalBillboard) {
        axisA = RotateBy(view, Vector3f(-1.0f, 0.0f, 0.0f));
        axisB = RotateBy(view, Vector3f(0.0f, 0.0f, 1.0f));
    } else if (mode == kParticleRenderVerticalBillboard) {
        const float length = std::sqrt(view[8] * view[8] + view[10] * view[10]);
        const Vector3f horizontal =
            length >= 0.00001f ? Vector3f(view[10], 0.0f, -view[8]) / length : Vector3f(0.0f, 0.0f, 0.0f);
        axisA = RotateBy(view, horizontal);
        axisB = RotateBy(view, Vector3f(0.0f, 1.0f, 0.0f));
    }
    const Vector3f axisNormal = NormalizeSafe(Cross(axisA, axisB));

    for (size_t n = 0; n < count; ++n) {
        const size_t i = first + n;
        const Vector3f p = viewModel.MultiplyPoint3(particles.position[i]);
        const float drawnSize = sizes != nullptr ? sizes[i] : particles.size[i];
        float s = drawnSize;
        if (settings.sizeLimit >= 0.0f) {
            const float limit = settings.orthographic ? settings.sizeLimit : -settings.sizeLimit * p.z;
            if (limit >= 0.0f)
                s = std::min(s, limit);
        }
        const float h = s * 0.5f;
        const float r = particles.rotation[i];
        Vector3f corners[4];
        Vector3f directions[4];
        Vector3f baseNormal(0.0f, 0.0f, 1.0f);
        if (mode == kParticleRenderBillboard) {
            const float sr = std::sin(r), cr = std::cos(r);
            const float a = h * (sr - cr), b = h * (sr + cr);
            corners[0] = p + Vector3f(a, b, 0.0f);
            corners[1] = p + Vector3f(b, -a, 0.0f);
            corners[2] = p - Vector3f(a, b, 0.0f);
            corners[3] = p - Vector3f(b, -a, 0.0f);
            directions[0] = Vector3f(sr - cr, sr + cr, 0.0f);
            directions[1] = Vector3f(sr + cr, -(sr - cr), 0.0f);
            directions[2] = -directions[0];
            directions[3] = -directions[1];
        } else if (mode == kParticleRenderStretch) {
            const Vector3f velocity = particles.velocity[i] + particles.animatedVelocity[i];
            const Vector3f u = RotateBy(viewModel, velocity) - settings.cameraVelocityScale * settings.cameraVelocity;
            Vector3f tail = p;
            Vector3f side(1.0f, 0.0f, 0.0f);
            const float speedSquared = SqrMagnitude(u);
            if (speedSquared > 0.00001f) {
                const float speed = std::sqrt(speedSquared);
                tail = p - u * (settings.velocityScale + settings.lengthScale * drawnSize / speed);
                const Vector3f c = Cross(p, tail);
                const float length = std::sqrt(c.x * c.x + c.y * c.y);
                side = length > 0.0f ? Vector3f(-c.x / length, -c.y / length, 0.0f) : Vector3f(1.0f, 0.0f, 0.0f);
            }
            corners[0] = p + h * side;
            corners[1] = tail + h * side;
            corners[2] = tail - h * side;
            corners[3] = p - h * side;
            directions[0] = directions[1] = side;
            directions[2] = directions[3] = -side;
        } else {
            const float c = std::cos(r + 0.7853982f), d = std::sin(r + 0.7853982f);
            const Vector3f first = axisA * c + axisB * d;
            const Vector3f second = axisB * c - axisA * d;
            corners[0] = p + h * first;
            corners[1] = p + h * second;
            corners[2] = p - h * first;
            corners[3] = p - h * second;
            directions[0] = first;
            directions[1] = second;
            directions[2] = -first;
            directions[3] = -second;
            baseNormal = axisNormal;
        }
        float uv[4][2], next[4][2], blend = 0.0f;
        const bool sheet = frames != nullptr && settings.tilesX > 0 && settings.tilesY > 0;
        if (sheet)
            ComputeSheetUVs(settings.tilesX, settings.tilesY, frames[i], uv, next, blend);
        const ColorRGBA32 color = colors != nullptr ? colors[i] : particles.color[i];
        for (int k = 0; k < 4; ++k) {
            ParticleQuadVertex& vertex = out[n * 4 + size_t(k)];
            vertex.position = corners[k];
            vertex.normal = InverseRotateBy(view, spread * directions[k] + lift * baseNormal);
            vertex.color = color;
            const float(*own)[2] = sheet ? uv : kPlainUV;
            const float(*following)[2] = sheet ? next : kPlainUV;
            vertex.uv[0] = own[k][0];
            vertex.uv[1] = own[k][1];
            vertex.tangent[0] = following[k][0];
            vertex.tangent[1] = following[k][1];
            vertex.tangent[2] = blend;
            vertex.tangent[3] = 0.0f;
        }
    }
    return count;
}

uint32_t ParticleMeshLayout::ChannelMask() const
{
    uint32_t mask = (1u << 0) | (1u << 2);  // vertex, colour
    if (normals)
        mask |= 1u << 1;
    if (tangents)
        mask |= 1u << 7;
    for (int c = 0; c < uvChannels; ++c)
        mask |= 1u << (3 + c);
    return mask;
}

size_t ParticleMeshLayout::Stride() const
{
    return sizeof(Vector3f) + (normals ? sizeof(Vector3f) : 0) + sizeof(ColorRGBA32) +
           size_t(uvChannels) * 2 * sizeof(float) + (tangents ? 4 * sizeof(float) : 0);
}

ParticleMeshLayout MakeParticleMeshLayout(uint32_t shaderChannels, const ParticleMeshSource* meshes, size_t count)
{
    ParticleMeshLayout layout;
    layout.tangents = (shaderChannels & (1u << 7)) != 0;
    layout.normals = layout.tangents || (shaderChannels & (1u << 1)) != 0;
    for (int c = kMaxParticleMeshUVChannels - 1; c >= 0 && layout.uvChannels == 0; --c) {
        if ((shaderChannels & (1u << (3 + c))) == 0)
            continue;
        for (size_t m = 0; m < count; ++m)
            if (!meshes[m].uvs[c].empty())
                layout.uvChannels = c + 1;
    }
    return layout;
}

int PickParticleMesh(uint32_t randomSeed, int meshCount)
{
    if (meshCount <= 1)
        return 0;
    const float r = ParticleRandomFloat(randomSeed, kParticleSaltMeshChoice);
    for (int i = 0; i < meshCount; ++i)
        if (float(i) / float(meshCount) <= r && r <= float(i + 1) / float(meshCount))
            return i;
    return 0;
}

void WriteParticleMesh(const ParticleMeshSource& mesh, const ParticleMeshLayout& layout, const Vector3f& position,
                       const Vector3f& axis, float rotation, float size, ColorRGBA32 color, uint8_t* out,
                       uint16_t* indices, uint32_t baseVertex)
{
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const Vector3f unit = length > 0.00001f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
    const float s = std::sin(rotation * 0.5f);
    const float c = std::cos(rotation * 0.5f);
    const float qx = unit.x * s, qy = unit.y * s, qz = unit.z * s, qw = c;
    // The rotation's matrix, its columns the turned axes.
    const float m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qz * qw), m02 = 2 * (qx * qz + qy * qw);
    const float m10 = 2 * (qx * qy + qz * qw), m11 = 1 - 2 * (qx * qx + qz * qz), m12 = 2 * (qy * qz - qx * qw);
    const float m20 = 2 * (qx * qz - qy * qw), m21 = 2 * (qy * qz + qx * qw), m22 = 1 - 2 * (qx * qx + qy * qy);
    auto turn = [&](const Vector3f& v) {
        return Vector3f(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                        m20 * v.x + m21 * v.y + m22 * v.z);
    };
    const size_t vertexCount = mesh.positions.size();
    const size_t stride = layout.Stride();
    for (size_t v = 0; v < vertexCount; ++v) {
        uint8_t* at = out;
        const Vector3f p = turn(mesh.positions[v] * size) + position;
        std::memcpy(at, &p, sizeof p);
        at += sizeof p;
        if (layout.normals) {
            const Vector3f n = v < mesh.normals.size() ? turn(mesh.normals[v]) : Vector3f(0.0f, 0.0f, 0.0f);
            std::memcpy(at, &n, sizeof n);
            at += sizeof n;
        }
        const ColorRGBA32 base = v < mesh.colors.size() ? mesh.colors[v] : ColorRGBA32(255, 255, 255, 255);
        const ColorRGBA32 tinted(
            uint8_t(((uint32_t(base.r) + 1) * color.r) >> 8), uint8_t(((uint32_t(base.g) + 1) * color.g) >> 8),
            uint8_t(((uint32_t(base.b) + 1) * color.b) >> 8), uint8_t(((uint32_t(base.a) + 1) * color.a) >> 8));
        std::memcpy(at, &tinted, sizeof tinted);
        at += sizeof tinted;
        for (int channel = 0; channel < layout.uvChannels; ++channel) {
            const std::vector<float>& uv = mesh.uvs[channel];
            const float pair[2] = {2 * v + 1 < uv.size() ? uv[2 * v] : 0.0f,
                                   2 * v + 1 < uv.size() ? uv[2 * v + 1] : 0.0f};
            std::memcpy(at, pair, sizeof pair);
            at += sizeof pair;
        }
        if (layout.tangents) {
            float tangent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (4 * v + 3 < mesh.tangents.size()) {
                const Vector3f t =
                    turn(Vector3f(mesh.tangents[4 * v], mesh.tangents[4 * v + 1], mesh.tangents[4 * v + 2]));
                tangent[0] = t.x;
                tangent[1] = t.y;
                tangent[2] = t.z;
                tangent[3] = mesh.tangents[4 * v + 3];
            }
            std::memcpy(at, tangent, sizeof tangent);
        }
        out += stride;
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        indices[i] = uint16_t(mesh.indices[i] + baseVertex);
}
