#pragma once
// The reflection probes' holder: for now only the scene's default reflection (the cubemap the render settings
// choose and its intensity). Made and deleted by the render settings' class lifecycle. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

class ReflectionProbes {
public:
    // The cubemap's instance ID (0: none, the black fallback) and its intensity.
    void SetDefaultReflection(SInt32 cubemapInstanceID, float intensity)
    {
        m_DefaultReflection = cubemapInstanceID;
        m_DefaultIntensity = intensity;
    }
    SInt32 GetDefaultReflection() const { return m_DefaultReflection; }
    float GetDefaultReflectionIntensity() const { return m_DefaultIntensity; }

private:
    SInt32 m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
};

// Null outside the render settings' class start-up .. clean-up.
ReflectionProbes* GetReflectionProbesPtr();
void InitializeReflectionProbes();
void CleanupReflectionProbes();
