#pragma once
// The animator runtime's module object: the IAnimation other modules reach through GetKinetraAnimationInterface
// to register the custom bindings of their properties, which go into the generic binding cache. The animation
// module's start-up creates the cache and the object and publishes it; its clean-up empties the slot.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Objects/AnimationBinding.h"

class Renderer;

// What the animators answer the module's skeleton queries with: the Animator class fills it when it initializes
// and empties it at its clean-up; empty, no animator skins from its skeleton.
struct AnimatorSkeletonHooks {
    bool (*getSkeletonIndices)(Object& animator, const UInt32* hashes, size_t count, UInt16* indices) = nullptr;
    JobGroupRef* (*getJobFence)(Object& animator) = nullptr;
};
void SetAnimatorSkeletonHooks(const AnimatorSkeletonHooks& hooks);

class KinetraAnimation : public IAnimation {
public:
    ~KinetraAnimation() override;
    bool GetSkeletonIndices(Object& animator, const UInt32* hashes, size_t count, UInt16* indices) override;
    void RegisterCustomBinding(int classID, int customBindingType, IAnimationBinding* binding) override;
    JobGroupRef* GetJobFence(Object& animator) override;
};

// Module start-up and clean-up (the engine's module lists run them; tests run them directly). A second
// start-up without a clean-up does nothing.
void InitializeAnimationModule();
void CleanupAnimationModule();

// Fills the renderer's animation binding table once: registrations of the renderer's bindings go to the cache
// (through an adapter of their interface), and the emission entry is the caller's (null keeps the default).
typedef void (*EmissionColorChangedFunction)(Renderer& renderer, const ColorRGBAf& color);
void InstallRendererAnimationBindingHooks(EmissionColorChangedFunction emissionColorChanged);
