/*
 * Carries error lines from one level into the next and reports them there beside the state of the
 * loaded assets. AnimatorDataLoader installs the log callback in Awake and asks for the next level
 * in Start, so the capture is in place before that load is requested. The callback fills a static
 * list, which outlives the loader and its level. AnimatorDataProbe reads the list in Start and
 * logs one position a few frames later.
 */
#include "Content/SceneTests/Scripts/AnimatorDataScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

namespace {

// Guards s_CapturedErrors, which the callback may extend on another thread while the probe reads
// it.
std::mutex s_CapturedMutex;
std::vector<std::string> s_CapturedErrors;

void AnimatorDataLog(const std::string& text) { Debug::Log(String::New("[animator data] " + text)); }

// A null object gives (none) and an object with a null name gives '', so the two stay apart in the
// log.
std::string ObjectText(VexilEngine::Object* object)
{
    if (object == nullptr)
        return "(none)";
    String* name = object->get_name();
    return "'" + (name != nullptr ? name->ToUtf8() : std::string()) + "'";
}

}  // namespace

TRANSIL_DEFINE_CLASS(AnimatorDataLoader, "SceneTests", "AnimatorDataLoader", "SceneTests",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_NextLevel);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
}

void AnimatorDataLoader::Awake()
{
    // A level loads on the loading thread: only the threaded callback hears what its reads log.
    VexilEngine::Application::s_LogCallbackHandlerThreaded =
        Transil::NewDelegateFromLambda<VexilEngine::ApplicationLogCallback>(
            [](String* text, String*, VexilEngine::LogType type) {
                // Other kinds of message end here, before the lock is taken and without being
                // stored.
                if (type != VexilEngine::LogType::Error && type != VexilEngine::LogType::Exception &&
                    type != VexilEngine::LogType::Assert)
                    return;
                std::lock_guard<std::mutex> lock(s_CapturedMutex);
                s_CapturedErrors.push_back(text != nullptr ? text->ToUtf8() : std::string());
            });
}

void AnimatorDataLoader::Start()
{
    AnimatorDataLog("capturing errors; loading " + (m_NextLevel != nullptr ? m_NextLevel->ToUtf8() : std::string()));
    VexilEngine::Application::LoadLevel(m_NextLevel);
}

TRANSIL_DEFINE_CLASS(AnimatorDataRig, "SceneTests", "AnimatorDataRig", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Lift);
}

TRANSIL_DEFINE_CLASS(AnimatorDataProbe, "SceneTests", "AnimatorDataProbe", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Controller);
    TRANSIL_FIELD(m_Damaged);
    TRANSIL_FIELD(m_Avatar);
    TRANSIL_FIELD(m_Walk);
    TRANSIL_FIELD(m_Lean);
    TRANSIL_FIELD(m_Animator);
    TRANSIL_FIELD(m_Hips);
    TRANSIL_FIELD(m_Frames);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
}

void AnimatorDataProbe::Start()
{
    // Copied under the lock and logged after it, so a thread that reports an error meanwhile waits
    // only for the copy. The shared list keeps its lines.
    std::vector<std::string> errors;
    {
        std::lock_guard<std::mutex> lock(s_CapturedMutex);
        errors = s_CapturedErrors;
    }
    for (const std::string& error : errors)
        AnimatorDataLog("error: " + error);
    AnimatorDataLog("errors: " + std::to_string(errors.size()));
    AnimatorDataLog("controller " + ObjectText(m_Controller) + ", damaged copy " + ObjectText(m_Damaged) + ", avatar " +
                    ObjectText(m_Avatar));
    char lengths[96];
    // A length of -1 marks an absent clip, which keeps it apart from a clip of length 0.
    std::snprintf(lengths, sizeof lengths, "%.5f and %.5f s", m_Walk != nullptr ? m_Walk->get_length() : -1.0f,
                  m_Lean != nullptr ? m_Lean->get_length() : -1.0f);
    AnimatorDataLog("clips " + ObjectText(m_Walk) + " and " + ObjectText(m_Lean) + ", " + lengths + " long");
    AnimatorDataLog("the animator plays " +
                    ObjectText(m_Animator != nullptr ? m_Animator->get_runtimeAnimatorController() : nullptr));
}

void AnimatorDataProbe::LateUpdate()
{
    // The count goes up before either test, so it advances even without hips. From a start of 0
    // the third call logs; later calls see 4, 5 and so on and return.
    if (++m_Frames != 3 || m_Hips == nullptr)
        return;
    const VexilEngine::Vector3 at = m_Hips->get_localPosition();
    char text[96];
    std::snprintf(text, sizeof text, "hips at (%.5f, %.5f, %.5f)", at.x, at.y, at.z);
    AnimatorDataLog(text);
}

}  // namespace SceneTests
