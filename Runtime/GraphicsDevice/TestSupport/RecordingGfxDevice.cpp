/*
 * Carries out the device slots on plain CPU memory: a slot may append its name to the record, keep
 * a value for the matching getter, do both, or do nothing. The buffer slots record first and then
 * go through four shared templates, so a call that is switched to fail still appears in the
 * record. DrawBuffers brings the parts together: it copies index and vertex bytes out of those
 * buffers, with the current view matrix, into one entry of draws. State objects and vertex
 * declarations are interned and live as long as the device, while a buffer lives until it is
 * passed to its delete slot.
 */
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"

#include "Runtime/GraphicsDevice/DynamicVBO.h"

#include <algorithm>
#include <cstring>

namespace {

// Returns the one state object for a description, making it on first use. Equal descriptions
// therefore give the same pointer, and a caller may compare states by address. Equality is byte
// for byte over the whole Desc, so padding inside it, if there is some, takes part too.
template <class State, class Desc>
const State* Intern(std::vector<std::unique_ptr<State>>& states, const Desc& desc)
{
    for (const auto& state : states)
        if (std::memcmp(&state->sourceState, &desc, sizeof(Desc)) == 0)
            return state.get();
    // The vector holds unique_ptrs, so when it grows only those move; state pointers handed out
    // earlier stay valid until the device is destroyed.
    states.push_back(std::make_unique<State>());
    states.back()->sourceState = desc;
    return states.back().get();
}

// Gives the byte vector behind a base-class buffer pointer. The primary template has no body, so
// only the two buffer kinds specialised below can be used. The casts are unchecked: the buffer
// must have come from a recording device's create slot.
template <class Buffer>
std::vector<UInt8>& Storage(Buffer* buffer);
template <>
std::vector<UInt8>& Storage(VertexBuffer* buffer)
{
    return static_cast<RecordingVertexBuffer*>(buffer)->data;
}
template <>
std::vector<UInt8>& Storage(IndexBuffer* buffer)
{
    return static_cast<RecordingIndexBuffer*>(buffer)->data;
}

}  // namespace

SInt32 RecordingGfxDevice::s_LiveBuffers = 0;

// The matrix getters may be called before a setter, so the three stored matrices start as
// identity. The world-view matrix needs no start value because its getter computes it.
RecordingGfxDevice::RecordingGfxDevice()
{
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // Both releases belong in this destructor and not in the base's: once it has finished, virtual
    // calls no longer reach this class's slots, and the vectors and counters those slots use are
    // gone.
    ReleaseBaseGPUObjects();
    ReleaseDynamicVBO();
}

// Matches whole names exactly: with BeforeDrawCall, DrawBuffers, BeforeDrawCall in the record,
// counting BeforeDrawCall gives 2 and counting Draw gives 0.
size_t RecordingGfxDevice::Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

// Forgets the calls and draws only. Live buffer counts, failure switches, matrices, render targets
// and the draw statistics carry on, so a test can clear after its set-up and still use what it set
// up.
void RecordingGfxDevice::ClearRecord()
{
    calls.clear();
    draws.clear();
}

void RecordingGfxDevice::Clear(UInt32, const float*, float, SInt32) { Record("Clear"); }
const DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return Intern(m_BlendStates, desc);
}
const DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return Intern(m_DepthStates, desc);
}
const DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return Intern(m_StencilStates, desc);
}
const DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return Intern(m_RasterStates, desc);
}
// The four state setters keep just their name: the state pointer, alpha reference and stencil
// reference are dropped. Nothing filters repeats here, so setting one state twice gives two
// entries.
void RecordingGfxDevice::SetBlendState(const DeviceBlendState*, float) { Record("SetBlendState"); }
void RecordingGfxDevice::SetRasterState(const DeviceRasterState*) { Record("SetRasterState"); }
void RecordingGfxDevice::SetDepthState(const DeviceDepthState*) { Record("SetDepthState"); }
void RecordingGfxDevice::SetStencilState(const DeviceStencilState*, SInt32) { Record("SetStencilState"); }
// sRGB write is ignored and reads back as off even after it was enabled; wireframe below behaves
// the same way.
void RecordingGfxDevice::SetSRGBWrite(bool) {}
bool RecordingGfxDevice::GetSRGBWrite() { return false; }
// This and the forced cull mode go into members inherited from the base and leave no entry in the
// record.
void RecordingGfxDevice::SetUserBackfaceMode(bool enable) { m_UserBackfaceMode = enable; }
void RecordingGfxDevice::SetForceCullMode(GfxCullMode mode) { m_ForcedCullMode = mode; }
void RecordingGfxDevice::SetWireframe(bool) {}
bool RecordingGfxDevice::GetWireframe() const { return false; }
void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    Record("SetWorldMatrix");
    m_World = matrix;
}
// View and projection changes are stored without a record entry, unlike the world matrix. The view
// can still be checked per draw, since DrawBuffers copies it.
void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix) { m_View = matrix; }
void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix) { m_Projection = matrix; }
// Computed on each call from the current view and world, so no setter has to mark it stale. The
// reference is to one shared member: a later call overwrites what an earlier caller still refers
// to, so copy the matrix to keep it.
const Matrix4x4f& RecordingGfxDevice::GetWorldViewMatrix() const
{
    MultiplyMatrices4x4(m_View.m_Data, m_World.m_Data, m_WorldView.m_Data);
    return m_WorldView;
}
const Matrix4x4f& RecordingGfxDevice::GetWorldMatrix() const { return m_World; }
const Matrix4x4f& RecordingGfxDevice::GetViewMatrix() const { return m_View; }
const Matrix4x4f& RecordingGfxDevice::GetProjectionMatrix() const { return m_Projection; }
// The projection is returned as it was set, with no conversion to a graphics API's clip space.
const Matrix4x4f& RecordingGfxDevice::GetDeviceProjectionMatrix() const { return m_Projection; }
void RecordingGfxDevice::SetOddNegativeScale(bool odd)
{
    Record("SetOddNegativeScale");
    oddNegativeScale = odd;
}
void RecordingGfxDevice::SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    const SInt32 rect[4] = {x, y, width, height};
    std::memcpy(m_Viewport, rect, sizeof(rect));
}
// The size is taken from the member because the rect parameter is really a pointer: sizeof(rect)
// here would give a pointer's size, not the 16 bytes of four SInt32. The caller must supply room
// for all four values.
void RecordingGfxDevice::GetViewport(SInt32 rect[4]) const { std::memcpy(rect, m_Viewport, sizeof(m_Viewport)); }
void RecordingGfxDevice::SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    const SInt32 rect[4] = {x, y, width, height};
    std::memcpy(m_Scissor, rect, sizeof(rect));
    // Setting a rectangle also turns the scissor on. Disabling clears only this flag, so
    // GetScissorRect still returns the last rectangle afterwards.
    m_ScissorEnabled = true;
}
void RecordingGfxDevice::DisableScissor() { m_ScissorEnabled = false; }
bool RecordingGfxDevice::IsScissorEnabled() const { return m_ScissorEnabled; }
void RecordingGfxDevice::GetScissorRect(SInt32 rect[4]) const { std::memcpy(rect, m_Scissor, sizeof(m_Scissor)); }
// No combiners are made; callers get a null handle, and the delete slot just resets the handle it
// is given.
TextureCombinersHandle RecordingGfxDevice::CreateTextureCombiners(SInt32, const Tessary::TextureStage*,
                                                                  const Tessary::PropertySheet*, bool, bool)
{
    return nullptr;
}
void RecordingGfxDevice::DeleteTextureCombiners(TextureCombinersHandle& combiners) { combiners = nullptr; }
void RecordingGfxDevice::SetTexture(ShaderType, SInt32, SInt32, TextureID, TextureDimension, float)
{
    Record("SetTexture");
}
void RecordingGfxDevice::SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, SInt32, bool,
                                          TextureColorSpace)
{
}
void RecordingGfxDevice::SetMaterialProperties(const MaterialPropertyBlock&) {}
bool RecordingGfxDevice::IsShaderActive(ShaderType) const { return false; }
void RecordingGfxDevice::DestroySubProgram(Tessary::SubProgram*) {}
void RecordingGfxDevice::DisableLights(SInt32) {}
// Passed on to the base's built-in light handling instead of being dropped, and not recorded.
void RecordingGfxDevice::SetLight(SInt32 light, const GfxVertexLight& data) { SetBuiltinLight(light, data); }
void RecordingGfxDevice::SetAmbient(const float*) {}

// Makes an empty buffer, links it into the base's bookkeeping and counts it twice: in this
// device's counter for its kind, passed as live, and in the total over all recording devices. A
// switched-on failure returns null before either count changes, so failed creations never look
// like leaks.
template <class Recording>
Recording* RecordingGfxDevice::NewBuffer(SInt32& live)
{
    if (failCreateBuffers)
        return nullptr;
    auto* buffer = new Recording();
    LinkBuffer(buffer);
    ++live;
    ++s_LiveBuffers;
    return buffer;
}

// Replaces the whole contents: the buffer becomes exactly size bytes, zeroed, then filled from
// data if there is any. A null data pointer thus reserves zeroed space to be written later through
// a mapping.
template <class Recording>
void RecordingGfxDevice::UpdateBuffer(Recording* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data)
{
    // Leaves before anything is touched, so the old bytes and the shape the base recorded still
    // agree with each other.
    if (failUpdateBuffers)
        return;
    buffer->data.assign(size, 0);
    if (data != nullptr)
        std::memcpy(buffer->data.data(), data, size);
    RecordBufferShape(buffer, usage, mode, size);
}

// Hands out a pointer straight into the buffer's vector, so writes take effect at once and the
// end-write slots have nothing to copy. The pointer is good until the next update, which may
// reallocate, or the delete. The range must fit the current size: in a 64-byte buffer, offset 48
// with size 16 maps, while size 17 gives null.
template <class Recording>
void* RecordingGfxDevice::MapBuffer(Recording* buffer, size_t offset, size_t size)
{
    if (failMapBuffers || offset + size > buffer->data.size())
        return nullptr;
    return buffer->data.data() + offset;
}

// Undoes NewBuffer. The unlinking comes first, while the object still exists, and live must be the
// same counter that the creation raised.
template <class Recording>
void RecordingGfxDevice::DeleteBuffer(Recording* buffer, SInt32& live)
{
    UnlinkBuffer(buffer);
    --live;
    --s_LiveBuffers;
    delete buffer;
}

IndexBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    Record("CreateIndexBuffer");
    return NewBuffer<RecordingIndexBuffer>(liveIndexBuffers);
}

void RecordingGfxDevice::UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size,
                                           const void* data, UInt32)
{
    Record("UpdateIndexBuffer");
    UpdateBuffer(static_cast<RecordingIndexBuffer*>(buffer), usage, mode, size, data);
}

void* RecordingGfxDevice::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    Record("BeginIndexBufferWrite");
    return MapBuffer(static_cast<RecordingIndexBuffer*>(buffer), offset, size);
}

void RecordingGfxDevice::EndIndexBufferWrite(IndexBuffer*, size_t) { Record("EndIndexBufferWrite"); }

void RecordingGfxDevice::DeleteIndexBuffer(IndexBuffer* buffer)
{
    Record("DeleteIndexBuffer");
    DeleteBuffer(static_cast<RecordingIndexBuffer*>(buffer), liveIndexBuffers);
}

VertexBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    Record("CreateVertexBuffer");
    return NewBuffer<RecordingVertexBuffer>(liveVertexBuffers);
}

void RecordingGfxDevice::UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size,
                                            const void* data, UInt32)
{
    Record("UpdateVertexBuffer");
    UpdateBuffer(static_cast<RecordingVertexBuffer*>(buffer), usage, mode, size, data);
}

void* RecordingGfxDevice::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    Record("BeginVertexBufferWrite");
    return MapBuffer(static_cast<RecordingVertexBuffer*>(buffer), offset, size);
}

void RecordingGfxDevice::EndVertexBufferWrite(VertexBuffer*, size_t) { Record("EndVertexBufferWrite"); }

void RecordingGfxDevice::DeleteVertexBuffer(VertexBuffer* buffer)
{
    Record("DeleteVertexBuffer");
    DeleteBuffer(static_cast<RecordingVertexBuffer*>(buffer), liveVertexBuffers);
}

// Interned like the states: an identical channel array returns the same declaration, owned by the
// device, so callers must not delete it.
VertexDeclaration* RecordingGfxDevice::GetVertexDeclaration(const ChannelInfoArray& channels)
{
    for (const auto& declaration : m_Declarations)
        if (std::memcmp(&declaration->channels, &channels, sizeof(channels)) == 0)
            return declaration.get();
    m_Declarations.push_back(std::make_unique<Declaration>());
    m_Declarations.back()->channels = channels;
    return m_Declarations.back().get();
}

// Takes a snapshot of the draw, because the caller's arrays and the buffers may be changed or
// reused before a test looks at it. BeforeDrawCall runs first and records itself, so each draw
// leaves BeforeDrawCall and then DrawBuffers in the record.
void RecordingGfxDevice::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                                     const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                                     const ShaderChannelAssignment& channels)
{
    BeforeDrawCall();
    Record("DrawBuffers");
    RecordedDraw draw;
    draw.indexBuffer = indexBuffer;
    draw.streams.assign(streams, streams + streamCount);
    draw.ranges.assign(ranges, ranges + rangeCount);
    draw.declaration = declaration;
    draw.channels = channels;
    draw.view = GetViewMatrix();
    if (indexBuffer != nullptr) {
        const std::vector<UInt8>& bytes = Storage(indexBuffer);
        for (SInt32 r = 0; r < rangeCount; ++r)
            for (UInt32 i = 0; i < ranges[r].indexCount; ++i) {
                // firstIndexByte is a byte offset and indices are 16-bit: with an offset of 12,
                // the third index (i = 2) is read from bytes 16 and 17, so the buffer needs at
                // least 18 bytes.
                const size_t at = ranges[r].firstIndexByte + size_t(i) * 2;
                // An index past the end of the buffer is kept as 0xFFFF instead of being read, so
                // the entry count still equals the sum of the ranges' index counts. A stored
                // 0xFFFF looks the same.
                UInt16 index = 0xFFFF;
                if (at + 2 <= bytes.size())
                    std::memcpy(&index, &bytes[at], 2);
                draw.indices.push_back(index);
            }
    }
    // The whole buffer of stream 0 is copied, not just the vertices the ranges use; further
    // streams keep only their descriptions.
    if (streamCount > 0 && streams[0].buffer != nullptr)
        draw.vertices = Storage(streams[0].buffer);
    draws.push_back(std::move(draw));
    ++m_Stats.drawCalls;
}

namespace {
// Fills in a surface on the heap, which DestroyRenderSurface frees.
RenderSurfaceBase* MakeSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples, bool color)
{
    auto* surface = new RenderSurfaceBase();
    surface->textureID = SInt32(texture);
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->colorSurface = color ? 1 : 0;
    return surface;
}
}  // namespace

RenderSurfaceBase* RecordingGfxDevice::CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                                SInt32 samples, SInt32, TextureDimension,
                                                                RenderTextureFormat, UInt32)
{
    return makeRenderSurfaces ? MakeSurface(texture, width, height, samples, true) : nullptr;
}
RenderSurfaceBase* RecordingGfxDevice::CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                                SInt32 samples, TextureDimension, DepthBufferFormat,
                                                                UInt32)
{
    return makeRenderSurfaces ? MakeSurface(texture, width, height, samples, false) : nullptr;
}
void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Back-buffer surfaces are not freed here, and neither is anything while makeRenderSurfaces is
    // off, so the switch must stay on until the surfaces made under it are destroyed. The caller's
    // pointer is cleared in every case.
    if (makeRenderSurfaces && surface != nullptr && surface->backBuffer == 0)
        delete surface;
    surface = nullptr;
}
void RecordingGfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    Record("SetRenderTargets");
    // The setup is copied, but the surfaces in it are not owned; the active-surface getters below
    // return these same pointers until the next call.
    m_Setup = setup;
}
void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) {}
void RecordingGfxDevice::DiscardContents(RenderSurfaceBase*) {}
RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderColorSurface(SInt32 index)
{
    // The bound is the size of the array, not the number of targets set, so a slot beyond
    // colorCount returns whatever the setup held there. A negative or too large index gives null.
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_Setup.color[index] : nullptr;
}
RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderDepthSurface() { return m_Setup.depth; }
SInt32 RecordingGfxDevice::GetActiveRenderTargetCount() { return m_Setup.colorCount; }
void RecordingGfxDevice::SetRenderSurfaceFlags(RenderSurfaceBase*, UInt32, UInt32) {}
void RecordingGfxDevice::UploadTexture2D(TextureID, TextureDimension, const UInt8*, SInt32, SInt32, SInt32,
                                         TextureFormat, SInt32, UInt32, TextureUsageMode, TextureColorSpace)
{
    Record("UploadTexture2D");
}
void RecordingGfxDevice::UploadTextureSubData2D(TextureID, const UInt8*, SInt32, SInt32, SInt32, SInt32, SInt32, SInt32,
                                                TextureFormat, TextureColorSpace)
{
}
void RecordingGfxDevice::UploadTextureCube(TextureID, const UInt8*, SInt32, SInt32, SInt32, TextureFormat, SInt32,
                                           UInt32, TextureColorSpace)
{
}
void RecordingGfxDevice::UploadTexture3D(TextureID, const UInt8*, SInt32, SInt32, SInt32, SInt32, TextureFormat, SInt32,
                                         UInt32)
{
}
void RecordingGfxDevice::DeleteTexture(TextureID) {}
// The device always reports itself usable, here and in IsValidState, so lost-context paths that
// depend on these answers are not entered.
bool RecordingGfxDevice::IsValidForRendering() { return true; }
void RecordingGfxDevice::BeginFrame()
{
    Record("BeginFrame");
    m_InsideFrame = true;
}
void RecordingGfxDevice::EndFrame()
{
    Record("EndFrame");
    m_InsideFrame = false;
}
void RecordingGfxDevice::PresentFrame() { Record("PresentFrame"); }
bool RecordingGfxDevice::IsValidState() { return true; }
void RecordingGfxDevice::FinishRendering() {}
// Screenshots and readbacks report failure and leave the caller's memory untouched.
bool RecordingGfxDevice::CaptureScreenshot(SInt32, SInt32, SInt32, SInt32, UInt8*) { return false; }
bool RecordingGfxDevice::ReadbackImage(PixelImageView&, SInt32, SInt32, SInt32, SInt32, SInt32, SInt32)
{
    return false;
}
void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, SInt32, SInt32, SInt32, SInt32)
{
}
void RecordingGfxDevice::BeforeDrawCall() { Record("BeforeDrawCall"); }
void RecordingGfxDevice::ReleaseResourcesForLostContext() {}
// The dynamic buffer is built on this device, so the slots it calls are the ones above. The
// destructor releases it through ReleaseDynamicVBO.
DynamicVBO* RecordingGfxDevice::CreateDynamicVBO() { return new GenericDynamicVBO(*this, 1, 0, 0); }
void RecordingGfxDevice::SetTextureCombinersThreadable(TextureCombinersHandle, const GfxTextureBinding*,
                                                       const Vector4f*, const Vector4f*)
{
}
void RecordingGfxDevice::SetShadersThreadable(GpuProgram* const*, const GpuProgramParameters* const*,
                                              const UInt8* const*)
{
}
void RecordingGfxDevice::BeforePluginRender()
{
    // Recorded before the base runs, so calls the base makes in turn appear after this name;
    // AfterPluginRender keeps the same order.
    Record("BeforePluginRender");
    GfxThreadableDevice::BeforePluginRender();
}
void RecordingGfxDevice::AfterPluginRender()
{
    Record("AfterPluginRender");
    GfxThreadableDevice::AfterPluginRender();
}
