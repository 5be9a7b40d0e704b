#pragma once
// Script classes the immediate-mode GUI keeps its state in, and the user-authorization dialog's behaviour.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/ObjectStack.h"

namespace VexilEngineInternal {

// The stack of scroll-view states and layout groups: the runtime's non-generic stack under the GUI's own name.
struct GenericStack : Transil::ObjectStack {
    TRANSIL_CLASS(GenericStack);
    void Ctor() {}
};

}  // namespace VexilEngineInternal

namespace VexilEngine {

// One slider control's drag: where the drag started and the value then, and whether it is going on.
struct SliderState : Transil::Object {
    TRANSIL_CLASS(SliderState);
    TRANSIL_DECLARE_FIELD(float, dragStartPos);
    TRANSIL_DECLARE_FIELD(float, dragStartValue);
    TRANSIL_DECLARE_FIELD(bool, isDragging);
};

// The behaviour the engine attaches to its user-authorization dialog. No authorization is ever requested
// here, so it draws nothing.
struct UserAuthorizationDialog : TransilBehaviour {
    TRANSIL_CLASS(UserAuthorizationDialog);
    static constexpr int32_t width = 400;
    static constexpr int32_t height = 150;
    TRANSIL_DECLARE_FIELD(Rect, windowRect, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Texture*, warningIcon, .Flags(Transil::kFieldPrivate));
    void Start() {}
    void OnGUI() {}
    void DoUserAuthorizationDialog() {}
};

}  // namespace VexilEngine
