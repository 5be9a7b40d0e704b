/*
 * Feeds particle systems fixed input and logs a checksum of the particles of each system the
 * manager lists, so that runs can be compared. Start sets up the fountain's gradients and the
 * ring's particles, and Update adds regular bursts and writes the log line in three chosen frames.
 * Each of the three systems is optional and is skipped when null.
 */
#include "Content/SceneTests/Scripts/MeadowDriver.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace SceneTests {

TRANSIL_DEFINE_CLASS(MeadowDriver, "SceneTests", "MeadowDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

uint64_t Checksum(Meadow::MeadowParticlesC* system)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, size_t size) {
        // Each byte is mixed in before the multiplication, so the result depends on the order of
        // the bytes as well as their values.
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211ull;
    };
    // A missing system or cache gives the starting value, the same as an empty cache.
    if (system == nullptr || system->particleCache == nullptr)
        return hash;
    for (const auto& record : *system->particleCache) {
        // The fields are mixed one by one, so padding and the record's other members stay out of
        // the checksum. Changing this order changes every result.
        mix(&record.m_Position, sizeof(record.m_Position));
        mix(&record.m_Size, sizeof(record.m_Size));
        mix(&record.m_Color, sizeof(record.m_Color));
        mix(&record.m_Rotation, sizeof(record.m_Rotation));
        mix(&record.m_Lifetime, sizeof(record.m_Lifetime));
    }
    return hash;
}

}  // namespace

// Each step first lets the frame's Meadow jobs end (on the virtual clock): what it changes and reads is then the
// same whatever the workers' timing.
void MeadowDriver::Start()
{
    Meadow::MeadowC::Settle();
    if (m_Fountain != nullptr) {
        const VexilEngine::Color from[3] = {
            {1.0f, 0.9f, 0.1f, 1.0f}, {0.1f, 0.9f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.8f, 1.0f}};
        // Adds three gradients, which start in different colours, end in the same one and stay
        // fully opaque.
        for (const VexilEngine::Color& colour : from) {
            auto* entry = Transil::New<Meadow::MeadowGradientC>();
            auto* colors = Transil::Array<VexilEngine::GradientColorKey>::New(2);
            auto* alphas = Transil::Array<VexilEngine::GradientAlphaKey>::New(2);
            (*colors)[0] = {colour, 0.0f};
            (*colors)[1] = {VexilEngine::Color{0.2f, 0.1f, 0.6f, 1.0f}, 1.0f};
            (*alphas)[0] = {1.0f, 0.0f};
            (*alphas)[1] = {1.0f, 1.0f};
            entry->gradient->SetKeys(colors, alphas);
            m_Fountain->lifetimeColors->Add(entry);
        }
    }
    if (m_Ring != nullptr) {
        for (int32_t i = 0; i < 24; ++i) {
            // Spaces 24 points 15 degrees apart on a circle of radius 1.2 around (-2.5, 1.5); i =
            // 6 lands at about (-2.5, 2.7).
            const float angle = float(i) * 6.2831853f / 24.0f;
            m_Ring->Emit(VexilEngine::Vector3{-2.5f + 1.2f * std::cos(angle), 1.5f + 1.2f * std::sin(angle), 0.0f},
                         VexilEngine::Vector3{}, VexilEngine::Color32{255, 120, 40, 255});
        }
    }
}

void MeadowDriver::Update()
{
    Meadow::MeadowC::Settle();
    const int32_t frame = VexilEngine::Time::get_frameCount();
    // Comes before the frame test below, because bursts are also due in frames that log nothing,
    // such as 20 and 40.
    if (m_Emitter != nullptr && frame % 20 == 0)
        m_Emitter->Emit(12, VexilEngine::Vector3{2.5f, -1.0f, 0.0f}, VexilEngine::Vector3{-1.0f, 2.0f, 0.0f},
                        VexilEngine::Vector3{1.0f, 3.5f, 0.0f}, VexilEngine::Color32{255, 255, 255, 255});
    if (frame != 30 && frame != 60 && frame != 90)
        return;
    Meadow::MeadowC* manager = Meadow::Load(Meadow::MeadowC::reference);
    if (manager == nullptr) {
        VexilEngine::Debug::Log(Transil::String::New("[meadow] no manager"));
        return;
    }
    std::string line = "[meadow] frame " + std::to_string(frame) + ":";
    // Systems are written in the manager's list order, so a change of that order alters the line
    // even when the particles are equal.
    for (int32_t i = 0; i < manager->particleSystems->get_Count(); ++i) {
        Meadow::MeadowParticlesC* system = manager->particleSystems->get_Item(i);
        char text[64];
        std::snprintf(text, sizeof(text), " %s %016llx", system->Describe().c_str(),
                      static_cast<unsigned long long>(Checksum(system)));
        line += text;
    }
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

}  // namespace SceneTests
