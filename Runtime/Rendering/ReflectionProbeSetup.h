#pragma once
// A render loop run's reflection probes: each object's two probes and the blend of the first, from the lighting
// library (SkyboxHooks), made current when they differ from the last object's. Objects that use no probes, and
// every object while no probe is registered, take the scene's default reflection. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Rendering/SkyboxHooks.h"

class LoopReflectionProbes {
public:
    // The default reflection, applied for the draws that follow.
    void Init(PerObjectPropertyTarget& target)
    {
        m_Hooks = &GetSkyboxHooks();
        m_Registered = m_Hooks->reflectionProbesRegistered();
        m_Hooks->defaultReflection(m_Default);
        Assign(m_Current, m_Default);
        m_CurrentIsDefault = true;
        m_Current.target = &target;
        SetupReflectionProbeProperties(target, m_Current);
    }
    // The renderer's probes current (its world bounds choose them); answers whether they changed.
    bool Setup(const BaseRenderer& renderer, const AABB& bounds)
    {
        const ReflectionProbeState* want = &m_Default;
        if (m_Registered && renderer.GetReflectionProbeUsage() > 0 &&
            m_Hooks->rendererReflectionProbes(renderer, bounds, m_Scratch))
            want = &m_Scratch;
        // The default stays as Init found it: a renderer without probes of its own after another needs no compare.
        if (want == &m_Default && m_CurrentIsDefault)
            return false;
        if (Same(*want, m_Current)) {
            m_CurrentIsDefault = want == &m_Default;
            return false;
        }
        Assign(m_Current, *want);
        m_CurrentIsDefault = want == &m_Default;
        SetupReflectionProbeProperties(*m_Current.target, m_Current);
        return true;
    }

private:
    static void Assign(ReflectionProbeState& to, const ReflectionProbeState& from)
    {
        to.probes[0] = from.probes[0];
        to.probes[1] = from.probes[1];
        to.blend = from.blend;
    }
    static bool Same(const ReflectionProbeState& a, const ReflectionProbeState& b)
    {
        if (a.blend != b.blend)
            return false;
        for (int p = 0; p < 2; ++p) {
            const ReflectionProbeState::Probe &x = a.probes[p], &y = b.probes[p];
            if (!(x.bounds.m_Center == y.bounds.m_Center) || !(x.bounds.m_Extent == y.bounds.m_Extent) ||
                x.cubemap != y.cubemap || !(x.hdrDecode == y.hdrDecode) || !(x.position == y.position))
                return false;
        }
        return true;
    }

    const SkyboxHooks* m_Hooks = nullptr;
    bool m_Registered = false;
    bool m_CurrentIsDefault = false;  // m_Current holds the default's values
    ReflectionProbeState m_Default, m_Current, m_Scratch;
};
