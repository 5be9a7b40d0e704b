#pragma once
// Lens flares: the flare layer component (class 124) that lets its camera show flares, the flare description a
// light carries, and the one flare manager that keeps a record per flaring light, fades each flare per camera
// as its light comes on or off screen, and draws the flares of the camera being rendered in view space. The
// lights own their handles: AddFlare, then UpdateFlare each frame, RemoveFlare when the flare goes. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

#include <map>
#include <vector>

class Camera;
struct ShaderChannelAssignment;

struct FlareElement {
    UInt32 imageIndex = 0;
    float position = 0.0f;  // 0 at the light, 1 at the screen centre, 2 mirrored through it
    float size = 0.0f;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    bool useLightColor = false;
    bool rotate = false;
    bool zoom = false;
    bool fade = false;
};

// What a light's flare looks like: sprites along the line from the light through the screen centre, cut from
// one sheet.
struct Flare {
    std::vector<FlareElement> elements;
    SInt32 flareTexture = 0;  // instance ID of the sheet
    // 0: one large image and four small; 1: one large, two medium, eight small; n >= 2: a grid of (n - 1)^2.
    SInt32 textureLayout = 0;
    bool useFog = false;
    // Half a texel of the sheet, filled at the first draw.
    float halfTexelX = -1.0f, halfTexelY = -1.0f;
};

struct FlareRecord {
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0);  // a directional light's direction
    Flare* flare = nullptr;
    SInt32 ignoreLayers = -1;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

// The layer's answer whether a ray from the camera to a light hits anything: none until 3D physics fills it.
// Installed by the physics module.
struct FlareRaycastHooks {
    bool (*raycast)(const Vector3f& origin, const Vector3f& direction, float length,
                    UInt32 layerMask) = [](const Vector3f&, const Vector3f&, float, UInt32) { return false; };
};
const FlareRaycastHooks& GetFlareRaycastHooks();
// SetFlareRaycastHooks({.raycast = &Fn}): omitted entries keep what is installed.
void SetFlareRaycastHooks(const FlareRaycastHooks& hooks, const char* owner = __builtin_FILE());

class FlareManager {
public:
    // Reuses the first unused slot (its brightness back to 0 for every camera), else appends one.
    int AddFlare();
    void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     SInt32 ignoreLayers, float brightness, float fadeSpeed);
    void RemoveFlare(int handle);
    // Every flare at 0 for the camera (refilled when it is listed already).
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Fades and draws the flares of the camera manager's current camera.
    void RenderFlares();
    // The fading half of it: each used flare towards 1 while its light is on screen and unoccluded, else 0, by
    // its fade speed times the frame's delta time (1 without a time manager).
    void UpdateVisibility(Camera& camera, float deltaTime);

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // Null for a camera without a flare layer.
    const std::vector<float>* GetBrightness(const Camera& camera) const;

private:
    void DrawFlare(Flare& flare, const Vector3f& viewPosition, const FlareRecord& record,
                   const ShaderChannelAssignment& channels, float intensity);

    std::vector<FlareRecord> m_Records;
    std::map<const Camera*, std::vector<float>> m_CameraBrightness;
};

// Made on the first call; on each call tries to make the flare material while it is missing.
FlareManager& GetFlareManager();
// The camera render's flares: drawn when the camera's game object has an enabled flare layer.
void RenderCameraFlares(Camera& camera);

// The image cell of a flare element in its sheet: u from uMin to uMax, w (from the top of the sheet) from wMin to
// wMax, inset by half a texel (hx, hy) except where the layout keeps an edge.
struct FlareCell {
    float uMin, uMax, wMin, wMax;
};
FlareCell GetFlareCell(SInt32 layout, UInt32 image, float hx, float hy);

class FlareLayer : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(FlareLayer, Behaviour)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode);
    ~FlareLayer() override;

    // The camera of the game object joins and leaves the flare manager.
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    static void CleanupClass();
};

void RegisterFlareLayerClassLifecycle();
