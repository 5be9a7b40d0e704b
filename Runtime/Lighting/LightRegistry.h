#pragma once
// The light registry: every light enabled on an active game object, in the order the lights joined (a light
// that joins again goes last), as one circular list through the lights' own nodes. Cameras walk it for their
// visible lights; the render settings ask it for the main light. Also the two measures every light choice
// shares: a light's importance and whether it takes part in rendering at all. Main thread.
#include <cstddef>
#include <cstdint>
#include <vector>

class Light;

class LightRegistry {
public:
    LightRegistry();
    LightRegistry(const LightRegistry&) = delete;
    LightRegistry& operator=(const LightRegistry&) = delete;
    ~LightRegistry();

    // Unlinks the light when it is linked, then links it last.
    void AddLight(Light& light);
    // Unlinks it and nulls its links; nothing when it is not linked.
    void RemoveLight(Light& light);

    // Join order: for (Light* l = First(); l != nullptr; l = Next(*l)).
    Light* First() const;
    Light* Next(const Light& light) const;
    size_t Count() const;

    // The lights of the type whose culling mask has the layer's bit, in join order.
    std::vector<Light*> GetLightsOfType(int32_t type, int32_t layer) const;

private:
    // The sentinel's links: the last and the first light, null when empty.
    Light* m_First = nullptr;
    Light* m_Last = nullptr;
    // Kept with the links: the cameras size their lists by it every cull, and a walk to count would touch every
    // light once more.
    size_t m_Count = 0;
};

// Null outside InitializeLightRegistry .. CleanupLightRegistry.
LightRegistry* GetLightRegistryPtr();
LightRegistry& GetLightRegistry();
// Makes the registry (and the "VERTEXLIGHT_ON" keyword); clean-up deletes it and unlinks what it held.
void InitializeLightRegistry();
void CleanupLightRegistry();
// The index of "VERTEXLIGHT_ON".
int GetVertexLightKeyword();

// m_Intensity x the stored colour's luminance (0.3 r + 0.59 g + 0.11 b).
float LightImportance(const Light& light);
// False for an area light, a fully baked light, a culling mask that misses the camera's, an intensity below
// 0.001; else whether its shape is valid.
bool IsLightRelevant(const Light& light, uint32_t cullingMask);
// The index of the most important light that is not forced per vertex (a shadowed light counts 16 times);
// ties keep the earlier light; -1 when none qualifies.
int FindMostImportantLight(Light* const* lights, size_t count);
// The most important directional light of the registry (only the relevant ones when asked); null for none.
Light* FindMainLight(bool onlyRelevant);
