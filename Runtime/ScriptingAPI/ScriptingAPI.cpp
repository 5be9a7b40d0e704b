/*
 * Ties the engine's script classes into a program and checks the internal-call list against their
 * records. RegisterScriptingAPIClasses names classes from the library, which makes the linker take
 * in the object files that define them, and the records in those files then register themselves.
 * As its last step it hands UnrecordedInternalCallMembers to the script runtime as a start-up
 * check, so the list is compared by the runtime and not by the registration. Lookup by name finds
 * these classes because their files are linked, so a program that uses script classes has to
 * reference this function.
 */
#include "Runtime/ScriptingAPI/ScriptingAPI.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/EngineHelpers.h"
#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/GameCenterPlatform.h"
#include "Runtime/ScriptingAPI/GameCenterRecords.h"
#include "Runtime/ScriptingAPI/SocialPlatformRecords.h"
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/GuiSupportClasses.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Internal/PlaceholderClasses.h"
#include "Runtime/ScriptingAPI/MouseEvents.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/GuiSupportClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Internal/PlaceholderClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"
#include "Runtime/ScriptingAPI/TrackedReference.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/WebRequestAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/RuntimeApi.h"

namespace VexilEngine {

// The macro turns the internal-call list into entry records and BoundCalls picks out those without
// a method record, so a new entry in the list is checked with no change here. An empty result
// means that nothing is missing.
std::vector<std::string> UnrecordedInternalCallMembers()
{
    return BoundCalls::UnrecordedMembers(VEXIL_ENTRY_RECORDS(VEXIL_ENGINE_INTERNAL_CALLS));
}

}  // namespace VexilEngine

// A new file of script classes needs one of its classes named here, unless something else already
// refers to it. The linker drops an unreferenced object file of a static library without an error,
// and the loss would show only at run time, when a lookup by name finds nothing. The class
// pointers returned by these calls are ignored because the reference itself does the work.
void RegisterScriptingAPIClasses()
{
    // One class of each file is enough to link the file; every record of a linked file registers itself.
    VexilEngine::Vector3::StaticClass();
    VexilEngine::Quaternion::StaticClass();
    VexilEngine::Color::StaticClass();
    VexilEngine::LayerMask::StaticClass();
    VexilEngine::Object::StaticClass();
    VexilEngine::SerializeField::StaticClass();
    VexilEngine::WaitForSeconds::StaticClass();
    VexilEngine::AnimationCurve::StaticClass();
    VexilEngine::StackTraceUtility::StaticClass();
    VexilEngine::TouchScreenKeyboard::StaticClass();
    VexilEngine::TrackedReference::StaticClass();
    VexilEngine::SliderState::StaticClass();
    VexilEngine::GUIContent::StaticClass();
    VexilEngine::GUIStyle::StaticClass();
    VexilEngine::TextEditor::StaticClass();
    VexilEngine::GUILayout::StaticClass();
    VexilEngine::Camera::StaticClass();
    VexilEngine::Canvas::StaticClass();
    VexilEngine::LinkPlaceholderClasses();
    VexilEngine::GcScoreData::StaticClass();
    VexilEngine::Events::VexilEventBase::StaticClass();
    VexilEngine::SendMouseEvents::StaticClass();
    VexilEngine::Application::StaticClass();
    VexilEngine::Display::StaticClass();
    VexilEngine::Input::StaticClass();
    VexilEngine::Mesh::StaticClass();
    VexilEngine::Texture2D::StaticClass();
    VexilEngine::GL::StaticClass();
    VexilEngine::ParticleEmitter::StaticClass();
    VexilEngine::ParticleAnimator::StaticClass();
    VexilEngine::Sprite::StaticClass();
    VexilEngine::ComputeBuffer::StaticClass();
    VexilEngine::Physics::StaticClass();
    VexilEngine::Physics2D::StaticClass();
    VexilEngine::GUILayer::StaticClass();
    VexilEngine::WWW::StaticClass();
    VexilEngine::GameCenterPlatform::StaticClass();
    // This one name brings in SocialPlatformRecords.cpp as a whole: the records of UserProfile,
    // LocalUser, Achievement, Score, the enums and the interfaces come along with Leaderboard.
    VexilEngine::SocialPlatforms::Impl::Leaderboard::StaticClass();
    VexilEngine::AudioSource::StaticClass();
    VexilEngine::Animation::StaticClass();
    VexilEngine::Particle::StaticClass();
    VexilEngine::ParticleSystem::StaticClass();
    VexilEngine::ParticleSystemRenderer::StaticClass();
    VexilEngine::TextGenerator::StaticClass();
    // The core classes the engine looks up by name that live in files of the runtime nothing else may name.
    Transil::MulticastDelegate::StaticClass();
    // The list is generic, so its definition is named here and no element type is chosen.
    Transil::ListDefinition();
    // The function's address is passed, not its result.
    RuntimeApi::AddStartupCheck(&VexilEngine::UnrecordedInternalCallMembers);
}
