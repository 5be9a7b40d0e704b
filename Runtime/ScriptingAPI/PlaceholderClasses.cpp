// Classes the engine looks up by name whose members no part of the engine uses yet: a record with the right
// namespace and name, so that the look-ups find them and method signatures can name them.
#include "Runtime/ScriptingAPI/Internal/PlaceholderClasses.h"

#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {
namespace {

#define VEXIL_PLACEHOLDER_CLASS(Type, nameSpace, image) \
    struct Type : Transil::Object {                     \
        TRANSIL_CLASS(Type);                            \
    };                                                  \
    TRANSIL_DEFINE_CLASS(Type, nameSpace, #Type, image, Transil::Object) {}

VEXIL_PLACEHOLDER_CLASS(Particle, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(CharacterInfo, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(CacheIndex, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(AnimatorTransitionInfo, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(AnimatorClipInfo, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(SkeletonBone, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(HumanBone, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(BitStream, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(NetworkMessageInfo, "VexilEngine", "VexilEngine")
VEXIL_PLACEHOLDER_CLASS(ReflectionProbeBlendInfo, "VexilEngine.Rendering", "VexilEngine")
// Core-library classes the script runtime does not provide yet; lookups search the core library first, so a
// later runtime class of the same name takes precedence over these.
VEXIL_PLACEHOLDER_CLASS(IList, "System.Collections", "mscorlib")
VEXIL_PLACEHOLDER_CLASS(IDictionary, "System.Collections", "mscorlib")

#undef VEXIL_PLACEHOLDER_CLASS

}  // namespace

void LinkPlaceholderClasses() {}

}  // namespace VexilEngine
