#pragma once
// Where the path drawing helpers draw: the engine's gizmos by default; tests record the lines instead.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace Packages {

struct TweenGizmoHooks {
    void (*setColor)(VexilEngine::Color color);
    void (*drawLine)(VexilEngine::Vector3 from, VexilEngine::Vector3 to);
};

const TweenGizmoHooks& GetTweenGizmoHooks();
// Null entries keep the engine's.
void SetTweenGizmoHooks(const TweenGizmoHooks& hooks);
void ResetTweenGizmoHooks();

}  // namespace Packages
