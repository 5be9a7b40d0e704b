// RectTransform: the rectangle and the layout values it is computed from.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"

namespace VexilEngine::Bindings {

// Stops the build if a script struct and its engine twin come to differ in size or in where their
// last member sits.
static_assert(sizeof(Vector2) == sizeof(Vector2f) && offsetof(Vector2f, y) == offsetof(Vector2, y));
static_assert(sizeof(Rect) == sizeof(UI::Rectf) && offsetof(UI::Rectf, height) == offsetof(Rect, m_Height));

namespace {
// Every binding below reaches its native transform through this one lookup.
UI::RectTransform& Self(RectTransform* self) { return GetNative<UI::RectTransform>(self); }
}  // namespace

void RectTransform_INTERNAL_get_rect(RectTransform* self, Rect* value)
{
    // The two rectangle types are distinct despite the matching layout, so the result is rebuilt
    // member by member.
    UI::Rectf rect = Self(self).GetRect();
    *value = Rect{rect.x, rect.y, rect.width, rect.height};
}

// Each use defines one getter and one setter. The first argument completes the binding's name and
// the second the engine accessor's: anchorMin, AnchorMin yields
// RectTransform_INTERNAL_get_anchorMin, which calls GetAnchorMin. Vectors cross by pointer in both
// directions, so a getter writes its result into the caller's storage.
#define VEXIL_RECT_TRANSFORM_BINDINGS(name, Name)                               \
    void RectTransform_INTERNAL_get_##name(RectTransform* self, Vector2* value) \
    {                                                                           \
        *value = ToScript(Self(self).Get##Name());                              \
    }                                                                           \
    void RectTransform_INTERNAL_set_##name(RectTransform* self, Vector2* value) \
    {                                                                           \
        Self(self).Set##Name(ToEngine(*value));                                 \
    }

VEXIL_RECT_TRANSFORM_BINDINGS(anchorMin, AnchorMin)
VEXIL_RECT_TRANSFORM_BINDINGS(anchorMax, AnchorMax)
VEXIL_RECT_TRANSFORM_BINDINGS(anchoredPosition, AnchoredPosition)
VEXIL_RECT_TRANSFORM_BINDINGS(sizeDelta, SizeDelta)
VEXIL_RECT_TRANSFORM_BINDINGS(pivot, Pivot)
#undef VEXIL_RECT_TRANSFORM_BINDINGS

}  // namespace VexilEngine::Bindings
