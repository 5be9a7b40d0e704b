#pragma once
// ParticleRenderer (26, renderer type 5): draws the legacy particles of the emitter on its game object as one
// quad per particle built in camera space (billboards, stretched along the velocity or back along the trail,
// horizontal or vertical), with texture-sheet frames, a screen-relative size limit and an optional back-to-front
// sort of the emitter's own array. It is in the scene while the emitter has particles. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"

#include <type_traits>

enum LegacyParticleRenderMode : int32_t {
    kLegacyBillboard = 0,
    kLegacyStretched = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretchedTrail = 3,
    kLegacyHorizontalBillboard = 4,
    kLegacyVerticalBillboard = 5,
};

// Position (camera space), normal, colour, texcoord 0: channel mask 15.
struct LegacyParticleVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyParticleVertex) == 36, "36 bytes per legacy particle vertex");

struct LegacyUVFrame {
    float x, y, width, height;
};

// The stored "UVAnimation" record.
struct LegacyUVAnimation {
    int32_t xTile = 1;
    int32_t yTile = 1;
    float cycles = 1.0f;
    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 0x800);
        transfer.Transfer(yTile, "y Tile", 0x800);
        transfer.Transfer(cycles, "cycles", 0x800);
    }
};

// What the quad writer needs besides the particles.
struct LegacyQuadSettings {
    int32_t mode = kLegacyBillboard;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float cameraVelocityScale = 0.0f;
    Vector3f cameraVelocity{0.0f, 0.0f, 0.0f};  // in the particles' space
    bool orthographic = false;
    float sizeLimit = 1e30f;  // L: the far plane's world width x max particle size
    float farClip = 1.0f;
    Vector3f right{1.0f, 0.0f, 0.0f}, up{0.0f, 0.0f, 1.0f};  // the axis-aligned modes' axes
    const LegacyUVFrame* frames = nullptr;
    int32_t frameCount = 0;
    float cycles = 1.0f;
};

// Four vertices per particle into out, in array order, with M taking particle positions to camera space.
void WriteLegacyParticleQuads(const LegacyParticle* particles, size_t count, const Matrix4x4f& M,
                              const LegacyQuadSettings& settings, LegacyParticleVertex* out);
// Sorts the particles by ascending depth key (the third row of M's rotation with the position), keeping the
// order of equal keys: the order an exchange sort by the same key gives.
void SortLegacyParticlesBackToFront(LegacyParticleArray& particles, const Matrix4x4f& M);

class ParticleRenderer : public Renderer {
    VEXIL_DECLARE_OBJECT_CLASS(ParticleRenderer, Renderer)
public:
    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void UpdateTransformInfo() override;
    void RefreshSceneRegistration() override;
    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;

    // At the end of the emitter's frame: queued for a scene-registration refresh.
    void MarkForUpdate() { SetInGlobalRendererList(true); }
    // Tiles of 0 or less become 1; a table of x x y frames unless that is one frame or too large.
    void GenerateUVFrames();
    int32_t GetUVFrameCount() const { return m_UVFrameCount; }
    const LegacyUVFrame* GetUVFrames() const { return m_UVFrames.empty() ? nullptr : m_UVFrames.data(); }

    int32_t m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    LegacyUVAnimation m_UVAnimation;
    float m_CameraVelocityScale = 0.0f;

private:
    int32_t m_UVFrameCount = 0;
    dynamic_array<LegacyUVFrame> m_UVFrames;
};

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 0x800);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // The first stored form kept only the x tiles, as an animated texture count.
        if (!transfer.StoredVersionIs(2)) {
            transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
            return;
        }
    }
    transfer.Transfer(m_UVAnimation, "UV Animation");
}
