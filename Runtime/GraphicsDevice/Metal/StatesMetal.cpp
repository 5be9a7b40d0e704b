// The Metal device's render state: interned descriptions, pipeline and depth-stencil states built once per key,
// and the draw path.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include <cstdio>

#include <algorithm>

namespace {

// Indexed by the engine's blend value, whose order differs from Metal's enumeration, so a plain
// cast would pick wrong factors. Value 5 gives SourceAlpha and value 10 gives OneMinusSourceAlpha.
// The eleven entries must match the bound tested in BlendFactor.
const MTL::BlendFactor kBlendFactors[] = {
    MTL::BlendFactorZero,
    MTL::BlendFactorOne,
    MTL::BlendFactorDestinationColor,
    MTL::BlendFactorSourceColor,
    MTL::BlendFactorOneMinusDestinationColor,
    MTL::BlendFactorSourceAlpha,
    MTL::BlendFactorOneMinusSourceColor,
    MTL::BlendFactorDestinationAlpha,
    MTL::BlendFactorOneMinusDestinationAlpha,
    MTL::BlendFactorSourceAlphaSaturated,
    MTL::BlendFactorOneMinusSourceAlpha,
};
// Indexed by the engine's compare value. Both ends of the table, 0 and 8, mean Always; value 4
// gives LessEqual. GetDepthStencil also treats a stencil function of 0 as "this face has no
// stencil test", so entry 0 is reached through depth states only.
const MTL::CompareFunction kCompare[] = {
    MTL::CompareFunctionAlways,   MTL::CompareFunctionNever,        MTL::CompareFunctionLess,
    MTL::CompareFunctionEqual,    MTL::CompareFunctionLessEqual,    MTL::CompareFunctionGreater,
    MTL::CompareFunctionNotEqual, MTL::CompareFunctionGreaterEqual, MTL::CompareFunctionAlways,
};
// Indexed by the topology of a draw range. Values 0 and 2 both draw a triangle list. DrawBuffers
// checks the range before it indexes the six entries.
const MTL::PrimitiveType kTopology[] = {
    MTL::PrimitiveTypeTriangle, MTL::PrimitiveTypeTriangleStrip, MTL::PrimitiveTypeTriangle,
    MTL::PrimitiveTypeLine,     MTL::PrimitiveTypeLineStrip,     MTL::PrimitiveTypePoint,
};

// A value past the table falls back to One instead of reading beyond the array.
MTL::BlendFactor BlendFactor(UInt8 v) { return v < 11 ? kBlendFactors[v] : MTL::BlendFactorOne; }
// No table is needed because the values 0 to 4 are cast straight to Metal's Add, Subtract,
// ReverseSubtract, Min and Max. Anything larger becomes Add.
MTL::BlendOperation BlendOp(UInt8 v) { return v < 5 ? MTL::BlendOperation(v) : MTL::BlendOperationAdd; }
MTL::CompareFunction Compare(UInt8 v) { return v < 9 ? kCompare[v] : MTL::CompareFunctionAlways; }
// Values 0 to 7 are cast unchanged, so the engine's numbering has to stay equal to Metal's. Larger
// values become Keep, which leaves the stencil buffer as it is.
MTL::StencilOperation StencilOp(UInt8 v) { return v < 8 ? MTL::StencilOperation(v) : MTL::StencilOperationKeep; }

// Turns a channel's component type and count into a Metal vertex format. Metal numbers the formats
// of one type consecutively, so the count is added to the first one: float with dimension 3 gives
// Float + 2, which is Float3.
MTL::VertexFormat AttributeFormat(const ChannelInfo& info)
{
    switch (info.format) {
    case kChannelFormatFloat:
        if (info.dimension >= 1 && info.dimension <= 4)
            return MTL::VertexFormat(MTL::VertexFormatFloat + info.dimension - 1);
        break;
    // Half floats start at two components here, so the offset is dimension - 2; a single half
    // component ends as Invalid.
    case kChannelFormatFloat16:
        if (info.dimension >= 2 && info.dimension <= 4)
            return MTL::VertexFormat(MTL::VertexFormatHalf2 + info.dimension - 2);
        break;
    // A color is four normalized bytes whatever dimension the record states.
    case kChannelFormatColor:
        return MTL::VertexFormatUChar4Normalized;
    case kChannelFormatByte:
        if (info.dimension >= 2 && info.dimension <= 4)
            return MTL::VertexFormat(MTL::VertexFormatUChar2 + info.dimension - 2);
        break;
    default:
        break;
    }
    return MTL::VertexFormatInvalid;
}

// The channel record of the default-attribute buffer: stream 4, offset 0, float, four components.
const ChannelInfo kDefaultAttributeChannel = {4, 0, kChannelFormatFloat, 4};

// The system's version is 8.1 or later (an empty or unreadable version counts as a current system).
bool IsSystemAtLeast81()
{
    const char* version = VexilGetSystemVersion();
    int major = 0, minor = 0;
    // One converted number is enough: "9" leaves minor at 0 and is read as 9.0. Only a string
    // without a leading number, or no string, takes the early return.
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) < 1)
        return true;
    // The minor number counts only when major is 8: 8.0 fails, 8.1 passes and 9.0 passes although
    // its minor is 0.
    return major > 8 || (major == 8 && minor >= 1);
}

// Returns the one state object that stands for a description, creating it on first use. The map
// holds smart pointers, so the object's address stays the same while the map grows. That lets the
// setters and the pipeline key compare states by pointer.
template <class Map, class Desc>
auto* Intern(Map& map, const Desc& desc)
{
    auto found = map.find(desc);
    if (found == map.end())
        found = map.emplace(desc, std::make_unique<typename Map::mapped_type::element_type>()).first;
    found->second->sourceState = desc;
    return found->second.get();
}

}  // namespace

// ---- Interned descriptions ----

const DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendStateDesc& desc)
{
    // Equal descriptions give the same pointer, which the map owns; callers keep it without
    // freeing it. The three functions below follow the same rule.
    return Intern(m_BlendStates, desc);
}
const DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return Intern(m_DepthStates, desc);
}
const DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return Intern(m_StencilStates, desc);
}
const DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return Intern(m_RasterStates, desc);
}

// Sets no dirty flag, because blending is part of the pipeline: DrawBuffers puts m_Blend into the
// key on each draw and notices a different pipeline there. The alpha reference is a shader
// parameter instead, copied into all four components.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    m_Blend = state;
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestReference,
                                        Vector4f(alphaRef, alphaRef, alphaRef, alphaRef));
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    // Comparing pointers is enough since raster states are interned. The flag makes the next
    // DrawBuffers send cull mode, winding, bias and fill mode again.
    if (state != m_Raster) {
        m_Raster = state;
        m_RasterDirty = true;
    }
}

// A forced mode replaces the cull mode of the raster state until it changes. The stored value -1
// means that nothing is forced, which is why the comparison is made on signed integers.
void GfxDeviceMetal::SetForceCullMode(GfxCullMode mode)
{
    if (SInt32(mode) != m_ForcedCullMode) {
        m_ForcedCullMode = mode;
        m_RasterDirty = true;
    }
}

// Takes part in the winding computed in DrawBuffers: turning it on reverses which side counts as
// the front.
void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    if (enable != m_UserBackfaceMode) {
        m_UserBackfaceMode = enable;
        m_RasterDirty = true;
    }
}

// A mirrored transform reverses the order in which a triangle's corners appear, so this flag also
// flips the winding at the next draw.
void GfxDeviceMetal::SetOddNegativeScale(bool oddNegativeScale)
{
    if (oddNegativeScale != m_OddNegativeScale) {
        m_OddNegativeScale = oddNegativeScale;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire != m_Wireframe) {
        m_Wireframe = wire;
        m_RasterDirty = true;
    }
}

// These values are added to the bias of the raster state at draw time and do not replace it. The
// flag is set even when the values are unchanged.
void GfxDeviceMetal::SetDepthBias(float constantBias, float slopeBias)
{
    m_ExtraBias = constantBias;
    m_ExtraSlopeBias = slopeBias;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state != m_Depth) {
        m_Depth = state;
        m_DepthStencilDirty = true;
    }
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, SInt32 stencilRef)
{
    // The reference value is compared too, because it is sent to the encoder together with the
    // depth-stencil state, under the same flag.
    if (state != m_Stencil || stencilRef != m_StencilRef) {
        m_Stencil = state;
        m_StencilRef = stencilRef;
        m_DepthStencilDirty = true;
    }
}

// The flag feeds three things that must all be refreshed: the projection matrix, the front-face
// winding and the depth-stencil key. Missing one of them would leave it set up for the old
// orientation.
void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    m_MatrixDirty |= kMatrixDirtyProjection;
    m_RasterDirty = m_DepthStencilDirty = true;
}

// ---- Pipeline and depth-stencil states ----

void GfxDeviceMetal::BuildPipelineKey(PipelineKey& key, VertexDeclarationMetal* declaration,
                                      const ShaderChannelAssignment& channels, const VertexStreamSource* streams,
                                      SInt32 streamCount) const
{
    // Fills in everything a pipeline depends on. Zeroing comes first so that entries not written
    // below, such as unused color formats, strides or a missing depth surface, have the same value
    // in every key.
    std::memset(&key, 0, sizeof(key));
    key.vertex = m_Programs[kShaderVertex];
    key.fragment = m_Programs[kShaderFragment];
    key.declaration = declaration;
    key.blend = m_Blend;
    key.targetMap = channels.targetMap;
    key.sourceMap = channels.sourceMap;
    // 255 marks an attribute without a source channel; it is stored as -1 so that later tests can
    // simply check the sign.
    for (int i = 0; i < kVertexAttributeCount; ++i)
        key.slots[i] = channels.channels[i] == 255 ? SInt8(-1) : SInt8(channels.channels[i]);
    // A stream without a buffer gets stride 0, and GetPipeline then writes no layout for it.
    for (SInt32 s = 0; s < std::min(streamCount, SInt32(4)); ++s)
        key.strides[s] = streams[s].buffer != nullptr ? UInt8(streams[s].stride & 0xff) : 0;
    // A missing surface or texture leaves format 0, Metal's Invalid, and GetPipeline does not set
    // up blending for such an attachment.
    for (SInt32 i = 0; i < m_Setup.count; ++i) {
        const RenderSurfaceMetal* surface = m_Setup.color[i];
        key.colorFormats[i] = surface != nullptr && surface->texture ? UInt64(surface->texture->pixelFormat()) : 0;
    }
    const RenderSurfaceMetal* first = m_Setup.color[0];
    // The sample count comes from the first color surface; without one it is 1.
    key.samples = first != nullptr ? first->samples : 1;
    const RenderSurfaceMetal* depth = m_Setup.depth;
    // A placeholder has nothing to render to, so the depth and stencil formats stay 0.
    if (depth != nullptr && !depth->IsPlaceholder()) {
        key.depthFormat = depth->texture ? UInt64(depth->texture->pixelFormat()) : 0;
        // The second texture of a depth surface is its stencil texture, as CreateSurface and
        // MetalSetSurfaceTextures set it up.
        key.stencilFormat = depth->secondTexture ? UInt64(depth->secondTexture->pixelFormat()) : 0;
        key.hasStencil = depth->secondTexture ? 1 : 0;
    }
    key.depthWrite = m_Depth != nullptr ? m_Depth->sourceState.depthWrite : 0;
    // One source channel in the slots 0 to 11 is enough to choose the fixed-function layout. The
    // slots 0 to 11 are then used, otherwise the slots 12 to 27; the two groups are never mixed.
    for (int slot = 0; slot < 12; ++slot)
        if (key.slots[slot] >= 0 && key.slots[slot] < 8)
            key.fixedFunctionLayout = 1;
    const int first_ = key.fixedFunctionLayout ? 0 : 12, last = key.fixedFunctionLayout ? 12 : 28;
    for (int slot = first_; slot < last; ++slot) {
        if ((key.targetMap & (1u << slot)) == 0)
            continue;
        // The program wants this attribute but the mesh does not supply it. For example, slot 13
        // set in targetMap with slots[13] at -1 sets the flag; GetPipeline then describes the
        // attribute as coming from stream 4, and DrawBuffers binds the default buffer at index 5.
        if (key.slots[slot] < 0 || (declaration->channels[key.slots[slot] & 7].dimension == 0))
            key.needsDefaultAttribute = 1;
    }
}

// Looks the key up first and builds a pipeline only on a miss, as creating one is slow. The map
// owns the result, and callers must expect null for a key that could not be built.
MTL::RenderPipelineState* GfxDeviceMetal::GetPipeline(const PipelineKey& key)
{
    auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
        return found->second.get();
    MTL::Ref<MTL::RenderPipelineState> state;
    auto desc = MTL::New<MTL::RenderPipelineDescriptor>(m_Classes[2]);
    auto vertexDesc = MTL::New<MTL::VertexDescriptor>(m_Classes[10]);
    // If either descriptor cannot be made, the state stays null and is stored like that at the
    // end.
    if (desc && vertexDesc) {
        desc->depthAttachmentPixelFormat = MTL::PixelFormat(key.depthFormat);
        desc->stencilAttachmentPixelFormat = MTL::PixelFormat(key.stencilFormat);
        desc->sampleCount = UInt64(key.samples);
        for (SInt32 i = 0; i < m_Setup.count; ++i) {
            auto a = MTL::New<MTL::RenderPipelineColorAttachmentDescriptor>(m_Classes[3]);
            if (!a)
                continue;
            a->pixelFormat = MTL::PixelFormat(key.colorFormats[i]);
            if (key.blend != nullptr && key.colorFormats[i] != 0) {
                const GfxBlendStateDesc& b = key.blend->sourceState;
                // One/Zero with Add writes the source unchanged, the same as no blending, so that
                // case is left at the descriptor's defaults. The write mask is part of the test
                // because it is set only inside this branch: opaque output with a mask other than
                // 15 still has to come here.
                const bool enabled = b.srcBlend != kBlendOne || b.dstBlend != kBlendZero ||
                                     b.srcBlendAlpha != kBlendOne || b.dstBlendAlpha != kBlendZero ||
                                     b.blendOp != kBlendOpAdd || b.blendOpAlpha != kBlendOpAdd ||
                                     b.renderTargetWriteMask != 15;
                if (enabled) {
                    a->blendingEnabled = true;
                    a->rgbBlendOperation = BlendOp(b.blendOp);
                    a->alphaBlendOperation = BlendOp(b.blendOpAlpha);
                    a->sourceRGBBlendFactor = BlendFactor(b.srcBlend);
                    a->destinationRGBBlendFactor = BlendFactor(b.dstBlend);
                    a->sourceAlphaBlendFactor = BlendFactor(b.srcBlendAlpha);
                    a->destinationAlphaBlendFactor = BlendFactor(b.dstBlendAlpha);
                    a->writeMask = b.renderTargetWriteMask;
                }
            }
            desc->colorAttachments[i] = a;
        }
        desc->vertexFunction = MTL::Ref<MTL::Function>::Retained(key.vertex ? key.vertex->GetFunction() : nullptr);
        desc->fragmentFunction =
            MTL::Ref<MTL::Function>::Retained(key.fragment ? key.fragment->GetFunction() : nullptr);
        if (key.fragment != nullptr && !key.fragment->GetName().empty())
            desc->pipelineLabel = key.fragment->GetName();
        // Marks which streams the attributes read. Indexes 0 to 3 are mesh streams and 4 is the
        // default-attribute buffer.
        bool used[5] = {};
        const int firstSlot = key.fixedFunctionLayout ? 0 : 12, lastSlot = key.fixedFunctionLayout ? 12 : 28;
        int running = 0;
        for (int slot = firstSlot; slot < lastSlot; ++slot) {
            if ((key.targetMap & (1u << slot)) == 0)
                continue;
            // Start from the default record and replace it only if the mesh really has the
            // channel, the same test that sets needsDefaultAttribute in BuildPipelineKey.
            ChannelInfo info = kDefaultAttributeChannel;
            if (key.slots[slot] >= 0 && key.declaration->channels[key.slots[slot] & 7].dimension != 0)
                info = key.declaration->channels[key.slots[slot] & 7];
            // Fixed-function attributes are packed in slot order: slots 0, 2 and 5 get indexes 0,
            // 1 and 2. The other layout keeps fixed places, so slot 12 is index 0 and slot 27 is
            // index 15. The counter advances before the descriptor is created, so a failed one
            // does not shift those after it.
            const int index = key.fixedFunctionLayout ? running++ : slot - 12;
            auto attribute = MTL::New<MTL::VertexAttributeDescriptor>(m_Classes[11]);
            if (!attribute)
                continue;
            attribute->format = AttributeFormat(info);
            attribute->offset = info.offset;
            // Stream s is read from buffer index s + 1, which puts the default attributes, stream
            // 4, at index 5. DrawBuffers must bind with the same offset.
            attribute->bufferIndex = UInt64(info.stream) + 1;
            vertexDesc->attributes[index] = attribute;
            if (info.stream < 5)
                used[info.stream] = true;
        }
        for (int s = 0; s < 4; ++s) {
            // A layout is described only for a stream that has a stride and is read by at least
            // one attribute.
            if (key.strides[s] == 0 || !used[s])
                continue;
            auto layout = MTL::New<MTL::VertexBufferLayoutDescriptor>(m_Classes[12]);
            if (!layout)
                continue;
            layout->stride = key.strides[s];
            layout->stepFunction = MTL::VertexStepFunctionPerVertex;
            layout->stepRate = 1;
            vertexDesc->layouts[s + 1] = layout;
        }
        if (used[4]) {
            auto layout = MTL::New<MTL::VertexBufferLayoutDescriptor>(m_Classes[12]);
            if (layout) {
                // One float4 takes 16 bytes. The constant step function, for which Metal requires
                // a step rate of 0, gives each vertex the same value.
                layout->stride = 16;
                layout->stepFunction = MTL::VertexStepFunctionConstant;
                layout->stepRate = 0;
                vertexDesc->layouts[5] = layout;
            }
        }
        desc->vertexDescriptor = vertexDesc;
        MTL::Ref<MTL::Error> error;
        state = m_Device->newRenderPipelineStateWithDescriptor(desc.get(), &error);
        if (error)
            ConsolePrintf("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription().c_str(),
                          error->localizedFailureReason().c_str());
    }
    // A failing key is remembered too, so it is not tried again.
    return m_Pipelines.emplace(key, state).first->second.get();
}

// Works like GetPipeline, with one object per combination of depth state, stencil state and
// projection orientation. The stencil reference is not in the key, so draws that differ only in it
// share an object.
MTL::DepthStencilState* GfxDeviceMetal::GetDepthStencil(const DepthStencilKey& key)
{
    auto found = m_DepthStencils.find(key);
    if (found != m_DepthStencils.end())
        return found->second.get();
    // A face descriptor left empty means no stencil test for that face, which is also the result
    // when no stencil state is set.
    MTL::Ref<MTL::StencilDescriptor> front, back;
    if (key.stencil != nullptr) {
        const GfxStencilStateDesc& s = key.stencil->sourceState;
        // Builds one face. Compare function and operations differ per face, while both faces take
        // the read and write masks from the same description.
        auto make = [&](UInt8 func, UInt8 fail, UInt8 zfail, UInt8 pass) {
            auto d = MTL::New<MTL::StencilDescriptor>(m_Classes[1]);
            if (d) {
                d->stencilCompareFunction = Compare(func);
                d->stencilFailureOperation = StencilOp(fail);
                d->depthFailureOperation = StencilOp(zfail);
                d->depthStencilPassOperation = StencilOp(pass);
                d->readMask = s.readMask;
                d->writeMask = s.writeMask;
            }
            return d;
        };
        if (s.stencilFuncFront != 0)
            front = make(s.stencilFuncFront, s.stencilFailOpFront, s.stencilZFailOpFront, s.stencilPassOpFront);
        if (s.stencilFuncBack != 0)
            back = make(s.stencilFuncBack, s.stencilFailOpBack, s.stencilZFailOpBack, s.stencilPassOpBack);
    }
    MTL::Ref<MTL::DepthStencilState> state;
    if (auto desc = MTL::New<MTL::DepthStencilDescriptor>(m_Classes[0])) {
        // Without a depth state everything passes and, below, no depth is written.
        desc->depthCompareFunction =
            key.depth != nullptr ? Compare(key.depth->sourceState.depthFunc) : MTL::CompareFunctionAlways;
        desc->depthWriteEnabled = key.depth != nullptr && key.depth->sourceState.depthWrite != 0;
        // Before system 8.1 the faces were exchanged under an inverted projection.
        const bool exchange = !IsSystemAtLeast81() && key.invertedProjection != 0;
        desc->frontFaceStencil = exchange ? back : front;
        desc->backFaceStencil = exchange ? front : back;
        // The label counts from 0, because the new state is added to the map only after it is
        // built.
        desc->setLabel(FormatString("DepthState_#%i", SInt32(m_DepthStencils.size())));
        state = m_Device->newDepthStencilStateWithDescriptor(desc.get());
    }
    return m_DepthStencils.emplace(key, state).first->second.get();
}

// ---- Drawing ----

void GfxDeviceMetal::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                                 const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                                 const ShaderChannelAssignment& channels)
{
    // Recorded before ApplyFixedFunction may run, so that the fixed-function state already
    // describes this draw. It is true when attribute 1 is fed from the mesh's color channel.
    m_FF.vertexColor = channels.channels[1] == kShaderChannelColor;
    // A draw lacking either shader stage also goes through the fixed-function path, which has to
    // supply the programs.
    if (m_FixedFunctionBound || m_Programs[kShaderVertex] == nullptr || m_Programs[kShaderFragment] == nullptr) {
        if (!ApplyFixedFunction(channels))
            return;  // no program could be made for the state: nothing sensible to draw
    }
    auto* metalDeclaration = static_cast<VertexDeclarationMetal*>(declaration);
    if (metalDeclaration == nullptr)
        return;
    // Four is the number of strides in the key, and it keeps streams on buffer indexes 1 to 4,
    // clear of the default attributes at 5.
    streamCount = std::clamp(streamCount, SInt32(0), SInt32(4));
    PipelineKey key;
    BuildPipelineKey(key, metalDeclaration, channels, streams, streamCount);
    MTL::RenderPipelineState* pipeline = GetPipeline(key);
    BeforeDrawCall();
    // The encoder is tested only after BeforeDrawCall, since an earlier read-back or grab may have
    // ended the pass.
    if (pipeline == nullptr || !m_Encoder)
        return;  // a pipeline that failed to build draws nothing
    MTL::RenderCommandEncoder* encoder = m_Encoder.get();
    // The last pipeline is remembered to avoid setting the same one again on the encoder.
    if (pipeline != m_LastPipeline) {
        encoder->setRenderPipelineState(pipeline);
        m_LastPipeline = pipeline;
    }
    if (m_DepthStencilDirty) {
        m_DepthStencilDirty = false;
        DepthStencilKey dsKey;
        std::memset(&dsKey, 0, sizeof(dsKey));
        dsKey.depth = m_Depth;
        dsKey.stencil = m_Stencil;
        dsKey.invertedProjection = m_InvertProjectionMatrix ? 1 : 0;
        encoder->setDepthStencilState(GetDepthStencil(dsKey));
        // The reference value belongs to the encoder and not to the state object, so it is sent
        // separately.
        encoder->setStencilReferenceValue(UInt32(m_StencilRef));
    }
    // With no raster state the flag stays set, and the settings are sent once a state exists.
    if (m_RasterDirty && m_Raster != nullptr) {
        m_RasterDirty = false;
        const SInt32 cull = m_ForcedCullMode != -1 ? m_ForcedCullMode : m_Raster->sourceState.cullMode;
        // Each of odd scale, user backface mode and inverted projection flips the winding once.
        // With none set, (false == false) is true and differs from false, giving clockwise; an
        // inverted projection alone gives counterclockwise; together with odd scale it is
        // clockwise again. Without culling the winding stays clockwise.
        const bool ccw = cull != 0 && ((m_OddNegativeScale == m_UserBackfaceMode) == m_InvertProjectionMatrix);
        // Only 0 to 2 are valid Metal cull modes; another value turns culling off.
        encoder->setCullMode(cull >= 0 && cull <= 2 ? MTL::CullMode(cull) : MTL::CullModeNone);
        encoder->setFrontFacingWinding(ccw ? MTL::WindingCounterClockwise : MTL::WindingClockwise);
        encoder->setDepthBias(float(m_Raster->sourceState.depthBias) + m_ExtraBias,
                              m_Raster->sourceState.slopeScaledDepthBias + m_ExtraSlopeBias, 0.0f);
        encoder->setTriangleFillMode(m_Wireframe ? MTL::TriangleFillModeLines : MTL::TriangleFillModeFill);
    }
    // Sends the bindings that SetTexture recorded while no encoder was open. The ids -1 and 0
    // stand for empty units and are skipped.
    if (m_TexturesDirty) {
        for (SInt32 stage = 0; stage < 6; ++stage)
            for (SInt32 unit = 0; unit < 32; ++unit)
                if (m_BoundTextures[stage][unit] != -1 && m_BoundTextures[stage][unit] != 0)
                    BindTexture(stage, unit, unit, m_BoundTextures[stage][unit]);
        m_TexturesDirty = false;
    }
    auto* indices = static_cast<IndexBufferMetal*>(indexBuffer);
    for (SInt32 r = 0; r < rangeCount; ++r) {
        const DrawBuffersRange& range = ranges[r];
        // The streams depend on the range only through its base vertex, so consecutive ranges with
        // the same one keep their bindings.
        if (r == 0 || range.baseVertex != ranges[r - 1].baseVertex) {
            for (SInt32 s = 0; s < streamCount; ++s) {
                auto* vb = static_cast<VertexBufferMetal*>(streams[s].buffer);
                MTL::Buffer* buffer = vb != nullptr ? vb->storage.get() : nullptr;
                // The base vertex is applied as a byte offset into each stream, which is why the
                // draw calls below pass none. Base vertex 100 with a stride of 32 gives offset
                // 3200.
                const SInt64 offset = SInt64(range.baseVertex) * SInt64(streams[s].stride);
                // Buffer and offset are cached per stream, so a stream that did not move is not
                // bound again.
                if (buffer != m_StreamBuffers[s] || offset != m_StreamOffsets[s]) {
                    m_StreamBuffers[s] = buffer;
                    m_StreamOffsets[s] = offset;
                    encoder->setVertexBuffer(buffer, UInt64(offset), UInt64(s) + 1);
                }
            }
        }
        if (key.needsDefaultAttribute)
            encoder->setVertexBuffer(m_DefaultAttribute.get(), 0, 5);
        const MTL::PrimitiveType type =
            range.topology >= 0 && range.topology < 6 ? kTopology[range.topology] : MTL::PrimitiveTypeTriangle;
        SInt32 primitives = 0;
        if (indices != nullptr) {
            // Indices are 16 bits wide, and the start of the range is given in bytes, not in
            // indices.
            encoder->drawIndexedPrimitives(type, range.indexCount, MTL::IndexTypeUInt16, indices->storage.get(),
                                           range.firstIndexByte);
            primitives =
                range.topology <= 5 ? GetPrimitiveCount(SInt32(range.indexCount), GfxPrimitiveType(range.topology)) : 0;
        } else {
            encoder->drawPrimitives(type, range.firstVertex, range.vertexCount);
            primitives = range.topology <= 5
                             ? GetPrimitiveCount(SInt32(range.vertexCount), GfxPrimitiveType(range.topology))
                             : 0;
        }
        ++m_Stats.drawCalls;
        m_Stats.drawPrimitives += primitives;
        m_Stats.drawVertices += SInt32(range.vertexCount);
        // A batch is counted once per call and a draw call once per range: three ranges add 3 draw
        // calls and 1 batch.
        if (r == 0)
            m_Stats.batching.batches += 1;
    }
}
