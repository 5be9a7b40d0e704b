#pragma once
// The device-independent records and enumerations that cross the GfxDevice interface. Their byte layouts are
// fixed: callers build state descriptions once and the device keys its interned states on their bytes.
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

// Device renderer values, also the types requested at creation.
enum GfxDeviceRenderer : SInt32 {
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16,
};

// Quads are four vertices drawn as the triangles 0-1-2 and 0-2-3.
enum GfxPrimitiveType : SInt32 {
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
    kPrimitiveTypeCount = 6,
};

// Primitives drawn from count vertices (or indices) of a topology; never below 0.
SInt32 GetPrimitiveCount(SInt32 count, GfxPrimitiveType topology);

enum GfxCompareFunction : UInt8 {
    kGfxCompareDisabled = 0,  // behaves as always
    kGfxCompareNever,
    kGfxCompareLess,
    kGfxCompareEqual,
    kGfxCompareLessEqual,
    kGfxCompareGreater,
    kGfxCompareNotEqual,
    kGfxCompareGreaterEqual,
    kGfxCompareAlways,
    kGfxCompareCount,
};

enum GfxBlendMode : UInt8 {
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendModeCount,
};

// 21 values are accepted; 5-20 have no OpenGL ES equivalent.
enum GfxBlendOp : UInt8 {
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
    kBlendOpCount = 21,
};

enum GfxStencilOp : UInt8 {
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount,
};

enum GfxCullMode : SInt32 { kCullUnknown = -1, kCullOff = 0, kCullFront = 1, kCullBack = 2 };

// Program stages; the fragment stage is the one textures are bound to through SetTexture.
enum ShaderType : SInt32 {
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount = 6,
};

// 12 bytes. Colour write mask: bit 3 red, 2 green, 1 blue, 0 alpha. Blending is off when the factors are
// one, zero, one, zero.
struct GfxBlendStateDesc {
    UInt32 renderTargetWriteMask = 15;
    UInt8 srcBlend = kBlendOne;
    UInt8 dstBlend = kBlendZero;
    UInt8 srcBlendAlpha = kBlendOne;
    UInt8 dstBlendAlpha = kBlendZero;
    UInt8 blendOp = kBlendOpAdd;
    UInt8 blendOpAlpha = kBlendOpAdd;
    UInt8 alphaTest = kGfxCompareDisabled;
    UInt8 alphaToMask = 0;
};
static_assert(sizeof(GfxBlendStateDesc) == 12, "blend descriptions are keyed on 12 bytes");

// 2 bytes.
struct GfxDepthStateDesc {
    UInt8 depthWrite = 1;
    UInt8 depthFunc = kGfxCompareLessEqual;
};
static_assert(sizeof(GfxDepthStateDesc) == 2, "depth descriptions are keyed on 2 bytes");

// 12 bytes: enable, masks, a reserved 0, then front and back faces.
struct GfxStencilStateDesc {
    UInt8 stencilEnable = 0;
    UInt8 readMask = 255;
    UInt8 writeMask = 255;
    UInt8 padding = 0;
    UInt8 stencilFuncFront = kGfxCompareAlways;
    UInt8 stencilPassOpFront = kStencilOpKeep;
    UInt8 stencilFailOpFront = kStencilOpKeep;
    UInt8 stencilZFailOpFront = kStencilOpKeep;
    UInt8 stencilFuncBack = kGfxCompareAlways;
    UInt8 stencilPassOpBack = kStencilOpKeep;
    UInt8 stencilFailOpBack = kStencilOpKeep;
    UInt8 stencilZFailOpBack = kStencilOpKeep;
};
static_assert(sizeof(GfxStencilStateDesc) == 12, "stencil descriptions are keyed on 12 bytes");

// 12 bytes; the devices convert the constant bias to float.
struct GfxRasterStateDesc {
    SInt32 cullMode = kCullBack;
    SInt32 depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};
static_assert(sizeof(GfxRasterStateDesc) == 12, "raster descriptions are keyed on 12 bytes");

// Interned states: equal descriptions give the same object for the device's lifetime. Each begins with its
// description; a back end appends its translated values in a derived record.
struct DeviceBlendState {
    GfxBlendStateDesc sourceState;
};
struct DeviceDepthState {
    GfxDepthStateDesc sourceState;
};
struct DeviceStencilState {
    GfxStencilStateDesc sourceState;
};
struct DeviceRasterState {
    GfxRasterStateDesc sourceState;
};

// A set-up is compared on its first 22 words (up to and including the reserved one) before any work.
static_assert(offsetof(RenderTargetSetup, flags) == 88, "set-ups are compared on 22 words");
static_assert(offsetof(RenderTargetSetup, depthStoreAction) + 1 == 110, "a set-up is 110 bytes");

// One vertex channel of a layout: 4 bytes; eight of them (vertex, normal, colour, texcoord 0-3, tangent) make
// a layout of 32 bytes. Format 0 is 32-bit float; dimension 0 means the channel is absent.
struct ChannelInfo {
    UInt8 stream = 0;
    UInt8 offset = 0;
    UInt8 format = 0;
    UInt8 dimension = 0;

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo& other) const
    {
        return stream == other.stream && offset == other.offset && format == other.format &&
               dimension == other.dimension;
    }

    // Stored as "ChannelInfo" {stream, offset, format, dimension}, one byte each.
    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
enum : int { kMaxVertexChannels = 8, kMaxVertexStreams = 4 };
struct ChannelInfoArray {
    ChannelInfo channels[kMaxVertexChannels];

    ChannelInfo& operator[](int i) { return channels[i]; }
    const ChannelInfo& operator[](int i) const { return channels[i]; }
};
static_assert(sizeof(ChannelInfoArray) == 32, "a vertex layout is 32 bytes");

// Vertex channel formats.
enum VertexChannelFormat : UInt8 {
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatUInt32 = 4,
};

// Device buffers. Each records its size, usage and mode, and links itself into the device's list of live
// buffers of its kind (used to restore buffers after a lost context).
class GfxBuffer {
public:
    virtual ~GfxBuffer();

    size_t GetBufferSize() const { return m_BufferSize; }
    SInt32 GetUsage() const { return m_Usage; }
    SInt32 GetMode() const { return m_Mode; }

    // The device's list links; the list head is a buffer-less node of the device.
    GfxBuffer* m_ListPrevious = this;
    GfxBuffer* m_ListNext = this;

protected:
    friend class GfxDevice;
    size_t m_BufferSize = 0;
    SInt32 m_Usage = 0;  // 0 static, 1 dynamic, higher values as the buffer owners define them
    SInt32 m_Mode = 0;
};
class VertexBuffer : public GfxBuffer {};
class IndexBuffer : public GfxBuffer {};  // 16-bit indices

struct VertexStreamSource {
    VertexBuffer* buffer = nullptr;
    UInt32 stride = 0;
};

// A device vertex declaration, cached by the device per layout.
class VertexDeclaration {
public:
    virtual ~VertexDeclaration();
};

// One sub-draw of DrawBuffers: six int32. Without an index buffer the vertices are drawn directly.
struct DrawBuffersRange {
    SInt32 topology = kPrimitiveTriangles;
    UInt32 firstIndexByte = 0;
    UInt32 indexCount = 0;
    UInt32 baseVertex = 0;
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;
};
static_assert(sizeof(DrawBuffersRange) == 24, "a draw range is six int32");

// Fixed-function records.
struct GfxVertexLight {
    float position[3];       // or the direction of a directional light
    float spotDirection[3];  // of a spot light
    float color[4];
    float range;
    float quadAtten;
    float spotAngle;  // degrees; 0 or less: no cone
    SInt32 type;      // 1 = directional
};
enum : SInt32 { kLightDirectional = 1, kMaxSupportedVertexLights = 8 };

struct GfxMaterialParams {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emissive[4];
    float shininess;  // 0-1
};

struct GfxFogParams {
    SInt32 mode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    float color[4] = {};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

struct GfxFixedFunctionLighting {
    UInt8 lighting = 0;
    UInt8 separateSpecular = 0;
    UInt8 colorMaterial = 0;  // 0 none; 1 and 2 the supported modes
};

// One asynchronous vertex write of ExecuteAsync: 32 bytes. The device maps the range and stores the mapped
// address (null when mapping failed) in the first pointer of the job's data.
struct GfxAsyncVertexWrite {
    UInt32 handle;  // from the device's async handle allocator
    void* userData;
    VertexBuffer* buffer;
    UInt32 offset;
    UInt32 size;
};
static_assert(sizeof(GfxAsyncVertexWrite) == 32, "asynchronous write entries are 32 bytes");

// A texture bound by a fixed-function combiner stage: 16 bytes.
struct GfxTextureBinding {
    SInt32 textureID;
    float mipBias;
    SInt32 dimension;
    SInt32 reserved;
};

// The answer of QueryTextureValue.
struct GfxTextureValue {
    SInt32 first;
    SInt32 second;
};

typedef SInt32 ComputeBufferID;
typedef void* TextureCombinersHandle;
