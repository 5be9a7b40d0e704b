#pragma once
// One camera's grass and detail objects of a terrain: a cache of built patch meshes per render mode around the
// camera, rebuilt lazily inside the detail distance and freed as patches leave the window, the properties that
// make grass wave and billboards face the camera, and one one-frame mesh renderer per visible patch and mode in
// the camera's list. Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>

class Camera;
class Mesh;

namespace Vexil {

class Material;
class TerrainData;

class DetailRenderer {
public:
    DetailRenderer(TerrainData& data, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // The frame's patches for the camera within the distance, at the density (0..1) of newly built patches.
    void Render(Camera& camera, int layer, float distance, float density);
    // Entries of patches whose counts changed are dropped (rebuilt at the next draw).
    void ReloadDirtyPatches();
    // Every entry dropped (the heights changed).
    void ReloadAllPatches();
    void SetLightmapIndices(int staticIndex, int dynamicIndex);
    void SetLightmapScaleOffsets(const Vector4f& staticScaleOffset, const Vector4f& dynamicScaleOffset);

    // The camera's patch along one axis: trunc(a) for a >= 0, else trunc(a - 0.99999994), a = N x rel / size + 0.5.
    static int CameraPatch(float relative, float size, int count);
    // The window's half size along one axis: ceil(N x d / size) + 1.
    static int WindowRadius(float distance, float size, int count);

    struct Entry {
        Mesh* mesh = nullptr;
        bool visible = false;
        bool empty = false;
        bool initialised = false;
        SInt32 lastUsed = 0;
        int x = 0;
        int z = 0;
    };
    const std::map<int, Entry>& GetEntries(int mode) const { return m_Patches[mode]; }
    Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    // The number of one-frame renderers the last draw submitted.
    int GetSubmittedCount() const { return m_Submitted; }
    float GetWaveTime() const { return m_WaveTime; }

private:
    Entry& GetPatch(int x, int z, int mode, float density);
    void EraseEntry(Entry& entry);

    Material* m_Materials[3] = {nullptr, nullptr, nullptr};
    PPtr<TerrainData> m_Data;
    Vector3f m_TerrainSize = Vector3f(0, 0, 0);
    SInt32 m_LightmapIndices[2] = {-1, -1};
    Vector4f m_LightmapScaleOffsets[2] = {Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)};
    std::map<int, Entry> m_Patches[3];
    Vector3f m_Position;
    SInt32 m_RenderCount = 0;
    float m_WaveTime = 0.0f;
    int m_Submitted = 0;
};

}  // namespace Vexil
