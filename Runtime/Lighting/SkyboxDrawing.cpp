/*
 * Draws the sky around the camera, either as a cube with one shader pass per face or as a sphere
 * mesh drawn once for each suitable pass. DrawSkybox sets the matrices and the sun's parameters
 * and hands over to DrawSkyboxPasses, which picks cube or sphere by the number of passes alone.
 * The geometry is unit-sized; its placement comes from the world matrix and its depth from a
 * projection without a far limit. Both vertex buffers are built at the first draw that needs them
 * and shared by later draws until ReleaseSkyboxBuffers drops them.
 */
#include "Runtime/Lighting/SkyboxDrawing.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightBuiltins.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// A depth and not a flag, so that the end of an inner scope does not switch off an outer one that
// is still open.
int s_ProbeRenderDepth = 0;

// Null means not built yet; the draw functions test for it and fill the buffer on demand.
VertexBuffer* s_SkyFaceBuffer = nullptr;
VertexBuffer* s_SkySphereBuffer = nullptr;
// Belongs to the sphere buffer: it is set when that buffer is filled and reset when it is dropped.
UInt32 s_SkySphereVertexCount = 0;

// The member offsets (0, 12, 16) are repeated as numbers in SkyChannels, so the two must change
// together. The size check catches padding or an added member, but not a reordering.
struct SkyFaceVertex {
    float position[3];
    UInt8 colour[4];
    float uv[2];
};
static_assert(sizeof(SkyFaceVertex) == 24, "a face vertex is 24 bytes");

// Same start as the face vertex with a third texture coordinate, so SkyChannels serves both.
struct SkySphereVertex {
    float position[3];
    UInt8 colour[4];
    float uv[3];
};
static_assert(sizeof(SkySphereVertex) == 28, "a sphere vertex is 28 bytes");

// Each face's corners seen from inside, lower-left, lower-right, upper-right, upper-left, in pass order: front
// (+Z), back (-Z), left (+X), right (-X), up (+Y), down (-Y).
constexpr float kSkyFaceCorners[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};
// Indexed by the same corner number as kSkyFaceCorners, so both tables must keep the order
// lower-left, lower-right, upper-right, upper-left.
constexpr float kSkyFaceUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Two triangles that share the diagonal from corner 0 to corner 2. The draws use no index buffer,
// so those two corners are stored twice.
constexpr int kSkyFaceOrder[6] = {0, 1, 2, 0, 2, 3};

// Six vertices per face in pass order, so face 2 occupies vertices 12 to 17. DrawSkyboxFace relies
// on this to find a face by its number.
std::array<SkyFaceVertex, 36> SkyFaceVertices()
{
    std::array<SkyFaceVertex, 36> vertices{};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i) {
            const int corner = kSkyFaceOrder[i];
            SkyFaceVertex& v = vertices[size_t(face * 6 + i)];
            std::memcpy(v.position, kSkyFaceCorners[face][corner], sizeof(v.position));
            std::memset(v.colour, 255, sizeof(v.colour));
            v.uv[0] = kSkyFaceUV[corner][0];
            v.uv[1] = kSkyFaceUV[corner][1];
        }
    return vertices;
}

// Describes one interleaved stream; only the number of texture coordinates differs, 2 for the cube
// and 3 for the sphere. Channels not named here stay zeroed.
ChannelInfoArray SkyChannels(int uvDimension)
{
    ChannelInfoArray layout{};
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    layout[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, UInt8(uvDimension)};
    return layout;
}

// Normalising moves the midpoint back onto the unit sphere: (1, 0, 0) and (0, 1, 0) give (0.707,
// 0.707, 0). Opposite points would have a midpoint of zero length, but no edge built here joins
// such a pair.
Vector3f SkyMidpoint(const Vector3f& a, const Vector3f& b) { return Normalize((a + b) * 0.5f); }

// Takes absolute heights, so triangles above and below the horizon are treated alike.
float SkyMaxHeight(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return std::max(std::fabs(a.y), std::max(std::fabs(b.y), std::fabs(c.y)));
}

// The corners must not be references into the output vector, since the first push may move its
// storage. The callers pass local copies.
void SkyEmit(std::vector<Vector3f>& out, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// The chosen subshader's passes, or null.
const std::vector<Tessary::Pass*>* SkyPasses(Vexil::Material& material, Shader*& shader, int& subShader)
{
    // The shader is handed back even when the result is null, and the index may then be out of
    // range, so callers use neither without a pass list. The list belongs to the shader's parsed
    // form and is not copied.
    shader = material.GetShaderOrError();
    Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return nullptr;
    subShader = shader->ChosenSubShaderIndex();
    if (subShader < 0 || size_t(subShader) >= parsed->subShaders.size())
        return nullptr;
    return &parsed->subShaders[size_t(subShader)]->passes;
}

// The stride and the number of texture coordinates must describe the same vertex type as the
// buffer. The null first argument makes this a draw without indices, so the count is in vertices,
// three per triangle.
void DrawSkyBuffer(GfxDevice& device, VertexBuffer* buffer, UInt32 stride, int uvDimension, UInt32 first, UInt32 count,
                   const ShaderChannelAssignment& channels)
{
    VertexDeclaration* declaration = device.GetVertexDeclaration(SkyChannels(uvDimension));
    const VertexStreamSource stream{buffer, stride};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = first;
    range.vertexCount = count;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
}

// A null result means the pass could not be set, and the callers then skip the draw.
const ShaderChannelAssignment* ApplySkyPass(Vexil::Material& material, Shader* shader, int pass)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    return globals != nullptr ? material.SetPassWithShader(pass, shader, *globals) : nullptr;
}

}  // namespace

// The reference to an array of fixed size lets the compiler reject a buffer of another length; 36
// vertices x 24 bytes = 864.
void CopySkyboxFaceVertices(unsigned char (&bytes)[kSkyboxFaceVertexBytes])
{
    const std::array<SkyFaceVertex, 36> vertices = SkyFaceVertices();
    static_assert(sizeof(vertices) == kSkyboxFaceVertexBytes, "the face table is 864 bytes");
    std::memcpy(bytes, vertices.data(), sizeof(vertices));
}

ReflectionProbeRenderScope::ReflectionProbeRenderScope() { ++s_ProbeRenderDepth; }
ReflectionProbeRenderScope::~ReflectionProbeRenderScope() { --s_ProbeRenderDepth; }
bool ReflectionProbeRenderScope::Active() { return s_ProbeRenderDepth > 0; }

// Triangles within the threshold are split towards their third vertex from the edge of least height change.
std::vector<Vector3f> RefineSkyHorizon(const std::vector<Vector3f>& in, float threshold)
{
    std::vector<Vector3f> out;
    out.reserve(in.size() * 2);
    // Steps by whole triangles; one or two leftover vertices at the end would be dropped.
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
        const Vector3f v[3] = {in[t], in[t + 1], in[t + 2]};
        // One corner above the threshold is enough to keep a triangle whole. A triangle whose
        // highest corner lies exactly on it is split.
        if (SkyMaxHeight(v[0], v[1], v[2]) > threshold) {
            SkyEmit(out, v[0], v[1], v[2]);
            continue;
        }
        // Edge e joins corner e and the next one. With heights 0, 0 and 0.38 the changes are 0,
        // 0.38 and 0.38, so edge 0 wins and corner 2 becomes the tip. On a tie the earlier edge
        // stays.
        int edge = 0;
        float least = std::fabs(v[0].y - v[1].y);
        for (int e = 1; e < 3; ++e) {
            const float change = std::fabs(v[e].y - v[(e + 1) % 3].y);
            if (change < least) {
                least = change;
                edge = e;
            }
        }
        const Vector3f& p = v[edge];
        const Vector3f& q = v[(edge + 1) % 3];
        const Vector3f& r = v[(edge + 2) % 3];
        // Only the two edges that meet at the tip r are cut; the level edge from p to q stays
        // whole. That leaves a small triangle at the tip and a four-sided rest o, p, q, s.
        const Vector3f o = SkyMidpoint(r, p);
        const Vector3f s = SkyMidpoint(r, q);
        SkyEmit(out, r, o, s);
        // The rest is cut along its shorter diagonal, which avoids long thin triangles. Both
        // branches keep the winding of the input, and either way one triangle becomes three.
        if (SqrMagnitude(s - p) > SqrMagnitude(o - q)) {
            SkyEmit(out, o, p, q);
            SkyEmit(out, s, o, q);
        } else {
            SkyEmit(out, s, o, p);
            SkyEmit(out, s, p, q);
        }
    }
    return out;
}

std::vector<Vector3f> SubdivideSkyOctahedron()
{
    // The eight faces share one winding, which the later splits preserve.
    const Vector3f up(0, 1, 0), down(0, -1, 0), px(1, 0, 0), nx(-1, 0, 0), pz(0, 0, 1), nz(0, 0, -1);
    std::vector<Vector3f> triangles = {up,   nz, px, up,   px, pz, up,   pz, nx, up,   nx, nz,
                                       down, px, nz, down, pz, px, down, nx, pz, down, nz, nx};
    // Each pass turns a triangle into four, three at the corners and one in the middle: 8 x 4 x 4
    // x 4 = 512 triangles, or 1536 vertices.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Vector3f> finer;
        finer.reserve(triangles.size() * 4);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vector3f a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            const Vector3f ab = SkyMidpoint(a, b), bc = SkyMidpoint(b, c), ca = SkyMidpoint(c, a);
            SkyEmit(finer, a, ab, ca);
            SkyEmit(finer, ab, b, bc);
            SkyEmit(finer, bc, ca, ab);
            SkyEmit(finer, c, ca, bc);
        }
        triangles.swap(finer);
    }
    return triangles;
}

std::vector<Vector3f> BuildSkySphereTriangles()
{
    // The wider band is refined first and the narrower one on its result, so the triangles get
    // smaller in steps towards the horizon.
    return RefineSkyHorizon(RefineSkyHorizon(SubdivideSkyOctahedron(), 0.5f), 0.25f);
}

// The depth of a point at view distance d becomes about 0.999999 - 0.02 x near / d. It is -1 at d
// = near / 100 and stays just under 1 however far the point lies, so the large sky is not cut off
// at a far plane. With near 0.3 the last entry is about -0.006. The -1 in the fourth row makes w
// grow with distance even if the base is the identity.
Matrix4x4f SkyboxProjectionMatrix(const Matrix4x4f& base, float nearClip)
{
    Matrix4x4f projection = base;
    projection.Get(2, 2) = -0.99999899f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = nearClip * 0.01f * -1.999999f;
    return projection;
}

void SkyboxMatricesForCamera(const Camera& camera, Matrix4x4f& world, Matrix4x4f& projection)
{
    // The unit geometry is scaled to ten times the far distance and centred on the camera, so with
    // far 1000 it reaches 10000 units out and moves along with the camera. This works only
    // together with the projection below, which has no far limit.
    const float scale = camera.GetFar() * 10.0f;
    world.SetScale(Vector3f(scale, scale, scale));
    const Vector3f position = camera.GetPosition();
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    Matrix4x4f base;
    // Parallel rays would show a single direction of the sky, so an orthographic camera starts
    // from the identity, which SkyboxProjectionMatrix turns into a perspective view of about 90
    // degrees.
    if (camera.GetOrthographic())
        base.SetIdentity();
    else
        base = camera.CalculateProjectionWithNear(camera.GetNear() * 0.01f);
    projection = SkyboxProjectionMatrix(base, camera.GetNear());
}

void SetupSkyboxLighting(GfxDevice& device)
{
    // The values used without a sun: a fixed direction and no colour. A sun without a transform
    // keeps this direction but still gives its colour.
    Vector3f direction(0, 0, -1);
    ColorRGBAf colour(0, 0, 0, 0);
    RenderSettings* settings = GetRenderSettingsPtr();
    if (Light* sun = settings != nullptr ? settings->GetSun() : nullptr) {
        Vexil::GameObject* gameObject = sun->GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        if (transform != nullptr)
            direction = transform->TransformDirection(Vector3f(0, 0, -1));
        // While a reflection probe renders, the direction is still set but the colour stays 0, so
        // the sun adds no light to the sky the probe captures.
        if (!ReflectionProbeRenderScope::Active())
            colour = sun->GetFinalColor();
    }
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    const LightBuiltinIndices& builtins = LightBuiltins();
    // The vector points from the scene towards the sun, the reverse of the light's forward axis; w
    // = 0 marks it as a direction.
    params.SetVectorParam(builtins.lightPosition, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    params.SetVectorParam(builtins.lightColor, Vector4f(colour.r, colour.g, colour.b, colour.a));
    device.DisableLights(0);
    // The sky takes no ambient: the harmonics the objects drawn before it left are cleared.
    for (const BuiltinShaderVector index : builtins.harmonics)
        params.SetVectorParam(index, Vector4f(0, 0, 0, 0));
}

// The face number selects both the pass and the vertex range, so pass order and table order must
// agree. A number outside 0 to 5 draws nothing.
void DrawSkyboxFace(Vexil::Material& material, int face)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || face < 0 || face > 5)
        return;
    // If the buffer cannot be created the pointer stays null, so a later draw tries again.
    if (s_SkyFaceBuffer == nullptr) {
        s_SkyFaceBuffer = device->CreateVertexBuffer();
        if (s_SkyFaceBuffer == nullptr)
            return;
        const std::array<SkyFaceVertex, 36> vertices = SkyFaceVertices();
        device->UpdateVertexBuffer(s_SkyFaceBuffer, 0, 0, sizeof(vertices), vertices.data(), 0);
    }
    Shader* shader = nullptr;
    int subShader = 0;
    const std::vector<Tessary::Pass*>* passes = SkyPasses(material, shader, subShader);
    // The size is tested before the pass is read, since a material can be given here whose shader
    // has fewer passes than the face number.
    if (passes == nullptr || size_t(face) >= passes->size() ||
        (*passes)[size_t(face)]->kind == Tessary::Pass::kNeverSupported)
        return;
    const ShaderChannelAssignment* channels = ApplySkyPass(material, shader, face);
    if (channels == nullptr)
        return;
    // Face 3, for example, draws the six vertices from 18 on.
    DrawSkyBuffer(*device, s_SkyFaceBuffer, sizeof(SkyFaceVertex), 2, UInt32(face * 6), 6, *channels);
}

void DrawSkyboxMesh(Vexil::Material& material)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    if (s_SkySphereBuffer == nullptr) {
        s_SkySphereBuffer = device->CreateVertexBuffer();
        if (s_SkySphereBuffer == nullptr)
            return;
        // Runs only for the first sphere draw; the subdivision and its temporary vectors are not
        // needed once the buffer is filled.
        const std::vector<Vector3f> triangles = BuildSkySphereTriangles();
        std::vector<SkySphereVertex> vertices(triangles.size());
        for (size_t i = 0; i < triangles.size(); ++i) {
            SkySphereVertex& v = vertices[i];
            std::memcpy(v.position, &triangles[i].x, sizeof(v.position));
            std::memset(v.colour, 255, sizeof(v.colour));
            // On the unit sphere the position is also the direction from the centre, so it serves
            // as a three-part texture coordinate.
            std::memcpy(v.uv, &triangles[i].x, sizeof(v.uv));
        }
        device->UpdateVertexBuffer(s_SkySphereBuffer, 0, 0, vertices.size() * sizeof(SkySphereVertex), vertices.data(),
                                   0);
        s_SkySphereVertexCount = UInt32(vertices.size());
    }
    Shader* shader = nullptr;
    int subShader = 0;
    const std::vector<Tessary::Pass*>* passes = SkyPasses(material, shader, subShader);
    if (passes == nullptr)
        return;
    // The whole sphere is drawn again for each pass that qualifies. Passes with other light modes
    // are skipped, and so is one that cannot be applied, without ending the loop.
    for (size_t i = 0; i < passes->size(); ++i) {
        const Tessary::Pass& pass = *(*passes)[i];
        const bool skyMode = pass.lightMode == Tessary::kLightModeAlways ||
                             pass.lightMode == Tessary::kLightModeVertex ||
                             pass.lightMode == Tessary::kLightModeForwardBase;
        if (!skyMode || pass.kind == Tessary::Pass::kNeverSupported)
            continue;
        if (const ShaderChannelAssignment* channels = ApplySkyPass(material, shader, int(i)))
            DrawSkyBuffer(*device, s_SkySphereBuffer, sizeof(SkySphereVertex), 3, 0, s_SkySphereVertexCount, *channels);
    }
}

// The current matrices are captured before the world and projection matrices are replaced, and the
// saved object lives until the draw is done. The view matrix is not set here, so the caller must
// have set it for this camera.
void DrawSkybox(Vexil::Material* material, const Camera& camera)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    // The platform's screen asks for no finite sky: the sky always lies at the far plane.
    SavedDeviceMatrices saved(*device);
    Matrix4x4f world, projection;
    SkyboxMatricesForCamera(camera, world, projection);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);
    SetupSkyboxLighting(*device);
    DrawSkyboxPasses(*material);
}

// Sets neither matrices nor lighting, so a direct caller has to do that first.
void DrawSkyboxPasses(Vexil::Material& material)
{
    Shader* shader = nullptr;
    int subShader = 0;
    const std::vector<Tessary::Pass*>* passes = SkyPasses(material, shader, subShader);
    if (passes == nullptr)
        return;
    // Exactly six passes mean a cube, one pass per face; any other count goes to the sphere.
    if (passes->size() == 6) {
        for (int face = 0; face < 6; ++face)
            DrawSkyboxFace(material, face);
    } else {
        DrawSkyboxMesh(material);
    }
}

// The device deletes the buffers, so the call has to come while it still exists. The pointers and
// the count are reset in either case, and the next draw builds new buffers.
void ReleaseSkyboxBuffers()
{
    if (GfxDevice* device = GetUncheckedGfxDevice()) {
        if (s_SkyFaceBuffer != nullptr)
            device->DeleteVertexBuffer(s_SkyFaceBuffer);
        if (s_SkySphereBuffer != nullptr)
            device->DeleteVertexBuffer(s_SkySphereBuffer);
    }
    s_SkyFaceBuffer = nullptr;
    s_SkySphereBuffer = nullptr;
    s_SkySphereVertexCount = 0;
}
