#pragma once
// HaloManager (class 127, a level manager in manager-context slot 20): one small record per haloed light, drawn
// for the current camera at render queue 3000 as one triangle strip with the built-in halo shader. The lights
// add, update and delete their records by handle. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Rendering/CameraManager.h"

#include <vector>

class HaloManager : public LevelGameManager, public Renderable {
    VEXIL_DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager)
public:
    struct HaloRecord {
        Vector3f position;
        ColorRGBA32 color;
        float size;
        SInt32 handle;
        SInt32 layers;
    };
    // Halos of one draw: 3120 strips of 21 vertices stay below 65536 vertices.
    static constexpr int kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;
    static constexpr int kRenderQueue = 3000;

    HaloManager(MemoryLabel label, ObjectCreationMode mode);
    ~HaloManager() override;

    // Joins the camera manager's renderables; leaves them on clean-up.
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // A black, opaque record of size 1 on layer bit 1; the handle is one past the last record's (1 when none).
    SInt32 AddHalo();
    // Unknown handles change nothing.
    void UpdateHalo(SInt32 handle, ColorRGBA32 color, SInt32 layers, const Vector3f& position, float size);
    void DeleteHalo(SInt32 handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // Draws the visible halos of the camera manager's current camera.
    void RenderRenderable(const CameraCullResults& cullResults) override;
    // The halos' strip for a camera's culling mask and world-to-camera matrix into out (21 vertices per halo
    // drawn, 24 bytes each); answers the halos written.
    int BuildStrip(UInt32 cullingMask, const Matrix4x4f& worldToCamera, void* out) const;

    static void CleanupClass();

private:
    std::vector<HaloRecord> m_Halos;
};

// The current level's manager; null when the level has none.
HaloManager* GetHaloManagerPtr();
// Class 127's lifecycle, before the class registry is built.
void RegisterHaloManagerClassLifecycle();
