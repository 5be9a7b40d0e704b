/*
 * Moves and reshapes two objects in a run without a save file, and reports where they stand in
 * either run. Awake settles which run this is, and the later messages branch on that flag: a
 * moving run logs when the application quits, a restoring run in Start. Both use LogPlaces, so the
 * lines on the objects and the box have one format and can be compared as text.
 */
#include "Content/SceneTests/Scripts/SaveFilesDriver.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using namespace VexilEngine;

TRANSIL_DEFINE_CLASS(SaveFilesDriver, "SceneTests", "SaveFilesDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnApplicationQuit);
}

namespace {

// Nine significant digits tell any two different floats apart, so equal text means equal values.
// For example, 0.1f prints as 0.100000001.
std::string SaveFilesDriverText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

void SaveFilesDriverLog(const std::string& line) { Debug::Log(Transil::String::New(("[saves] " + line).c_str())); }

std::string SaveFilesDriverPlace(GameObject* object)
{
    Transform* transform = object->get_transform();
    Vector3 p = transform->get_position();
    Quaternion r = transform->get_rotation();
    Vector3 s = transform->get_localScale();
    auto t = SaveFilesDriverText;
    return object->get_name()->ToUtf8() + " position " + t(p.x) + " " + t(p.y) + " " + t(p.z) + " rotation " + t(r.x) +
           " " + t(r.y) + " " + t(r.z) + " " + t(r.w) + " scale " + t(s.x) + " " + t(s.y) + " " + t(s.z);
}

}  // namespace

void SaveFilesDriver::Awake()
{
    // The components save only when the application quits: a file at the start is the first run's.
    m_Restoring = Packages::Coffer::Exists(m_SaveFile);
}

void SaveFilesDriver::Start()
{
    SaveFilesDriverLog(m_Restoring ? "run: restoring" : "run: moving");
    if (m_Restoring)
        LogPlaces("restored");
}

// A restoring run returns before it counts or moves anything, so what was loaded stays as it was.
void SaveFilesDriver::Update()
{
    if (m_Restoring)
        return;
    // Steps that floats hold exactly, and unit quaternions, so that the saved bytes are the same on every machine.
    ++m_Frames;
    // All positions and sizes derive from the move count alone. At the third move the crate stands
    // at x 0.75 and y 0.625 with an x scale of 2.5.
    const float k = float(m_Frames);
    Transform* crate = m_Crate->get_transform();
    crate->set_position(Vector3{0.25f * k, 1.0f - 0.125f * k, 2.0f});
    // Even moves turn the crate and odd ones reset it, so the saved rotation depends on the parity
    // of the last move. The turned value has length one: 0.36 + 0.64 = 1.
    crate->set_rotation(m_Frames % 2 == 0 ? Quaternion{0.0f, 0.6f, 0.0f, 0.8f} : Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
    crate->set_localScale(Vector3{1.0f + 0.5f * k, 1.0f, 0.5f});
    Transform* barrel = m_Barrel->get_transform();
    barrel->set_position(Vector3{-0.5f * k, 0.75f, -1.0f});
    barrel->set_rotation(Quaternion{0.28f, 0.96f, 0.0f, 0.0f});
    barrel->set_localScale(Vector3{2.0f, 0.5f, 0.25f * k});
    auto* box = m_Crate->GetComponent<BoxCollider>();
    box->set_center(Vector3{0.0f, 0.125f * k, 0.0f});
    box->set_size(Vector3{1.0f, 0.5f * k, 2.0f});
    box->set_isTrigger(m_Frames % 2 == 0);
}

void SaveFilesDriver::OnApplicationQuit()
{
    if (!m_Restoring)
        LogPlaces("saved");
}

void SaveFilesDriver::LogPlaces(const char* when)
{
    // The count differs between the two runs: a restoring run makes no moves and logs 0 here.
    SaveFilesDriverLog(std::string(when) + " after " + std::to_string(m_Frames) + " moves");
    SaveFilesDriverLog(SaveFilesDriverPlace(m_Crate));
    SaveFilesDriverLog(SaveFilesDriverPlace(m_Barrel));
    // Read back from the component, so a restoring run reports what was loaded into the collider.
    auto* box = m_Crate->GetComponent<BoxCollider>();
    Vector3 c = box->get_center();
    Vector3 s = box->get_size();
    auto t = SaveFilesDriverText;
    SaveFilesDriverLog("Crate box center " + t(c.x) + " " + t(c.y) + " " + t(c.z) + " size " + t(s.x) + " " + t(s.y) +
                       " " + t(s.z) + (box->get_isTrigger() ? " trigger" : " solid"));
}

}  // namespace SceneTests
