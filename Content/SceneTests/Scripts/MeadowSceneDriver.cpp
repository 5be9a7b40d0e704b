/*
 * Wires the scene's particle systems together in Start, then runs a script keyed to the frame
 * number in Update: save, load back, log. Both methods call Settle before they touch a system,
 * because calculation runs on other threads. The fountain's birth event and Update share one
 * file-level atomic counter, which the event raises and the log line reads. Each piece of wiring
 * first tests the system it works on for null, so a scene without that system still gets the rest.
 */
#include "Content/SceneTests/Scripts/MeadowSceneDriver.h"

#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowPresets.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/String.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace SceneTests {

TRANSIL_DEFINE_CLASS(MeadowSceneDriver, "SceneTests", "MeadowSceneDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Vector3;

// The births the fountain's birth event reported (its subscriber runs on the calculation's thread).
std::atomic<int32_t> s_Births{0};

// Folds five fields of each record into one 64-bit hash, byte by byte, by xor and then multiply.
// The order of the records counts as well as their values, so the systems must keep their
// particles in the same order for two runs to agree.
uint64_t RecordsChecksum(Meadow::MeadowParticlesC* system)
{
    uint64_t hash = 1469598103934665603ull;
    // Works on raw bytes, so a float that differs only in its last bit changes the sum, and 0.0
    // and -0.0 count as different. The unsigned multiplication wraps modulo 2^64, which the
    // language defines.
    auto mix = [&hash](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211ull;
    };
    // A missing system and one without a cache give the bare start value, the same as an empty
    // cache would.
    if (system == nullptr || system->particleCache == nullptr)
        return hash;
    for (const auto& record : *system->particleCache) {
        // Hashed field by field, not as a whole record, so that padding and the record's other
        // members stay out of the sum.
        mix(&record.m_Position, sizeof(record.m_Position));
        mix(&record.m_Size, sizeof(record.m_Size));
        mix(&record.m_Color, sizeof(record.m_Color));
        mix(&record.m_Rotation, sizeof(record.m_Rotation));
        mix(&record.m_Lifetime, sizeof(record.m_Lifetime));
    }
    return hash;
}

}  // namespace

void MeadowSceneDriver::Start()
{
    Meadow::MeadowC::Settle();
    // The counter is static and outlives the component, so a second Start in the same process must
    // set it back to zero.
    s_Births.store(0);
    using Meadow::MeadowC;
    if (m_Stream != nullptr) {
        // Spheres of the stream (a manipulator's layers only pick the systems of a global one).
        MeadowC::ManipulatorObject(Meadow::MANIPULATORTYPEC::Attractor, -1, m_Attractor, 1.6f, 4.0f, m_Stream);
        Meadow::ManipulatorObjectC* tint =
            MeadowC::ManipulatorObject(Meadow::MANIPULATORTYPEC::Combined, -1, m_Tint, 1.3f, 1.0f, m_Stream);
        auto* colour = Transil::New<Meadow::ManipulatorPropertyC>();
        colour->type = Meadow::MANIPULATORPROPERTYTYPEC::Color;
        colour->color = Color{0.2f, 1.0f, 0.3f, 1.0f};
        colour->onlyColorInRange = false;
        colour->keepColorAlphas = false;
        auto* size = Transil::New<Meadow::ManipulatorPropertyC>();
        size->type = Meadow::MANIPULATORPROPERTYTYPEC::Size;
        size->size = 0.34f;
        size->onlySizeInRange = false;
        tint->properties->Add(colour);
        tint->properties->Add(size);
    }
    if (m_Cube != nullptr && m_CubeObject != nullptr)
        m_Cube->worldObject = MeadowC::WorldObject(m_CubeObject->get_transform());
    if (m_Painted != nullptr && m_Canvas != nullptr) {
        Meadow::PaintObjectC* paint = MeadowC::PaintObject(m_Painted);
        // Nine points in a 3 by 3 grid around the canvas centre. For row -1 and column 1 the point
        // lies 0.8 right of and 0.5 below the centre, with the colour (220, 60, 180). Red and blue
        // stay within 180 to 220, so the casts to a byte lose nothing.
        const Vector3 centre = m_Canvas->get_position();
        for (int32_t row = -1; row <= 1; ++row) {
            for (int32_t column = -1; column <= 1; ++column) {
                const Vector3 from{centre.x + 0.8f * float(column), centre.y + 0.5f * float(row), -5.0f};
                const Color32 c{uint8_t(200 + 20 * column), 60, uint8_t(200 + 20 * row), 255};
                VexilEngine::Ray ray;
                // The ray runs along +z from z = -5, so the canvas must lie beyond that plane to
                // be met. When Paint reports no hit, the point is placed directly, half a unit in
                // front of the centre with its normal turned towards the ray's start.
                ray.Ctor(from, Vector3{0, 0, 1});
                // Painted onto the box where the ray meets it (its face nearest the camera).
                if (!paint->Paint(ray, c))
                    MeadowC::Paint(paint, Vector3{from.x, from.y, centre.z - 0.5f}, Vector3{0, 0, -1}, m_Canvas, c);
            }
        }
    }
    if (m_Image != nullptr && m_Bands != nullptr)
        MeadowC::Add(m_Image, m_Bands, 1.0f, Vector3{}, Transil::String::New("Bands"), m_ImageAnchor);
    if (m_Fountain != nullptr) {
        MeadowC::AddCollider(m_Fountain, m_Floor);
        Meadow::MeadowEventC* sparks = MeadowC::CreateEvent(m_Fountain);
        sparks->eventType = Meadow::EVENTTYPEC::Collision;
        sparks->collisionThreshold = 1.0f;
        sparks->target = m_Sparks;
        sparks->eventInheritancePosition = Meadow::EVENTINHERITANCEC::Particle;
        sparks->eventInheritanceVelocity = Meadow::EVENTINHERITANCEC::Particle;
        sparks->velocityMultiplier = 0.4f;
        sparks->eventColor = Color32{255, 230, 80, 255};
        Meadow::MeadowEventC* births = MeadowC::CreateEvent(m_Fountain);
        births->eventType = Meadow::EVENTTYPEC::Birth;
        births->broadcastType = Meadow::EVENTBROADCASTC::EventListeners;
        // The lambda holds a plain pointer; it stays valid however long the event lives, because
        // the counter has static storage.
        std::atomic<int32_t>* counter = &s_Births;
        births->particleEvent += Transil::NewDelegateFromLambda<Meadow::OnMeadowParticle>(
            [counter](Meadow::MeadowEventParticle*) { counter->fetch_add(1); });
    }
    // A preset that cannot be instantiated is skipped without a log line; the scene then simply
    // has one system fewer in its checksums.
    if (Meadow::MeadowParticlesC* shot = MeadowC::InstantiatePreset(Transil::String::New("Circle Shot"))) {
        shot->get_transform()->set_position(Vector3{0.9f, -2.6f, 0.0f});
        shot->lifetime = 3.0f;
        shot->particleCount = 16;  // built at the ring's size
        shot->sizeMin = shot->sizeMax = 0.24f;
        shot->applyLifetimeSize = false;
        if (auto* preset = shot->get_gameObject()->GetComponent<Meadow::MeadowPresetCircleShotC>()) {
            // Kept equal to the particleCount set on the system above; change the two together.
            preset->numberOfParticles = 16;
            preset->force = 1.5f;
            preset->yieldBetweenShots = 0.05f;
            preset->color = Color{1.0f, 0.5f, 0.2f, 1.0f};
        }
    }
}

// Frame 10 saves, frame 30 loads, and frames 30, 60 and 90 log. In frame 30 the load comes first,
// so that frame's checksums are taken after the transition has been started.
void MeadowSceneDriver::Update()
{
    Meadow::MeadowC::Settle();
    const int32_t frame = VexilEngine::Time::get_frameCount();
    if (m_Snapshot != nullptr && frame == 10)
        m_Snapshot->SaveSnapshot();
    if (m_Snapshot != nullptr && frame == 30) {
        // The transition settings are given before LoadSnapshot, so that the load finds them in
        // place.
        m_Snapshot->loadTransition = true;
        m_Snapshot->loadTransitionType = Meadow::TRANSITIONTYPEC::EaseOut;
        m_Snapshot->loadTransitionTime = 1.0f;
        m_Snapshot->LoadSnapshot(0);
    }
    if (frame != 30 && frame != 60 && frame != 90)
        return;
    // What the load just started on the pool has ended before the records are read.
    Meadow::MeadowC::Settle();
    Meadow::MeadowC* manager = Meadow::Load(Meadow::MeadowC::reference);
    if (manager == nullptr) {
        VexilEngine::Debug::Log(Transil::String::New("[meadow] no manager"));
        return;
    }
    // Read after the second Settle, so that births reported by work still running are in the
    // count.
    std::string line = "[meadow] frame " + std::to_string(frame) + ": births " + std::to_string(s_Births.load());
    for (int32_t i = 0; i < manager->particleSystems->get_Count(); ++i) {
        Meadow::MeadowParticlesC* system = manager->particleSystems->get_Item(i);
        // Room for a description of up to 77 bytes: two spaces and 16 hex digits take 18 more, and
        // the terminator takes the last of the 96. Anything longer would cut digits off the
        // checksum.
        char text[96];
        std::snprintf(text, sizeof(text), " %s %016llx", system->Describe().c_str(),
                      static_cast<unsigned long long>(RecordsChecksum(system)));
        line += text;
    }
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

}  // namespace SceneTests
