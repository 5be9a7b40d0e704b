#pragma once
// What the graphics hardware and API can do: one record, filled once when the device is created and
// read-only afterwards. Each field notes its default and the values of the OpenGL ES 2.0 / 3.0 devices
// ("ES2", "ES3", "ext" = by the extension of that name) and of the Metal device.
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Textures/TextureFormat.h"

#include <string>

// The OpenGL ES part; zero on Metal.
struct GraphicsCapsGLES {
    SInt32 maxAttributes = 0;               // GL_MAX_VERTEX_ATTRIBS; ES3 cut to at most 11
    SInt32 maxVaryings = 0;                 // GL_MAX_VARYING_VECTORS
    SInt32 maxSamples = 0;                  // ES2 by samplesQuery when multisampling exists; ES3 GL_MAX_SAMPLES
    SInt32 maxVertexTextureUnits = 0;       // GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS
    SInt32 maxUniformBlockSize = 0;         // ES2 0; ES3 GL_MAX_UNIFORM_BLOCK_SIZE
    SInt32 maxVertexUniformComponents = 0;  // ES2 vectors x 4; ES3 GL_MAX_VERTEX_UNIFORM_COMPONENTS
    SInt32 glslVersion = 0;                 // ES2 200, ES3 300
    SInt32 majorVersion = 0;                // from GL_VERSION
    UInt32 samplesQuery = 0;                // ES2 GL_MAX_SAMPLES_APPLE (0x8D57) or _IMG (0x9135); ES3 0x8D57
    UInt32 halfFloatVertexType = 0;         // ES2 GL_HALF_FLOAT_OES, ES3 GL_HALF_FLOAT
    UInt32 srgbAlphaFormat = 0;             // ES2 GL_SRGB_ALPHA_EXT, ES3 GL_SRGB8_ALPHA8
    UInt32 srgbFormat = 0;                  // ES2 GL_SRGB_EXT, ES3 GL_SRGB8
    UInt32 etc1Format = 0;                  // ES2 GL_ETC1_RGB8_OES, ES3 GL_COMPRESSED_RGB8_ETC2
    bool isPowerVR = false;                 // true on both, whatever the renderer
    bool isMali = false;                    // the renderer names it
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool dropTrivialAlphaTest = false;            // true: alpha test "greater than <= 0.01" is applied as none
    bool adrenoClearQuirk = false;                // isAdreno (ES2: only with the discard extension)
    bool tiledClearQuirk = false;                 // always true
    bool hasSRGB = false;                         // ES2 ext GL_EXT_sRGB, ES3 true
    bool hasSRGBDXT = false;                      // ext GL_NV_sRGB_formats
    bool hasSRGBPVRTC = false;                    // ext GL_EXT_pvrtc_sRGB
    bool hasProgramBinaryCache = false;           // GL_OES_get_program_binary (ES2) and the cache folder check
    bool hasUniformBuffers = false;               // ES2 false, ES3 true
    bool useUniformBuffers = false;               // ES2 false, ES3 true except on Adreno
    bool hasDebugMarkers = false;                 // ext GL_EXT_debug_marker and its entry points
    bool hasDebugLabels = false;                  // ext GL_EXT_debug_label and its entry points
    bool hasBlitFramebuffer = false;              // ES2 ext GL_NV_framebuffer_blit, ES3 true
    bool hasDiscardFramebuffer = false;           // ES2 ext GL_EXT_discard_framebuffer, ES3 true
    bool hasDrawBuffers = false;                  // ES2 ext GL_NV_draw_buffers or WEBGL_draw_buffers, ES3 true
    bool hasDrawBuffersCore = false;              // ES2 false, ES3 true
    bool hasReadBuffer = false;                   // ES2 ext GL_NV_read_buffer, ES3 true
    bool hasDepth24 = false;                      // ES2 ext GL_OES_depth24, ES3 true
    bool hasTextureStorage = false;               // ES2 ext GL_EXT_texture_storage, ES3 true
    bool hasSizedAlphaLuminance = false;          // ES2 as hasTextureStorage, ES3 false
    bool acceptsSizedInternalFormats = false;     // ES2 false, ES3 true
    bool hasMapBuffer = false;                    // ES2 ext GL_OES_mapbuffer, ES3 false
    bool hasMapBufferRange = false;               // ES2 ext GL_EXT_map_buffer_range, ES3 true
    bool fragmentHighPrecision = false;           // ES2 isTegra or isAdreno, ES3 true
    bool hasHalfFloatLinearFilter = false;        // ES2 ext GL_OES_texture_half_float_linear, ES3 true
    bool hasAlphaTestQCOM = false;                // ext GL_QCOM_alpha_test and glAlphaFuncQCOM
    bool hasKHRDebug = false;                     // ext GL_KHR_debug and both debug entry points
    bool hasNonLinearDepth = false;               // ext GL_NV_depth_nonlinear
    bool hasAppleMultisample = false;             // ES2 GL_APPLE_framebuffer_multisample with its entry points
    bool hasNVMultisample = false;                // ES2 GL_NV_framebuffer_multisample + blit with its entry point
    bool hasMultisampledRenderToTexture = false;  // GL_IMG_/GL_EXT_multisampled_render_to_texture + entry points
    bool hasCoverageSample = false;               // ext GL_NV_coverage_sample
    bool hasRenderToMipLevel = false;             // true on both
};

struct GraphicsCaps {
    GraphicsCaps();

    std::string renderer;       // GL_RENDERER; Metal: the device name
    std::string vendor;         // GL_VENDOR; Metal "Apple"
    std::string version;        // GL_VERSION; Metal "Metal"
    std::string fullVersion;    // a copy of the version text; Metal "Metal"
    std::string driverVersion;  // the fourth part of GL_VERSION, else "n/a"; Metal "Metal"
    SInt32 reservedId = 0;
    SInt32 shaderLevel = 20;                     // 30 on every device
    UInt32 alwaysBoundChannels = 4;              // channels every declaration includes: GLES 4 (colour), Metal 0
    float videoMemoryMB = 16.0f;                 // GLES: (physical memory as a power of two) / 4; Metal 128
    SInt32 maxLights = 8;                        // 8
    SInt32 maxAnisotropy = 1;                    // GLES by extension, else 1; Metal 16
    SInt32 maxShaderTextureUnits = 8;            // GLES combined units clamped to 1..32; Metal 16
    SInt32 maxTextureCoordSets = 1;              // the same
    SInt32 maxTextureUnits = 1;                  // the same
    SInt32 maxTextureSize = 256;                 // GL_MAX_TEXTURE_SIZE; Metal 4096
    SInt32 maxCubeMapSize = 64;                  // GL_MAX_CUBE_MAP_TEXTURE_SIZE; Metal 4096
    SInt32 maxRenderTextureSize = 128;           // GL_MAX_RENDERBUFFER_SIZE; Metal 4096
    SInt32 maxRenderTargets = 1;                 // ES2 1 or by draw buffers, ES3 colour attachments (1..8); Metal 4
    bool allowsRenderPath3 = false;              // ES2 false, ES3 true
    bool hasAnisoFilter = false;                 // GLES ext; Metal true
    bool hasMipLevelBias = false;                // ES2 ext GL_EXT_texture_lod_bias, ES3 true; Metal true
    bool hasMipMaxLevel = false;                 // ES2 ext GL_APPLE_texture_max_level, ES3 true; Metal true
    bool hasFixedFunctionPasses = true;          // true
    bool hasMultiSample = false;                 // ES2 by extensions, ES3 true
    bool hasMultiSampleAutoResolve = false;      // render-to-texture multisampling resolves by itself
    bool hasBlendSquare = false;                 // true on every device
    bool hasSeparateAlphaBlend = false;          // true
    bool hasBlendSubtract = false;               // true
    bool hasBlendMinMax = false;                 // ES2 ext GL_EXT_blend_minmax, ES3 true; Metal true
    bool hasS3TC = false;                        // GL_EXT_texture_compression_s3tc or its WEBGL names
    bool hasRenderTextureMipMaps = false;        // true
    bool textureFormatSupport[kTexFormatCount];  // 0..21 true, others false; then probed per device
    bool renderTextureFormatSupport[kRTFormatCount];  // Default (7) and DefaultHDR (9) true; probed per device
    bool pointShadowsInARGB32 = false;                // ES2 true, ES3 false
    bool has3DTextures = false;                       // ES2 ext GL_OES_texture_3D, ES3 true
    SInt32 npotTextures = 0;        // 0 none, 1 restricted, 2 full: ES2 1 (2 by extension), ES3 and Metal 2
    SInt32 npotRenderTextures = 0;  // the same
    bool hasSRGBReadWrite = false;  // ES2 GL_EXT_sRGB and GL_NV_sRGB_formats, ES3 false; Metal true
    bool hasComputeShaders = false;
    bool hasIndirectDraw = false;             // draws whose counts come from a compute buffer: false on every device
    bool hasRenderToTexture = false;          // true
    bool hasRenderToCubeMap = false;          // true
    bool hasRenderTargetStencil = false;      // ES2 GL_OES_packed_depth_stencil, ES3 true
    bool hasShadowMaps = true;                // ES2 as hasNativeShadowMap, ES3 true
    bool hasDepthStencilTexture = false;      // ES2 packed depth-stencil (Adreno also cube depth), ES3 true
    bool hasDepthTexture = false;             // ES2 by extensions, ES3 true; Metal true
    bool hasStencilWithDepthTexture = false;  // hasDepthStencilTexture and hasDepthTexture; ES3 true
    bool hasNativeShadowMap = false;          // ES2 GL_EXT_shadow_samplers, ES3 true; Metal true
    bool hasShadowCollectorPass = true;       // false on every device
    bool hasTiledGPU = false;                 // GLES true
    bool hasStencil = false;                  // ES2 GL_OES_packed_depth_stencil, ES3 true
    bool lightPassFlag = true;                // false on every device
    bool hasGPUSkinning = false;              // ES2 false, ES3 true; Metal false
    bool hasHalfFloatVertices = false;        // ES2 GL_OES_vertex_half_float, ES3 true; Metal true
    bool hasByteVertices = false;             // ES2 true, ES3 false
    // Vertex colour bytes in B, G, R, A order: the swizzle meshes apply to their colours. False everywhere.
    bool vertexColorsBGRA = false;
    bool renderPath2Usable = false;   // computed after creation
    bool renderPath3Usable = false;   // computed: path 2 usable, path 3 allowed, 4 targets
    bool disableSoftShadows = false;  // ES2 true, ES3 false; Metal false

    // Read by meshes and textures.
    bool hasNativeQuad = false;  // quads drawn without index expansion: false on every device
    // Channels the device can feed from its default streams when a mesh lacks them (normal, colour,
    // texcoord 0, tangent: 0x8E) on every device.
    UInt32 defaultChannelMask = 0;
    bool compressedNeedsPowerOfTwo = false;  // under restricted NPOT support: true on every device (PVRTC)
    // Clears always go through GfxDevice::Clear, even for a viewport smaller than the target: false
    // everywhere (a device clear ignores the viewport).
    bool forceDeviceClears = false;
    bool hasDepthBufferAsTexture = false;         // GLES as hasDepthTexture; Metal true
    bool forbidDepthBufferAsTexture = false;      // false
    bool hasMipMappedCubeRenderTextures = false;  // false
    bool hasMipMapped3DRenderTextures = false;    // false
    bool hasHalfRenderTextureFiltering = false;   // GLES as hasHalfFloatLinearFilter; Metal true
    bool hasDepthRenderTextureFiltering = false;  // GLES false; Metal true
    // Immediate geometry streams through the dynamic VBO rather than the device's own buffer: GLES false,
    // Metal true.
    bool immediateUsesDynamicVBO = false;
    // Without the dynamic VBO: immediate geometry is gathered in memory and written at the draw as a write of
    // its vertices alone, which the device keeps on the buffer it holds (GLES true), rather than a write of the
    // whole buffer, which takes one the GPU is not reading.
    bool immediateWritesInPlace = false;

    GraphicsCapsGLES gles;
};

GraphicsCaps& GetGraphicsCaps();

// Fills the record from the current OpenGL ES context for device type 8 (2.0) or 11 (3.0).
void InitGLESCaps(SInt32 deviceType, GraphicsCaps& caps);
// The device-independent last step once a device exists.
void FinishGraphicsCaps(GraphicsCaps& caps);
// Splits a GL_VERSION text: the major version after the words "OpenGL ES" (0 without them) and the driver
// text, the remainder after the third word ("n/a" when none).
void ParseGLESVersion(const std::string& version, SInt32& majorVersion, std::string& driverVersion);
// Whether the context's extension list names the extension as a whole word; a null or empty name or one with a
// space is never listed. The list is fetched once per device creation and kept (a failed fetch is retried).
// InitGLESCaps fetches it anew.
bool IsGLExtensionSupported(const char* name);
// The machine's physical memory in MB (0 when unknown), which the assumed video memory follows.
float GetPhysicalMemoryMBForCaps();
// The text that explains why this GPU cannot run the player: always empty here.
const char* GetGpuCapabilityErrorText();
