/*
 * Declares the settings, the cached canvas and the last applied values that the scaler works with.
 * The property setters only store; their effect reaches the canvas at the next Handle, which
 * Update calls. Handle and the per-mode handlers come in pairs, a wrapper that dispatches
 * virtually and an Impl with the body, so a derived class can replace a single step.
 */
#pragma once
// CanvasScaler: sets its root canvas's scale factor and reference pixels per unit every frame, from fixed settings,
// the screen's size against a reference resolution, or the screen's dots per inch. A reference resolution or a
// sprite DPI that is not a positive number leaves the scale factor as it was.
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

namespace VexilEngine::UI {

struct CanvasScaler : EventSystems::UIBehaviour {
    TRANSIL_CLASS(CanvasScaler);
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
    // Has to stay 2, because HandleScaleWithScreenSizeImpl takes its logarithms with std::log2 and
    // raises this base to undo them.
    static constexpr float kLogBase = 2.0f;

    TRANSIL_DECLARE_FIELD(ScaleMode, m_UiScaleMode, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // Written to the canvas unchanged in all modes but ConstantPhysicalSize, which first
    // multiplies it by the units per inch and divides it by the sprite DPI.
    TRANSIL_DECLARE_FIELD(float, m_ReferencePixelsPerUnit, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Read only in ConstantPixelSize mode. It is the wanted setting, not the canvas's current
    // scale, which may differ in the other modes.
    TRANSIL_DECLARE_FIELD(float, m_ScaleFactor, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, m_ReferenceResolution, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ScreenMatchMode, m_ScreenMatchMode,
                          .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Used only by MatchWidthOrHeight: 0 follows the width ratio, 1 the height ratio, and values
    // between blend the two.
    TRANSIL_DECLARE_FIELD(float, m_MatchWidthOrHeight, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Unit, m_PhysicalUnit, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Stands in only when the screen reports a DPI of 0.
    TRANSIL_DECLARE_FIELD(float, m_FallbackScreenDPI, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_DefaultSpriteDPI, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Becomes the scale factor of a world-space canvas, where the screen's size and DPI play no
    // part.
    TRANSIL_DECLARE_FIELD(float, m_DynamicPixelsPerUnit, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Found on the same object when the scaler is enabled and not serialized. It can be destroyed
    // while the scaler lives on, hence the IsLive checks before each use.
    TRANSIL_DECLARE_FIELD(Canvas*, m_Canvas, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The last values accepted by the two Set methods. They are recorded even when no live canvas
    // was there to receive them.
    TRANSIL_DECLARE_FIELD(float, m_PrevScaleFactor, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, m_PrevReferencePixelsPerUnit,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    ScaleMode get_uiScaleMode() { return m_UiScaleMode; }
    // No canvas write happens in the setters, so several settings can be changed in a row and the
    // canvas sees only the combined result at the next update.
    void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
    float get_referencePixelsPerUnit() { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() { return m_ScaleFactor; }
    void set_scaleFactor(float value) { m_ScaleFactor = value; }
    Vector2 get_referenceResolution() { return m_ReferenceResolution; }
    void set_referenceResolution(Vector2 value) { m_ReferenceResolution = value; }
    ScreenMatchMode get_screenMatchMode() { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    float get_matchWidthOrHeight() { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    Unit get_physicalUnit() { return m_PhysicalUnit; }
    void set_physicalUnit(Unit value) { m_PhysicalUnit = value; }
    float get_fallbackScreenDPI() { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float get_defaultSpriteDPI() { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float get_dynamicPixelsPerUnit() { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnableImpl();
    void OnDisableImpl();
    // Calls from C++ should use these wrappers: calling an Impl directly would bypass an override
    // in a derived class.
    void Update() { Transil::CallVirtual<&CanvasScaler::UpdateImpl>(this); }
    void Handle() { Transil::CallVirtual<&CanvasScaler::HandleImpl>(this); }
    void HandleWorldCanvas() { Transil::CallVirtual<&CanvasScaler::HandleWorldCanvasImpl>(this); }
    void HandleConstantPixelSize() { Transil::CallVirtual<&CanvasScaler::HandleConstantPixelSizeImpl>(this); }
    void HandleScaleWithScreenSize() { Transil::CallVirtual<&CanvasScaler::HandleScaleWithScreenSizeImpl>(this); }
    void HandleConstantPhysicalSize() { Transil::CallVirtual<&CanvasScaler::HandleConstantPhysicalSizeImpl>(this); }
    // Recomputing on each update is what picks up a resized screen or a changed setting, since
    // nothing notifies the scaler of either.
    void UpdateImpl() { Handle(); }
    void HandleImpl();
    void HandleWorldCanvasImpl();
    void HandleConstantPixelSizeImpl();
    void HandleScaleWithScreenSizeImpl();
    void HandleConstantPhysicalSizeImpl();
    // Neither Set method is virtual; both are the common exit of the handlers, and a derived
    // handler should end in them to keep the remembered values true.
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
};

}  // namespace VexilEngine::UI

// These declarations name the enums in full because they stand outside the namespace, like their
// matching definitions in the source file.
TRANSIL_DECLARE_ENUM(VexilEngine::UI::CanvasScaler::ScaleMode);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::CanvasScaler::ScreenMatchMode);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::CanvasScaler::Unit);
