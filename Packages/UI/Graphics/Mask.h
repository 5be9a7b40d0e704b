#pragma once
// Masking: a Mask clips the graphics below it to its own graphic's shape. Its graphic's renderer is drawn as a mask
// (the canvas writes the stencil for it), optionally without colour; each maskable graphic below draws with a
// stencil-testing copy of its material from StencilMaterial, shared by the graphics of one material at one depth.
#include "Packages/UI/Core/Graphic.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cstdint>

namespace VexilEngine::UI {

struct MatEntry : Transil::Object {
    TRANSIL_CLASS(MatEntry);
    TRANSIL_DECLARE_FIELD(Material*, baseMat, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Material*, customMat, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, count, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, stencilID, .Flags(Transil::kFieldPublic));
};

using MatEntryList = Transil::List<MatEntry*>;

// The shared stencil copies: Add takes one (a new copy or the entry's, counted), Remove gives it back.
struct StencilMaterial : Transil::Object {
    TRANSIL_CLASS(StencilMaterial);
    static MatEntryList* m_List;

    static MatEntryList* List();
    // None for an id below 1, no base or a base without "_Stencil" (logged).
    static Material* Add(Material* baseMat, int32_t stencilID);
    static void Remove(Material* customMat);
    static void ResetForTests() { m_List = nullptr; }
};

struct Misc : Transil::Object {
    TRANSIL_CLASS(Misc);
    static void Destroy(VexilEngine::Object* obj);
    static void DestroyImmediate(VexilEngine::Object* obj);
};

struct Mask : EventSystems::UIBehaviour {
    TRANSIL_CLASS(Mask);
    TRANSIL_DECLARE_FIELD(bool, m_ShowMaskGraphic,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("m_ShowGraphic"));
    TRANSIL_DECLARE_FIELD(Material*, m_RenderMaterial, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Graphic*, m_Graphic, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(RectTransform*, m_RectTransform,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor() { m_ShowMaskGraphic = true; }
    Graphic* get_graphic();
    RectTransform* get_rectTransform();
    bool get_showMaskGraphic() { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool value);

    void OnSiblingGraphicEnabledDisabled() { Transil::CallVirtual<&Mask::OnSiblingGraphicEnabledDisabledImpl>(this); }
    bool MaskEnabled() { return Transil::CallVirtual<&Mask::MaskEnabledImpl>(this); }
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
    {
        return Transil::CallVirtual<&Mask::IsRaycastLocationValidImpl>(this, sp, eventCamera);
    }
    Material* GetModifiedMaterial(Material* baseMaterial)
    {
        return Transil::CallVirtual<&Mask::GetModifiedMaterialImpl>(this, baseMaterial);
    }
    void OnSiblingGraphicEnabledDisabledImpl() { NotifyMaskStateChanged(); }
    bool MaskEnabledImpl();
    bool IsRaycastLocationValidImpl(Vector2 sp, Camera* eventCamera);
    Material* GetModifiedMaterialImpl(Material* baseMaterial);

    void OnEnableImpl();
    void OnDisableImpl();

private:
    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
};

}  // namespace VexilEngine::UI
