// The OpenGL ES devices' capability probe: GL strings and limits, every extension tested and what it turns
// on, the vendor flags, the render-texture format probe, and the 2.0 / 3.0 differences.
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLErrorCheck.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The driver's space-separated extension list, filled by FetchExtensions and searched by
// IsGLExtensionSupported, so every Has call below depends on it. InitGLESCaps empties it before
// probing, because a 2.0 and a 3.0 device in one process can get different lists.
std::string s_Extensions;
// Tells a list that was read from one that was not. An empty s_Extensions cannot do that, since an
// empty string from the driver also counts as fetched.
bool s_ExtensionsFetched = false;

bool Has(const char* name) { return IsGLExtensionSupported(name); }

// A null entry point or a null answer becomes the placeholder, because building a std::string from
// a null pointer is undefined. The placeholder matches none of the vendor names and parses as
// major version 0.
std::string GLText(GLenum name)
{
    const GLubyte* text = g_GL.glGetString != nullptr ? g_GL.glGetString(name) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}

// GL leaves the output alone when it rejects an enum, so the zero start makes an unsupported limit
// read as 0.
GLint GetInt(GLenum name)
{
    GLint value = 0;
    g_GL.glGetIntegerv(name, &value);
    return value;
}

// Rounds physical memory up to a power of two and takes a quarter. For 3000 MB the loop stops at
// 4096 and the result is 1024; exactly 4096 also gives 1024, because the comparison is strict.
float AssumedVideoMemoryMB()
{
    const float physical = GetPhysicalMemoryMBForCaps();
    float power = 1.0f;
    while (power < physical)
        power *= 2.0f;
    return power / 4.0f;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// ---- 1. Common probing ----

void ProbeCommon(GraphicsCaps& caps)
{
    // Comes before the other probes, which read or correct the vendor flags, attribute count and
    // clear quirks set here. It needs a filled function table.
    GraphicsCapsGLES& gles = caps.gles;
    caps.reservedId = 0;
    caps.renderer = GLText(GL_RENDERER);
    caps.vendor = GLText(GL_VENDOR);
    caps.version = GLText(GL_VERSION);
    caps.fullVersion = caps.version;
    // The major version comes from the driver's text, not the device type: a 2.0 device whose
    // driver answers "OpenGL ES 3.2" stores 3. The es3 flag handed to the later probes is what
    // selects their path.
    ParseGLESVersion(caps.version, gles.majorVersion, caps.driverVersion);

    gles.maxAttributes = GetInt(GL_MAX_VERTEX_ATTRIBS);
    gles.maxVaryings = GetInt(GL_MAX_VARYING_VECTORS);
    gles.maxVertexTextureUnits = GetInt(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    caps.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInt(GL_MAX_RENDERBUFFER_SIZE);
    // A failed query of 0 becomes 1, and a driver reporting 96 is cut to 32.
    const SInt32 units = std::clamp<SInt32>(GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxShaderTextureUnits = caps.maxTextureCoordSets = caps.maxTextureUnits = units;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic") || Has("WEBKIT_EXT_texture_filter_anisotropic");
    caps.maxAnisotropy = 1;
    if (caps.hasAnisoFilter) {
        GLint anisotropy = 1;  // through the table: GL rounds the float limit
        g_GL.glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        caps.maxAnisotropy = std::max(SInt32(anisotropy), 1);
    }
    caps.shaderLevel = 30;
    caps.alwaysBoundChannels = 1u << 2;
    caps.maxLights = 8;

    gles.isMali = Contains(caps.renderer, "Mali");
    gles.isAdreno = Contains(caps.renderer, "Adreno");
    gles.isTegra = Contains(caps.renderer, "Tegra");
    gles.isIntel = Contains(caps.renderer, "Intel");
    // The devices are tiled PowerVR GPUs whatever the renderer says.
    gles.isPowerVR = true;
    caps.hasTiledGPU = true;
    // Provisional on 2.0: ProbeES2 withdraws it when the driver cannot discard framebuffers.
    gles.adrenoClearQuirk = gles.isAdreno;
    gles.tiledClearQuirk = gles.isPowerVR || gles.isMali;
    gles.dropTrivialAlphaTest = true;

    const GLExtensionFunctions& ext = g_GLExtensions;
    // These four flags need both the advertised name and loaded entry points. A listed extension
    // whose functions did not resolve would otherwise lead to a call through a null pointer.
    gles.hasDebugMarkers = Has("GL_EXT_debug_marker") && ext.glPushGroupMarkerEXT && ext.glPopGroupMarkerEXT;
    gles.hasDebugLabels = Has("GL_EXT_debug_label") && ext.glLabelObjectEXT && ext.glGetObjectLabelEXT;
    gles.hasAlphaTestQCOM = Has("GL_QCOM_alpha_test") && ext.glAlphaFuncQCOM;
    gles.hasKHRDebug = Has("GL_KHR_debug") && ext.glDebugMessageControl && ext.glDebugMessageCallback;
    gles.hasNonLinearDepth = Has("GL_NV_depth_nonlinear");
    gles.hasCoverageSample = Has("GL_NV_coverage_sample");
    gles.hasRenderToMipLevel = true;
    caps.videoMemoryMB = AssumedVideoMemoryMB();

    ConsolePrintf("Renderer: %s\n", caps.renderer.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendor.c_str());
    ConsolePrintf("Version:  %s\n", caps.version.c_str());
    ConsolePrintf("GLES:     %d\n", gles.majorVersion);
    if (s_Extensions.empty()) {
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure\n");
    } else {
        size_t start = 0;
        // A run of spaces gives end equal to start and prints nothing. The last name has no space
        // behind it, so it ends at the string's size, and start then passes the size and stops the
        // loop.
        while (start < s_Extensions.size()) {
            size_t end = s_Extensions.find(' ', start);
            if (end == std::string::npos)
                end = s_Extensions.size();
            if (end > start)
                ConsolePrintf("%s\n", s_Extensions.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
}

// ---- 2. Texture formats ----

struct FormatFlags {
    // Sampling support, handed from ProbeTextureFormats to ProbeRenderTextureFormats, which
    // combines it with the colour-buffer extensions: a format may be readable as a texture and
    // still not renderable.
    bool rg, floats, halfs, shadow;
};

// Entries not assigned here, such as kTexFormatRGBA32, keep the value of a fresh GraphicsCaps. It
// also sets hasDepthTexture, which the render-texture and shared probes read afterwards.
FormatFlags ProbeTextureFormats(bool es3, GraphicsCaps& caps)
{
    // The values are matched to the members by position (rg, floats, halfs, shadow), so reordering
    // the struct would swap the answers without a compile error.
    const FormatFlags flags{es3 || Has("GL_EXT_texture_rg"), es3 || Has("GL_OES_texture_float"),
                            es3 || Has("GL_OES_texture_half_float"), es3 || Has("GL_EXT_shadow_samplers")};
    bool* formats = caps.textureFormatSupport;
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc") || Has("WEBGL_compressed_texture_s3tc") ||
                      Has("WEBKIT_WEBGL_compressed_texture_s3tc");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc") || Has("WEBGL_compressed_texture_pvrtc");
    const bool atc = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc") ||
                     Has("WEBGL_compressed_texture_atc");
    const bool astc = Has("GL_KHR_texture_compression_astc_ldr");
    const bool etc1 = es3 || Has("GL_OES_compressed_ETC1_RGB8_texture") || Has("WEBGL_compressed_texture_etc1");
    // The full S3TC extensions cover the three DXT formats, the narrower ones a single format.
    // hasS3TC follows the full ones, so DXT1 can be supported while hasS3TC is false.
    formats[kTexFormatDXT1] =
        s3tc || Has("GL_EXT_texture_compression_dxt1") || Has("GL_ANGLE_texture_compression_dxt1");
    formats[kTexFormatDXT3] =
        s3tc || Has("GL_CHROMIUM_texture_compression_dxt3") || Has("GL_ANGLE_texture_compression_dxt3");
    formats[kTexFormatDXT5] =
        s3tc || Has("GL_CHROMIUM_texture_compression_dxt5") || Has("GL_ANGLE_texture_compression_dxt5");
    caps.hasS3TC = s3tc;
    // This loop and the two range loops below rely on the enum order: a format inserted between
    // the two ends silently gets the same answer.
    for (int f = kTexFormatPVRTC_RGB2; f <= kTexFormatPVRTC_RGBA4; ++f)
        formats[f] = pvrtc;
    formats[kTexFormatATC_RGB4] = formats[kTexFormatATC_RGBA8] = atc;
    for (int f = kTexFormatASTC_RGB_4x4; f <= kTexFormatASTC_RGBA_12x12; ++f)
        formats[f] = astc;
    for (int f = kTexFormatEAC_R; f <= kTexFormatETC2_RGBA8; ++f)
        formats[f] = es3;
    formats[kTexFormatETC_RGB4] = etc1;
    formats[kTexFormatBGRA32] = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888") ||
                                Has("GL_IMG_texture_format_BGRA8888");
    const bool intel = caps.gles.isIntel;
    // Intel renderers lose the half formats but keep the float ones. One- and two-channel formats
    // also need red/green textures, so a 2.0 driver with half floats but no GL_EXT_texture_rg gets
    // kTexFormatRGBAHalf and not these two.
    formats[kTexFormatRHalf] = formats[kTexFormatRGHalf] = flags.rg && flags.halfs && !intel;
    formats[kTexFormatRGBAHalf] = flags.halfs && !intel;
    formats[kTexFormatRFloat] = formats[kTexFormatRGFloat] = flags.floats && flags.rg;
    formats[kTexFormatRGBAFloat] = flags.floats;
    formats[kTexFormatARGB4444] = formats[kTexFormatARGB32] = formats[6] = formats[8] = formats[kTexFormatR16] = false;
    caps.gles.hasSRGBDXT = Has("GL_NV_sRGB_formats");
    caps.gles.hasSRGBPVRTC = Has("GL_EXT_pvrtc_sRGB");
    if (es3) {
        caps.hasDepthTexture = true;
    } else {
        caps.hasDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture") ||
                               Has("WEBGL_depth_texture") || Has("GL_WEBGL_depth_texture");
    }
    caps.hasNativeShadowMap = caps.hasShadowMaps = flags.shadow;
    return flags;
}

// ---- 3. Render-texture formats ----

struct RTFormatGL {
    // The format arguments of glTexImage2D. A zero internal format means no mapping, and
    // ProbeRenderTextureFormat then answers false before it creates a GL object.
    GLenum internal, format, type;
};

// The storage the texture layer gives a render-texture format (sized on 3.0, the base format on 2.0).
RTFormatGL RenderTextureFormatGL(RenderTextureFormat format, const GraphicsCaps& caps)
{
    // The half-float enum differs between core 3.0 and the OES extension, so SetVersionFormats
    // must run before a half format is probed.
    const GLenum half = caps.gles.halfFloatVertexType;
    switch (format) {
    case kRTFormatARGB32:
    case kRTFormatARGB64:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kRTFormatARGBHalf:
        return {GL_RGBA16F, GL_RGBA, half};
    case kRTFormatRGB565:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kRTFormatARGB4444:
        return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kRTFormatARGB1555:
        return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case kRTFormatARGB2101010:
        return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case kRTFormatDefaultHDR:
        return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case kRTFormatARGBFloat:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case kRTFormatRGFloat:
        return {GL_RG32F, GL_RG_EXT, GL_FLOAT};
    case kRTFormatRGHalf:
        return {GL_RG16F, GL_RG_EXT, half};
    case kRTFormatRFloat:
        return {GL_R32F, GL_RED_EXT, GL_FLOAT};
    case kRTFormatRHalf:
        return {GL_R16F, GL_RED_EXT, half};
    case kRTFormatR8:
        return {GL_R8, GL_RED_EXT, GL_UNSIGNED_BYTE};
    case kRTFormatARGBInt:
        return {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT};
    case kRTFormatRGInt:
        return {GL_RG32I, GL_RG_INTEGER, GL_INT};
    case kRTFormatRInt:
        return {GL_R32I, GL_RED_INTEGER, GL_INT};
    case kRTFormatBGRA32:
        return {GL_BGRA8_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE};
    default:
        return {0, 0, 0};
    }
}

// A 16x16 texture of the format as colour attachment 0 of a scratch framebuffer: supported when complete.
bool ProbeRenderTextureFormat(RenderTextureFormat format, const GraphicsCaps& caps)
{
    // Finds the answer by trying. Afterwards the framebuffer and 2D texture bindings are zero,
    // whatever they were before, so this belongs in device start-up.
    const RTFormatGL gl = RenderTextureFormatGL(format, caps);
    if (gl.internal == 0)
        return false;
    GLuint framebuffer = 0, texture = 0;
    g_GL.glGenFramebuffers(1, &framebuffer);
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    g_GL.glGenTextures(1, &texture);
    g_GL.glBindTexture(GL_TEXTURE_2D, texture);
    // The scratch texture has a single level while GL's default minification filter expects
    // mipmaps; nearest filtering does without them.
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // On 2.0 the unsized format doubles as the internal format: RGB565 goes in as GL_RGB with
    // GL_UNSIGNED_SHORT_5_6_5, where 3.0 passes GL_RGB565. ProbeES2 or ProbeES3 must already have
    // set the flag.
    const GLenum internal = caps.gles.acceptsSizedInternalFormats ? gl.internal : gl.format;
    g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), 16, 16, 0, gl.format, gl.type, nullptr);
    g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // If the driver rejected glTexImage2D, level 0 has no storage and the attachment is
    // incomplete, so the format reads as unsupported without a look at the GL error.
    const bool complete = g_GL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    g_GL.glBindTexture(GL_TEXTURE_2D, 0);
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g_GL.glDeleteTextures(1, &texture);
    g_GL.glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

void ProbeRenderTextureFormats(bool es3, const FormatFlags& flags, GraphicsCaps& caps)
{
    bool* rt = caps.renderTextureFormatSupport;
    auto probe = [&caps](RenderTextureFormat format) { return ProbeRenderTextureFormat(format, caps); };
    // Taken as given, without a probe. Entries this function does not assign keep the value of a
    // fresh GraphicsCaps.
    rt[kRTFormatARGB32] = true;
    rt[kRTFormatDepth] = caps.hasDepthTexture;
    rt[kRTFormatShadowMap] = flags.shadow;
    rt[kRTFormatRGB565] = probe(kRTFormatRGB565);
    rt[kRTFormatARGB4444] = probe(kRTFormatARGB4444);
    rt[kRTFormatARGB1555] = probe(kRTFormatARGB1555);
    const bool colorFloat = Has("GL_EXT_color_buffer_float");
    // The probe stands last in these chains, so a format whose extensions are missing makes no GL
    // calls.
    rt[kRTFormatARGBFloat] = flags.floats && colorFloat && probe(kRTFormatARGBFloat);
    rt[kRTFormatRFloat] = flags.floats && colorFloat && flags.rg && probe(kRTFormatRFloat);
    rt[kRTFormatRGFloat] = flags.floats && colorFloat && flags.rg && probe(kRTFormatRGFloat);
    const bool colorHalf = Has("GL_EXT_color_buffer_half_float");
    rt[kRTFormatARGBHalf] = flags.halfs && colorHalf && probe(kRTFormatARGBHalf);
    rt[kRTFormatRHalf] = flags.halfs && colorHalf && flags.rg && probe(kRTFormatRHalf);
    rt[kRTFormatRGHalf] = flags.halfs && colorHalf && flags.rg && probe(kRTFormatRGHalf);
    if (es3) {
        rt[kRTFormatARGB2101010] = probe(kRTFormatARGB2101010);
        rt[kRTFormatARGBInt] = probe(kRTFormatARGBInt);
        rt[kRTFormatRGInt] = probe(kRTFormatRGInt);
        rt[kRTFormatRInt] = probe(kRTFormatRInt);
    } else {
        rt[kRTFormatARGB2101010] = Has("GL_EXT_texture_type_2_10_10_10_REV") && probe(kRTFormatARGB2101010);
        rt[kRTFormatARGBInt] = rt[kRTFormatRGInt] = rt[kRTFormatRInt] = false;
    }
    rt[kRTFormatR8] = flags.rg;
    // Off although RenderTextureFormatGL has a mapping for it, which is GL_RGBA8 with 8 bits a
    // channel.
    rt[kRTFormatARGB64] = false;
}

// ---- 4. Program binaries, multisampling and the 2.0 and 3.0 differences ----

bool ProgramBinaryCacheUsable(const GraphicsCaps& caps)
{
    // The tests with side effects come last: the renderer name, the entry points and the driver's
    // format count are settled before a folder is created on disk.
    if (Contains(caps.renderer, "Immersion") || Contains(caps.renderer, "GC1000"))
        return false;
    if (g_GL.glGetProgramBinary == nullptr || g_GL.glProgramBinary == nullptr)
        return false;
    if (GetInt(GL_NUM_PROGRAM_BINARY_FORMATS_OES) <= 0)
        return false;
    // Without an application root there is no caches folder to keep binaries in (and none at "/").
    const std::string caches = GetCachesDirectoryPath();
    if (caches.empty()) {
        ConsolePrintf(
            "Shader binaries are not cached: there is no user folder to keep them in (VEXIL_ROOT, an "
            "absolute XDG_DATA_HOME or HOME names one).\n");
        return false;
    }
    // A folder that cannot be made does not switch the cache off: its files then fail to open.
    if (CreateDirectoryRecursive(caches)) {
        const std::string folder = caches + "/VexilShaderCache/";
        if (!IsDirectory(folder.c_str()))
            CreateDirectory(folder.c_str());
    }
    return true;
}

// Takes the IMG functions when both extensions are listed. withStorage is true on 2.0, where
// multisampled renderbuffer storage has to come from the extension as well; 3.0 has that function
// in core, so there a missing one does not matter.
void ProbeMultisampledRenderToTexture(GraphicsCapsGLES& gles, bool withStorage)
{
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (!img && !Has("GL_EXT_multisampled_render_to_texture"))
        return;
    void* storage =
        GetGLProcAddress(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
    void* attach =
        GetGLProcAddress(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
    // Checked before the first write, so a half-resolved extension leaves the function tables,
    // samplesQuery and the flag untouched.
    if (attach == nullptr || (withStorage && storage == nullptr))
        return;
    g_GLExtensions.glFramebufferTexture2DMultisample =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(attach);
    if (withStorage) {
        g_GL.glRenderbufferStorageMultisample =
            reinterpret_cast<decltype(g_GL.glRenderbufferStorageMultisample)>(storage);
        // The two extensions use different enums here, and ProbeES2 passes the stored one to
        // GetInt afterwards.
        gles.samplesQuery = img ? 0x9135 : 0x8D57;
    }
    gles.hasMultisampledRenderToTexture = true;
}

void ProbeES2(GraphicsCaps& caps)
{
    // The multisampling extensions share one storage slot in g_GL and one samplesQuery. They are
    // tried in turn (Apple, NV, render-to-texture), and a later success replaces the function and
    // the enum of an earlier one.
    GraphicsCapsGLES& gles = caps.gles;
    if (Has("GL_APPLE_framebuffer_multisample")) {
        void* storage = GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE");
        void* resolve = GetGLProcAddress("glResolveMultisampleFramebufferAPPLE");
        // Apple's scheme needs an explicit resolve call, so storage without it is not accepted.
        if (storage != nullptr && resolve != nullptr) {
            g_GL.glRenderbufferStorageMultisample =
                reinterpret_cast<decltype(g_GL.glRenderbufferStorageMultisample)>(storage);
            g_GLExtensions.glResolveMultisampleFramebufferAPPLE = reinterpret_cast<void (*)()>(resolve);
            gles.hasAppleMultisample = true;
            gles.samplesQuery = 0x8D57;
        }
    }
    if (Has("GL_NV_framebuffer_multisample") && Has("GL_NV_framebuffer_blit")) {
        if (void* storage = GetGLProcAddress("glRenderbufferStorageMultisampleNV")) {
            g_GL.glRenderbufferStorageMultisample =
                reinterpret_cast<decltype(g_GL.glRenderbufferStorageMultisample)>(storage);
            gles.hasNVMultisample = true;
            gles.samplesQuery = 0x8D57;
        }
    }
    ProbeMultisampledRenderToTexture(gles, true);
    caps.hasMultiSampleAutoResolve = gles.hasMultisampledRenderToTexture;
    caps.hasMultiSample = gles.hasAppleMultisample || gles.hasNVMultisample || gles.hasMultisampledRenderToTexture;
    if (caps.hasMultiSample)
        gles.maxSamples = GetInt(gles.samplesQuery);

    caps.has3DTextures = Has("GL_OES_texture_3D");
    gles.hasSRGB = Has("GL_EXT_sRGB");
    // The extension test comes first because ProgramBinaryCacheUsable queries an OES enum and may
    // create a folder.
    gles.hasProgramBinaryCache = Has("GL_OES_get_program_binary") && ProgramBinaryCacheUsable(caps);
    gles.hasUniformBuffers = gles.useUniformBuffers = false;
    gles.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer");
    gles.hasBlitFramebuffer = Has("GL_NV_framebuffer_blit");
    gles.hasDrawBuffers = Has("GL_NV_draw_buffers") || Has("WEBGL_draw_buffers");
    gles.hasReadBuffer = Has("GL_NV_read_buffer");
    gles.hasDepth24 = Has("GL_OES_depth24");
    gles.hasMapBuffer = Has("GL_OES_mapbuffer");
    gles.hasMapBufferRange = Has("GL_EXT_map_buffer_range");
    gles.hasDrawBuffersCore = false;
    gles.hasTextureStorage = gles.hasSizedAlphaLuminance = Has("GL_EXT_texture_storage");
    gles.acceptsSizedInternalFormats = false;
    // One target unless the driver offers both draw buffers and extra attachments. NV splits these
    // over two extensions; WEBGL_draw_buffers is accepted alone. A failed query of 0 is still
    // clamped to 1.
    caps.maxRenderTargets = 1;
    if ((gles.hasDrawBuffers && Has("GL_NV_fbo_color_attachments")) || Has("WEBGL_draw_buffers"))
        caps.maxRenderTargets = std::clamp<SInt32>(GetInt(GL_MAX_COLOR_ATTACHMENTS), 1, 8);
    gles.fragmentHighPrecision = gles.isTegra || gles.isAdreno;
    // The Adreno quirk is kept only together with framebuffer discard, so this must follow the
    // line that sets hasDiscardFramebuffer.
    if (gles.adrenoClearQuirk && !gles.hasDiscardFramebuffer) {
        gles.adrenoClearQuirk = false;
        gles.tiledClearQuirk = true;
    }
}

void ProbeES3(GraphicsCaps& caps)
{
    GraphicsCapsGLES& gles = caps.gles;
    // A driver's 16 becomes 11, while a smaller count passes through. InitGLESCaps hands the
    // reduced number on to InstallGLCallCache.
    gles.maxAttributes = std::min<SInt32>(gles.maxAttributes, 11);
    caps.hasMultiSample = true;
    gles.samplesQuery = 0x8D57;
    gles.maxSamples = GetInt(GL_MAX_SAMPLES);
    ProbeMultisampledRenderToTexture(gles, false);
    caps.hasMultiSampleAutoResolve = gles.hasMultisampledRenderToTexture;
    caps.has3DTextures = true;
    caps.allowsRenderPath3 = true;
    gles.hasSRGB = true;
    gles.hasProgramBinaryCache = ProgramBinaryCacheUsable(caps);
    gles.hasUniformBuffers = true;
    // On an Adreno the feature is present but not used, so the two flags differ. ProbeShared
    // clears this one again for Adreno, so a change of policy has to touch both places.
    gles.useUniformBuffers = !gles.isAdreno;
    gles.hasDiscardFramebuffer = gles.hasBlitFramebuffer = gles.hasDrawBuffers = gles.hasDrawBuffersCore = true;
    gles.hasReadBuffer = gles.hasDepth24 = gles.hasTextureStorage = gles.acceptsSizedInternalFormats = true;
    gles.hasSizedAlphaLuminance = false;
    // Core 3.0 has glMapBufferRange but no glMapBuffer.
    gles.hasMapBuffer = false;
    gles.hasMapBufferRange = true;
    gles.fragmentHighPrecision = true;
    caps.maxRenderTargets = std::clamp<SInt32>(GetInt(GL_MAX_COLOR_ATTACHMENTS), 1, 8);
}

// Chooses between the core 3.0 enums and the 2.0 extension enums. For ETC1 data 3.0 names the ETC2
// format, whose decoders also read ETC1 blocks.
void SetVersionFormats(bool es3, GraphicsCapsGLES& gles)
{
    gles.halfFloatVertexType = es3 ? GL_HALF_FLOAT : GL_HALF_FLOAT_OES;
    gles.srgbAlphaFormat = es3 ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT;
    gles.srgbFormat = es3 ? GL_SRGB8 : GL_SRGB_EXT;
    gles.etc1Format = es3 ? GL_COMPRESSED_RGB8_ETC2 : GL_ETC1_RGB8_OES;
}

// ---- 5. Shared capabilities ----

void ProbeShared(bool es3, GraphicsCaps& caps)
{
    // Placed after the other probes because it copies and combines their results, such as
    // hasDepthTexture.
    GraphicsCapsGLES& gles = caps.gles;
    caps.hasShadowCollectorPass = false;
    caps.lightPassFlag = false;
    caps.hasBlendSquare = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasRenderTextureMipMaps = caps.hasRenderToTexture = caps.hasRenderToCubeMap = true;
    if (es3) {
        gles.glslVersion = 300;
        gles.hasHalfFloatLinearFilter = true;
        caps.hasGPUSkinning = caps.hasMipLevelBias = caps.hasMipMaxLevel = caps.hasBlendMinMax = true;
        caps.npotTextures = caps.npotRenderTextures = 2;
        caps.hasDepthStencilTexture = caps.hasStencil = caps.hasStencilWithDepthTexture = true;
        caps.hasRenderTargetStencil = caps.hasHalfFloatVertices = true;
        caps.hasSRGBReadWrite = false;
        caps.disableSoftShadows = false;
        caps.pointShadowsInARGB32 = false;
        caps.hasByteVertices = false;
        gles.maxUniformBlockSize = GetInt(GL_MAX_UNIFORM_BLOCK_SIZE);
        gles.maxVertexUniformComponents = GetInt(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
        if (gles.isAdreno)
            gles.useUniformBuffers = false;
    } else {
        gles.glslVersion = 200;
        gles.maxUniformBlockSize = 0;
        // 2.0 counts four-component vectors and 3.0 counts components; the factor gives both the
        // same unit, so 256 vectors become 1024.
        gles.maxVertexUniformComponents = GetInt(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4;
        caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
        caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
        caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
        caps.pointShadowsInARGB32 = caps.hasByteVertices = caps.disableSoftShadows = true;
        const bool npot = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two");
        caps.npotTextures = caps.npotRenderTextures = npot ? 2 : 1;
        const bool packed = Has("GL_OES_packed_depth_stencil");
        caps.hasRenderTargetStencil = caps.hasStencil = caps.hasDepthStencilTexture = packed;
        // Has to come before the next assignment, which reads hasDepthStencilTexture. Stencil
        // itself stays available on such an Adreno.
        if (gles.isAdreno && !Has("GL_OES_depth_texture_cube_map"))
            caps.hasDepthStencilTexture = false;
        caps.hasStencilWithDepthTexture = caps.hasDepthStencilTexture && caps.hasDepthTexture;
        caps.hasHalfFloatVertices = Has("GL_OES_vertex_half_float");
        caps.hasSRGBReadWrite = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
        gles.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    }
    // Read by meshes and textures.
    caps.hasNativeQuad = false;
    // Bits 1, 2, 3 and 7: 2 + 4 + 8 + 128 = 142, or 0x8E.
    caps.defaultChannelMask = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 7);
    caps.compressedNeedsPowerOfTwo = true;
    caps.forceDeviceClears = false;
    caps.hasDepthBufferAsTexture = caps.hasDepthTexture;
    caps.forbidDepthBufferAsTexture = false;
    // OpenGL ES 3 renders into any level of a cube map's storage (the reflection probes' blurred chains).
    caps.hasMipMappedCubeRenderTextures = es3;
    caps.hasMipMapped3DRenderTextures = false;
    caps.hasHalfRenderTextureFiltering = gles.hasHalfFloatLinearFilter;
    caps.hasDepthRenderTextureFiltering = false;
    caps.immediateUsesDynamicVBO = false;
    caps.immediateWritesInPlace = true;
}

}  // namespace

namespace {

// A failed fetch is retried on the next question.
bool FetchExtensions()
{
    if (s_ExtensionsFetched)
        return true;
    const GLubyte* text = g_GL.glGetString != nullptr ? g_GL.glGetString(GL_EXTENSIONS) : nullptr;
    if (text == nullptr)
        return false;
    // Copied because the text belongs to the driver. The flag is set after a successful read, so a
    // null answer leaves it false.
    s_Extensions = reinterpret_cast<const char*>(text);
    s_ExtensionsFetched = true;
    return true;
}

}  // namespace

bool IsGLExtensionSupported(const char* name)
{
    // A name containing a space is refused up front, since it could otherwise match across two
    // neighbouring entries.
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr || !FetchExtensions())
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name must not end the search. Looking for GL_EXT_sRGB may first meet
    // GL_EXT_sRGB_write_control, where the next character is '_'; the loop then moves on to a
    // later exact entry.
    for (size_t at = s_Extensions.find(name); at != std::string::npos; at = s_Extensions.find(name, at + 1)) {
        const bool starts = at == 0 || s_Extensions[at - 1] == ' ';
        const char after = at + length < s_Extensions.size() ? s_Extensions[at + length] : '\0';
        if (starts && (after == '\0' || after == ' '))
            return true;
    }
    return false;
}

// The outputs are written before the text is read, so a text that does not fit yields 0 and "n/a",
// and version must not be the same string as driverVersion. "OpenGL ES 3.0 Mesa 22.3.6" gives 3
// and "Mesa 22.3.6".
void ParseGLESVersion(const std::string& version, SInt32& majorVersion, std::string& driverVersion)
{
    majorVersion = 0;
    driverVersion = "n/a";
    // At most four non-empty parts; the fourth is the whole remainder.
    std::vector<std::string> parts;
    size_t position = 0;
    while (parts.size() < 4) {
        position = version.find_first_not_of(' ', position);
        if (position == std::string::npos)
            break;
        // The fourth part is taken unsplit, which keeps the spaces inside the driver's own text.
        if (parts.size() == 3) {
            parts.push_back(version.substr(position));
            break;
        }
        const size_t end = version.find(' ', position);
        parts.push_back(version.substr(position, end == std::string::npos ? std::string::npos : end - position));
        // At the end of the text this is npos; the next find_first_not_of then returns npos as
        // well and the loop breaks.
        position = end;
    }
    if (parts.size() < 3 || parts[0] != "OpenGL" || parts[1] != "ES")
        return;
    // atoi stops at the dot, so "3.2" gives 3.
    majorVersion = SInt32(std::atoi(parts[2].c_str()));
    if (parts.size() == 4)
        driverVersion = parts[3];
}

// Needs a current context, since the probes call GL. The order is binding: table, extension list,
// common probe, version enums, version probe, then the format probes and the shared part, as later
// steps read fields written by earlier ones.
void InitGLESCaps(SInt32 deviceType, GraphicsCaps& caps)
{
    const bool es3 = deviceType == kGfxRendererOpenGLES30;
    // Starts from defaults, so no result of an earlier device survives in a field the probes leave
    // alone.
    caps = GraphicsCaps();
    s_Extensions.clear();
    s_ExtensionsFetched = false;
    // Comes before the fetch, which reads glGetString from this table. ProbeES2 and ProbeES3 may
    // later overwrite entries in it with extension functions.
    FillGLFunctionTable(es3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20);
    FetchExtensions();
    ProbeCommon(caps);
    SetVersionFormats(es3, caps.gles);
    if (es3)
        ProbeES3(caps);
    else
        ProbeES2(caps);
    const FormatFlags flags = ProbeTextureFormats(es3, caps);
    ProbeRenderTextureFormats(es3, flags, caps);
    ProbeShared(es3, caps);
    // After the probes, whose errors are deliberate; before the call cache, so its wrappers call checked entries.
    InstallGLErrorCheckIfAsked();
    InstallGLCallCache(caps.gles.maxAttributes);
}
