#include "Runtime/Rendering/ImageFilters.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <algorithm>

namespace {

bool s_ReportedUnsupported = false;

int OrderKey(const TransilBehaviour* behaviour)
{
    if (behaviour == nullptr)
        return -1;
    const Vexil::GameObject* gameObject = behaviour->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentIndex(behaviour) : -1;
}

bool CanRunFilters() { return GetGraphicsCaps().npotRenderTextures > 0 && RenderTexture::IsEnabled(); }

bool PlayerIsLinear() { return GetPlayerSettingsActiveColorSpace() == 1; }

void ReleaseTemporary(RenderTexture* texture)
{
    if (texture != nullptr)
        GetTemporaryRenderTexturePool().Release(texture);
}

// The target's contents need not be kept; the depth shared with the chain source or the back buffer's only
// gets a hint.
void HintTargetContents(GfxDevice& device, RenderTexture* target, RenderTexture* chainSource)
{
    const BlitTargetSurfaces surfaces = GetBlitTargetSurfaces(target);
    if (surfaces.color != nullptr && surfaces.color->backBuffer == 0)
        device.DiscardContents(surfaces.color);
    if (surfaces.depth == nullptr)
        return;
    const bool shared = (chainSource != nullptr && surfaces.depth == chainSource->GetDepthSurface()) ||
                        surfaces.depth == device.GetBackBufferDepthSurface();
    if (shared)
        device.RenderSurfaceHint(surfaces.depth);
    else
        device.DiscardContents(surfaces.depth);
}

}  // namespace

RenderTexture* GetImageEffectsTemporary(bool withDepth, bool hdr, bool linear, int antiAliasing)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return nullptr;
    const RenderTextureFormat format = hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat();
    const int32_t readWrite = linear ? (hdr ? RenderTexture::kReadWriteLinear : RenderTexture::kReadWriteSRGB)
                                     : RenderTexture::kReadWriteLinear;
    RenderTexture* texture = GetTemporaryRenderTexturePool().Get(0, 0, withDepth ? kDepthFormat24 : kDepthFormatNone,
                                                                 format, 0, readWrite, antiAliasing);
    if (texture == nullptr)
        return nullptr;
    texture->SetVerticalFlipSign(false);
    texture->SetName("ImageEffects Temp");
    return texture;
}

ImageFilters::~ImageFilters() { ReleaseTemporaries(); }

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.opaque ? m_Opaque : m_Final;
    const int key = OrderKey(filter.behaviour);
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (OrderKey(it->behaviour) <= key) {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(const TransilBehaviour* behaviour, RenderImageFilterCallback callback)
{
    const auto matches = [&](const ImageFilter& entry) {
        return entry.behaviour == behaviour && entry.callback == callback;
    };
    for (std::vector<ImageFilter>* list : {&m_Opaque, &m_Final})
        list->erase(std::remove_if(list->begin(), list->end(), matches), list->end());
}

bool ImageFilters::AnyOpaqueTransformsToLDR() const
{
    return std::any_of(m_Opaque.begin(), m_Opaque.end(), [](const ImageFilter& f) { return f.transformsToLDR; });
}

RenderTexture* ImageFilters::GetOpaqueOutput(bool usesImageFilters, bool directToBackBuffer) const
{
    if (m_Opaque.empty() || (m_Final.empty() && !usesImageFilters) || (directToBackBuffer && !usesImageFilters))
        return m_TempA;
    return m_TempB;
}

void ImageFilters::Prepare(bool usesImageFilters, bool hdr, int antiAliasing)
{
    if (m_Opaque.empty() && m_Final.empty() && !usesImageFilters)
        return;
    if (!CanRunFilters()) {
        if (!s_ReportedUnsupported) {
            s_ReportedUnsupported = true;
            VEXIL_ERROR("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    const bool linear = PlayerIsLinear();
    ReleaseTemporaries();
    m_TempA = GetImageEffectsTemporary(true, hdr, linear, antiAliasing);
    m_TempB = GetImageEffectsTemporary(false, hdr && !AnyOpaqueTransformsToLDR(), linear, antiAliasing);
}

void ImageFilters::ReleaseTemporaries()
{
    if (m_LastTarget == m_TempA || m_LastTarget == m_TempB)
        m_LastTarget = nullptr;
    ReleaseTemporary(m_TempA);
    ReleaseTemporary(m_TempB);
    m_TempA = m_TempB = nullptr;
}

void ImageFilters::Render(RenderTexture* destination, bool usesImageFilters, bool opaquePass, bool directToBackBuffer,
                          bool hdr)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || !CanRunFilters())
        return;
    m_LastTarget = RenderTexture::GetActive();
    const std::vector<ImageFilter> list = opaquePass ? m_Opaque : m_Final;  // a callback may add or remove
    RenderTexture* source;
    RenderTexture* chainDestination;
    if (opaquePass) {
        source = m_TempA;
        chainDestination = (!m_Final.empty() && !directToBackBuffer) || usesImageFilters ? m_TempB : destination;
    } else {
        const bool fromB =
            !m_Opaque.empty() && (!m_Final.empty() || usesImageFilters) && (!directToBackBuffer || usesImageFilters);
        source = fromB ? m_TempB : m_TempA;
        chainDestination = destination;
    }
    BlitChainState& chain = GetBlitChainState();
    const BlitChainState savedChain = chain;
    chain = {false, source, chainDestination};

    const bool linear = PlayerIsLinear();
    RenderTexture* scratch = nullptr;
    bool hdrNow = hdr;
    for (size_t i = 0; i < list.size(); ++i) {
        const ImageFilter& entry = list[i];
        RenderTexture* target;
        if (i + 1 == list.size()) {
            target = chainDestination;
        } else {
            if (entry.transformsToLDR && hdrNow) {
                hdrNow = false;
                if (scratch != nullptr) {
                    RenderTexture* ldr = GetImageEffectsTemporary(false, false, linear, 1);
                    if (scratch == m_TempA)
                        m_TempA = ldr;
                    else if (scratch == m_TempB)
                        m_TempB = ldr;
                    ReleaseTemporary(scratch);
                    scratch = ldr;
                }
            }
            if (scratch == nullptr)
                scratch = GetImageEffectsTemporary(false, hdrNow, linear, 1);
            target = scratch;
        }
        chain.inChain = true;
        HintTargetContents(*device, target, chain.source);
        if (entry.callback != nullptr && entry.behaviour != nullptr)
            entry.callback(*entry.behaviour, source, target);
        chain.inChain = false;
        // A scratch the last entry did not draw into is done with.
        if (scratch != nullptr && scratch != target && scratch != source && scratch != m_TempA && scratch != m_TempB)
            ReleaseTemporary(scratch);
        if (entry.transformsToLDR && hdr && !hdrNow) {
            ReleaseTemporary(source);
            if (source == m_TempA)
                m_TempA = nullptr;
            else if (source == m_TempB)
                m_TempB = nullptr;
            scratch = nullptr;
        } else {
            scratch = source;
            if (source != nullptr)
                source->SetVerticalFlipSign(false);
        }
        source = target;
    }
    bool copied = false;
    if (!opaquePass && usesImageFilters && list.empty()) {
        BlitTexture(source, destination);
        copied = true;
    }
    RenderTexture* chainSource = chain.source;
    if (chainSource != nullptr && chainDestination != nullptr) {
        RenderSurfaceBase* depth = chainSource->GetDepthSurface();
        RenderSurfaceBase* activeDepth = device->GetActiveRenderDepthSurface();
        RenderSurfaceBase* color = device->GetActiveRenderColorSurface(0);
        const RenderSurfaceBase* active = activeDepth != nullptr ? activeDepth : color;
        if (depth != nullptr && depth != activeDepth && active != nullptr && depth->width == active->width &&
            depth->height == active->height && depth->samples == active->samples)
            RenderTexture::SetRenderTargets(1, &color, depth, chainDestination, 0, -1, 0);
    }
    if (!list.empty() || copied)
        m_LastTarget = chainDestination;
    if (scratch != m_TempA && scratch != m_TempB && scratch != chainDestination)
        ReleaseTemporary(scratch);
    if (!opaquePass)
        ReleaseTemporaries();
    device->SetSRGBWrite(false);
    chain = savedChain;
}
