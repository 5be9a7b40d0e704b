#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> s_Extensions;

std::string GLText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}

float PhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0.0f;
    return float(double(pages) * double(pageSize) / (1024.0 * 1024.0));
}

// A quarter of the smallest power of two not below the physical memory.
float AssumedVideoMemoryMB()
{
    const float physical = PhysicalMemoryMB();
    float power = 1.0f;
    while (power < physical)
        power *= 2.0f;
    return power / 4.0f;
}

void ReadExtensions()
{
    s_Extensions.clear();
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    if (text == nullptr)
        return;
    std::istringstream words(reinterpret_cast<const char*>(text));
    std::string word;
    while (words >> word)
        s_Extensions.push_back(word);
}

}  // namespace

GraphicsCaps::GraphicsCaps()
{
    for (int i = 0; i < kTexFormatCount; ++i)
        textureFormatSupport[i] = i <= kTexFormatYUY2;
    for (bool& supported : renderTextureFormatSupport)
        supported = false;
    renderTextureFormatSupport[kRTFormatDefault] = true;
    renderTextureFormatSupport[kRTFormatDefaultHDR] = true;
}

void FinishGraphicsCaps(GraphicsCaps& caps) { caps.renderPath3Usable = false; }

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps s_Caps;
    return s_Caps;
}

void ParseGLESVersion(const std::string& version, SInt32& majorVersion, std::string& driverVersion)
{
    majorVersion = 0;
    driverVersion = "n/a";
    std::vector<std::string> parts;
    size_t position = 0;
    while (parts.size() < 3) {
        position = version.find_first_not_of(' ', position);
        if (position == std::string::npos)
            break;
        const size_t end = version.find(' ', position);
        parts.push_back(version.substr(position, end == std::string::npos ? std::string::npos : end - position));
        position = end;
        if (end == std::string::npos)
            break;
    }
    std::string remainder;
    if (parts.size() == 3 && position != std::string::npos) {
        const size_t start = version.find_first_not_of(' ', position);
        if (start != std::string::npos)
            remainder = version.substr(start);
    }
    if (parts.size() < 3 || parts[0] != "OpenGL" || parts[1] != "ES")
        return;
    majorVersion = SInt32(std::atoi(parts[2].c_str()));
    if (!remainder.empty())
        driverVersion = remainder;
}

void InitGLESCaps(SInt32 deviceType, GraphicsCaps& caps)
{
    caps.renderer = GLText(GL_RENDERER);
    caps.vendor = GLText(GL_VENDOR);
    caps.version = GLText(GL_VERSION);
    caps.fullVersion = caps.version;
    ParseGLESVersion(caps.version, caps.gles.majorVersion, caps.driverVersion);
    caps.videoMemoryMB = AssumedVideoMemoryMB();
    ReadExtensions();

    ConsolePrintf("Renderer: %s\n", caps.renderer.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendor.c_str());
    ConsolePrintf("Version:  %s\n", caps.version.c_str());
    ConsolePrintf("GLES:     %d\n", caps.gles.majorVersion);
    if (s_Extensions.empty())
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure\n");
    for (const std::string& extension : s_Extensions)
        ConsolePrintf("%s\n", extension.c_str());

    // The 3.0 device needs a 3.0 context for its entry points; a lesser one is probed as 2.0.
    const bool es3 = deviceType == kGfxRendererOpenGLES30 && caps.gles.majorVersion >= 3;
    bool shadowSamplers;
    if (es3) {
        caps.hasDepthTexture = true;
        shadowSamplers = true;
    } else {
        caps.hasDepthTexture =
            IsGLExtensionSupported("GL_OES_depth_texture") || IsGLExtensionSupported("GL_GOOGLE_depth_texture") ||
            IsGLExtensionSupported("WEBGL_depth_texture") || IsGLExtensionSupported("GL_WEBGL_depth_texture");
        shadowSamplers = IsGLExtensionSupported("GL_EXT_shadow_samplers");
    }
    caps.hasNativeShadowMap = shadowSamplers;
    caps.hasShadowMaps = shadowSamplers;

    caps.hasMultiSample = es3 || IsGLExtensionSupported("GL_EXT_multisampled_render_to_texture");
    caps.gles.maxSamples = 1;
    if (caps.hasMultiSample) {
        GLint samples = 0;
        glGetIntegerv(es3 ? GL_MAX_SAMPLES : GL_MAX_SAMPLES_EXT, &samples);
        caps.gles.maxSamples = samples > 0 ? samples : 1;
    }
    caps.gles.hasDiscardFramebuffer = es3;
    caps.hasAnisoFilter = IsGLExtensionSupported("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisotropy = 1;
    if (caps.hasAnisoFilter) {
        GLfloat maxAnisotropy = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        caps.maxAnisotropy = SInt32(maxAnisotropy);
    }
    GLint size = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &size);
    caps.maxRenderTextureSize = size;
}

bool IsGLExtensionSupported(const char* name)
{
    if (name == nullptr)
        return false;
    for (const std::string& extension : s_Extensions)
        if (extension == name)
            return true;
    return false;
}

const char* GetGpuCapabilityErrorText() { return ""; }
