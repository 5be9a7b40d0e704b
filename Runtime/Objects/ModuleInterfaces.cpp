/*
 * Holds one raw pointer per module interface behind getter and setter pairs, and supplies box
 * tests for ray segments. Setters just overwrite the pointer: they free nothing, so the module
 * keeps ownership and must set null before its object goes away. The two segment functions use
 * none of this state.
 */
#include "Runtime/Objects/ModuleInterfaces.h"

#include <cmath>
#include <limits>

namespace {
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IAnimation* s_KinetraAnimation = nullptr;
IGIKit* s_GIKit = nullptr;
IPhysics2D* s_Physics2D = nullptr;
PhysicsModule* s_PhysicsModule = nullptr;
TextRenderingModule* s_TextRendering = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
AudioModule* s_AudioModule = nullptr;
ParticlesModule* s_ParticlesModule = nullptr;
}  // namespace

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider)
{
    s_AnimationStateNetworkProvider = provider;
}
IAnimation* GetKinetraAnimationInterface() { return s_KinetraAnimation; }
void SetKinetraAnimationInterface(IAnimation* animation) { s_KinetraAnimation = animation; }
IGIKit* GetGIKitInterface() { return s_GIKit; }
void SetGIKitInterface(IGIKit* giKit) { s_GIKit = giKit; }
IPhysics2D* GetPhysics2DInterface() { return s_Physics2D; }
void SetPhysics2DInterface(IPhysics2D* physics) { s_Physics2D = physics; }
PhysicsModule* GetPhysicsModuleInterface() { return s_PhysicsModule; }
void SetPhysicsModuleInterface(PhysicsModule* physics) { s_PhysicsModule = physics; }
TextRenderingModule* GetTextRenderingInterface() { return s_TextRendering; }
void SetTextRenderingInterface(TextRenderingModule* textRendering) { s_TextRendering = textRendering; }
IRaycast* GetPhysicsKitRaycastInterface() { return s_Raycast; }
void SetPhysicsKitRaycastInterface(IRaycast* raycast) { s_Raycast = raycast; }
ITerrainManager* GetTerrainManagerInterface() { return s_TerrainManager; }
void SetTerrainManagerInterface(ITerrainManager* terrain) { s_TerrainManager = terrain; }
AudioModule* GetAudioModuleInterface() { return s_AudioModule; }
void SetAudioModuleInterface(AudioModule* audio) { s_AudioModule = audio; }
ParticlesModule* GetParticlesModule() { return s_ParticlesModule; }
void SetParticlesModule(ParticlesModule* particles) { s_ParticlesModule = particles; }

ITerrainHookInterface* GetTerrainHookInterface() { return nullptr; }
IUnsetModuleInterface* GetUnsetModuleInterface() { return nullptr; }
IPlayerLoopHookInterface* GetPlayerLoopHookInterface() { return nullptr; }

MinMaxAABB ComputeSegmentBounds(const dynamic_array<RaycastSegment>& segments)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Starts inverted so that the first point replaces both ends. A single segment from x = 3 to x
    // = -1 gives min fmin(inf, -1) = -1 and max fmax(-inf, 3) = 3.
    MinMaxAABB bounds = {Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity)};
    for (const RaycastSegment& segment : segments) {
        for (int axis = 0; axis < 3; ++axis) {
            // fmin and fmax return the other operand when one is NaN, so a NaN coordinate leaves
            // the bounds unchanged.
            bounds.m_Min[axis] = std::fmin(bounds.m_Min[axis], std::fmin(segment.start[axis], segment.end[axis]));
            bounds.m_Max[axis] = std::fmax(bounds.m_Max[axis], std::fmax(segment.start[axis], segment.end[axis]));
        }
    }
    return bounds;
}

// Tests the segment's box, not the line, so a hit is only a candidate. From (0,0,0) to (10,10,0)
// centre and extent are 5 in x and y; a box at (9,1,0) with extent 1 passes with 4 <= 6 on both
// axes, though the line misses it. A count of 0 returns false without reading boxes.
bool SegmentBoxOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count)
{
    const Vector3f delta = segment.end - segment.start;
    const Vector3f center = segment.start + delta * 0.5f;
    // The absolute value keeps extents positive for segments running backwards: from x = 4 to 0,
    // delta is -4 and the extent 2.
    const Vector3f extent(std::fabs(delta.x) * 0.5f, std::fabs(delta.y) * 0.5f, std::fabs(delta.z) * 0.5f);
    for (int i = 0; i < count; ++i) {
        bool overlaps = true;
        // One separated axis rules the box out, so the loop stops there.
        for (int axis = 0; axis < 3 && overlaps; ++axis)
            overlaps = std::fabs(center[axis] - boxes[i].m_Center[axis]) <= extent[axis] + boxes[i].m_Extent[axis];
        if (overlaps)
            return true;
    }
    return false;
}
