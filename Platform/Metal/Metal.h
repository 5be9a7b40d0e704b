#pragma once
// Stand-in for the Metal framework, as the engine's Metal device and the shell's Metal surfaces call it: a
// device, command queues whose committed command buffers complete on a thread of the queue (completion handlers
// run there), render and blit encoders, libraries compiled at run time, pipeline, depth-stencil and sampler
// states made from descriptor classes found by name in the framework bundle, shared buffers, textures with real
// memory, and a CAMetalLayer that hands out drawables.
//
// Nothing is rasterised: an encoder executes its pass's Clear load actions, multisample resolves and blits on
// the spot, in the memory of the textures, and logs every other command. Every call the engine makes is written
// to a process-wide call log (CallLog) as one line, objects named by their label or else "<Kind>#<n>" (counters
// restart with ResetCallLog). Creation from a descriptor that Metal would refuse answers null (with an Error
// where Metal gives one). A compile succeeds unless a failure was injected (InjectCompileError); a function is
// found only when its name stands in the source. Objects are reference counted (Ref); main-thread use, except
// the completion handlers and the queue's own thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MTL {

// ---- Enumerants (the framework's values) ----
enum PixelFormat : uint64_t {
    PixelFormatInvalid = 0,
    PixelFormatA8Unorm = 1,
    PixelFormatR8Unorm = 10,
    PixelFormatR8Unorm_sRGB = 11,
    PixelFormatR16Unorm = 20,
    PixelFormatR16Float = 25,
    PixelFormatB5G6R5Unorm = 40,
    PixelFormatA1BGR5Unorm = 41,
    PixelFormatABGR4Unorm = 42,
    PixelFormatR32Uint = 53,
    PixelFormatR32Float = 55,
    PixelFormatRG16Float = 65,
    PixelFormatRGBA8Unorm = 70,
    PixelFormatRGBA8Unorm_sRGB = 71,
    PixelFormatBGRA8Unorm = 80,
    PixelFormatBGRA8Unorm_sRGB = 81,
    PixelFormatRGB10A2Unorm = 90,
    PixelFormatRG11B10Float = 92,
    PixelFormatRG32Uint = 103,
    PixelFormatRG32Float = 105,
    PixelFormatRGBA16Float = 115,
    PixelFormatRGBA32Uint = 123,
    PixelFormatRGBA32Float = 125,
    PixelFormatPVRTC_RGB_2BPP = 160,
    PixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    PixelFormatPVRTC_RGB_4BPP = 162,
    PixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    PixelFormatPVRTC_RGBA_2BPP = 164,
    PixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    PixelFormatPVRTC_RGBA_4BPP = 166,
    PixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    PixelFormatEAC_R11Unorm = 170,
    PixelFormatEAC_R11Snorm = 172,
    PixelFormatEAC_RG11Unorm = 174,
    PixelFormatEAC_RG11Snorm = 176,
    PixelFormatEAC_RGBA8 = 178,
    PixelFormatEAC_RGBA8_sRGB = 179,
    PixelFormatETC2_RGB8 = 180,
    PixelFormatETC2_RGB8_sRGB = 181,
    PixelFormatETC2_RGB8A1 = 182,
    PixelFormatETC2_RGB8A1_sRGB = 183,
    PixelFormatDepth32Float = 252,
    PixelFormatStencil8 = 253,
};
enum TextureType : uint64_t {
    TextureType2D = 2,
    TextureType2DMultisample = 4,
    TextureTypeCube = 5,
    TextureType3D = 7,
};
enum LoadAction : uint64_t { LoadActionDontCare = 0, LoadActionLoad = 1, LoadActionClear = 2 };
enum StoreAction : uint64_t { StoreActionDontCare = 0, StoreActionStore = 1, StoreActionMultisampleResolve = 2 };
enum BlendFactor : uint64_t {
    BlendFactorZero = 0,
    BlendFactorOne = 1,
    BlendFactorSourceColor = 2,
    BlendFactorOneMinusSourceColor = 3,
    BlendFactorSourceAlpha = 4,
    BlendFactorOneMinusSourceAlpha = 5,
    BlendFactorDestinationColor = 6,
    BlendFactorOneMinusDestinationColor = 7,
    BlendFactorDestinationAlpha = 8,
    BlendFactorOneMinusDestinationAlpha = 9,
    BlendFactorSourceAlphaSaturated = 10,
};
enum BlendOperation : uint64_t {
    BlendOperationAdd = 0,
    BlendOperationSubtract = 1,
    BlendOperationReverseSubtract = 2,
    BlendOperationMin = 3,
    BlendOperationMax = 4,
};
enum ColorWriteMask : uint64_t { ColorWriteMaskNone = 0, ColorWriteMaskAll = 15 };  // red 8 green 4 blue 2 alpha 1
enum CompareFunction : uint64_t {
    CompareFunctionNever = 0,
    CompareFunctionLess = 1,
    CompareFunctionEqual = 2,
    CompareFunctionLessEqual = 3,
    CompareFunctionGreater = 4,
    CompareFunctionNotEqual = 5,
    CompareFunctionGreaterEqual = 6,
    CompareFunctionAlways = 7,
};
enum StencilOperation : uint64_t {
    StencilOperationKeep = 0,
    StencilOperationZero = 1,
    StencilOperationReplace = 2,
    StencilOperationIncrementClamp = 3,
    StencilOperationDecrementClamp = 4,
    StencilOperationInvert = 5,
    StencilOperationIncrementWrap = 6,
    StencilOperationDecrementWrap = 7,
};
enum CullMode : uint64_t { CullModeNone = 0, CullModeFront = 1, CullModeBack = 2 };
enum Winding : uint64_t { WindingClockwise = 0, WindingCounterClockwise = 1 };
enum TriangleFillMode : uint64_t { TriangleFillModeFill = 0, TriangleFillModeLines = 1 };
enum PrimitiveType : uint64_t {
    PrimitiveTypePoint = 0,
    PrimitiveTypeLine = 1,
    PrimitiveTypeLineStrip = 2,
    PrimitiveTypeTriangle = 3,
    PrimitiveTypeTriangleStrip = 4,
};
enum IndexType : uint64_t { IndexTypeUInt16 = 0, IndexTypeUInt32 = 1 };
enum VertexFormat : uint64_t {
    VertexFormatInvalid = 0,
    VertexFormatUChar2 = 1,
    VertexFormatUChar3 = 2,
    VertexFormatUChar4 = 3,
    VertexFormatUChar4Normalized = 9,
    VertexFormatHalf2 = 25,
    VertexFormatHalf3 = 26,
    VertexFormatHalf4 = 27,
    VertexFormatFloat = 28,
    VertexFormatFloat2 = 29,
    VertexFormatFloat3 = 30,
    VertexFormatFloat4 = 31,
};
enum VertexStepFunction : uint64_t { VertexStepFunctionConstant = 0, VertexStepFunctionPerVertex = 1 };
enum SamplerMinMagFilter : uint64_t { SamplerMinMagFilterNearest = 0, SamplerMinMagFilterLinear = 1 };
enum SamplerMipFilter : uint64_t {
    SamplerMipFilterNotMipmapped = 0,
    SamplerMipFilterNearest = 1,
    SamplerMipFilterLinear = 2,
};
enum SamplerAddressMode : uint64_t { SamplerAddressModeClampToEdge = 0, SamplerAddressModeRepeat = 2 };
enum FunctionType : uint64_t { FunctionTypeVertex = 1, FunctionTypeFragment = 2, FunctionTypeKernel = 3 };
enum CommandBufferStatus : uint64_t {
    CommandBufferStatusNotEnqueued = 0,
    CommandBufferStatusCommitted = 2,
    CommandBufferStatusCompleted = 4,
};

struct Origin {
    uint64_t x = 0, y = 0, z = 0;
};
struct Size {
    uint64_t width = 0, height = 0, depth = 0;
};
struct Region {
    Origin origin;
    Size size;
};
struct Viewport {
    double originX, originY, width, height, znear, zfar;
};
struct ScissorRect {
    uint64_t x, y, width, height;
};
struct ClearColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

// ---- Objects and strong references ----
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    void retain();
    void release();
    int retainCount() const;
    const char* className() const { return m_ClassName; }
    const std::string& label() const { return m_Label; }
    void setLabel(const std::string& label);
    // The label, or "<Kind>#<n>" while it has none: how the call log names the object.
    std::string logName() const;

protected:
    explicit Object(const char* className);
    virtual ~Object();

private:
    const char* m_ClassName;
    std::string m_Label;
    std::string m_DefaultName;
    struct Count;
    Count* m_Count;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const Ref& other) : m_Object(other.m_Object) { Retain(); }
    Ref(Ref&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    template <class U>
    Ref(const Ref<U>& other) : m_Object(other.get())
    {
        Retain();
    }
    ~Ref()
    {
        if (m_Object != nullptr)
            m_Object->release();
    }
    Ref& operator=(Ref other) noexcept
    {
        T* kept = m_Object;
        m_Object = other.m_Object;
        other.m_Object = kept;
        return *this;
    }
    // Takes over the reference a new object is made with.
    static Ref Adopt(T* object)
    {
        Ref r;
        r.m_Object = object;
        return r;
    }
    // Adds a reference to an object someone else owns.
    static Ref Retained(T* object)
    {
        Ref r;
        r.m_Object = object;
        r.Retain();
        return r;
    }
    T* get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const Ref& other) const { return m_Object == other.m_Object; }
    // Gives the reference up to the caller (an autoreleased hand-over).
    T* detach()
    {
        T* object = m_Object;
        m_Object = nullptr;
        return object;
    }

private:
    void Retain()
    {
        if (m_Object != nullptr)
            m_Object->retain();
    }
    T* m_Object = nullptr;
};

class Device;
class Function;
class Texture;

class Error : public Object {
public:
    Error(const std::string& description, const std::string& reason);
    const std::string& localizedDescription() const { return m_Description; }
    const std::string& localizedFailureReason() const { return m_Reason; }

private:
    std::string m_Description, m_Reason;
};

// ---- Descriptors (made from the bundle's classes; plain properties) ----
class Class;
class Descriptor : public Object {
protected:
    using Object::Object;
};

class StencilDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLStencilDescriptor";
    StencilDescriptor() : Descriptor(kClassName) {}
    CompareFunction stencilCompareFunction = CompareFunctionAlways;
    StencilOperation stencilFailureOperation = StencilOperationKeep;
    StencilOperation depthFailureOperation = StencilOperationKeep;
    StencilOperation depthStencilPassOperation = StencilOperationKeep;
    uint32_t readMask = 0xffffffff;
    uint32_t writeMask = 0xffffffff;
};

class DepthStencilDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLDepthStencilDescriptor";
    DepthStencilDescriptor() : Descriptor(kClassName) {}
    CompareFunction depthCompareFunction = CompareFunctionAlways;
    bool depthWriteEnabled = false;
    Ref<StencilDescriptor> frontFaceStencil;
    Ref<StencilDescriptor> backFaceStencil;
};

class RenderPipelineColorAttachmentDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPipelineColorAttachmentDescriptor";
    RenderPipelineColorAttachmentDescriptor() : Descriptor(kClassName) {}
    PixelFormat pixelFormat = PixelFormatInvalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = BlendFactorOne;
    BlendFactor destinationRGBBlendFactor = BlendFactorZero;
    BlendOperation rgbBlendOperation = BlendOperationAdd;
    BlendFactor sourceAlphaBlendFactor = BlendFactorOne;
    BlendFactor destinationAlphaBlendFactor = BlendFactorZero;
    BlendOperation alphaBlendOperation = BlendOperationAdd;
    uint64_t writeMask = ColorWriteMaskAll;
};

class VertexAttributeDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLVertexAttributeDescriptor";
    VertexAttributeDescriptor() : Descriptor(kClassName) {}
    VertexFormat format = VertexFormatInvalid;
    uint64_t offset = 0;
    uint64_t bufferIndex = 0;
};

class VertexBufferLayoutDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLVertexBufferLayoutDescriptor";
    VertexBufferLayoutDescriptor() : Descriptor(kClassName) {}
    uint64_t stride = 0;
    VertexStepFunction stepFunction = VertexStepFunctionPerVertex;
    uint64_t stepRate = 1;
};

class VertexDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLVertexDescriptor";
    static constexpr int kMaxAttributes = 31, kMaxBuffers = 31;
    VertexDescriptor() : Descriptor(kClassName) {}
    Ref<VertexAttributeDescriptor> attributes[kMaxAttributes];
    Ref<VertexBufferLayoutDescriptor> layouts[kMaxBuffers];
};

class RenderPipelineDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPipelineDescriptor";
    static constexpr int kMaxColorAttachments = 8;
    RenderPipelineDescriptor() : Descriptor(kClassName) {}
    Ref<Function> vertexFunction;
    Ref<Function> fragmentFunction;
    Ref<VertexDescriptor> vertexDescriptor;
    Ref<RenderPipelineColorAttachmentDescriptor> colorAttachments[kMaxColorAttachments];
    PixelFormat depthAttachmentPixelFormat = PixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormatInvalid;
    uint64_t sampleCount = 1;
    std::string pipelineLabel;
};

class RenderPassAttachmentDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPassAttachmentDescriptor";
    RenderPassAttachmentDescriptor() : Descriptor(kClassName) {}
    Ref<Texture> texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    LoadAction loadAction = LoadActionDontCare;
    StoreAction storeAction = StoreActionDontCare;
    Ref<Texture> resolveTexture;

protected:
    using Descriptor::Descriptor;
};
class RenderPassColorAttachmentDescriptor : public RenderPassAttachmentDescriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPassColorAttachmentDescriptor";
    RenderPassColorAttachmentDescriptor() : RenderPassAttachmentDescriptor(kClassName) {}
    ClearColor clearColor;
};
class RenderPassDepthAttachmentDescriptor : public RenderPassAttachmentDescriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPassDepthAttachmentDescriptor";
    RenderPassDepthAttachmentDescriptor() : RenderPassAttachmentDescriptor(kClassName) {}
    double clearDepth = 1.0;
};
class RenderPassStencilAttachmentDescriptor : public RenderPassAttachmentDescriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPassStencilAttachmentDescriptor";
    RenderPassStencilAttachmentDescriptor() : RenderPassAttachmentDescriptor(kClassName) {}
    uint32_t clearStencil = 0;
};

class RenderPassDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLRenderPassDescriptor";
    static constexpr int kMaxColorAttachments = 8;
    RenderPassDescriptor() : Descriptor(kClassName) {}
    Ref<RenderPassColorAttachmentDescriptor> colorAttachments[kMaxColorAttachments];
    Ref<RenderPassDepthAttachmentDescriptor> depthAttachment;
    Ref<RenderPassStencilAttachmentDescriptor> stencilAttachment;
};

class SamplerDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLSamplerDescriptor";
    SamplerDescriptor() : Descriptor(kClassName) {}
    SamplerMinMagFilter minFilter = SamplerMinMagFilterNearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilterNearest;
    SamplerMipFilter mipFilter = SamplerMipFilterNotMipmapped;
    uint64_t maxAnisotropy = 1;
    SamplerAddressMode sAddressMode = SamplerAddressModeClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressModeClampToEdge;
    SamplerAddressMode rAddressMode = SamplerAddressModeClampToEdge;
    std::string samplerLabel;
};

class TextureDescriptor : public Descriptor {
public:
    static constexpr const char* kClassName = "MTLTextureDescriptor";
    TextureDescriptor() : Descriptor(kClassName) {}
    TextureType textureType = TextureType2D;
    PixelFormat pixelFormat = PixelFormatRGBA8Unorm;
    uint64_t width = 1, height = 1, depth = 1;
    uint64_t mipmapLevelCount = 1;
    uint64_t sampleCount = 1;
    uint64_t arrayLength = 1;
    Ref<TextureDescriptor> copy() const;
    // The class method: a 2D descriptor with the full chain of levels when mipmapped.
    static Ref<TextureDescriptor> texture2DDescriptorWithPixelFormat(PixelFormat format, uint64_t width,
                                                                     uint64_t height, bool mipmapped);
};

// A framework class reached by name: it makes new instances of its kind.
class Class {
public:
    Class(const char* name, Descriptor* (*make)()) : m_Name(name), m_Make(make) {}
    const char* name() const { return m_Name; }
    Ref<Descriptor> alloc_init() const;

private:
    const char* m_Name;
    Descriptor* (*m_Make)();
};

// A new instance of cls when it is T's class, else null.
template <class T>
Ref<T> New(const Class* cls)
{
    if (cls == nullptr || std::string(cls->name()) != T::kClassName)
        return nullptr;
    return Ref<T>::Retained(static_cast<T*>(cls->alloc_init().get()));
}

// The framework bundle, holding the fourteen descriptor classes.
class Bundle : public Object {
public:
    static Ref<Bundle> MetalFramework();
    const Class* classNamed(const std::string& name) const;
    // Tests: the bundle answers null for this class from now on.
    void removeClass(const std::string& name);

private:
    Bundle();
    std::vector<const Class*> m_Classes;
};

// ---- Resources ----
class Buffer : public Object {
public:
    void* contents() { return m_Bytes.data(); }
    uint64_t length() const { return m_Bytes.size(); }

private:
    friend class Device;
    explicit Buffer(uint64_t length);
    std::vector<uint8_t> m_Bytes;
};

class Texture : public Object {
public:
    TextureType textureType() const { return m_Desc.textureType; }
    PixelFormat pixelFormat() const { return m_Desc.pixelFormat; }
    uint64_t width() const { return m_Desc.width; }
    uint64_t height() const { return m_Desc.height; }
    uint64_t depth() const { return m_Desc.depth; }
    uint64_t mipmapLevelCount() const { return m_Desc.mipmapLevelCount; }
    uint64_t sampleCount() const { return m_Desc.sampleCount; }
    uint64_t arrayLength() const { return m_Desc.arrayLength; }
    // Out-of-range regions, levels or slices are refused (logged), as Metal's validation does.
    void replaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, uint64_t bytesPerRow,
                       uint64_t bytesPerImage);
    void replaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow);
    void getBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const;

    // ---- Tests and the fake's own execution ----
    // The memory of a level of a slice (for a 3D texture all its depth slices), rows packed.
    std::vector<uint8_t>& storage(uint64_t slice, uint64_t level);
    uint64_t levelWidth(uint64_t level) const;
    uint64_t levelHeight(uint64_t level) const;
    uint64_t levelDepth(uint64_t level) const;
    uint64_t slices() const;                    // 6 for a cube
    uint64_t bytesPerPixel() const;             // 0 for a block-compressed format
    uint64_t levelBytes(uint64_t level) const;  // one slice

private:
    friend class Device;
    friend class MetalLayer;
    explicit Texture(const TextureDescriptor& desc);
    TextureDescriptor m_Desc;
    std::vector<std::vector<uint8_t>> m_Levels;  // slice-major
};

class Function : public Object {
public:
    const std::string& name() const { return m_Name; }
    FunctionType functionType() const { return m_Type; }

private:
    friend class Library;
    Function(const std::string& name, FunctionType type);
    std::string m_Name;
    FunctionType m_Type;
};

class Library : public Object {
public:
    // Null (logged) unless the name stands in the source as a word.
    Ref<Function> newFunctionWithName(const std::string& name);
    const std::string& source() const { return m_Source; }

private:
    friend class Device;
    explicit Library(const std::string& source);
    std::string m_Source;
};

class RenderPipelineState : public Object {
public:
    const Ref<RenderPipelineDescriptor>& descriptor() const { return m_Desc; }

private:
    friend class Device;
    explicit RenderPipelineState(Ref<RenderPipelineDescriptor> desc);
    Ref<RenderPipelineDescriptor> m_Desc;
};

class DepthStencilState : public Object {
public:
    const Ref<DepthStencilDescriptor>& descriptor() const { return m_Desc; }

private:
    friend class Device;
    explicit DepthStencilState(Ref<DepthStencilDescriptor> desc);
    Ref<DepthStencilDescriptor> m_Desc;
};

class SamplerState : public Object {
public:
    const Ref<SamplerDescriptor>& descriptor() const { return m_Desc; }

private:
    friend class Device;
    explicit SamplerState(Ref<SamplerDescriptor> desc);
    Ref<SamplerDescriptor> m_Desc;
};

// ---- Encoders and command buffers ----
class CommandBuffer;
class CommandEncoder : public Object {
public:
    void endEncoding();
    bool isEnded() const { return m_Ended; }

protected:
    CommandEncoder(const char* className, CommandBuffer* buffer);
    bool CheckOpen(const char* call) const;
    virtual void OnEnd() {}
    CommandBuffer* m_Buffer;  // the buffer keeps its encoders alive
    bool m_Ended = false;
};

class RenderCommandEncoder : public CommandEncoder {
public:
    void setRenderPipelineState(RenderPipelineState* state);
    void setDepthStencilState(DepthStencilState* state);
    void setStencilReferenceValue(uint32_t value);
    void setCullMode(CullMode mode);
    void setFrontFacingWinding(Winding winding);
    void setDepthBias(float depthBias, float slopeScale, float clamp);
    void setTriangleFillMode(TriangleFillMode mode);
    void setViewport(const Viewport& viewport);
    void setScissorRect(const ScissorRect& rect);
    void setVertexBuffer(Buffer* buffer, uint64_t offset, uint64_t index);
    void setFragmentBuffer(Buffer* buffer, uint64_t offset, uint64_t index);
    void setVertexTexture(Texture* texture, uint64_t index);
    void setFragmentTexture(Texture* texture, uint64_t index);
    void setVertexSamplerState(SamplerState* sampler, uint64_t index);
    void setFragmentSamplerState(SamplerState* sampler, uint64_t index);
    void drawPrimitives(PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount);
    void drawIndexedPrimitives(PrimitiveType type, uint64_t indexCount, IndexType indexType, Buffer* indexBuffer,
                               uint64_t indexBufferOffset);
    const Ref<RenderPassDescriptor>& pass() const { return m_Pass; }

private:
    friend class CommandBuffer;
    RenderCommandEncoder(CommandBuffer* buffer, Ref<RenderPassDescriptor> pass);
    void OnEnd() override;
    Ref<RenderPassDescriptor> m_Pass;
    std::vector<Ref<Object>> m_Bound;  // what the commands refer to stays alive until the buffer completes
};

class BlitCommandEncoder : public CommandEncoder {
public:
    void generateMipmapsForTexture(Texture* texture);
    void copyFromTexture(Texture* source, uint64_t sourceSlice, uint64_t sourceLevel, const Origin& sourceOrigin,
                         const Size& sourceSize, Texture* destination, uint64_t destinationSlice,
                         uint64_t destinationLevel, const Origin& destinationOrigin);

private:
    friend class CommandBuffer;
    explicit BlitCommandEncoder(CommandBuffer* buffer);
};

class CommandQueue;
class Drawable;
class CommandBuffer : public Object {
public:
    // Null (logged) for a pass Metal refuses: an attachment without texture, attachments of different sizes, a
    // level or slice the texture lacks, a resolve without resolve texture, or no attachment at all.
    Ref<RenderCommandEncoder> renderCommandEncoderWithDescriptor(RenderPassDescriptor* pass);
    Ref<BlitCommandEncoder> blitCommandEncoder();
    void presentDrawable(Drawable* drawable);
    // Runs on the queue's completion thread once the buffer completed.
    void addCompletedHandler(std::function<void(CommandBuffer*)> handler);
    void commit();
    // Returns once the buffer completed and its handlers ran.
    void waitUntilCompleted();
    CommandBufferStatus status() const;

private:
    friend class CommandQueue;
    friend class CommandEncoder;
    explicit CommandBuffer(CommandQueue* queue);
    ~CommandBuffer() override;
    void Complete();
    bool CheckEncodable(const char* call) const;
    CommandQueue* m_Queue;
    std::vector<Ref<Object>> m_Kept;  // encoders, drawables
    std::vector<std::function<void(CommandBuffer*)>> m_Handlers;
    CommandEncoder* m_OpenEncoder = nullptr;
    struct State;
    State* m_State;
};

class CommandQueue : public Object {
public:
    Ref<CommandBuffer> commandBuffer();
    // Tests: while held, committed buffers wait (in order) instead of completing.
    void holdCompletions(bool hold);
    // Tests: waits until every committed buffer completed and its handlers ran.
    void waitIdle();

private:
    friend class Device;
    friend class CommandBuffer;
    explicit CommandQueue(Device* device);
    ~CommandQueue() override;
    void Enqueue(CommandBuffer* buffer);
    struct Worker;
    Worker* m_Worker;
};

class Device : public Object {
public:
    static Ref<Device> CreateSystemDefaultDevice();
    const std::string& name() const { return m_Name; }
    Ref<CommandQueue> newCommandQueue();
    // Null for length 0. Options are logged, storage is always shared.
    Ref<Buffer> newBufferWithLength(uint64_t length, uint64_t options);
    Ref<Buffer> newBufferWithBytes(const void* bytes, uint64_t length, uint64_t options);
    // Null for a zero size, an invalid pixel format, more levels than the size has, a sample count that does not
    // match the type, or a cube that is not square.
    Ref<Texture> newTextureWithDescriptor(TextureDescriptor* desc);
    // Null for an anisotropy outside 1..16.
    Ref<SamplerState> newSamplerStateWithDescriptor(SamplerDescriptor* desc);
    Ref<DepthStencilState> newDepthStencilStateWithDescriptor(DepthStencilDescriptor* desc);
    // Null with an error for: no vertex function, a function of the wrong stage, an attribute of invalid format
    // or reading a buffer without layout stride, a depth or stencil format of the wrong kind, a sample count
    // other than 1, 2, 4 or 8.
    Ref<RenderPipelineState> newRenderPipelineStateWithDescriptor(RenderPipelineDescriptor* desc, Ref<Error>* error);
    // Succeeds (error untouched) unless a failure was injected: then null, or the library with the error for an
    // injected warning.
    Ref<Library> newLibraryWithSource(const std::string& source, const void* options, Ref<Error>* error);

    // ---- Tests ----
    // The next compile fails with these texts (one compile per call, in order); asWarning returns the library too.
    void injectCompileError(const std::string& description, const std::string& reason, bool asWarning = false);
    int compileCount() const { return m_CompileCount; }

private:
    Device();
    std::string m_Name;
    struct Injected {
        std::string description, reason;
        bool warning;
    };
    std::vector<Injected> m_Injected;
    int m_CompileCount = 0;
};

// ---- The layer and its drawables ----
class Drawable : public Object {
public:
    Texture* texture() const { return m_Texture.get(); }

private:
    friend class MetalLayer;
    explicit Drawable(Ref<Texture> texture);
    Ref<Texture> m_Texture;
};

class MetalLayer : public Object {
public:
    MetalLayer();
    void setPresentsWithTransaction(bool value);
    void setDrawsAsynchronously(bool value);
    void setBackgroundColor(const float rgba[4]);
    void setDevice(Device* device);
    void setPixelFormat(PixelFormat format);
    void setFramebufferOnly(bool value);
    void setDrawableSize(uint64_t width, uint64_t height);
    PixelFormat pixelFormat() const { return m_PixelFormat; }
    bool framebufferOnly() const { return m_FramebufferOnly; }
    bool presentsWithTransaction() const { return m_PresentsWithTransaction; }
    bool drawsAsynchronously() const { return m_DrawsAsynchronously; }
    Device* device() const { return m_Device.get(); }
    // A drawable whose texture has the drawable size and the pixel format; null without a device, or when the
    // test withholds drawables.
    Ref<Drawable> nextDrawable();

    // ---- Tests ----
    void withholdDrawables(bool withhold) { m_Withhold = withhold; }
    void handOutDrawablesWithoutTexture(bool without) { m_WithoutTexture = without; }

private:
    Ref<Device> m_Device;
    PixelFormat m_PixelFormat = PixelFormatBGRA8Unorm;
    bool m_FramebufferOnly = true, m_PresentsWithTransaction = false, m_DrawsAsynchronously = false;
    uint64_t m_Width = 0, m_Height = 0;
    bool m_Withhold = false, m_WithoutTexture = false;
};

// ---- The call log ----
std::vector<std::string> CallLog();
// Empties the log and restarts the object counters of the default names.
void ResetCallLog();
void LogCall(const std::string& line);

// Bytes per pixel of an uncompressed format (0: compressed or invalid); the block size of a compressed one.
uint64_t BytesPerPixel(PixelFormat format);
bool IsDepthFormat(PixelFormat format);
bool IsStencilFormat(PixelFormat format);
const char* PixelFormatName(PixelFormat format);

}  // namespace MTL
