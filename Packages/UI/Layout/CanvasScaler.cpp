/*
 * Turns the scaler's settings into two numbers, a scale factor and reference pixels per unit, and
 * writes them to the canvas on the same object. Enabling looks the canvas up and runs Handle at
 * once; after that Update runs Handle again. Handle picks one handler by render mode and scale
 * mode, and the handlers pass their results to SetScaleFactor and SetReferencePixelsPerUnit. Those
 * two drop unusable values and values equal to the last one written, so an unchanged screen costs
 * no canvas write.
 */
#include "Packages/UI/Layout/CanvasScaler.h"

#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cmath>

// The names and numbers in these tables are a second copy of the enums in the header, so a value
// added or renumbered there has to be changed here too.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::CanvasScaler::ScaleMode, "VexilEngine.UI", "CanvasScaler/ScaleMode", "Packages")
{
    b.Value("ConstantPixelSize", 0);
    b.Value("ScaleWithScreenSize", 1);
    b.Value("ConstantPhysicalSize", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::CanvasScaler::ScreenMatchMode, "VexilEngine.UI", "CanvasScaler/ScreenMatchMode",
                    "Packages")
{
    b.Value("MatchWidthOrHeight", 0);
    b.Value("Expand", 1);
    b.Value("Shrink", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::CanvasScaler::Unit, "VexilEngine.UI", "CanvasScaler/Unit", "Packages")
{
    b.Value("Centimeters", 0);
    b.Value("Millimeters", 1);
    b.Value("Inches", 2);
    b.Value("Points", 3);
    b.Value("Picas", 4);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

// The Impl methods are registered under their plain names. The ones marked Virtual are those the
// header's wrappers reach through CallVirtual, so wrapper, Impl and registration have to change
// together.
TRANSIL_DEFINE_CLASS(CanvasScaler, "VexilEngine.UI", "CanvasScaler", "Packages", EventSystems::UIBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_uiScaleMode);
    TRANSIL_METHOD(set_uiScaleMode);
    TRANSIL_METHOD(get_referencePixelsPerUnit);
    TRANSIL_METHOD(set_referencePixelsPerUnit);
    TRANSIL_METHOD(get_scaleFactor);
    TRANSIL_METHOD(set_scaleFactor);
    TRANSIL_METHOD(get_referenceResolution);
    TRANSIL_METHOD(set_referenceResolution);
    TRANSIL_METHOD(get_screenMatchMode);
    TRANSIL_METHOD(set_screenMatchMode);
    TRANSIL_METHOD(get_matchWidthOrHeight);
    TRANSIL_METHOD(set_matchWidthOrHeight);
    TRANSIL_METHOD(get_physicalUnit);
    TRANSIL_METHOD(set_physicalUnit);
    TRANSIL_METHOD(get_fallbackScreenDPI);
    TRANSIL_METHOD(set_fallbackScreenDPI);
    TRANSIL_METHOD(get_defaultSpriteDPI);
    TRANSIL_METHOD(set_defaultSpriteDPI);
    TRANSIL_METHOD(get_dynamicPixelsPerUnit);
    TRANSIL_METHOD(set_dynamicPixelsPerUnit);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(UpdateImpl, "Update").Virtual();
    TRANSIL_METHOD_AS(HandleImpl, "Handle").Virtual();
    TRANSIL_METHOD_AS(HandleWorldCanvasImpl, "HandleWorldCanvas").Virtual();
    TRANSIL_METHOD_AS(HandleConstantPixelSizeImpl, "HandleConstantPixelSize").Virtual();
    TRANSIL_METHOD_AS(HandleScaleWithScreenSizeImpl, "HandleScaleWithScreenSize").Virtual();
    TRANSIL_METHOD_AS(HandleConstantPhysicalSizeImpl, "HandleConstantPhysicalSize").Virtual();
    TRANSIL_METHOD(SetScaleFactor);
    TRANSIL_METHOD(SetReferencePixelsPerUnit);
}

// The two remembered values start at 1 and 100, the same pair OnDisableImpl restores. A first
// result equal to them is therefore taken as already applied and is not written to the canvas.
void CanvasScaler::Ctor()
{
    m_UiScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = Vector2{800.0f, 600.0f};
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_PhysicalUnit = Unit::Points;
    m_FallbackScreenDPI = 96.0f;
    m_DefaultSpriteDPI = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
}

void CanvasScaler::OnEnableImpl()
{
    // The lookup has to come before Handle, which returns at once without a live canvas. It is
    // done only here, so a canvas added later is not noticed until the scaler is enabled again.
    m_Canvas = GetComponent<Canvas>();
    Handle();
}

// Going through the setters also resets the remembered values to 1 and 100, so enabling again
// compares against what the canvas now holds and writes the computed scale anew.
void CanvasScaler::OnDisableImpl()
{
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
}

// A nested canvas is left untouched, remembered values included. The world-space test comes before
// the mode switch, so in world space m_UiScaleMode has no effect.
void CanvasScaler::HandleImpl()
{
    if (!IsLive(m_Canvas) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace) {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        HandleConstantPixelSize();
        break;
    case ScaleMode::ScaleWithScreenSize:
        HandleScaleWithScreenSize();
        break;
    case ScaleMode::ConstantPhysicalSize:
        HandleConstantPhysicalSize();
        break;
    }
}

void CanvasScaler::HandleWorldCanvasImpl()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSizeImpl()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSizeImpl()
{
    const Vector2 screen{float(Screen::get_width()), float(Screen::get_height())};
    const Vector2 reference = m_ReferenceResolution;
    // A reference side that is not a positive number has no ratio to the screen (log2 of it is infinite).
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !std::isfinite(reference.x) || !std::isfinite(reference.y))
        return;
    float scale = 0.0f;
    switch (m_ScreenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // The blend is done on logarithms so that opposite ratios cancel: twice the reference
        // width and half its height give 1 and -1, which at a match of 0.5 average to 0 and a
        // scale of 1. A plain average of 2 and 0.5 would give 1.25.
        const float logWidth = std::log2(screen.x / reference.x);
        const float logHeight = std::log2(screen.y / reference.y);
        scale = std::pow(kLogBase, Mathf::Lerp(logWidth, logHeight, m_MatchWidthOrHeight));
        break;
    }
    // The smaller ratio keeps the whole reference area visible: 1600 x 600 against 800 x 600 gives
    // min(2, 1) = 1. Shrink takes the larger, 2, so the canvas is never larger than the reference
    // on either side.
    case ScreenMatchMode::Expand:
        scale = std::fmin(screen.x / reference.x, screen.y / reference.y);
        break;
    case ScreenMatchMode::Shrink:
        scale = std::fmax(screen.x / reference.x, screen.y / reference.y);
        break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSizeImpl()
{
    const float currentDpi = Screen::get_dpi();
    // A reported DPI of exactly 0 means the screen does not know it, and the fallback setting
    // takes its place.
    const float dpi = currentDpi == 0.0f ? m_FallbackScreenDPI : currentDpi;
    float unitsPerInch = 1.0f;
    switch (m_PhysicalUnit) {
    case Unit::Centimeters:
        unitsPerInch = 2.54f;
        break;
    case Unit::Millimeters:
        unitsPerInch = 25.4f;
        break;
    case Unit::Inches:
        unitsPerInch = 1.0f;
        break;
    case Unit::Points:
        unitsPerInch = 72.0f;
        break;
    case Unit::Picas:
        unitsPerInch = 6.0f;
        break;
    }
    // A sprite DPI that is not a positive number gives no pixels per unit.
    if (!(m_DefaultSpriteDPI > 0.0f) || !std::isfinite(m_DefaultSpriteDPI))
        return;
    // With 96 dots per inch, points and a sprite DPI of 96, the scale is 96 / 72 = 1.333 and the
    // pixels per unit are 100 * 72 / 96 = 75. The check above comes before both writes, so a bad
    // sprite DPI changes neither.
    SetScaleFactor(dpi / unitsPerInch);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

// The comparison is with the value last accepted here, not with the canvas, so a scale set on the
// canvas by other code stays until the computed one changes. The negated test also rejects NaN,
// which fails every comparison.
void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    // A scale that is not a positive number (damaged settings) would leave the canvas without a size.
    if (scaleFactor == m_PrevScaleFactor || !(scaleFactor > 0.0f) || !std::isfinite(scaleFactor))
        return;
    if (IsLive(m_Canvas))
        m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

// Follows the same rules as SetScaleFactor but keeps its own remembered value, so one of the two
// can be refused while the other is applied.
void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit || !(referencePixelsPerUnit > 0.0f) ||
        !std::isfinite(referencePixelsPerUnit))
        return;
    if (IsLive(m_Canvas))
        m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace VexilEngine::UI
