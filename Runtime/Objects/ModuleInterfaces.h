#pragma once
// The module interfaces: one pointer per optional module through which the core reaches its services. A
// pointer is null until the module's initialize callback sets it and again after its clean-up; a null
// interface means the module is absent, and callers skip the feature.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

class IAnimationStateNetworkProvider;
class IAnimation;
class IGIKit;
class IPhysics2D;
class PhysicsModule;
class TextRenderingModule;
class IRaycast;
class ITerrainManager;
class AudioModule;
class ParticlesModule;
class ITerrainHookInterface;
class IUnsetModuleInterface;
class IPlayerLoopHookInterface;

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IAnimation* GetKinetraAnimationInterface();
void SetKinetraAnimationInterface(IAnimation* animation);
IGIKit* GetGIKitInterface();
void SetGIKitInterface(IGIKit* giKit);
IPhysics2D* GetPhysics2DInterface();
void SetPhysics2DInterface(IPhysics2D* physics);
PhysicsModule* GetPhysicsModuleInterface();
void SetPhysicsModuleInterface(PhysicsModule* physics);
TextRenderingModule* GetTextRenderingInterface();
void SetTextRenderingInterface(TextRenderingModule* textRendering);
IRaycast* GetPhysicsKitRaycastInterface();
void SetPhysicsKitRaycastInterface(IRaycast* raycast);
ITerrainManager* GetTerrainManagerInterface();
void SetTerrainManagerInterface(ITerrainManager* terrain);
AudioModule* GetAudioModuleInterface();
void SetAudioModuleInterface(AudioModule* audio);
ParticlesModule* GetParticlesModule();
void SetParticlesModule(ParticlesModule* particles);

// Never set in this player: always null.
ITerrainHookInterface* GetTerrainHookInterface();
IUnsetModuleInterface* GetUnsetModuleInterface();
IPlayerLoopHookInterface* GetPlayerLoopHookInterface();

// The raycaster's batched segment query.
struct RaycastSegment {
    SInt32 index;
    Vector3f start;
    Vector3f end;
};
// The box spanning both ends of every segment; an empty array gives min +infinity and max -infinity.
MinMaxAABB ComputeSegmentBounds(const dynamic_array<RaycastSegment>& segments);
// Whether the segment's box overlaps (or touches) any of the boxes.
bool SegmentBoxOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count);
