#pragma once
// The GI debug view: over a camera's image, one debug texture of the selected object's GI system with the
// object's lightmap UV layout drawn on it, and the object's bounds in the scene; the selection can step through
// the scene's systems by itself. Nothing here makes a selection: the initial view draws nothing. Main thread,
// inside camera rendering.
#include "Runtime/Foundation/Hash128.h"
#include "Platform/GIKit/GIKit.h"

#include <cstdint>

class Camera;
class GIKitRuntimeManager;
class Texture2D;
namespace Vexil {
class Material;
}

struct GIDebugView {
    int32_t selectedObject = 0;  // the mesh renderer or terrain whose system is shown
    int32_t textureType = 3;
    gikit::Guid systemGuid{};
    Hash128 textureHash{};
    Texture2D* texture = nullptr;  // owned
    int32_t filterMode = 0;
    bool autoCycle = false;
    bool cyclePaused = false;
    int32_t selectionIndex = 0;
    float cycleInterval = 2.0f;
    double nextCycleTime = 0.0;
    // Made on first use from their shaders, kept; null while missing.
    Vexil::Material* textureMaterial = nullptr;
    Vexil::Material* layoutMaterial = nullptr;
    Vexil::Material* colorMaterial = nullptr;
};

// Made by the module's start (the init hook), freed by its stop.
bool HasGIDebugView();
GIDebugView* GetGIDebugView();
void CreateGIDebugView();
void DestroyGIDebugView();

// The cameras' entry: the view, when there is one, over the camera's image, with the module's runtime manager.
void DrawGIDebugView(Camera& camera);
void DrawGIDebugView(GIDebugView& view, Camera& camera, GIKitRuntimeManager* manager);
// The selection moved by steps through the scene's mapped renderers (wrapping); nothing when there are none.
void StepGIDebugSelection(GIDebugView& view, int32_t steps, GIKitRuntimeManager& manager);
