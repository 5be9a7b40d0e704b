#pragma once
// The canvas library as a test brings it up (TestSupport/EngineTestScope.h): Canvas, CanvasRenderer and
// CanvasGroup registered; the Canvas class's start-up makes the canvas manager and fills frame slots 15-20.
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"

namespace Module {

inline constexpr EngineTestModule Canvas{
    .name = "Canvas",
    .needs = {&Objects, &Meshes, &Rendering},
    .registerClasses = &RegisterCanvasClassLifecycles,
};

}  // namespace Module
