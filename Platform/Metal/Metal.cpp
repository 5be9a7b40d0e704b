/*
 * Implements the Metal API in plain memory: objects are reference counted, textures and buffers
 * are byte vectors, and a refused request ends in a log line and usually in a null result. A
 * device makes queues and resources, a queue makes command buffers, and a buffer opens one encoder
 * at a time. Clears and copies act on the bytes as soon as they are encoded and resolves when the
 * encoder ends, while draws are merely logged. Committing hands the buffer to its queue's worker
 * thread, which marks it completed and runs its handlers. The call log and the name counters are
 * shared by all threads under one mutex.
 */
#include "Platform/Metal/Metal.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace MTL {

// ---- The call log and the default names ----
namespace {

// The log's state sits in function-local statics, built on first use, so objects created during
// static initialisation can already log. This one mutex guards both the lines and the counters.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Returns the bare vector; callers hold LogMutex for as long as they touch it.
std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}
// One running number for each kind of object, also used under LogMutex.
std::map<std::string, int>& NameCounters()
{
    static std::map<std::string, int> counters;
    return counters;
}

// Declared separately to carry the attribute, with which the compiler checks the arguments against
// the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // Longer text is cut to 511 characters and still terminated, so a very long label shortens a
    // line but cannot overrun the array.
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

std::string NameOf(const Object* object) { return object != nullptr ? object->logName() : std::string("nil"); }

const char* LoadName(LoadAction action)
{
    switch (action) {
    case LoadActionLoad:
        return "load";
    case LoadActionClear:
        return "clear";
    default:
        return "dontcare";
    }
}

const char* StoreName(StoreAction action)
{
    switch (action) {
    case StoreActionStore:
        return "store";
    case StoreActionMultisampleResolve:
        return "resolve";
    default:
        return "dontcare";
    }
}

const char* PrimitiveName(PrimitiveType type)
{
    // Indexed by the enum's value, so the order must follow PrimitiveType. The check below keeps
    // larger values out of the array.
    static const char* const kNames[] = {"point", "line", "linestrip", "triangle", "trianglestrip"};
    return type <= PrimitiveTypeTriangleStrip ? kNames[type] : "invalid";
}

// A plain range test with both ends included. levelBytes and replaceRegion take their block-based
// path from it.
bool IsCompressed(PixelFormat format) { return format >= PixelFormatPVRTC_RGB_2BPP && format <= 183; }

// Moves the exponent from bias 127 to bias 15 and keeps the top 10 mantissa bits, cutting off the
// rest without rounding. For 1.0 the exponent is 127 - 127 + 15 = 15 and the mantissa 0, which
// gives 0x3c00.
uint16_t FloatToHalfBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000;
    const int exponent = int((bits >> 23) & 0xff) - 127 + 15;
    const uint32_t mantissa = bits & 0x7fffff;
    // Values too small for a normal half become zero with their sign kept; half subnormals are not
    // produced.
    if (exponent <= 0)
        return uint16_t(sign);
    // From 65536 up the result is infinity. An infinite or NaN input lands here too, since its
    // exponent field is the largest.
    if (exponent >= 31)
        return uint16_t(sign | 0x7c00);
    return uint16_t(sign | (uint32_t(exponent) << 10) | (mantissa >> 13));
}

// Clamps first, so out-of-range clear colours saturate instead of wrapping. A value of 0.5 gives
// 127.5, which rounds away from zero to 128.
uint8_t UnormByte(double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// The bytes one pixel of a cleared attachment holds; empty for a format the fake does not clear.
std::vector<uint8_t> ClearPixel(PixelFormat format, const ClearColor& color, double depth, uint32_t stencil)
{
    std::vector<uint8_t> pixel;
    auto pushFloat = [&](double v) {
        const float f = float(v);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&f);
        pixel.insert(pixel.end(), b, b + 4);
    };
    auto pushHalf = [&](double v) {
        const uint16_t h = FloatToHalfBits(float(v));
        // Low byte first, the order a little-endian machine keeps a half in.
        pixel.push_back(uint8_t(h & 0xff));
        pixel.push_back(uint8_t(h >> 8));
    };
    // Components go in memory order, so the BGRA formats swap red and blue. The sRGB variants get
    // the same bytes as their linear partners, with no transfer curve applied.
    switch (format) {
    case PixelFormatRGBA8Unorm:
    case PixelFormatRGBA8Unorm_sRGB:
        pixel = {UnormByte(color.red), UnormByte(color.green), UnormByte(color.blue), UnormByte(color.alpha)};
        break;
    case PixelFormatBGRA8Unorm:
    case PixelFormatBGRA8Unorm_sRGB:
        pixel = {UnormByte(color.blue), UnormByte(color.green), UnormByte(color.red), UnormByte(color.alpha)};
        break;
    case PixelFormatR8Unorm:
    case PixelFormatR8Unorm_sRGB:
        pixel = {UnormByte(color.red)};
        break;
    case PixelFormatA8Unorm:
        pixel = {UnormByte(color.alpha)};
        break;
    case PixelFormatRGBA16Float:
        pushHalf(color.red), pushHalf(color.green), pushHalf(color.blue), pushHalf(color.alpha);
        break;
    case PixelFormatR16Float:
        pushHalf(color.red);
        break;
    case PixelFormatRG16Float:
        pushHalf(color.red), pushHalf(color.green);
        break;
    case PixelFormatRGBA32Float:
        pushFloat(color.red), pushFloat(color.green), pushFloat(color.blue), pushFloat(color.alpha);
        break;
    case PixelFormatR32Float:
        pushFloat(color.red);
        break;
    case PixelFormatRG32Float:
        pushFloat(color.red), pushFloat(color.green);
        break;
    case PixelFormatDepth32Float:
        pushFloat(depth);
        break;
    case PixelFormatStencil8:
        pixel = {uint8_t(stencil)};
        break;
    default:
        // The empty result tells the caller to leave the attachment's memory alone.
        break;
    }
    return pixel;
}

// Counts the halvings down to 1, rounding down: 8 gives 4 levels (8, 4, 2, 1) and 5 gives 3 (5, 2,
// 1). Sizes 0 and 1 both give 1.
uint64_t FullChain(uint64_t size)
{
    uint64_t levels = 1;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

}  // namespace

std::vector<std::string> CallLog()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    // A copy taken under the lock, so the caller can walk it while other threads go on logging.
    return LogLines();
}

void ResetCallLog()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    LogLines().clear();
    // Numbering starts at 1 again for new objects. Objects that are still alive keep the names
    // they have, so a new one can get the same name.
    NameCounters().clear();
}

// Takes LogMutex, which is not recursive, so this must not be called by code that already holds
// it.
void LogCall(const std::string& line)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    LogLines().push_back(line);
}

// Returns 0 for compressed and unlisted formats. Callers use that as the sign that a format has no
// per-pixel layout and refuse or skip it.
uint64_t BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormatA8Unorm:
    case PixelFormatR8Unorm:
    case PixelFormatR8Unorm_sRGB:
    case PixelFormatStencil8:
        return 1;
    case PixelFormatR16Unorm:
    case PixelFormatR16Float:
    case PixelFormatB5G6R5Unorm:
    case PixelFormatA1BGR5Unorm:
    case PixelFormatABGR4Unorm:
        return 2;
    case PixelFormatR32Uint:
    case PixelFormatR32Float:
    case PixelFormatRG16Float:
    case PixelFormatRGBA8Unorm:
    case PixelFormatRGBA8Unorm_sRGB:
    case PixelFormatBGRA8Unorm:
    case PixelFormatBGRA8Unorm_sRGB:
    case PixelFormatRGB10A2Unorm:
    case PixelFormatRG11B10Float:
    case PixelFormatDepth32Float:
        return 4;
    case PixelFormatRG32Uint:
    case PixelFormatRG32Float:
    case PixelFormatRGBA16Float:
        return 8;
    case PixelFormatRGBA32Uint:
    case PixelFormatRGBA32Float:
        return 16;
    default:
        return 0;
    }
}

bool IsDepthFormat(PixelFormat format) { return format == PixelFormatDepth32Float; }
bool IsStencilFormat(PixelFormat format) { return format == PixelFormatStencil8; }

// Names just a few formats. The texture log line prints the numeric value beside the name, which
// tells the "other" ones apart.
const char* PixelFormatName(PixelFormat format)
{
    switch (format) {
    case PixelFormatRGBA8Unorm:
        return "RGBA8Unorm";
    case PixelFormatRGBA8Unorm_sRGB:
        return "RGBA8Unorm_sRGB";
    case PixelFormatBGRA8Unorm:
        return "BGRA8Unorm";
    case PixelFormatBGRA8Unorm_sRGB:
        return "BGRA8Unorm_sRGB";
    case PixelFormatDepth32Float:
        return "Depth32Float";
    case PixelFormatStencil8:
        return "Stencil8";
    case PixelFormatInvalid:
        return "Invalid";
    default:
        return "other";
    }
}

// ---- Objects ----
struct Object::Count {
    // A new object starts with one reference that belongs to its creator. The code below wraps
    // fresh objects in Ref::Adopt for that reason, and uses Retained for pointers that someone
    // else already holds.
    std::atomic<int> references{1};
};

Object::Object(const char* className) : m_ClassName(className), m_Count(new Count)
{
    std::string kind = className;
    // Strips a leading MTL and nothing else: the first MTLBuffer is called Buffer#1, while an
    // NSError keeps its prefix as NSError#1.
    if (kind.rfind("MTL", 0) == 0)
        kind = kind.substr(3);
    std::lock_guard<std::mutex> lock(LogMutex());
    m_DefaultName = kind + "#" + std::to_string(++NameCounters()[kind]);
}

Object::~Object() { delete m_Count; }

// Relaxed is enough, because whoever adds a reference already holds one and nothing has to be
// ordered by it.
void Object::retain() { m_Count->references.fetch_add(1, std::memory_order_relaxed); }

void Object::release()
{
    // The thread that drops the last reference must see what the other holders wrote before it
    // deletes the object, hence acquire and release together.
    if (m_Count->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int Object::retainCount() const { return m_Count->references.load(std::memory_order_acquire); }

void Object::setLabel(const std::string& label)
{
    // Logged before the label changes, so the line shows the old name next to the new one and the
    // log can be followed across the renaming.
    LogCall(logName() + " setLabel " + label);
    m_Label = label;
}

// A label replaces the default name in later log lines; an empty label brings the default back.
std::string Object::logName() const { return m_Label.empty() ? m_DefaultName : m_Label; }

Error::Error(const std::string& description, const std::string& reason)
    : Object("NSError"), m_Description(description), m_Reason(reason)
{
}

// ---- Descriptors and the bundle ----
Ref<Descriptor> Class::alloc_init() const { return Ref<Descriptor>::Adopt(m_Make()); }

// Copies field by field into a fresh object with its own count and default name. A field added to
// the descriptor has to be added here as well, or copies lose it.
Ref<TextureDescriptor> TextureDescriptor::copy() const
{
    Ref<TextureDescriptor> copied = Ref<TextureDescriptor>::Adopt(new TextureDescriptor);
    copied->textureType = textureType;
    copied->pixelFormat = pixelFormat;
    copied->width = width;
    copied->height = height;
    copied->depth = depth;
    copied->mipmapLevelCount = mipmapLevelCount;
    copied->sampleCount = sampleCount;
    copied->arrayLength = arrayLength;
    return copied;
}

Ref<TextureDescriptor> TextureDescriptor::texture2DDescriptorWithPixelFormat(PixelFormat format, uint64_t width,
                                                                             uint64_t height, bool mipmapped)
{
    Ref<TextureDescriptor> desc = Ref<TextureDescriptor>::Adopt(new TextureDescriptor);
    desc->pixelFormat = format;
    desc->width = width;
    desc->height = height;
    // The chain follows the longer side: 256 x 64 gets 9 levels when mipmapped.
    desc->mipmapLevelCount = mipmapped ? FullChain(std::max(width, height)) : 1;
    return desc;
}

namespace {
// Gives each descriptor type a factory of the same signature for the table below. The object comes
// back with its first reference, which alloc_init adopts.
template <class T>
Descriptor* Make()
{
    return new T;
}
// A descriptor type can be found by name through a bundle only if it stands here. Bundles keep
// pointers to these entries, which works because the array lives as long as the program.
const Class kClasses[] = {
    {DepthStencilDescriptor::kClassName, Make<DepthStencilDescriptor>},
    {StencilDescriptor::kClassName, Make<StencilDescriptor>},
    {RenderPipelineDescriptor::kClassName, Make<RenderPipelineDescriptor>},
    {RenderPipelineColorAttachmentDescriptor::kClassName, Make<RenderPipelineColorAttachmentDescriptor>},
    {RenderPassDescriptor::kClassName, Make<RenderPassDescriptor>},
    {RenderPassAttachmentDescriptor::kClassName, Make<RenderPassAttachmentDescriptor>},
    {RenderPassColorAttachmentDescriptor::kClassName, Make<RenderPassColorAttachmentDescriptor>},
    {RenderPassDepthAttachmentDescriptor::kClassName, Make<RenderPassDepthAttachmentDescriptor>},
    {RenderPassStencilAttachmentDescriptor::kClassName, Make<RenderPassStencilAttachmentDescriptor>},
    {SamplerDescriptor::kClassName, Make<SamplerDescriptor>},
    {VertexDescriptor::kClassName, Make<VertexDescriptor>},
    {VertexAttributeDescriptor::kClassName, Make<VertexAttributeDescriptor>},
    {VertexBufferLayoutDescriptor::kClassName, Make<VertexBufferLayoutDescriptor>},
    {TextureDescriptor::kClassName, Make<TextureDescriptor>},
};
}  // namespace

Bundle::Bundle() : Object("NSBundle")
{
    // Each bundle gets a list of its own, so removing a class from one does not affect another.
    for (const Class& cls : kClasses)
        m_Classes.push_back(&cls);
}

// Makes a new bundle on every call, so classes removed from an earlier one are present again in
// this one.
Ref<Bundle> Bundle::MetalFramework() { return Ref<Bundle>::Adopt(new Bundle); }

const Class* Bundle::classNamed(const std::string& name) const
{
    for (const Class* cls : m_Classes)
        if (name == cls->name())
            return cls;
    // Unknown names and classes removed earlier look the same to the caller: null.
    return nullptr;
}

void Bundle::removeClass(const std::string& name)
{
    // Drops the pointer from this bundle's list and leaves the table entry in place. An unknown
    // name changes nothing.
    m_Classes.erase(
        std::remove_if(m_Classes.begin(), m_Classes.end(), [&](const Class* cls) { return name == cls->name(); }),
        m_Classes.end());
}

// ---- Resources ----
Buffer::Buffer(uint64_t length) : Object("MTLBuffer"), m_Bytes(length) {}

// Takes the values over one by one, so later changes to the caller's descriptor do not reach the
// texture. It checks nothing itself; newTextureWithDescriptor does that beforehand.
Texture::Texture(const TextureDescriptor& desc) : Object("MTLTexture")
{
    m_Desc.textureType = desc.textureType;
    m_Desc.pixelFormat = desc.pixelFormat;
    m_Desc.width = desc.width;
    m_Desc.height = desc.height;
    // Depth counts for 3D textures alone. Forcing 1 elsewhere keeps a stray value out of the size
    // calculations.
    m_Desc.depth = desc.textureType == TextureType3D ? desc.depth : 1;
    m_Desc.mipmapLevelCount = desc.mipmapLevelCount;
    m_Desc.sampleCount = desc.sampleCount;
    m_Desc.arrayLength = 1;
    // One byte vector for each slice and level, zero-filled below. m_Desc has to be complete by
    // now, since slices() and levelBytes() read it.
    m_Levels.resize(slices() * m_Desc.mipmapLevelCount);
    for (uint64_t s = 0; s < slices(); ++s)
        for (uint64_t l = 0; l < m_Desc.mipmapLevelCount; ++l)
            storage(s, l).assign(levelBytes(l), 0);
}

// The six faces of a cube are its slices; other types have a single one, 3D textures included,
// whose layers lie inside one level.
uint64_t Texture::slices() const { return m_Desc.textureType == TextureTypeCube ? 6 : 1; }
// Halves with each level, rounding down, but stays at 1 or more: a width of 5 gives 5, 2, 1, 1.
uint64_t Texture::levelWidth(uint64_t level) const { return std::max<uint64_t>(1, m_Desc.width >> level); }
uint64_t Texture::levelHeight(uint64_t level) const { return std::max<uint64_t>(1, m_Desc.height >> level); }
uint64_t Texture::levelDepth(uint64_t level) const { return std::max<uint64_t>(1, m_Desc.depth >> level); }
uint64_t Texture::bytesPerPixel() const { return BytesPerPixel(m_Desc.pixelFormat); }

// The size of one level of one slice, which is also the size of its storage vector.
uint64_t Texture::levelBytes(uint64_t level) const
{
    const uint64_t w = levelWidth(level), h = levelHeight(level);
    const PixelFormat f = m_Desc.pixelFormat;
    // The samples of a pixel lie next to each other, so a 4-sample RGBA8 pixel takes 16 bytes.
    if (!IsCompressed(f))
        return w * h * levelDepth(level) * bytesPerPixel() * m_Desc.sampleCount;
    if (f >= PixelFormatPVRTC_RGB_2BPP && f <= PixelFormatPVRTC_RGBA_4BPP_sRGB) {
        const bool twoBit = f == PixelFormatPVRTC_RGB_2BPP || f == PixelFormatPVRTC_RGB_2BPP_sRGB ||
                            f == PixelFormatPVRTC_RGBA_2BPP || f == PixelFormatPVRTC_RGBA_2BPP_sRGB;
        // PVRTC blocks cover 8 x 4 pixels at 2 bits and 4 x 4 at 4 bits, hold 8 bytes, and number
        // at least 2 each way. A 16 x 16 level at 4 bits takes 4 x 4 x 8 = 128 bytes, and a 4 x 4
        // one still takes 2 x 2 x 8 = 32.
        const uint64_t bw = std::max<uint64_t>(2, w / (twoBit ? 8 : 4)), bh = std::max<uint64_t>(2, h / 4);
        return bw * bh * 8;
    }
    const bool sixteen = f == PixelFormatEAC_RG11Unorm || f == PixelFormatEAC_RG11Snorm || f == PixelFormatEAC_RGBA8 ||
                         f == PixelFormatEAC_RGBA8_sRGB;
    // The remaining formats use 4 x 4 blocks, with part blocks rounded up: 5 x 5 pixels need 2 x 2
    // blocks, which is 32 bytes at 8 a block or 64 at 16.
    return ((w + 3) / 4) * ((h + 3) / 4) * (sixteen ? 16 : 8);
}

// Levels of one slice lie together: with 3 levels, slice 2 level 1 is entry 2 x 3 + 1 = 7. There
// is no bounds check, so callers test slice and level first.
std::vector<uint8_t>& Texture::storage(uint64_t slice, uint64_t level)
{
    return m_Levels[slice * m_Desc.mipmapLevelCount + level];
}

void Texture::replaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                            uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    // Logged before the checks, so a refused call shows up with its arguments, followed by the
    // reason.
    LogCall(
        Format("%s replaceRegion (%llu,%llu,%llu %llux%llux%llu) level=%llu slice=%llu bytesPerRow=%llu "
               "bytesPerImage=%llu",
               logName().c_str(), (unsigned long long)region.origin.x, (unsigned long long)region.origin.y,
               (unsigned long long)region.origin.z, (unsigned long long)region.size.width,
               (unsigned long long)region.size.height, (unsigned long long)region.size.depth, (unsigned long long)level,
               (unsigned long long)slice, (unsigned long long)bytesPerRow, (unsigned long long)bytesPerImage));
    const Origin& o = region.origin;
    const Size& s = region.size;
    // The level is tested before levelWidth and its siblings use it as a shift. Multisampled
    // textures cannot be written from memory at all.
    if (bytes == nullptr || level >= mipmapLevelCount() || slice >= slices() || m_Desc.sampleCount > 1 ||
        o.x + s.width > levelWidth(level) || o.y + s.height > levelHeight(level) || o.z + s.depth > levelDepth(level)) {
        LogCall(logName() + " replaceRegion refused: outside the texture");
        return;
    }
    std::vector<uint8_t>& dst = storage(slice, level);
    if (IsCompressed(m_Desc.pixelFormat)) {
        if (o.x != 0 || o.y != 0 || s.width != levelWidth(level) || s.height != levelHeight(level)) {
            LogCall(logName() + " replaceRegion refused: a compressed level is replaced whole");
            return;
        }
        // Copies the stored size of the level and ignores both strides, so the caller has to
        // supply that many tightly packed bytes.
        std::memcpy(dst.data(), bytes, dst.size());
        return;
    }
    const uint64_t bpp = bytesPerPixel();
    // A row stride shorter than the region's rows would make the source rows overlap. A larger one
    // is fine; the padding is skipped.
    if (bytesPerRow < s.width * bpp) {
        LogCall(logName() + " replaceRegion refused: bytesPerRow too small");
        return;
    }
    const uint64_t lw = levelWidth(level), lh = levelHeight(level);
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    // Copies row by row, because source and level have different strides. In an RGBA8 level 8
    // pixels wide, x = 2 and y = 3 in the first layer start at (3 x 8 + 2) x 4 = 104.
    for (uint64_t z = 0; z < s.depth; ++z)
        for (uint64_t y = 0; y < s.height; ++y)
            std::memcpy(dst.data() + (((o.z + z) * lh + o.y + y) * lw + o.x) * bpp,
                        src + z * bytesPerImage + y * bytesPerRow, s.width * bpp);
}

void Texture::replaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow)
{
    // Slice 0 and an image stride of 0, which suits regions one layer deep: the stride is
    // multiplied by z, and z stays 0 there.
    replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
}

void Texture::getBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const
{
    LogCall(Format("%s getBytes (%llu,%llu %llux%llu) level=%llu bytesPerRow=%llu", logName().c_str(),
                   (unsigned long long)region.origin.x, (unsigned long long)region.origin.y,
                   (unsigned long long)region.size.width, (unsigned long long)region.size.height,
                   (unsigned long long)level, (unsigned long long)bytesPerRow));
    const Origin& o = region.origin;
    const Size& s = region.size;
    const uint64_t bpp = bytesPerPixel();
    // A pixel size of 0 keeps compressed formats out, as their bytes cannot be addressed by pixel.
    // On refusal the caller's memory stays untouched.
    if (bytes == nullptr || level >= mipmapLevelCount() || m_Desc.sampleCount > 1 || bpp == 0 ||
        o.x + s.width > levelWidth(level) || o.y + s.height > levelHeight(level) || bytesPerRow < s.width * bpp) {
        LogCall(logName() + " getBytes refused: outside the texture");
        return;
    }
    // The first mipmapLevelCount entries belong to slice 0, so this reads the first slice. The
    // region's z origin and depth are not used.
    const std::vector<uint8_t>& src = m_Levels[level];
    const uint64_t lw = levelWidth(level);
    for (uint64_t y = 0; y < s.height; ++y)
        std::memcpy(static_cast<uint8_t*>(bytes) + y * bytesPerRow, src.data() + ((o.y + y) * lw + o.x) * bpp,
                    s.width * bpp);
}

Function::Function(const std::string& name, FunctionType type) : Object("MTLFunction"), m_Name(name), m_Type(type) {}

// Keeps the source as text. Nothing is compiled; functions are later looked up in this string.
Library::Library(const std::string& source) : Object("MTLLibrary"), m_Source(source) {}

// Looks the function up by searching the source text, so the name needs to appear in the form of a
// declaration or call, followed by a parenthesis. The first such place decides the result.
Ref<Function> Library::newFunctionWithName(const std::string& name)
{
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // An empty name would match at position 0, so it goes straight to the nil result.
    size_t at = name.empty() ? std::string::npos : m_Source.find(name);
    while (at != std::string::npos) {
        const size_t end = at + name.size();
        size_t next = end;
        while (next < m_Source.size() && std::isspace(static_cast<unsigned char>(m_Source[next])))
            ++next;
        // The match has to be a whole word followed by an opening parenthesis, with white space
        // allowed between. Looking for "main" therefore passes over "main0(" and "domain(".
        if ((at == 0 || !isWord(m_Source[at - 1])) && (end >= m_Source.size() || !isWord(m_Source[end])) &&
            next < m_Source.size() && m_Source[next] == '(')
            break;
        at = m_Source.find(name, at + 1);
    }
    if (at == std::string::npos) {
        LogCall(logName() + " newFunctionWithName " + name + " -> nil");
        return nullptr;
    }
    // The stage is the qualifier of the declaration the name stands in.
    const size_t statement = m_Source.find_last_of(";}", at);
    // The text between the previous semicolon or closing brace and the name, for example "vertex
    // Out " in front of "vs(".
    const std::string head = m_Source.substr(statement == std::string::npos ? 0 : statement + 1,
                                             at - (statement == std::string::npos ? 0 : statement + 1));
    // A function with neither qualifier counts as a kernel. Vertex is looked for first, so it wins
    // if both words occur.
    FunctionType type = FunctionTypeKernel;
    if (head.find("vertex") != std::string::npos)
        type = FunctionTypeVertex;
    else if (head.find("fragment") != std::string::npos)
        type = FunctionTypeFragment;
    Ref<Function> function = Ref<Function>::Adopt(new Function(name, type));
    LogCall(logName() + " newFunctionWithName " + name + " -> " + function->logName());
    return function;
}

// The state shares the caller's descriptor instead of copying it, so a later change to that
// descriptor shows through the state. The depth-stencil and sampler states below do the same.
RenderPipelineState::RenderPipelineState(Ref<RenderPipelineDescriptor> desc)
    : Object("MTLRenderPipelineState"), m_Desc(std::move(desc))
{
}
DepthStencilState::DepthStencilState(Ref<DepthStencilDescriptor> desc)
    : Object("MTLDepthStencilState"), m_Desc(std::move(desc))
{
}
SamplerState::SamplerState(Ref<SamplerDescriptor> desc) : Object("MTLSamplerState"), m_Desc(std::move(desc)) {}

// ---- Encoders ----
CommandEncoder::CommandEncoder(const char* className, CommandBuffer* buffer) : Object(className), m_Buffer(buffer) {}

// The gate in front of the recording calls: after endEncoding they leave a refusal in the log and
// have no other effect.
bool CommandEncoder::CheckOpen(const char* call) const
{
    if (!m_Ended)
        return true;
    LogCall(logName() + " " + call + " refused: the encoder has ended");
    return false;
}

void CommandEncoder::endEncoding()
{
    LogCall(logName() + " endEncoding");
    // A repeated call is logged but does nothing more, so the resolves in OnEnd run once.
    if (m_Ended)
        return;
    OnEnd();
    m_Ended = true;
    // Frees the buffer's single encoder slot; until then the buffer refuses to open another
    // encoder or blit.
    if (m_Buffer->m_OpenEncoder == this)
        m_Buffer->m_OpenEncoder = nullptr;
}

RenderCommandEncoder::RenderCommandEncoder(CommandBuffer* buffer, Ref<RenderPassDescriptor> pass)
    : CommandEncoder("MTLRenderCommandEncoder", buffer), m_Pass(std::move(pass))
{
}

void RenderCommandEncoder::OnEnd()
{
    // The multisample resolve of each attachment that asks for it: sample 0 of each pixel.
    for (const Ref<RenderPassColorAttachmentDescriptor>& a : m_Pass->colorAttachments) {
        // Slots may be empty, and attachments that store normally need no work here.
        if (!a || a->storeAction != StoreActionMultisampleResolve || !a->resolveTexture)
            continue;
        Texture* source = a->texture.get();
        Texture* target = a->resolveTexture.get();
        const uint64_t bpp = source->bytesPerPixel();
        // Samples are copied as raw bytes, so both textures must have the same known pixel size.
        // Otherwise the target keeps its contents.
        if (bpp == 0 || bpp != target->bytesPerPixel())
            continue;
        const std::vector<uint8_t>& from = source->storage(a->slice, a->level);
        // The result goes to the target's first slice and level, whichever level of the source was
        // rendered to.
        std::vector<uint8_t>& to = target->storage(0, 0);
        // Limited by the smaller of the two: 256 bytes of 4-sample RGBA8 hold 256 / 16 = 16
        // pixels, matching a 64-byte target.
        const uint64_t pixels = std::min<uint64_t>(to.size() / bpp, from.size() / (bpp * source->sampleCount()));
        for (uint64_t p = 0; p < pixels; ++p)
            std::memcpy(to.data() + p * bpp, from.data() + p * source->sampleCount() * bpp, bpp);
    }
}

void RenderCommandEncoder::setRenderPipelineState(RenderPipelineState* state)
{
    if (CheckOpen("setRenderPipelineState")) {
        LogCall(logName() + " setRenderPipelineState " + NameOf(state));
        // Holding a reference keeps the state alive as long as the encoder, even if the caller
        // lets go right after the call. The other bind calls do the same, and a null argument is
        // logged as nil and not kept.
        if (state != nullptr)
            m_Bound.push_back(Ref<Object>::Retained(state));
    }
}

void RenderCommandEncoder::setDepthStencilState(DepthStencilState* state)
{
    if (CheckOpen("setDepthStencilState")) {
        LogCall(logName() + " setDepthStencilState " + NameOf(state));
        if (state != nullptr)
            m_Bound.push_back(Ref<Object>::Retained(state));
    }
}

void RenderCommandEncoder::setStencilReferenceValue(uint32_t value)
{
    if (CheckOpen("setStencilReferenceValue"))
        LogCall(logName() + Format(" setStencilReferenceValue %u", value));
}

void RenderCommandEncoder::setCullMode(CullMode mode)
{
    // Indexed by the enum's value, so the order must follow CullMode.
    static const char* const kNames[] = {"none", "front", "back"};
    if (CheckOpen("setCullMode"))
        LogCall(logName() + " setCullMode " + (mode <= CullModeBack ? kNames[mode] : "invalid"));
}

void RenderCommandEncoder::setFrontFacingWinding(Winding winding)
{
    // Anything that is not clockwise is logged as ccw.
    if (CheckOpen("setFrontFacingWinding"))
        LogCall(logName() + " setFrontFacingWinding " + (winding == WindingClockwise ? "cw" : "ccw"));
}

void RenderCommandEncoder::setDepthBias(float depthBias, float slopeScale, float clamp)
{
    if (CheckOpen("setDepthBias"))
        LogCall(logName() + Format(" setDepthBias %g %g %g", depthBias, slopeScale, clamp));
}

void RenderCommandEncoder::setTriangleFillMode(TriangleFillMode mode)
{
    if (CheckOpen("setTriangleFillMode"))
        LogCall(logName() + " setTriangleFillMode " + (mode == TriangleFillModeLines ? "lines" : "fill"));
}

void RenderCommandEncoder::setViewport(const Viewport& v)
{
    if (CheckOpen("setViewport"))
        LogCall(logName() +
                Format(" setViewport %g %g %g %g %g %g", v.originX, v.originY, v.width, v.height, v.znear, v.zfar));
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& r)
{
    if (CheckOpen("setScissorRect"))
        LogCall(logName() + Format(" setScissorRect %llu %llu %llu %llu", (unsigned long long)r.x,
                                   (unsigned long long)r.y, (unsigned long long)r.width, (unsigned long long)r.height));
}

void RenderCommandEncoder::setVertexBuffer(Buffer* buffer, uint64_t offset, uint64_t index)
{
    if (!CheckOpen("setVertexBuffer"))
        return;
    // Offset and index go into the log as given and are not compared with the buffer's length.
    LogCall(logName() + Format(" setVertexBuffer %s offset=%llu index=%llu", NameOf(buffer).c_str(),
                               (unsigned long long)offset, (unsigned long long)index));
    if (buffer != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(buffer));
}

void RenderCommandEncoder::setFragmentBuffer(Buffer* buffer, uint64_t offset, uint64_t index)
{
    if (!CheckOpen("setFragmentBuffer"))
        return;
    LogCall(logName() + Format(" setFragmentBuffer %s offset=%llu index=%llu", NameOf(buffer).c_str(),
                               (unsigned long long)offset, (unsigned long long)index));
    if (buffer != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(buffer));
}

void RenderCommandEncoder::setVertexTexture(Texture* texture, uint64_t index)
{
    if (!CheckOpen("setVertexTexture"))
        return;
    LogCall(logName() + Format(" setVertexTexture %s index=%llu", NameOf(texture).c_str(), (unsigned long long)index));
    if (texture != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(texture));
}

void RenderCommandEncoder::setFragmentTexture(Texture* texture, uint64_t index)
{
    if (!CheckOpen("setFragmentTexture"))
        return;
    LogCall(logName() +
            Format(" setFragmentTexture %s index=%llu", NameOf(texture).c_str(), (unsigned long long)index));
    if (texture != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(texture));
}

void RenderCommandEncoder::setVertexSamplerState(SamplerState* sampler, uint64_t index)
{
    if (!CheckOpen("setVertexSamplerState"))
        return;
    LogCall(logName() +
            Format(" setVertexSamplerState %s index=%llu", NameOf(sampler).c_str(), (unsigned long long)index));
    if (sampler != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(sampler));
}

void RenderCommandEncoder::setFragmentSamplerState(SamplerState* sampler, uint64_t index)
{
    if (!CheckOpen("setFragmentSamplerState"))
        return;
    LogCall(logName() +
            Format(" setFragmentSamplerState %s index=%llu", NameOf(sampler).c_str(), (unsigned long long)index));
    if (sampler != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(sampler));
}

// Drawing leaves a log line and touches no pixel, so an attachment holds what its clear or an
// earlier write put there.
void RenderCommandEncoder::drawPrimitives(PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount)
{
    if (CheckOpen("drawPrimitives"))
        LogCall(logName() + Format(" drawPrimitives %s start=%llu count=%llu", PrimitiveName(type),
                                   (unsigned long long)vertexStart, (unsigned long long)vertexCount));
}

void RenderCommandEncoder::drawIndexedPrimitives(PrimitiveType type, uint64_t indexCount, IndexType indexType,
                                                 Buffer* indexBuffer, uint64_t indexBufferOffset)
{
    if (!CheckOpen("drawIndexedPrimitives"))
        return;
    LogCall(logName() + Format(" drawIndexedPrimitives %s count=%llu %s %s offset=%llu", PrimitiveName(type),
                               (unsigned long long)indexCount, indexType == IndexTypeUInt16 ? "uint16" : "uint32",
                               NameOf(indexBuffer).c_str(), (unsigned long long)indexBufferOffset));
    // The index buffer is an argument of the draw, not a binding, but it is kept alive in the same
    // way.
    if (indexBuffer != nullptr)
        m_Bound.push_back(Ref<Object>::Retained(indexBuffer));
}

BlitCommandEncoder::BlitCommandEncoder(CommandBuffer* buffer) : CommandEncoder("MTLBlitCommandEncoder", buffer) {}

void BlitCommandEncoder::generateMipmapsForTexture(Texture* texture)
{
    // The request is recorded; the bytes of the smaller levels stay as they are.
    if (CheckOpen("generateMipmapsForTexture"))
        LogCall(logName() + " generateMipmapsForTexture " + NameOf(texture));
}

void BlitCommandEncoder::copyFromTexture(Texture* source, uint64_t sourceSlice, uint64_t sourceLevel, const Origin& so,
                                         const Size& size, Texture* destination, uint64_t destinationSlice,
                                         uint64_t destinationLevel, const Origin& dOrigin)
{
    // The copy happens at once, while encoding, and does not wait for the commit.
    if (!CheckOpen("copyFromTexture"))
        return;
    LogCall(logName() + Format(" copyFromTexture %s slice=%llu level=%llu (%llu,%llu %llux%llu) to %s slice=%llu "
                               "level=%llu (%llu,%llu)",
                               NameOf(source).c_str(), (unsigned long long)sourceSlice, (unsigned long long)sourceLevel,
                               (unsigned long long)so.x, (unsigned long long)so.y, (unsigned long long)size.width,
                               (unsigned long long)size.height, NameOf(destination).c_str(),
                               (unsigned long long)destinationSlice, (unsigned long long)destinationLevel,
                               (unsigned long long)dOrigin.x, (unsigned long long)dOrigin.y));
    const uint64_t bpp = source != nullptr ? source->bytesPerPixel() : 0;
    // The order of the tests matters: null pointers come first, then slices and levels, and the
    // region is measured against level sizes only after that. A pixel size of 0 shuts out
    // compressed formats.
    if (source == nullptr || destination == nullptr || bpp == 0 ||
        source->pixelFormat() != destination->pixelFormat() || source->sampleCount() > 1 ||
        destination->sampleCount() > 1 || sourceLevel >= source->mipmapLevelCount() ||
        destinationLevel >= destination->mipmapLevelCount() || sourceSlice >= source->slices() ||
        destinationSlice >= destination->slices() || so.x + size.width > source->levelWidth(sourceLevel) ||
        so.y + size.height > source->levelHeight(sourceLevel) ||
        dOrigin.x + size.width > destination->levelWidth(destinationLevel) ||
        dOrigin.y + size.height > destination->levelHeight(destinationLevel)) {
        LogCall(logName() + " copyFromTexture refused: formats or regions do not match");
        return;
    }
    const std::vector<uint8_t>& from = source->storage(sourceSlice, sourceLevel);
    std::vector<uint8_t>& to = destination->storage(destinationSlice, destinationLevel);
    const uint64_t sw = source->levelWidth(sourceLevel), dw = destination->levelWidth(destinationLevel);
    // Row by row, since the two levels may differ in width. The z origins and the depth take no
    // part, so one layer is copied.
    for (uint64_t y = 0; y < size.height; ++y)
        std::memcpy(to.data() + ((dOrigin.y + y) * dw + dOrigin.x) * bpp, from.data() + ((so.y + y) * sw + so.x) * bpp,
                    size.width * bpp);
}

// ---- Command buffers and queues ----
struct CommandBuffer::State {
    // Guards the two fields below, which the queue's worker changes while other threads ask or
    // wait.
    std::mutex mutex;
    std::condition_variable changed;
    CommandBufferStatus status = CommandBufferStatusNotEnqueued;
    // Separate from the status, because the buffer already counts as completed while its handlers
    // are still running, and waiters must not return before those are done.
    bool handlersDone = false;
};

CommandBuffer::CommandBuffer(CommandQueue* queue) : Object("MTLCommandBuffer"), m_Queue(queue), m_State(new State) {}

CommandBuffer::~CommandBuffer() { delete m_State; }

CommandBufferStatus CommandBuffer::status() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->status;
}

// A buffer takes new encoders only before its commit and with no other encoder open. The log line
// says which of the two rules was broken.
bool CommandBuffer::CheckEncodable(const char* call) const
{
    if (status() != CommandBufferStatusNotEnqueued) {
        LogCall(logName() + " " + call + " refused: the buffer was committed");
        return false;
    }
    if (m_OpenEncoder != nullptr) {
        LogCall(logName() + " " + call + " refused: " + m_OpenEncoder->logName() + " has not ended");
        return false;
    }
    return true;
}

Ref<RenderCommandEncoder> CommandBuffer::renderCommandEncoderWithDescriptor(RenderPassDescriptor* pass)
{
    if (!CheckEncodable("renderCommandEncoderWithDescriptor"))
        return nullptr;
    // The log line grows along with the checks and is written once at the end, together with the
    // outcome.
    std::string line = logName() + " renderCommandEncoderWithDescriptor";
    // Holds the last problem found. The checks carry on after a problem, so the line still lists
    // the remaining attachments.
    std::string refusal;
    uint64_t width = 0, height = 0;
    int attachments = 0;
    // An index of -1 stands for an attachment without a number, which gives "depth" instead of
    // "color0".
    auto check = [&](const char* kind, int index, RenderPassAttachmentDescriptor* a) {
        std::string name = index >= 0 ? Format("%s%d", kind, index) : std::string(kind);
        if (!a->texture) {
            // An attachment without a texture is not counted. A pass with nothing else ends up
            // with the refusal for having no attachment.
            refusal = name + " has no texture";
            return;
        }
        Texture* t = a->texture.get();
        line += " " + name + "=" + t->logName();
        if (a->level != 0)
            line += Format(" level=%llu", (unsigned long long)a->level);
        if (a->slice != 0)
            line += Format(" slice=%llu", (unsigned long long)a->slice);
        line += std::string(" load=") + LoadName(a->loadAction) + " store=" + StoreName(a->storeAction);
        if (a->storeAction == StoreActionMultisampleResolve) {
            line += "->" + NameOf(a->resolveTexture.get());
            // A resolve needs somewhere to go and at least 2 samples to come from.
            if (!a->resolveTexture || t->sampleCount() < 2)
                refusal = name + " resolves without a resolve texture or from a single-sample texture";
        }
        if (a->level >= t->mipmapLevelCount() || a->slice >= t->slices())
            refusal = name + " names a level or slice its texture lacks";
        const uint64_t w = t->levelWidth(a->level), h = t->levelHeight(a->level);
        // The first attachment sets the size and later ones must match it at the level they name:
        // level 1 of a 256 x 256 texture goes with level 0 of a 128 x 128 one.
        if (attachments++ == 0) {
            width = w;
            height = h;
        } else if (w != width || h != height) {
            refusal = name + " differs in size from the other attachments";
        }
    };
    // Slots are walked in order and may have gaps; the log keeps the slot's own number.
    for (int i = 0; i < RenderPassDescriptor::kMaxColorAttachments; ++i)
        if (pass->colorAttachments[i]) {
            check("color", i, pass->colorAttachments[i].get());
            const ClearColor& c = pass->colorAttachments[i]->clearColor;
            if (pass->colorAttachments[i]->loadAction == LoadActionClear)
                line += Format(" clear=(%g,%g,%g,%g)", c.red, c.green, c.blue, c.alpha);
        }
    if (pass->depthAttachment) {
        check("depth", -1, pass->depthAttachment.get());
        if (pass->depthAttachment->loadAction == LoadActionClear)
            line += Format(" clear=%g", pass->depthAttachment->clearDepth);
    }
    if (pass->stencilAttachment) {
        check("stencil", -1, pass->stencilAttachment.get());
        if (pass->stencilAttachment->loadAction == LoadActionClear)
            line += Format(" clear=%u", pass->stencilAttachment->clearStencil);
    }
    if (attachments == 0)
        refusal = "the pass has no attachment";
    if (!refusal.empty()) {
        LogCall(line + " -> nil (" + refusal + ")");
        return nullptr;
    }
    // The encoder holds on to the pass itself, not a copy, and reads it again at endEncoding for
    // the resolves.
    Ref<RenderCommandEncoder> encoder =
        Ref<RenderCommandEncoder>::Adopt(new RenderCommandEncoder(this, Ref<RenderPassDescriptor>::Retained(pass)));
    LogCall(line + " -> " + encoder->logName());
    // The Clear load actions, executed now in the attachments' memory.
    auto clear = [](RenderPassAttachmentDescriptor* a, const ClearColor& color, double depth, uint32_t stencil) {
        // Attachments with the load or dontcare action keep the bytes they have.
        if (a == nullptr || a->loadAction != LoadActionClear)
            return;
        const std::vector<uint8_t> pixel = ClearPixel(a->texture->pixelFormat(), color, depth, stencil);
        if (pixel.empty())
            return;
        std::vector<uint8_t>& memory = a->texture->storage(a->slice, a->level);
        // Repeats the pixel over the entire level, which covers each sample of a multisampled
        // texture and each layer of a 3D one.
        for (size_t at = 0; at + pixel.size() <= memory.size(); at += pixel.size())
            std::memcpy(memory.data() + at, pixel.data(), pixel.size());
    };
    for (const Ref<RenderPassColorAttachmentDescriptor>& a : pass->colorAttachments)
        clear(a.get(), a ? a->clearColor : ClearColor(), 0, 0);
    clear(pass->depthAttachment.get(), ClearColor(), pass->depthAttachment ? pass->depthAttachment->clearDepth : 0, 0);
    clear(pass->stencilAttachment.get(), ClearColor(), 0,
          pass->stencilAttachment ? pass->stencilAttachment->clearStencil : 0);
    // The buffer's own reference keeps the encoder alive, and m_OpenEncoder with it, even if the
    // caller drops the returned one.
    m_Kept.push_back(encoder);
    m_OpenEncoder = encoder.get();
    return encoder;
}

Ref<BlitCommandEncoder> CommandBuffer::blitCommandEncoder()
{
    // Same gate as for render encoders, so a blit can start only after the render encoder has
    // ended.
    if (!CheckEncodable("blitCommandEncoder"))
        return nullptr;
    Ref<BlitCommandEncoder> encoder = Ref<BlitCommandEncoder>::Adopt(new BlitCommandEncoder(this));
    LogCall(logName() + " blitCommandEncoder -> " + encoder->logName());
    m_Kept.push_back(encoder);
    m_OpenEncoder = encoder.get();
    return encoder;
}

void CommandBuffer::presentDrawable(Drawable* drawable)
{
    LogCall(logName() + " presentDrawable " + NameOf(drawable));
    // Keeps the drawable and its texture alive as long as the buffer. Nothing is shown anywhere.
    if (drawable != nullptr)
        m_Kept.push_back(Ref<Object>::Retained(drawable));
}

void CommandBuffer::addCompletedHandler(std::function<void(CommandBuffer*)> handler)
{
    LogCall(logName() + " addCompletedHandler");
    // After the commit the worker may be walking the handler list without a lock, so nothing may
    // be added any more.
    if (status() != CommandBufferStatusNotEnqueued) {
        LogCall(logName() + " addCompletedHandler refused: the buffer was committed");
        return;
    }
    m_Handlers.push_back(std::move(handler));
}

void CommandBuffer::commit()
{
    LogCall(logName() + " commit");
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // A second commit is logged and otherwise ignored, so a buffer is queued once at most.
        if (m_State->status != CommandBufferStatusNotEnqueued)
            return;
        // Set before the buffer is queued. Done afterwards, it could overwrite the completed
        // status of a quick worker.
        m_State->status = CommandBufferStatusCommitted;
    }
    // Recorded as a remark; the commit goes ahead regardless.
    if (m_OpenEncoder != nullptr)
        LogCall(logName() + " commit with " + m_OpenEncoder->logName() + " not ended");
    m_Queue->Enqueue(this);
}

// Runs on the queue's worker thread, once for a committed buffer.
void CommandBuffer::Complete()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->status = CommandBufferStatusCompleted;
    }
    // Called without the lock and after the status change, so a handler can ask for status() and
    // sees completed. A handler that waits for its own buffer would block for good, as
    // handlersDone is set after the last handler returns.
    for (auto& handler : m_Handlers)
        handler(this);
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->handlersDone = true;
    m_State->changed.notify_all();
}

void CommandBuffer::waitUntilCompleted()
{
    LogCall(logName() + " waitUntilCompleted");
    std::unique_lock<std::mutex> lock(m_State->mutex);
    // An uncommitted buffer never reaches the worker, so waiting for it would not end.
    if (m_State->status == CommandBufferStatusNotEnqueued) {
        LogCall(logName() + " waitUntilCompleted refused: the buffer was not committed");
        return;
    }
    // Waits for the handlers, not just for the status, so their effects are visible on return. If
    // they are already done it returns at once.
    m_State->changed.wait(lock, [&] { return m_State->handlersDone; });
}

// The queue's single thread and what it shares with callers. Buffers complete one at a time in the
// order of their commits, and the mutex guards the list and the three flags.
struct CommandQueue::Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<CommandBuffer*> pending;  // retained
    // busy covers the gap between taking a buffer off the list and finishing its handlers; without
    // it waitIdle could return while handlers run.
    bool hold = false, stop = false, busy = false;
    std::thread thread;

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Sleeps while there is nothing to do or completions are held back. A stop request
            // gets through in either case.
            wake.wait(lock, [&] { return stop || (!hold && !pending.empty()); });
            if (pending.empty() || (hold && !stop)) {
                // The thread ends only once the list is empty, so buffers pending at shutdown are
                // still completed and their waiters released.
                if (stop)
                    return;
                continue;
            }
            CommandBuffer* buffer = pending.front();
            pending.pop_front();
            busy = true;
            // Handlers run without the mutex, so they may commit further buffers to this queue or
            // change the hold. Calling waitIdle from one would block, since busy stays set until
            // it returns.
            lock.unlock();
            buffer->Complete();
            // Gives back the reference taken in Enqueue. It may be the last one, so the buffer is
            // not used after this.
            buffer->release();
            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }
};

CommandQueue::CommandQueue(Device*) : Object("MTLCommandQueue"), m_Worker(new Worker)
{
    // Started once the Worker is fully built, since Run uses its mutex and flags at once.
    m_Worker->thread = std::thread([w = m_Worker] { w->Run(); });
}

CommandQueue::~CommandQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Worker->mutex);
        m_Worker->stop = true;
        // Lifts a hold that is still in force, so that the remaining buffers are completed during
        // shutdown.
        m_Worker->hold = false;
    }
    m_Worker->wake.notify_all();
    // Waits for the pending handlers to finish, and must come before the delete because Run still
    // uses the Worker. A thread cannot join itself, so the last reference to a queue must not be
    // dropped on its own worker.
    m_Worker->thread.join();
    delete m_Worker;
}

// The buffer enters the queue's list at its commit, not here, so the order of creation does not
// matter for completion.
Ref<CommandBuffer> CommandQueue::commandBuffer()
{
    Ref<CommandBuffer> buffer = Ref<CommandBuffer>::Adopt(new CommandBuffer(this));
    LogCall(logName() + " commandBuffer -> " + buffer->logName());
    return buffer;
}

void CommandQueue::Enqueue(CommandBuffer* buffer)
{
    // Taken before the worker can see the buffer, so a caller may commit and drop its own
    // reference straight away.
    buffer->retain();
    {
        std::lock_guard<std::mutex> lock(m_Worker->mutex);
        m_Worker->pending.push_back(buffer);
    }
    m_Worker->wake.notify_all();
}

// Stops further buffers from completing; one that is already in progress runs to its end. Lifting
// the hold wakes the worker for what has piled up.
void CommandQueue::holdCompletions(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(m_Worker->mutex);
        m_Worker->hold = hold;
    }
    m_Worker->wake.notify_all();
}

void CommandQueue::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_Worker->mutex);
    // Blocks while held buffers are pending, so a hold has to be lifted before waiting, or by
    // another thread.
    m_Worker->idle.wait(lock, [&] { return m_Worker->pending.empty() && !m_Worker->busy; });
}

// ---- The device ----
Device::Device() : Object("MTLDevice"), m_Name("Vexil Metal Stand-in") {}

// Every call makes a separate device with its own compile count and injected errors.
Ref<Device> Device::CreateSystemDefaultDevice() { return Ref<Device>::Adopt(new Device); }

Ref<CommandQueue> Device::newCommandQueue()
{
    Ref<CommandQueue> queue = Ref<CommandQueue>::Adopt(new CommandQueue(this));
    LogCall(logName() + " newCommandQueue -> " + queue->logName());
    return queue;
}

Ref<Buffer> Device::newBufferWithLength(uint64_t length, uint64_t options)
{
    // An empty buffer cannot be made. The options are logged and have no influence on the memory.
    if (length == 0) {
        LogCall(logName() + " newBufferWithLength 0 -> nil");
        return nullptr;
    }
    Ref<Buffer> buffer = Ref<Buffer>::Adopt(new Buffer(length));
    LogCall(logName() + Format(" newBufferWithLength %llu options=%llu -> %s", (unsigned long long)length,
                               (unsigned long long)options, buffer->logName().c_str()));
    return buffer;
}

Ref<Buffer> Device::newBufferWithBytes(const void* bytes, uint64_t length, uint64_t options)
{
    if (length == 0 || bytes == nullptr) {
        LogCall(logName() + " newBufferWithBytes without bytes -> nil");
        return nullptr;
    }
    Ref<Buffer> buffer = Ref<Buffer>::Adopt(new Buffer(length));
    // The bytes are copied, so the caller may free or reuse its memory afterwards.
    std::memcpy(buffer->contents(), bytes, length);
    LogCall(logName() + Format(" newBufferWithBytes %llu options=%llu -> %s", (unsigned long long)length,
                               (unsigned long long)options, buffer->logName().c_str()));
    return buffer;
}

Ref<Texture> Device::newTextureWithDescriptor(TextureDescriptor* d)
{
    std::string line =
        logName() + Format(" newTextureWithDescriptor type=%llu %s(%llu) %llux%llux%llu levels=%llu samples=%llu",
                           (unsigned long long)d->textureType, PixelFormatName(d->pixelFormat),
                           (unsigned long long)d->pixelFormat, (unsigned long long)d->width,
                           (unsigned long long)d->height, (unsigned long long)d->depth,
                           (unsigned long long)d->mipmapLevelCount, (unsigned long long)d->sampleCount);
    // Depth counts towards the mip chain for 3D textures only, matching what the Texture
    // constructor keeps.
    const uint64_t largest = std::max({d->width, d->height, d->textureType == TextureType3D ? d->depth : 1});
    const bool multisample = d->textureType == TextureType2DMultisample;
    const bool known = BytesPerPixel(d->pixelFormat) != 0 || IsCompressed(d->pixelFormat);
    // The rules the storage relies on: non-zero sizes, a known format, no arrays, and no more
    // levels than the longest side allows, so 9 at 256 x 64. Multisampled textures need more than
    // one sample, exactly one level and an uncompressed format; cubes must be square.
    const bool valid = d->width != 0 && d->height != 0 && d->depth != 0 && known && d->arrayLength == 1 &&
                       d->mipmapLevelCount != 0 && d->mipmapLevelCount <= FullChain(largest) &&
                       (multisample ? d->sampleCount > 1 && d->mipmapLevelCount == 1 : d->sampleCount == 1) &&
                       (d->textureType != TextureTypeCube || d->width == d->height) &&
                       !(multisample && IsCompressed(d->pixelFormat)) &&
                       (d->textureType == TextureType2D || d->textureType == TextureType2DMultisample ||
                        d->textureType == TextureTypeCube || d->textureType == TextureType3D);
    if (!valid) {
        LogCall(line + " -> nil");
        return nullptr;
    }
    Ref<Texture> texture = Ref<Texture>::Adopt(new Texture(*d));
    LogCall(line + " -> " + texture->logName());
    return texture;
}

Ref<SamplerState> Device::newSamplerStateWithDescriptor(SamplerDescriptor* d)
{
    std::string line = logName() + Format(
                                       " newSamplerStateWithDescriptor min=%llu mag=%llu mip=%llu aniso=%llu "
                                       "address=%llu,%llu,%llu",
                                       (unsigned long long)d->minFilter, (unsigned long long)d->magFilter,
                                       (unsigned long long)d->mipFilter, (unsigned long long)d->maxAnisotropy,
                                       (unsigned long long)d->sAddressMode, (unsigned long long)d->tAddressMode,
                                       (unsigned long long)d->rAddressMode);
    // Accepts 1 to 16, both included; 0 is refused as well.
    if (d->maxAnisotropy < 1 || d->maxAnisotropy > 16) {
        LogCall(line + " -> nil");
        return nullptr;
    }
    Ref<SamplerState> state = Ref<SamplerState>::Adopt(new SamplerState(Ref<SamplerDescriptor>::Retained(d)));
    // The label is set before the result is logged, so the creation line already carries it.
    if (!d->samplerLabel.empty())
        state->setLabel(d->samplerLabel);
    LogCall(line + " -> " + state->logName());
    return state;
}

Ref<DepthStencilState> Device::newDepthStencilStateWithDescriptor(DepthStencilDescriptor* d)
{
    // Any descriptor is accepted, so unlike its neighbours this call has no null result.
    Ref<DepthStencilState> state =
        Ref<DepthStencilState>::Adopt(new DepthStencilState(Ref<DepthStencilDescriptor>::Retained(d)));
    if (!d->label().empty())
        state->setLabel(d->label());
    LogCall(logName() + Format(" newDepthStencilStateWithDescriptor compare=%llu write=%d front=%s back=%s -> %s",
                               (unsigned long long)d->depthCompareFunction, d->depthWriteEnabled ? 1 : 0,
                               d->frontFaceStencil ? "yes" : "no", d->backFaceStencil ? "yes" : "no",
                               state->logName().c_str()));
    return state;
}

Ref<RenderPipelineState> Device::newRenderPipelineStateWithDescriptor(RenderPipelineDescriptor* d, Ref<Error>* error)
{
    std::string line = logName() + " newRenderPipelineStateWithDescriptor vs=" +
                       (d->vertexFunction ? d->vertexFunction->name() : std::string("nil")) +
                       " fs=" + (d->fragmentFunction ? d->fragmentFunction->name() : std::string("nil"));
    for (int i = 0; i < RenderPipelineDescriptor::kMaxColorAttachments; ++i)
        if (d->colorAttachments[i])
            line += Format(" color%d=%llu", i, (unsigned long long)d->colorAttachments[i]->pixelFormat) +
                    (d->colorAttachments[i]->blendingEnabled ? "+blend" : "");
    line += Format(" depth=%llu stencil=%llu samples=%llu", (unsigned long long)d->depthAttachmentPixelFormat,
                   (unsigned long long)d->stencilAttachmentPixelFormat, (unsigned long long)d->sampleCount);
    std::string reason;
    // The first rule broken supplies the reason. A missing fragment function is allowed; a missing
    // vertex function is not.
    if (!d->vertexFunction)
        reason = "No vertex function was set.";
    else if (d->vertexFunction->functionType() != FunctionTypeVertex)
        reason = "The vertex function " + d->vertexFunction->name() + " is not a vertex function.";
    else if (d->fragmentFunction && d->fragmentFunction->functionType() != FunctionTypeFragment)
        reason = "The fragment function " + d->fragmentFunction->name() + " is not a fragment function.";
    else if (d->sampleCount != 1 && d->sampleCount != 2 && d->sampleCount != 4 && d->sampleCount != 8)
        reason = "The sample count is not supported.";
    else if (d->depthAttachmentPixelFormat != PixelFormatInvalid && !IsDepthFormat(d->depthAttachmentPixelFormat))
        reason = "The depth attachment pixel format is not a depth format.";
    else if (d->stencilAttachmentPixelFormat != PixelFormatInvalid && !IsStencilFormat(d->stencilAttachmentPixelFormat))
        reason = "The stencil attachment pixel format is not a stencil format.";
    // Blending needs a format to blend in. The loop stops at the first reason, so an earlier one
    // is not overwritten.
    for (int i = 0; reason.empty() && i < RenderPipelineDescriptor::kMaxColorAttachments; ++i) {
        const auto& a = d->colorAttachments[i];
        if (a && a->blendingEnabled && a->pixelFormat == PixelFormatInvalid)
            reason = Format("Color attachment %d blends without a pixel format.", i);
    }
    // Vertex input is looked at only if the pipeline is good so far, so the log lists no
    // attributes for one refused earlier.
    if (reason.empty() && d->vertexDescriptor) {
        line += " attributes";
        for (int i = 0; reason.empty() && i < VertexDescriptor::kMaxAttributes; ++i) {
            const auto& a = d->vertexDescriptor->attributes[i];
            if (!a || a->format == VertexFormatInvalid)
                continue;
            // Written as index:format@offset/buffer, so "2:30@12/1" is attribute 2 with format
            // value 30 at byte 12 of buffer 1.
            line += Format(" %d:%llu@%llu/%llu", i, (unsigned long long)a->format, (unsigned long long)a->offset,
                           (unsigned long long)a->bufferIndex);
            const auto& layout =
                a->bufferIndex < VertexDescriptor::kMaxBuffers ? d->vertexDescriptor->layouts[a->bufferIndex] : nullptr;
            // A buffer index beyond the table counts as a missing layout. A stride of 0 is
            // accepted only when the step function is constant.
            if (!layout || (layout->stepFunction != VertexStepFunctionConstant && layout->stride == 0))
                reason = Format("Attribute %d reads buffer %llu, which has no layout stride.", i,
                                (unsigned long long)a->bufferIndex);
            else if (layout->stride % 4 != 0)
                reason =
                    Format("The stride of buffer %llu is not a multiple of 4.", (unsigned long long)a->bufferIndex);
        }
    }
    if (!reason.empty()) {
        LogCall(line + " -> nil (" + reason + ")");
        // The caller may pass null when it does not want the reason. On success the error is left
        // as it was.
        if (error != nullptr)
            *error = Ref<Error>::Adopt(new Error("Failed to create the render pipeline state.", reason));
        return nullptr;
    }
    Ref<RenderPipelineState> state =
        Ref<RenderPipelineState>::Adopt(new RenderPipelineState(Ref<RenderPipelineDescriptor>::Retained(d)));
    if (!d->pipelineLabel.empty())
        state->setLabel(d->pipelineLabel);
    LogCall(line + " -> " + state->logName());
    return state;
}

Ref<Library> Device::newLibraryWithSource(const std::string& source, const void*, Ref<Error>* error)
{
    // Counts attempts, including those that an injected error makes fail.
    ++m_CompileCount;
    if (!m_Injected.empty()) {
        // Copied out first, because erasing the entry would leave a reference to it dangling.
        // Entries are used in the order they were injected, one for each compile.
        Injected injected = m_Injected.front();
        m_Injected.erase(m_Injected.begin());
        // Filled in for warnings too, where a library is returned as well. Callers have to judge
        // failure by the null library, not by the error being set.
        if (error != nullptr)
            *error = Ref<Error>::Adopt(new Error(injected.description, injected.reason));
        if (!injected.warning) {
            LogCall(logName() +
                    Format(" newLibraryWithSource %zu bytes -> nil (%s)", source.size(), injected.description.c_str()));
            return nullptr;
        }
    }
    // The source is accepted unread; a misspelt function turns up as nil in newFunctionWithName.
    Ref<Library> library = Ref<Library>::Adopt(new Library(source));
    LogCall(logName() + Format(" newLibraryWithSource %zu bytes -> %s", source.size(), library->logName().c_str()));
    return library;
}

void Device::injectCompileError(const std::string& description, const std::string& reason, bool asWarning)
{
    // Stays queued until a later newLibraryWithSource call uses it up. With asWarning that call
    // still succeeds.
    m_Injected.push_back({description, reason, asWarning});
}

// ---- The layer ----
Drawable::Drawable(Ref<Texture> texture) : Object("CAMetalDrawable"), m_Texture(std::move(texture)) {}

MetalLayer::MetalLayer() : Object("CAMetalLayer") {}

void MetalLayer::setPresentsWithTransaction(bool value)
{
    LogCall(logName() + Format(" setPresentsWithTransaction %d", value ? 1 : 0));
    m_PresentsWithTransaction = value;
}

void MetalLayer::setDrawsAsynchronously(bool value)
{
    LogCall(logName() + Format(" setDrawsAsynchronously %d", value ? 1 : 0));
    m_DrawsAsynchronously = value;
}

// The colour goes to the log and is not stored.
void MetalLayer::setBackgroundColor(const float c[4])
{
    LogCall(logName() + Format(" setBackgroundColor %g %g %g %g", c[0], c[1], c[2], c[3]));
}

void MetalLayer::setDevice(Device* device)
{
    LogCall(logName() + " setDevice " + NameOf(device));
    m_Device = Ref<Device>::Retained(device);
}

void MetalLayer::setPixelFormat(PixelFormat format)
{
    LogCall(logName() + Format(" setPixelFormat %llu", (unsigned long long)format));
    m_PixelFormat = format;
}

void MetalLayer::setFramebufferOnly(bool value)
{
    LogCall(logName() + Format(" setFramebufferOnly %d", value ? 1 : 0));
    m_FramebufferOnly = value;
}

// Leaves no log line. The size applies to drawables made from then on; a 0 in either direction
// makes nextDrawable return nil.
void MetalLayer::setDrawableSize(uint64_t width, uint64_t height)
{
    m_Width = width;
    m_Height = height;
}

Ref<Drawable> MetalLayer::nextDrawable()
{
    // Needs a device and a size set beforehand. m_Withhold makes it fail on purpose, like a layer
    // that has no drawable to give.
    if (!m_Device || m_Withhold || m_Width == 0 || m_Height == 0) {
        LogCall(logName() + " nextDrawable -> nil");
        return nullptr;
    }
    Ref<Texture> texture;
    // With m_WithoutTexture set the caller gets a drawable whose texture is null, a case apart
    // from getting no drawable.
    if (!m_WithoutTexture) {
        TextureDescriptor desc;
        desc.pixelFormat = m_PixelFormat;
        desc.width = m_Width;
        desc.height = m_Height;
        // Built directly and not through the device, so neither its checks nor its log line apply.
        // Each drawable gets a new zero-filled texture; none is reused.
        texture = Ref<Texture>::Adopt(new Texture(desc));
    }
    Ref<Drawable> drawable = Ref<Drawable>::Adopt(new Drawable(texture));
    LogCall(logName() + " nextDrawable -> " + drawable->logName() + " texture=" + NameOf(texture.get()));
    return drawable;
}

}  // namespace MTL
