/*
 * Holds the box's serialized settings next to the values derived from them. Plain reads are
 * inline, while setters that affect the geometry end in MarkChanged, which raises the flag and
 * rebuilds the corners. A reader of the box polls get_hasChanged and resets it through
 * set_hasChanged.
 */
#pragma once
// The box of a text: a rectangle placed around the object's origin by a pivot, with margins inside it, its
// corners in local and world space, and a change flag the text looks at.
#include "Packages/DistanceFieldText/SdfTextRecords.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

namespace SdfText {

struct TextContainer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TextContainer);
    // Raised by MarkChanged; the class itself never lowers it.
    TRANSIL_DECLARE_FIELD(bool, m_hasChanged, .Flags(Transil::kFieldPrivate));
    // A fraction of the size: (0, 0) puts the object's origin at the bottom left corner, (1, 1) at
    // the top right.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_pivot, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(TextContainerAnchors, m_anchorPosition, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, m_rect, .Attribute<VexilEngine::SerializeField>());
    // Set by Awake when the stored box lacks a width or a height; cleared by set_size and by the
    // setter of that dimension.
    TRANSIL_DECLARE_FIELD(bool, m_isDefaultWidth, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_isDefaultHeight, .Flags(Transil::kFieldPrivate));
    // Stored for readers of the box; changing it neither raises the flag nor rebuilds.
    TRANSIL_DECLARE_FIELD(bool, m_isAutoFitting, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector3>*, m_corners, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector3>*, m_worldCorners, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_normal, .Flags(Transil::kFieldPrivate));
    // A change is announced like any other, but the corners do not take margins into account.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector4, m_margins, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_transform, .Flags(Transil::kFieldPrivate));

    void Ctor();

    bool get_hasChanged() { return m_hasChanged; }
    void set_hasChanged(bool value) { m_hasChanged = value; }
    VexilEngine::Vector2 get_pivot() { return m_pivot; }
    void set_pivot(VexilEngine::Vector2 value);
    TextContainerAnchors get_anchorPosition() { return m_anchorPosition; }
    void set_anchorPosition(TextContainerAnchors value);
    VexilEngine::Rect get_rect() { return m_rect; }
    void set_rect(VexilEngine::Rect value);
    VexilEngine::Vector2 get_size();
    void set_size(VexilEngine::Vector2 value);
    float get_width();
    void set_width(float value);
    float get_height();
    void set_height(float value);
    VexilEngine::Vector4 get_margins() { return m_margins; }
    void set_margins(VexilEngine::Vector4 value);
    bool get_isAutoFitting() { return m_isAutoFitting; }
    void set_isAutoFitting(bool value) { m_isAutoFitting = value; }
    bool get_isDefaultWidth() { return m_isDefaultWidth; }
    bool get_isDefaultHeight() { return m_isDefaultHeight; }
    // Hands out the live array: later rebuilds overwrite its entries in place, so copy them to
    // keep them.
    Transil::Array<VexilEngine::Vector3>* get_corners() { return m_corners; }
    Transil::Array<VexilEngine::Vector3>* get_worldCorners() { return m_worldCorners; }
    VexilEngine::Vector3 get_normal() { return m_normal; }

    static VexilEngine::Vector2 GetPivot(TextContainerAnchors anchor);
    void SetRect(VexilEngine::Vector2 size);
    void OnContainerChanged();
    void UpdateCorners();
    void UpdateWorldCorners();

    void Awake();
    void OnEnable();
    void OnDisable() {}
    // Compares nothing, so each call counts as a change.
    void OnValidate() { MarkChanged(); }
    void LateUpdate();

private:
    // The flag goes up before the rebuild.
    void MarkChanged()
    {
        m_hasChanged = true;
        OnContainerChanged();
    }
};

}  // namespace SdfText
