#include "Runtime/Lighting/LightRegistry.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace {

LightRegistry* s_LightRegistry = nullptr;
int s_VertexLightKeyword = kNoShaderKeyword;

}  // namespace

LightRegistry::LightRegistry() = default;

LightRegistry::~LightRegistry()
{
    while (m_First != nullptr)
        RemoveLight(*m_First);
}

void LightRegistry::AddLight(Light& light)
{
    RemoveLight(light);
    light.m_RegistryPrevious = m_Last;
    light.m_RegistryNext = nullptr;
    if (m_Last != nullptr)
        m_Last->m_RegistryNext = &light;
    else
        m_First = &light;
    m_Last = &light;
    ++m_Count;
}

void LightRegistry::RemoveLight(Light& light)
{
    const bool linked = m_First == &light || light.m_RegistryPrevious != nullptr;
    if (!linked)
        return;
    if (light.m_RegistryPrevious != nullptr)
        light.m_RegistryPrevious->m_RegistryNext = light.m_RegistryNext;
    else
        m_First = light.m_RegistryNext;
    if (light.m_RegistryNext != nullptr)
        light.m_RegistryNext->m_RegistryPrevious = light.m_RegistryPrevious;
    else
        m_Last = light.m_RegistryPrevious;
    light.m_RegistryPrevious = light.m_RegistryNext = nullptr;
    --m_Count;
}

Light* LightRegistry::First() const { return m_First; }

Light* LightRegistry::Next(const Light& light) const { return light.m_RegistryNext; }

size_t LightRegistry::Count() const { return m_Count; }

std::vector<Light*> LightRegistry::GetLightsOfType(int32_t type, int32_t layer) const
{
    std::vector<Light*> lights;
    if (layer < 0 || layer > 31)
        return lights;
    for (Light* light = m_First; light != nullptr; light = light->m_RegistryNext)
        if (light->GetType() == type && (light->GetCullingMask() & (1u << layer)) != 0)
            lights.push_back(light);
    return lights;
}

LightRegistry* GetLightRegistryPtr() { return s_LightRegistry; }

LightRegistry& GetLightRegistry()
{
    VEXIL_ASSERT(s_LightRegistry != nullptr);
    return *s_LightRegistry;
}

void InitializeLightRegistry()
{
    if (s_LightRegistry == nullptr)
        s_LightRegistry = new LightRegistry();
    s_VertexLightKeyword = GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
}

void CleanupLightRegistry()
{
    delete s_LightRegistry;
    s_LightRegistry = nullptr;
}

int GetVertexLightKeyword() { return s_VertexLightKeyword; }

float LightImportance(const Light& light)
{
    const ColorRGBAf& color = light.GetColor();
    return light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
}

bool IsLightRelevant(const Light& light, uint32_t cullingMask)
{
    if (light.GetType() == kLightTypeArea)
        return false;
    if (light.GetActuallyLightmapped() && light.GetLightmapping() != kLightmappingRealtimeOnly)
        return false;
    if ((cullingMask & light.GetCullingMask()) == 0)
        return false;
    if (light.GetIntensity() < 0.001f)
        return false;
    return light.HasValidShape();
}

int FindMostImportantLight(Light* const* lights, size_t count)
{
    int best = -1;
    float bestValue = -1.0f;
    for (size_t i = 0; i < count; ++i) {
        const Light& light = *lights[i];
        float value = LightImportance(light);
        if (light.GetShadows().m_Type != 0)
            value *= 16.0f;
        if (light.GetRenderMode() != 2 && value > bestValue) {
            best = int(i);
            bestValue = value;
        }
    }
    return best;
}

Light* FindMainLight(bool onlyRelevant)
{
    if (s_LightRegistry == nullptr)
        return nullptr;
    std::vector<Light*> directional;
    directional.reserve(8);
    for (Light* light = s_LightRegistry->First(); light != nullptr; light = s_LightRegistry->Next(*light)) {
        if (light->GetType() != kLightTypeDirectional)
            continue;
        if (onlyRelevant && !IsLightRelevant(*light, 0xFFFFFFFFu))
            continue;
        directional.push_back(light);
    }
    const int best = FindMostImportantLight(directional.data(), directional.size());
    return best >= 0 ? directional[size_t(best)] : nullptr;
}
