#pragma once
// RenderingCommandBuffer: a recorded list of rendering commands (draw a renderer or a mesh, switch render
// targets, blit, clear, temporary render textures, global shader properties) that a camera executes at one of
// its camera events. The stream is a byte array of commands, each an int32 kind at a 4-byte-aligned offset
// followed by its payload at the next 4-byte-aligned offset; objects are referred to by instance ID. Buffers are
// shared between camera lists through an atomic reference count. Main thread, except the count.
//
// CameraCommandBuffers: the 21 event lists of one camera (CameraEvent), executed by the render loops at fixed
// points.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class MaterialPropertyBlock;
class RenderTexture;
namespace Tessary {
struct GlobalProperties;
}

enum RenderCommandKind : int32_t {
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandSetRenderTarget = 2,
    kRenderCommandSetRenderTargetMultiple = 3,
    kRenderCommandBlit = 4,
    kRenderCommandClearTargets = 5,
    kRenderCommandAcquireTemporaryTexture = 6,
    kRenderCommandFreeTemporaryTexture = 7,
    kRenderCommandSetGlobalFloat = 8,
    kRenderCommandSetGlobalVector = 9,
    kRenderCommandSetGlobalMatrix = 10,
    kRenderCommandSetGlobalTexture = 11,
    kRenderCommandKindCount = 12,
};

// The points of a camera's render where the command buffers of its lists run (the index of each list), in the
// order a render passes them. The two skybox events run around the sky of a camera that clears to it.
enum CameraEvent : int32_t {
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,  // the pre-pass's normals or the deferred path's G-buffer
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventCount = 21,
};

// What a render-target reference names besides a texture: resolved against the camera being rendered.
enum BuiltinRenderTextureType : int32_t {
    kBuiltinTargetNone = 0,           // the property name (a temporary of the buffer), or with -1 the texture
    kBuiltinTargetCurrentActive = 1,  // the active render texture (null: the back buffer)
    kBuiltinTargetCameraTarget = 2,   // the camera's current target texture (null: the back buffer)
    kBuiltinTargetFirstLoopSlot = 3,  // 3 to 13: the render loop's built-in textures by slot
    kBuiltinTargetLastLoopSlot = 13,
};

struct RenderTargetRef {
    int32_t texture = 0;  // instance ID of a texture
    int32_t builtin = kBuiltinTargetNone;
    int32_t name = -1;  // property name ID

    static RenderTargetRef Texture(int32_t instanceID) { return {instanceID, kBuiltinTargetNone, -1}; }
    static RenderTargetRef Builtin(int32_t type) { return {0, type, -1}; }
    static RenderTargetRef Temporary(int32_t nameID) { return {0, kBuiltinTargetNone, nameID}; }
};

class RenderingCommandBuffer {
public:
    // With one reference, held by the caller.
    explicit RenderingCommandBuffer(const char* name);
    RenderingCommandBuffer(const RenderingCommandBuffer&) = delete;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the buffer when the last reference goes (its temporaries go back to the pool).
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    const std::string& GetName() const { return m_Name; }
    const std::vector<uint8_t>& GetCommands() const { return m_Commands; }
    size_t GetTemporaryCount() const { return m_Temporaries.size(); }
    // Empties the stream (the temporaries stay held).
    void ClearCommands() { m_Commands.clear(); }

    // ---- Recording ----
    // Pass -1 draws every pass of the material.
    void DrawRenderer(int32_t renderer, int32_t material, int16_t materialSlot, int16_t pass);
    // The block (may be null or empty) is copied into the stream.
    void DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int16_t subMesh, int16_t pass,
                  const MaterialPropertyBlock* properties);
    void SetRenderTarget(const RenderTargetRef& target);
    // At most 8 colour targets.
    void SetRenderTargetMultiple(const RenderTargetRef* colors, int32_t count, const RenderTargetRef& depth);
    // Material 0: a plain copy.
    void Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t material, int16_t pass);
    // flags: 1 colour, 2 depth, 4 stencil.
    void ClearTargets(const float color[4], int32_t flags, float depth, int32_t stencil);
    // A width or height below 1 takes the camera's pixel size. depthBuffer: 0 none, 1 16-bit, 2 24-bit;
    // readWrite: 0 default, 1 linear, 2 sRGB.
    void AcquireTemporaryTexture(int32_t name, int32_t width, int32_t height, int32_t format, int32_t depthBuffer,
                                 int32_t filterMode, int32_t readWrite, int32_t antiAliasing);
    void FreeTemporaryTexture(int32_t name);
    void SetGlobalFloat(int32_t name, float value);
    void SetGlobalVector(int32_t name, const Vector4f& value);
    void SetGlobalMatrix(int32_t name, const Matrix4x4f& value);
    void SetGlobalTexture(int32_t name, const RenderTargetRef& texture);
    // Raw words, for streams recorded elsewhere.
    void AppendInt(int32_t value);
    void AppendFloat(float value);

    // ---- Running ----
    // Runs the stream against the device with the globals as the sheet; the device matrices, stencil switch
    // and render targets are as before afterwards.
    void Execute(Tessary::GlobalProperties& globals);
    // True when the reference resolves; texture null then means the back buffer. A failure is logged once per
    // distinct text.
    bool ResolveRenderTarget(int32_t builtin, int32_t name, const char* context, RenderTexture*& texture) const;
    void ReleaseTemporaryRenderTextures();

private:
    ~RenderingCommandBuffer();
    template <class T>
    void Append(const T& value);
    void AppendTarget(const RenderTargetRef& target);
    void AlignTo4() { m_Commands.resize((m_Commands.size() + 3) & ~size_t(3)); }

    struct Temporary {
        int32_t name;
        RenderTexture* texture;
    };
    std::vector<uint8_t> m_Commands;
    std::vector<Temporary> m_Temporaries;
    std::string m_Name;
    std::atomic<int32_t> m_RefCount{1};
};

class CameraCommandBuffers {
public:
    static constexpr int kEventCount = kCameraEventCount;

    CameraCommandBuffers() = default;
    ~CameraCommandBuffers() { RemoveAll(); }
    CameraCommandBuffers(const CameraCommandBuffers&) = delete;
    CameraCommandBuffers& operator=(const CameraCommandBuffers&) = delete;

    // The list takes a reference; an event that is no CameraEvent is refused (logged).
    void Add(int event, RenderingCommandBuffer& buffer);
    // Every occurrence of the buffer in the event's list.
    void Remove(int event, const RenderingCommandBuffer& buffer);
    void RemoveEvent(int event);
    void RemoveAll();
    const std::vector<RenderingCommandBuffer*>& Get(int event) const { return m_Lists[event]; }
    // Every buffer of the event, in list order.
    void Execute(int event, Tessary::GlobalProperties& globals) const;
    // After each render: every buffer's temporaries back to the pool.
    void ReleaseTemporaries() const;

private:
    std::vector<RenderingCommandBuffer*> m_Lists[kEventCount];
};
