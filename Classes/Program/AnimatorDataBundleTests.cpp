// The animator data scene's bundle (Content/SceneTests/AnimatorData, as the data builder made it) in the whole
// engine: the program's own modules started on it, its second scene loaded, the controller's clips bound through
// the controller binding set to the hierarchy they animate (transforms, a blend shape, a material colour, a script
// field), and a value array of known values written back and read from those objects.
#include "Classes/Program/ProgramModules.h"
#include "Classes/Program/TestProgramLaunch.h"
#include "Classes/VexilAppController.h"
#include "Content/SceneTests/Scripts/AnimatorDataScripts.h"
#include "Platform/iOS/Screen.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace AnimatorDataBundleTest {

// Hashes the characters without the terminating zero, the form in which the bindings' path and
// attribute are compared below. Paths are relative to the rig, so a direct child hashes as plain
// "Skin", with no parent in front.
UInt32 PathHash(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }

// The cast is sound because the search asks for T's own class ID. Names must match exactly, the
// first match wins, and null means that no object has the name.
template <class T>
T* FindNamed(const char* name)
{
    std::vector<Object*> objects;
    FindObjectsOfType(T::GetClassIDStatic(), &objects, false);
    for (Object* object : objects) {
        if (std::string(object->GetName()) == name)
            return static_cast<T*>(object);
    }
    return nullptr;
}

// Looks at direct children only, so a grandchild of the same name is not found and the answer is
// null.
Transform* Child(Transform& parent, const char* name)
{
    for (int i = 0; i < parent.GetChildrenCount(); ++i) {
        if (std::string(parent.GetChild(i).GetName()) == name)
            return &parent.GetChild(i);
    }
    return nullptr;
}

// Gives an empty string on a match, so calls can be chained with + and only failures leave text.
// The tolerance is absolute: 0.250005 passes for 0.25, while 0.2501 yields a line. A NaN fails the
// comparison and is reported too.
std::string Near(const char* what, float actual, float expected)
{
    if (std::fabs(actual - expected) <= 1e-5f)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "%s is %.6f, not %.6f\n", what, actual, expected);
    return text;
}

// Starts the program on the bundle and runs it until its second scene is in; then binds, writes and reads back.
// Answers what is wrong, one a line.
std::string BindTheBundlesControllerAndWriteBack()
{
    TestProgramLaunch program;
    const std::string failed = program.Launch(VEXIL_ANIMATOR_DATA_BUNDLE, "vexil-animator-data");
    if (!failed.empty())
        return failed + "\n";
    // The result of the wait is not read here, so the level name is tested again before anything
    // is looked up in the scene.
    program.RunUntil(
        [] { return appReady && GetLoadedLevelName() == "Level0" && iOS::Screen::Main()->PresentCount() >= 3; });
    if (GetLoadedLevelName() != "Level0")
        return "the second scene did not load (\"" + GetLoadedLevelName() + "\")\n";

    AnimatorController* locomotion = FindNamed<AnimatorController>("Locomotion");
    Vexil::GameObject* rigObject = FindNamed<Vexil::GameObject>("Rig");
    if (locomotion == nullptr || rigObject == nullptr || locomotion->GetAnimationSetBindings() == nullptr)
        return "no Locomotion with its binding set, or no Rig\n";
    Transform& rig = *rigObject->GetTransformPtr();
    Transform* skin = Child(rig, "Skin");
    Transform* body = Child(rig, "Body");
    // A missing child gives a null renderer instead of a dereference, which leaves one check
    // further down to cover both the children and their components.
    auto* skinned = skin != nullptr ? static_cast<SkinnedMeshRenderer*>(skin->GetGameObject().FindComponentByClassID(
                                          SkinnedMeshRenderer::GetClassIDStatic()))
                                    : nullptr;
    auto* renderer =
        body != nullptr
            ? static_cast<MeshRenderer*>(body->GetGameObject().FindComponentByClassID(MeshRenderer::GetClassIDStatic()))
            : nullptr;
    auto* script =
        static_cast<TransilBehaviour*>(rigObject->FindComponentDerivedFrom(TransilBehaviour::GetClassIDStatic()));
    // Past this point skin and body are non-null as well, since their renderers could only have
    // been found through them.
    if (skinned == nullptr || renderer == nullptr || script == nullptr)
        return "the rig lacks its renderers or its script\n";

    const AnimationSetBindings& set = *locomotion->GetAnimationSetBindings();
    // The binding constant comes from the first allocator and the value array from the second.
    // Each must go back to the one it came from, while both are still in scope.
    kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    kinetra::memory::ChainedAllocator blobs{4096};
    AnimatorGenericBindingConstant* constant =
        BuildAnimatorGenericBindingConstant(set, rig, nullptr, locomotion->GetAsset(), false, allocator);
    // The array is laid out from the same set as the bindings; the loops below rely on binding i
    // owning value i of its kind.
    kinetra::ValueArray* values = kinetra::CreateValueArray(set.animationSet->m_BoundValues, blobs);
    if (constant == nullptr || values == nullptr)
        return "no binding constant or value array\n";

    // Known values: a position for each transform of the rig, one float for each of the rig's properties.
    std::string wrong;
    // Counts matches, not distinct targets: two positions and three floats make 5. A missing
    // binding gives 4, and a second one matching the same test gives 6, so both show up.
    int found = 0;
    for (size_t i = 0; i < set.transformBindingCount && i < values->m_PositionValues.size(); ++i) {
        if (set.transformBindings[i].path == PathHash("Skin"))
            values->m_PositionValues[i] = {4, 5, 6, 0}, ++found;
        else if (set.transformBindings[i].path == PathHash("Body"))
            values->m_PositionValues[i] = {7, 8, 9, 0}, ++found;
    }
    for (size_t i = 0; i < set.floatBindingCount && i < values->m_FloatValues.size(); ++i) {
        const GenericBinding& binding = set.floatBindings[i];
        // Matched by class and custom type without the path. The 42 stored here is expected back
        // as blend shape weight 0.
        if (binding.classID == SkinnedMeshRenderer::GetClassIDStatic() && binding.customType == 20)
            values->m_FloatValues[i] = 42, ++found;
        else if (binding.path == PathHash("Body") && binding.customType == 22)
            values->m_FloatValues[i] = 0.25f, ++found;
        else if (binding.classID == 114 && binding.attribute == PathHash("m_Lift"))
            values->m_FloatValues[i] = 3.5f, ++found;
    }
    // A wrong count is noted without returning, so the read-back below still adds its own lines to
    // the report.
    if (found != 5)
        wrong += "the binding set holds " + std::to_string(found) + " of the rig's five values\n";
    // Both writes take their values from the array filled above, so they must follow the loops.
    // The change notice comes after them and before the first read.
    WriteTransformBindings(*constant, *values, rig);
    WriteGenericFloatValues(*constant, *values);
    NotifyTransformChanges(rig);

    const Vector3f skinAt = skin->GetLocalPosition();
    const Vector3f bodyAt = body->GetLocalPosition();
    wrong += Near("Skin's x", skinAt.x, 4) + Near("Skin's y", skinAt.y, 5) + Near("Skin's z", skinAt.z, 6);
    wrong += Near("Body's x", bodyAt.x, 7) + Near("Body's y", bodyAt.y, 8) + Near("Body's z", bodyAt.z, 9);
    wrong += Near("the blend shape's weight", skinned->GetBlendShapeWeight(0), 42);
    // Starts at zero, so with no property block the report has two lines: the missing _Color, and
    // a red of 0.000000 instead of 0.250000.
    ColorRGBAf colour(0, 0, 0, 0);
    const MaterialPropertyBlock* block = renderer->GetCustomProperties();
    if (block == nullptr || !block->GetColor(FastPropertyName::FromString("_Color"), colour))
        wrong += "the renderer holds no _Color of its own\n";
    wrong += Near("the material colour's red", colour.r, 0.25f);
    auto* rigScript = static_cast<SceneTests::AnimatorDataRig*>(script->GetCachedScriptingObject());
    wrong += rigScript != nullptr ? Near("the script's m_Lift", rigScript->m_Lift, 3.5f) : "no script object\n";

    kinetra::DestroyValueArray(values, blobs);
    DestroyAnimatorGenericBindingConstant(constant, allocator);
    return wrong;
}

// In a child process of its own: the start-up installs the real modules, which no test after it could undo.
TEST(AnimatorDataBundle, TheControllersClipsBindToTheRigAndValuesWrittenBackMoveIt)
{
    // The threadsafe style runs the test binary afresh for the child, so the program starts up
    // without state left by earlier tests in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code carries the verdict: 0 when no complaint was collected, 1 otherwise.
    // Because _Exit skips destructors of static objects and exit handlers, the messages are
    // flushed by hand first.
    EXPECT_EXIT(
        {
            const std::string wrong = BindTheBundlesControllerAndWriteBack();
            std::fprintf(stderr, "%s", wrong.c_str());
            std::fflush(stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace AnimatorDataBundleTest
