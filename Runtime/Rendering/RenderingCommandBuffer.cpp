/*
 * Records rendering commands as a flat byte stream and plays them back later against the graphics
 * device. Each recording method writes a command kind followed by its arguments; Execute walks the
 * stream with a reader that must take the same fields in the same order and sizes, so the two
 * sides change together. Objects are stored as instance IDs and looked up at playback, while
 * targets may also name a built-in texture or a temporary acquired by an earlier command.
 * Temporaries outlast a single run and stay with the buffer until freed. The camera lists at the
 * end hold counted references to buffers per event.
 */
#include "Runtime/Rendering/RenderingCommandBuffer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Rendering/DrawUtil.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <cstdio>
#include <cstring>

namespace {

template <class... Args>
void LogOnce(int32_t mode, const char* format, Args... args)
{
    // Longer text is cut by snprintf to 1023 characters plus the terminator, so a long buffer name
    // shortens the message and does not overflow it.
    char message[1024];
    std::snprintf(message, sizeof(message), format, args...);
    LogMessageOnce(message, mode, 0);
}

// Reads the stream; a read past its end stops the walk.
class CommandReader {
public:
    explicit CommandReader(const std::vector<uint8_t>& stream) : m_Data(stream.data()), m_Size(stream.size()) {}
    bool AtEnd() const { return m_Offset >= m_Size || m_Overrun; }
    bool Overrun() const { return m_Overrun; }
    // Rounds up to the next multiple of four, matching the padding put in front of each command
    // kind. A recorded blit is 34 bytes long, so a following command starts at offset 36, not 34.
    void Align() { m_Offset = (m_Offset + 3) & ~size_t(3); }
    template <class T>
    T Read()
    {
        T value{};
        // A short read returns a zeroed value and moves the offset to the end, so later reads come
        // back zeroed too. Callers can therefore read a whole argument list first and test Overrun
        // once, before acting on it.
        if (m_Offset + sizeof(T) > m_Size) {
            m_Overrun = true;
            m_Offset = m_Size;
            return value;
        }
        std::memcpy(&value, m_Data + m_Offset, sizeof(T));
        m_Offset += sizeof(T);
        return value;
    }
    RenderTargetRef ReadTarget()
    {
        // Same field order as AppendTarget.
        RenderTargetRef target;
        target.texture = Read<int32_t>();
        target.builtin = Read<int32_t>();
        target.name = Read<int32_t>();
        return target;
    }
    Matrix4x4f ReadMatrix()
    {
        Matrix4x4f matrix;
        for (int i = 0; i < 16; ++i)
            matrix.m_Data[i] = Read<float>();
        return matrix;
    }
    // Bytes of the stream, copied out.
    void ReadBytes(void* destination, size_t size)
    {
        // On a short stream the destination is left untouched, so the caller has to test Overrun
        // before using it.
        if (m_Offset + size > m_Size) {
            m_Overrun = true;
            m_Offset = m_Size;
            return;
        }
        std::memcpy(destination, m_Data + m_Offset, size);
        m_Offset += size;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
    bool m_Overrun = false;
};

RenderTexture* ReferencedRenderTexture(int32_t instanceID) { return PPtr<RenderTexture>::FromInstanceID(instanceID); }

// Each pass of the material (-1: all) that applies, with its channels.
template <class Draw>
void ForEachPass(Vexil::Material& material, int pass, Tessary::GlobalProperties& globals, const char* what, Draw draw)
{
    const int passCount = material.GetPassCount();
    // Checked before the range is built, so a bad index draws nothing and is logged, while -1
    // stays valid as the request for all passes.
    if (pass < -1 || pass >= passCount) {
        LogOnce(kLogModeError, "RenderingCommandBuffer: invalid pass index %i in %s", pass, what);
        return;
    }
    // The range is half open. With three passes, -1 gives 0 to 3 and runs passes 0, 1 and 2; pass
    // 1 gives 1 to 2 and runs that one alone.
    const int first = pass == -1 ? 0 : pass;
    const int last = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < last; ++i) {
        // A null result means the pass does not apply, and the loop moves on to the next one. The
        // draw callback runs directly after SetPass, while that pass's state is current.
        if (const ShaderChannelAssignment* channels = material.SetPass(i, globals))
            draw(*channels);
    }
}

// DrawRenderer: the renderer's subset drawn with the material's pass (or all its passes), at its own matrix.
void RunDrawRenderer(CommandReader& reader, Tessary::GlobalProperties& globals)
{
    const int32_t rendererID = reader.Read<int32_t>();
    const int32_t materialID = reader.Read<int32_t>();
    const int16_t slot = reader.Read<int16_t>();
    const int16_t pass = reader.Read<int16_t>();
    Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(materialID);
    Renderer* renderer = PPtr<Renderer>::FromInstanceID(rendererID);
    // The arguments are already consumed here, so skipping a draw whose objects are gone leaves
    // the reader at the next command.
    if (material == nullptr || renderer == nullptr || material->GetShader() == nullptr)
        return;
    // Playback may come before the renderer's pending changes were applied. The cached transform
    // is refreshed first, because the world matrix read from it below would otherwise be out of
    // date.
    if (renderer->IsTransformDirty() || renderer->IsBoundsDirty()) {
        renderer->UpdateTransformInfo();
        renderer->ClearDirtyBytes();
    }
    const TransformInfo& info = renderer->GetTransformInfo();
    SetupObjectMatrix(info.worldMatrix, info.transformType);
    const int subset = renderer->GetSubsetIndex(slot);
    ForEachPass(*material, pass, globals, "DrawRenderer",
                [&](const ShaderChannelAssignment& channels) { renderer->Render(subset, channels); });
}

// DrawMesh: a mesh's sub-mesh at a matrix, with the property block written after it in the stream.
void RunDrawMesh(CommandReader& reader, GfxDevice& device, Tessary::GlobalProperties& globals)
{
    const Matrix4x4f matrix = reader.ReadMatrix();
    const int32_t meshID = reader.Read<int32_t>();
    const int32_t materialID = reader.Read<int32_t>();
    const int16_t subMesh = reader.Read<int16_t>();
    const int16_t pass = reader.Read<int16_t>();
    const int32_t entries = reader.Read<int32_t>();
    const int32_t floats = reader.Read<int32_t>();
    std::vector<MaterialPropertyBlock::Property> properties;
    std::vector<float> values;
    // The recorder writes block data only when both counts are positive, and this test has to
    // mirror that. Otherwise the reader would take the next command for property data, or the
    // reverse.
    if (entries > 0 && floats > 0) {
        properties.resize(size_t(entries));
        values.resize(size_t(floats));
        reader.ReadBytes(properties.data(), properties.size() * sizeof(properties[0]));
        reader.ReadBytes(values.data(), values.size() * sizeof(float));
    }
    // Nothing is looked up or drawn from a truncated command. The reader is then at its end, which
    // also finishes the loop in Execute.
    if (reader.Overrun())
        return;
    Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(materialID);
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(meshID);
    if (material == nullptr || mesh == nullptr)
        return;
    // The block is built over the two local vectors, which live until the function returns and so
    // cover each pass drawn below.
    const MaterialPropertyBlock block(properties.data(), properties.size(), values.data(), values.size());
    SetupObjectMatrix(matrix, 1);
    ForEachPass(*material, pass, globals, "DrawMesh", [&](const ShaderChannelAssignment& channels) {
        // Set again for each pass, after SetPass has run and just before the draw that uses it.
        device.SetMaterialProperties(block);
        DrawMeshRaw(channels, *mesh, subMesh);
    });
}

// SetRenderTargetMultiple: up to eight colour targets and a depth target. True when the targets changed.
bool RunSetRenderTargetMultiple(const RenderingCommandBuffer& buffer, CommandReader& reader, GfxDevice& device)
{
    // The clamp keeps the count within the eight-entry arrays below, whatever number the stream
    // holds.
    const int32_t count = std::max(0, std::min(reader.Read<int32_t>(), 8));
    RenderTargetRef colors[8];
    // All eight entries are read even when count is smaller, because the recorder always writes
    // eight. The command thus has a fixed size of 116 bytes: kind and count 8, three columns of
    // eight 96, depth target 12.
    for (RenderTargetRef& color : colors)
        color.texture = reader.Read<int32_t>();
    for (RenderTargetRef& color : colors)
        color.builtin = reader.Read<int32_t>();
    for (RenderTargetRef& color : colors)
        color.name = reader.Read<int32_t>();
    const RenderTargetRef depthTarget = reader.ReadTarget();
    bool resolved = true;
    RenderTexture* textures[8] = {};
    for (int i = 0; i < count; ++i) {
        textures[i] = ReferencedRenderTexture(colors[i].texture);
        // The &= does not short-circuit, so the remaining targets are still resolved after one
        // fails, and each missing one gets its own warning.
        resolved &=
            buffer.ResolveRenderTarget(colors[i].builtin, colors[i].name, "SetRenderTarget color buffer", textures[i]);
    }
    RenderTexture* depthTexture = ReferencedRenderTexture(depthTarget.texture);
    resolved &=
        buffer.ResolveRenderTarget(depthTarget.builtin, depthTarget.name, "SetRenderTarget depth buffer", depthTexture);
    // One unresolved target abandons the whole change; the targets that were active stay, and the
    // caller is told nothing changed.
    if (!resolved)
        return false;
    // A texture that cannot be rendered into stands for the back buffer.
    const auto usable = [](RenderTexture* texture) {
        if (texture == nullptr || !RenderTexture::IsEnabled())
            return false;
        // Create runs before the surfaces are asked for, since the test below depends on what the
        // texture has at that point.
        texture->Create();
        return texture->GetColorSurface() != nullptr || texture->GetDepthSurface() != nullptr;
    };
    RenderSurfaceBase* surfaces[8] = {};
    for (int i = 0; i < count; ++i) {
        // Colour and depth fall back separately. A texture with only a depth surface, used as a
        // colour target, gets the back buffer's colour surface here, yet can still serve as the
        // depth target.
        RenderSurfaceBase* own = usable(textures[i]) ? textures[i]->GetColorSurface() : nullptr;
        surfaces[i] = own != nullptr ? own : device.GetBackBufferColorSurface();
    }
    RenderSurfaceBase* ownDepth = usable(depthTexture) ? depthTexture->GetDepthSurface() : nullptr;
    RenderSurfaceBase* depth = ownDepth != nullptr ? ownDepth : device.GetBackBufferDepthSurface();
    // Stays null when there are no colour targets or when the first one fell back to the back
    // buffer.
    RenderTexture* first = count > 0 && usable(textures[0]) ? textures[0] : nullptr;
    RenderTexture::SetRenderTargets(count, surfaces, depth, first, 0, -1, 0);
    return true;
}

// Blit: a source (a target or any texture) into a destination, through a material's pass or a plain copy. True
// when it ran, which leaves the destination active.
bool RunBlit(const RenderingCommandBuffer& buffer, CommandReader& reader)
{
    const RenderTargetRef sourceRef = reader.ReadTarget();
    const RenderTargetRef destinationRef = reader.ReadTarget();
    const int32_t materialID = reader.Read<int32_t>();
    const int16_t pass = reader.Read<int16_t>();
    RenderTexture* sourceTexture = ReferencedRenderTexture(sourceRef.texture);
    const bool sourceResolved =
        buffer.ResolveRenderTarget(sourceRef.builtin, sourceRef.name, "Blit source", sourceTexture);
    Texture* source = sourceTexture;
    // The ID may belong to a texture that is not a render texture, so a null result is tried again
    // as a plain texture. Only the source gets this second lookup; a destination has to be a
    // render texture.
    if (source == nullptr)
        source = PPtr<Texture>::FromInstanceID(sourceRef.texture);
    RenderTexture* destination = ReferencedRenderTexture(destinationRef.texture);
    // The destination is resolved first in this condition, so a command with both ends missing
    // warns about both before it is dropped.
    if (!buffer.ResolveRenderTarget(destinationRef.builtin, destinationRef.name, "Blit destination", destination) ||
        !sourceResolved)
        return false;
    // A material that is absent or no longer found selects the plain copy, and the recorded pass
    // is then ignored.
    if (Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(materialID))
        BlitWithMaterial(source, destination, *material, pass, true, -1);
    else
        BlitTexture(source, destination);
    return true;
}

}  // namespace

RenderingCommandBuffer::RenderingCommandBuffer(const char* name) : m_Name(name != nullptr ? name : "") {}

// Textures still held from the last run go back to the pool here; without this they would stay
// taken after the buffer is gone.
RenderingCommandBuffer::~RenderingCommandBuffer() { ReleaseTemporaryRenderTextures(); }

void RenderingCommandBuffer::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
    // acquire-release order makes writes done by other threads before their own release visible to
    // the thread that deletes.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

// ---- Recording ----

template <class T>
void RenderingCommandBuffer::Append(const T& value)
{
    // Appends the raw bytes with no padding, so T must be trivially copyable. The copy goes
    // through memcpy because the offset need not suit T's alignment, as after a single 16-bit
    // value.
    const size_t offset = m_Commands.size();
    m_Commands.resize(offset + sizeof(T));
    std::memcpy(m_Commands.data() + offset, &value, sizeof(T));
}

void RenderingCommandBuffer::AppendInt(int32_t value)
{
    // Padding comes before the value. Recording methods open with this call to write the command
    // kind, which puts each command at the four-byte boundary that Execute aligns to before
    // reading.
    AlignTo4();
    Append(value);
}

void RenderingCommandBuffer::AppendFloat(float value)
{
    AlignTo4();
    Append(value);
}

void RenderingCommandBuffer::AppendTarget(const RenderTargetRef& target)
{
    Append(target.texture);
    Append(target.builtin);
    Append(target.name);
}

void RenderingCommandBuffer::DrawRenderer(int32_t renderer, int32_t material, int16_t materialSlot, int16_t pass)
{
    // The IDs and not the objects are stored, so recording keeps nothing alive and an object
    // destroyed before playback turns the command into a no-op. The two 16-bit values fill one
    // four-byte unit, making 16 bytes in all.
    AppendInt(kRenderCommandDrawRenderer);
    Append(renderer);
    Append(material);
    Append(materialSlot);
    Append(pass);
}

void RenderingCommandBuffer::DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int16_t subMesh,
                                      int16_t pass, const MaterialPropertyBlock* properties)
{
    // The fixed part takes 88 bytes: kind 4, matrix 64, two IDs 8, sub-mesh and pass 4, two counts
    // 8. The property entries and then their floats follow it when there are any.
    AppendInt(kRenderCommandDrawMesh);
    for (float value : matrix.m_Data)
        Append(value);
    Append(mesh);
    Append(material);
    Append(subMesh);
    Append(pass);
    const int32_t entries = properties != nullptr ? int32_t(properties->GetProperties().size()) : 0;
    const int32_t floats = properties != nullptr ? int32_t(properties->GetBuffer().size()) : 0;
    // A block lacking either entries or floats is recorded as two zero counts, the form playback
    // takes as no block data. Writing the real counts without the data would put the reader out of
    // step.
    const bool block = entries > 0 && floats > 0;
    Append(block ? entries : 0);
    Append(block ? floats : 0);
    if (!block)
        return;
    // The contents are copied into the stream, so the caller may change or destroy its property
    // block once recording returns.
    for (int32_t i = 0; i < entries; ++i)
        Append(properties->GetProperties()[i]);
    for (int32_t i = 0; i < floats; ++i)
        Append(properties->GetBuffer()[i]);
}

void RenderingCommandBuffer::SetRenderTarget(const RenderTargetRef& target)
{
    AppendInt(kRenderCommandSetRenderTarget);
    AppendTarget(target);
}

void RenderingCommandBuffer::SetRenderTargetMultiple(const RenderTargetRef* colors, int32_t count,
                                                     const RenderTargetRef& depth)
{
    // Clamped before use, so a negative count records no colour targets and a count of 12 records
    // the first eight.
    count = std::max(0, std::min(count, 8));
    AppendInt(kRenderCommandSetRenderTargetMultiple);
    Append(count);
    // Fields are stored in columns, eight textures, then eight built-in types, then eight names,
    // as playback reads them. Unused slots get filler values, and colors is not read past count.
    for (int i = 0; i < 8; ++i)
        Append(i < count ? colors[i].texture : 0);
    for (int i = 0; i < 8; ++i)
        Append(i < count ? colors[i].builtin : int32_t(kBuiltinTargetNone));
    for (int i = 0; i < 8; ++i)
        Append(i < count ? colors[i].name : -1);
    AppendTarget(depth);
}

void RenderingCommandBuffer::Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t material,
                                  int16_t pass)
{
    AppendInt(kRenderCommandBlit);
    AppendTarget(source);
    AppendTarget(destination);
    Append(material);
    // This lone 16-bit value leaves the stream at an odd multiple of two; the next command's kind
    // brings the padding.
    Append(pass);
}

void RenderingCommandBuffer::ClearTargets(const float color[4], int32_t flags, float depth, int32_t stencil)
{
    AppendInt(kRenderCommandClearTargets);
    for (int i = 0; i < 4; ++i)
        Append(color[i]);
    Append(flags);
    Append(depth);
    Append(stencil);
}

void RenderingCommandBuffer::AcquireTemporaryTexture(int32_t name, int32_t width, int32_t height, int32_t format,
                                                     int32_t depthBuffer, int32_t filterMode, int32_t readWrite,
                                                     int32_t antiAliasing)
{
    AppendInt(kRenderCommandAcquireTemporaryTexture);
    // Playback addresses these by position, from name at 0 and width at 1 to readWrite at 6 and
    // antiAliasing at 7, so reordering the list changes their meaning there.
    for (int32_t value : {name, width, height, format, depthBuffer, filterMode, readWrite, antiAliasing})
        Append(value);
}

void RenderingCommandBuffer::FreeTemporaryTexture(int32_t name)
{
    AppendInt(kRenderCommandFreeTemporaryTexture);
    Append(name);
}

void RenderingCommandBuffer::SetGlobalFloat(int32_t name, float value)
{
    AppendInt(kRenderCommandSetGlobalFloat);
    Append(name);
    Append(value);
}

void RenderingCommandBuffer::SetGlobalVector(int32_t name, const Vector4f& value)
{
    AppendInt(kRenderCommandSetGlobalVector);
    Append(name);
    for (int i = 0; i < 4; ++i)
        Append(value[i]);
}

void RenderingCommandBuffer::SetGlobalMatrix(int32_t name, const Matrix4x4f& value)
{
    AppendInt(kRenderCommandSetGlobalMatrix);
    Append(name);
    for (float element : value.m_Data)
        Append(element);
}

void RenderingCommandBuffer::SetGlobalTexture(int32_t name, const RenderTargetRef& texture)
{
    // The target is kept as a reference and resolved at playback, so a temporary can be bound by
    // name before any texture exists for it.
    AppendInt(kRenderCommandSetGlobalTexture);
    Append(name);
    AppendTarget(texture);
}

// ---- Running ----

bool RenderingCommandBuffer::ResolveRenderTarget(int32_t builtin, int32_t name, const char* context,
                                                 RenderTexture*& texture) const
{
    // The texture argument works both ways: it arrives holding the directly referenced texture, or
    // null, and is replaced when the target is a built-in or a temporary. A built-in type takes
    // precedence over the name.
    if (builtin >= kBuiltinTargetCurrentActive && builtin <= kBuiltinTargetLastLoopSlot) {
        CameraManager* cameras = GetCameraManagerPtr();
        Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        texture = nullptr;
        if (camera != nullptr) {
            if (builtin == kBuiltinTargetCameraTarget)
                texture = camera->GetCurrentTargetTexture();
            else if (builtin == kBuiltinTargetCurrentActive)
                texture = RenderTexture::GetActive();
            else
                texture = GetRenderingBuiltinTexture(*camera, builtin);
        }
        // Null is a valid answer for the active target and the camera's target, also when there is
        // no current camera. For the other built-ins it means the texture is not available, so the
        // command is refused with a warning.
        if (texture != nullptr || builtin == kBuiltinTargetCurrentActive || builtin == kBuiltinTargetCameraTarget)
            return true;
        LogOnce(kLogModeWarning, "CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                builtin, m_Name.c_str(), context);
        return false;
    }
    // A name of -1 means no temporary was asked for, and the texture the caller passed in stands,
    // null included.
    if (name == -1)
        return true;
    for (const Temporary& temporary : m_Temporaries) {
        if (temporary.name != name)
            continue;
        if (temporary.texture != nullptr) {
            texture = temporary.texture;
            return true;
        }
        // An entry without a texture records an acquisition that failed. The search ends there and
        // the name is reported as not found.
        break;
    }
    texture = nullptr;
    LogOnce(kLogModeWarning, "CommandBuffer: temporary render texture %s not found while executing %s (%s)",
            FastPropertyName::NameOf(name), m_Name.c_str(), context);
    return false;
}

void RenderingCommandBuffer::ReleaseTemporaryRenderTextures()
{
    if (m_Temporaries.empty())
        return;
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    for (const Temporary& temporary : m_Temporaries) {
        if (temporary.texture != nullptr)
            pool.Release(temporary.texture);
    }
    // Emptied so that a second call, from another event's list or the destructor, does not return
    // the same textures to the pool twice.
    m_Temporaries.clear();
}

// A flat dispatch on purpose: one case per command kind, each reading its own arguments from the stream, between
// the saving and the restoring of the targets the commands may change.
void RenderingCommandBuffer::Execute(Tessary::GlobalProperties& globals)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (m_Commands.empty() || device == nullptr)
        return;
    SavedDeviceMatrices savedMatrices(*device);
    RenderTexture* savedActive = RenderTexture::GetActive();
    // Kept between 1 and 8, so at least the first colour surface is saved and the array bound
    // holds: 0 active targets count as 1.
    const int savedCount = std::max(1, std::min(device->GetActiveRenderTargetCount(), 8));
    RenderSurfaceBase* savedColors[8] = {};
    for (int i = 0; i < savedCount; ++i)
        savedColors[i] = device->GetActiveRenderColorSurface(i);
    RenderSurfaceBase* savedDepth = device->GetActiveRenderDepthSurface();
    // Pass stencil state is switched on for the whole run, and the earlier setting is put back at
    // the end.
    const bool savedStencil = Tessary::IsPassStencilEnabled();
    Tessary::SetPassStencilEnabled(true);

    bool targetChanged = false;
    // Starts as a value that is no command kind, so an error on the very first command does not
    // name a real predecessor.
    int32_t previous = kRenderCommandKindCount;
    CommandReader reader(m_Commands);
    while (!reader.AtEnd()) {
        reader.Align();
        const int32_t kind = reader.Read<int32_t>();
        if (reader.Overrun())
            break;
        if (kind < 0 || kind >= kRenderCommandKindCount) {
            LogOnce(kLogModeError, "Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", kind,
                    previous, m_Name.c_str());
            // The length of an unknown command cannot be known, so there is no way to find the
            // next one and the walk stops. This leaves only the loop; the restoring below still
            // runs.
            break;
        }
        reader.Align();
        switch (kind) {
        case kRenderCommandDrawRenderer:
            RunDrawRenderer(reader, globals);
            break;
        case kRenderCommandDrawMesh:
            RunDrawMesh(reader, *device, globals);
            break;
        case kRenderCommandSetRenderTarget: {
            const RenderTargetRef target = reader.ReadTarget();
            RenderTexture* texture = ReferencedRenderTexture(target.texture);
            // When the target cannot be resolved the active one stays, and the commands after it
            // draw there.
            if (ResolveRenderTarget(target.builtin, target.name, "SetRenderTarget", texture)) {
                RenderTexture::SetActive(texture, 0, -1, 0);
                targetChanged = true;
            }
            break;
        }
        case kRenderCommandSetRenderTargetMultiple:
            targetChanged |= RunSetRenderTargetMultiple(*this, reader, *device);
            break;
        case kRenderCommandBlit:
            targetChanged |= RunBlit(*this, reader);
            break;
        case kRenderCommandClearTargets: {
            float color[4];
            for (float& channel : color)
                channel = reader.Read<float>();
            const int32_t flags = reader.Read<int32_t>();
            const float depth = reader.Read<float>();
            const int32_t stencil = reader.Read<int32_t>();
            // Tested after the whole argument list is read, so a truncated command does not clear
            // with zeroed values.
            if (!reader.Overrun())
                device->Clear(UInt32(flags), color, depth, stencil);
            break;
        }
        case kRenderCommandAcquireTemporaryTexture: {
            int32_t values[8];
            for (int32_t& value : values)
                value = reader.Read<int32_t>();
            if (reader.Overrun())
                break;
            int32_t width = values[1], height = values[2];
            // One size below 1 replaces both. With a camera of 1920 by 1080 pixels, a request of
            // -1 by 256 becomes 1920 by 1080, not 1920 by 256. Without a current camera the
            // recorded numbers go on unchanged.
            if (width < 1 || height < 1) {
                CameraManager* cameras = GetCameraManagerPtr();
                if (Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr) {
                    const RectInt pixels = camera->GetPixelRectRounded();
                    width = pixels.width;
                    height = pixels.height;
                }
            }
            RenderTexture* texture = GetTemporaryRenderTexturePool().Get(
                width, height, values[4], RenderTextureFormat(values[3]), 0, values[6], values[7]);
            if (texture != nullptr) {
                texture->SetFilterMode(values[5]);
                // The texture is also published as a global shader property under its own name, so
                // materials can sample it without a separate command.
                globals.sheet.SetTexture(FastPropertyName(values[0]), texture);
            }
            // Kept beyond this run, so that a later run of the same buffer, for another event say,
            // can still refer to the name. An entry is added even when the pool returned no
            // texture.
            m_Temporaries.push_back({values[0], texture});
            break;
        }
        case kRenderCommandFreeTemporaryTexture: {
            const int32_t name = reader.Read<int32_t>();
            for (size_t i = 0; i < m_Temporaries.size(); ++i) {
                if (m_Temporaries[i].name != name)
                    continue;
                if (m_Temporaries[i].texture != nullptr)
                    GetTemporaryRenderTexturePool().Release(m_Temporaries[i].texture);
                // The last entry fills the gap, so order is not kept: freeing A from A, B, C
                // leaves C, B. The texture has to be released first, since its entry is
                // overwritten here. An unknown name frees nothing.
                m_Temporaries[i] = m_Temporaries.back();
                m_Temporaries.pop_back();
                break;
            }
            break;
        }
        case kRenderCommandSetGlobalFloat: {
            const int32_t name = reader.Read<int32_t>();
            const float value = reader.Read<float>();
            if (!reader.Overrun())
                globals.sheet.SetFloat(FastPropertyName(name), value);
            break;
        }
        case kRenderCommandSetGlobalVector: {
            const int32_t name = reader.Read<int32_t>();
            Vector4f value;
            for (int i = 0; i < 4; ++i)
                value[i] = reader.Read<float>();
            if (!reader.Overrun())
                globals.sheet.SetVector(FastPropertyName(name), value);
            break;
        }
        case kRenderCommandSetGlobalMatrix: {
            const int32_t name = reader.Read<int32_t>();
            const Matrix4x4f value = reader.ReadMatrix();
            if (!reader.Overrun())
                globals.sheet.SetMatrix(FastPropertyName(name), value);
            break;
        }
        case kRenderCommandSetGlobalTexture: {
            const int32_t name = reader.Read<int32_t>();
            const RenderTargetRef target = reader.ReadTarget();
            RenderTexture* texture = ReferencedRenderTexture(target.texture);
            // Overrun is tested first, so a truncated command neither resolves zeroed fields nor
            // logs a warning about them.
            if (!reader.Overrun() && ResolveRenderTarget(target.builtin, target.name, "SetGlobalTexture", texture))
                globals.sheet.SetTexture(FastPropertyName(name), texture);
            break;
        }
        default:
            break;
        }
        previous = kind;
    }
    // Needed only when a command reported a change. The surfaces are put back along with the
    // render texture that was active, so the caller goes on drawing where it did before.
    if (targetChanged)
        RenderTexture::SetRenderTargets(savedCount, savedColors, savedDepth, savedActive, 0, -1, 0);
    Tessary::SetPassStencilEnabled(savedStencil);
}

// ---- Camera event lists ----

void CameraCommandBuffers::Add(int event, RenderingCommandBuffer& buffer)
{
    VEXIL_FAIL_IF(event < 0 || event >= kEventCount, "Invalid camera event for a command buffer");
    // Each list entry owns one reference. Adding the same buffer twice makes two entries with two
    // references, and it then runs twice for the event.
    buffer.AddRef();
    m_Lists[event].push_back(&buffer);
}

void CameraCommandBuffers::Remove(int event, const RenderingCommandBuffer& buffer)
{
    if (event < 0 || event >= kEventCount)
        return;
    std::vector<RenderingCommandBuffer*>& list = m_Lists[event];
    for (size_t i = 0; i < list.size();) {
        // Removes every entry for this buffer, not just the first. The index stays put after an
        // erase because the next entry has moved into its place; advancing would skip adjacent
        // duplicates.
        if (list[i] == &buffer) {
            RenderingCommandBuffer* removed = list[i];
            list.erase(list.begin() + std::ptrdiff_t(i));
            removed->Release();
        } else {
            ++i;
        }
    }
}

void CameraCommandBuffers::RemoveEvent(int event)
{
    if (event < 0 || event >= kEventCount)
        return;
    std::vector<RenderingCommandBuffer*> list;
    // The entries are moved out first, so the event's list is already empty while the releases,
    // which may delete buffers, take place.
    list.swap(m_Lists[event]);
    for (RenderingCommandBuffer* buffer : list)
        buffer->Release();
}

void CameraCommandBuffers::RemoveAll()
{
    for (int event = 0; event < kEventCount; ++event)
        RemoveEvent(event);
}

void CameraCommandBuffers::Execute(int event, Tessary::GlobalProperties& globals) const
{
    if (event < 0 || event >= kEventCount)
        return;
    // Buffers run in the order they were added, so one can build on the targets and global
    // properties a previous one set.
    for (RenderingCommandBuffer* buffer : m_Lists[event])
        buffer->Execute(globals);
}

void CameraCommandBuffers::ReleaseTemporaries() const
{
    // Covers all events at once, and belongs after the last of them has run: a buffer listed under
    // two events may acquire a texture in the first and use it in the second. A buffer met again
    // has nothing left to release.
    for (const std::vector<RenderingCommandBuffer*>& list : m_Lists) {
        for (RenderingCommandBuffer* buffer : list)
            buffer->ReleaseTemporaryRenderTextures();
    }
}
