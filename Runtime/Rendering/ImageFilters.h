#pragma once
// A camera's image filters (the OnRenderImage behaviours): the filters that run after opaque geometry and the
// final ones, each list in the order of the filters' components on their game objects, and the chain that runs
// one list through two ping-pong temporaries ("ImageEffects Temp") prepared at the camera's set-up. Main thread.
#include "Runtime/Transil/TransilBehaviourServices.h"

#include <vector>

class RenderTexture;

// One "ImageEffects Temp" of the rendering camera's pixel size, not flipped.
RenderTexture* GetImageEffectsTemporary(bool withDepth, bool hdr, bool linear, int antiAliasing);

class ImageFilters {
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Into the opaque or the final list by its flag, after the entries whose components come earlier (or at the
    // same place) on their game objects; a filter whose behaviour is not among its game object's components
    // counts as coming first.
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of that behaviour and callback, from both lists.
    void RemoveImageFilter(const TransilBehaviour* behaviour, RenderImageFilterCallback callback);
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_Opaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }
    size_t Count() const { return m_Opaque.size() + m_Final.size(); }

    // The texture the camera renders into when it renders through filters.
    RenderTexture* GetFirstTarget() const { return m_TempA; }
    // The temporary that holds the image after the opaque filters.
    RenderTexture* GetOpaqueOutput(bool usesImageFilters, bool directToBackBuffer) const;
    RenderTexture* GetLastTarget() const { return m_LastTarget; }

    // Gets the two temporaries (logged once per process when the device cannot render into them).
    void Prepare(bool usesImageFilters, bool hdr, int antiAliasing);
    // Runs the opaque or the final list into the destination (null: the back buffer). The final pass gives the
    // temporaries back.
    void Render(RenderTexture* destination, bool usesImageFilters, bool opaquePass, bool directToBackBuffer, bool hdr);
    // Gives the temporaries back without running anything.
    void ReleaseTemporaries();

private:
    bool AnyOpaqueTransformsToLDR() const;

    std::vector<ImageFilter> m_Opaque;
    std::vector<ImageFilter> m_Final;
    RenderTexture* m_TempA = nullptr;
    RenderTexture* m_TempB = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};
