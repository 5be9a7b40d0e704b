#pragma once
// How canvases reach the screen: overlay canvases drawn after all cameras with an orthographic projection over
// the screen, camera-space and world-space canvases handed to the cameras as one-frame renderers, the frame
// hooks (slots 15-20 of the frame callback table and the stand-alone camera list) and the two default UI
// materials. Main thread.
#include <cstdint>

class Camera;

namespace Vexil {
class Material;
}

namespace UI {

class Canvas;

// The materials of "UI/Default" and "UI/Default Font", made on first request and kept.
Vexil::Material* GetDefaultUIMaterial();
Vexil::Material* GetDefaultUITextMaterial();

// Draws the canvas tree now with the overlay projection (nested canvases in their placeholders' places).
void RenderOverlay(Canvas& canvas);
// Hands the canvas tree to the camera (null: the scene, every camera) as one-frame renderers; counter orders
// them.
void SubmitToCameras(Canvas& canvas, Camera* camera, int16_t& counter);

// The frame hooks.
void CanvasWorldSpacePass();
void CanvasSecondPass();
void CanvasRenderOverlay();
void CanvasUpdate();
void CanvasCameraSpacePass();
void CanvasSendWillRender();
void CanvasBeforeStandaloneRender(Camera& camera);

// Fills slots 15-20 and the stand-alone camera entry / takes them back; the default materials are forgotten.
void InstallCanvasFrameHooks();
void RemoveCanvasFrameHooks();

}  // namespace UI
