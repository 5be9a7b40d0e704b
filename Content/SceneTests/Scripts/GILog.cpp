/*
 * Collects matching log lines in a shared list and logs them again from LateUpdate under a prefix.
 * The callback set by the first Awake fills the list and each LateUpdate empties it. One mutex
 * guards the list and the flag; both are static, so the capture carries on when Start loads
 * another level. GISunTurner works apart from this and only turns its own object.
 */
#include "Content/SceneTests/Scripts/GILog.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/String.h"

#include <mutex>
#include <string>
#include <vector>

namespace SceneTests {

namespace {

std::mutex s_GICapturedMutex;
std::vector<std::string> s_GICaptured;
bool s_GICapturing = false;

bool SpeaksOfGI(const std::string& line)
{
    // Without this test a repeated line that holds "GI" would be captured and repeated again in
    // each later frame, one prefix longer every time.
    if (line.rfind("[gi] ", 0) == 0)
        return false;  // this script's own lines
    return line.find("GI") != std::string::npos || line.rfind("Failed", 0) == 0;
}

}  // namespace

TRANSIL_DEFINE_CLASS(GILog, "SceneTests", "GILog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_NextLevel);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
}

void GILog::Awake()
{
    std::lock_guard<std::mutex> lock(s_GICapturedMutex);
    // A later GILog, such as one in the next level, finds the flag set and leaves the callback and
    // the waiting lines alone.
    if (s_GICapturing)
        return;
    s_GICapturing = true;
    VexilEngine::Application::s_LogCallbackHandlerThreaded =
        Transil::NewDelegateFromLambda<VexilEngine::ApplicationLogCallback>(
            [](Transil::String* text, Transil::String*, VexilEngine::LogType) {
                std::string line = text != nullptr ? text->ToUtf8() : std::string();
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                if (!SpeaksOfGI(line))
                    return;
                std::lock_guard<std::mutex> lock(s_GICapturedMutex);
                s_GICaptured.push_back(line);
            });
}

void GILog::Start()
{
    if (m_NextLevel == nullptr || m_NextLevel->ToUtf8().empty())
        return;
    VexilEngine::Debug::Log(Transil::String::New("[gi] loading " + m_NextLevel->ToUtf8()));
    VexilEngine::Application::LoadLevel(m_NextLevel);
}

void GILog::LateUpdate()
{
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(s_GICapturedMutex);
        // The swap empties the shared list in one step, so a captured line is repeated once, and
        // the lock is released before the logging starts.
        lines.swap(s_GICaptured);
    }
    for (const std::string& line : lines)
        VexilEngine::Debug::Log(Transil::String::New("[gi] " + line));
}

TRANSIL_DEFINE_CLASS(GISunTurner, "SceneTests", "GISunTurner", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_StartDegrees);
    TRANSIL_FIELD(m_DegreesPerFrame);
    TRANSIL_FIELD(m_Frames);
    TRANSIL_METHOD(Update);
}

void GISunTurner::Update()
{
    // The angle comes from the count and not from the last rotation, so rounding does not build
    // up. From a count of 0, with start 30 and step 2, the first Update gives 32 and the second
    // 34.
    m_Frames = m_Frames + 1;
    get_transform()->set_localRotation(
        VexilEngine::Quaternion::Euler(m_StartDegrees + m_DegreesPerFrame * float(m_Frames), 0.0f, 0.0f));
}

}  // namespace SceneTests
