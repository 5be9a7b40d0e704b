// The per-system operations a script reaches through a system or the manager: colours from a state, states and
// colliders added, paint, new manipulators and their particles, events; and the manager's forwards of them.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowCollisions.h"
#include "Packages/Meadow/Core/MeadowEvents.h"
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowParticles.h"
#include "Packages/Meadow/Core/MeadowSources.h"

#include "Platform/Transil/Monitor.h"

using VexilEngine::Color32;
using VexilEngine::Vector3;

namespace Meadow {

namespace {

// Entry i of a list (i wrapped by the count); none for an absent or empty list or a negative index.
template <class T>
T* Entry(Transil::List<T*>* list, int32_t i)
{
    // The count is tested before the wrap below, because taking a remainder by zero on an empty
    // list would be undefined.
    if (list == nullptr || i < 0 || list->get_Count() == 0)
        return nullptr;
    // With three entries, index 7 gives 7 % 3 = 1, the second entry. An index already in range
    // comes through unchanged.
    return list->get_Item(i % list->get_Count());
}

// Lets the overloads that take a system accept null: they get a null paint object here and leave
// it to the later test to turn that into their "nothing done" result.
PaintObjectC* PaintOf(MeadowParticlesC* system) { return system != nullptr ? system->paint : nullptr; }

// Appends a copy of the event particle of each particle of `system` inside `m` to `into`.
void AddParticlesInside(ManipulatorObjectC* m, MeadowParticlesC* system, Transil::List<MeadowEventParticle*>* into)
{
    // Leaves `into` untouched when anything needed is absent, so callers must supply a real list
    // and can treat a missing manipulator or system as one with no particles inside.
    if (m == nullptr || m->transform == nullptr || system == nullptr || system->meadowCache == nullptr)
        return;
    // Held until the function returns, early return included, so the count, the positions and the
    // event particle copies are all read under one lock on the system.
    Transil::Lock lock(system);
    const int32_t n = system->particleCount;
    // The loop indexes the position array up to n - 1, so the array is checked against the count
    // first. If it does not fit, the system contributes nothing.
    if (!Fits(system->meadowCache->position, n))
        return;
    // One working object serves the whole scan. Each hit overwrites it, which is why a clone goes
    // into the list; adding the object itself would leave every entry pointing at the last
    // particle found.
    auto* scratch = Transil::New<MeadowEventParticle>();
    for (int32_t p = 0; p < n; ++p) {
        // The test comes before the event particle is filled in, so particles outside the
        // manipulator cost only the containment check.
        if (!m->Contains((*system->meadowCache->position)[p], m->transform->position))
            continue;
        system->UpdateEventParticle(scratch, p);
        into->Add(scratch->Clone());
    }
}

}  // namespace

// Recolours a system's particles from the state at index `to`, without touching anything else in
// the particle cache. The index is not wrapped here: with three states, 3 does nothing. A null
// state in the list is likewise ignored.
void MeadowParticlesC::SetColor(MeadowParticlesC* system, int32_t to)
{
    if (system == nullptr || system->particleCache == nullptr || system->states == nullptr || to < 0 ||
        to >= system->states->get_Count())
        return;
    ParticleStateC* state = system->states->get_Item(to);
    if (state == nullptr)
        return;
    Transil::Lock lock(system);
    // The bound is the length of the array being written, not particleCount, so the loop covers
    // the cache entries and cannot run past them.
    const int32_t n = system->particleCache->Length();
    // The state is asked for a colour by particle index, so one state can give different particles
    // different colours.
    for (int32_t i = 0; i < n; ++i)
        (*system->particleCache)[i].m_Color = state->GetColor(i);
}

// Takes a state the caller has already made. The list receives that same pointer, so later changes
// through the caller's pointer also show in the system. With a null system, state or list nothing
// happens and the state is not initialized.
void MeadowParticlesC::Add(MeadowParticlesC* system, ParticleStateC* state)
{
    if (system == nullptr || state == nullptr || system->states == nullptr)
        return;
    // The state joins the list before it is initialized, so Initialize runs with the state already
    // part of the system.
    system->states->Add(state);
    state->Initialize();
}

// Makes the state itself and fills it from the image. Nothing is returned, so a caller that needs
// the new state must take it from the end of the list. The transform may be null, which is what
// the manager's shorter forms pass.
void MeadowParticlesC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, float scale, Vector3 offset,
                           Transil::String* stateName, VexilEngine::Transform* stateTransform)
{
    if (system == nullptr || system->states == nullptr)
        return;
    auto* state = Transil::New<ParticleStateC>();
    system->states->Add(state);
    state->ConstructParticles(image, scale, offset, stateName, stateTransform);
}

// Builds on the plain image form and then adds the depth map to the state that form appended. The
// two depth fields are set only after ConstructParticles has returned.
void MeadowParticlesC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                           float depthmapStrength, float scale, Vector3 offset, Transil::String* stateName,
                           VexilEngine::Transform* stateTransform)
{
    Add(system, image, scale, offset, stateName, stateTransform);
    // The call above returns silently on a null system or list, so the same conditions are tested
    // again before the list is read.
    if (system == nullptr || system->states == nullptr || system->states->get_Count() == 0)
        return;
    // Relies on the image form appending at the end: with two states before the call there are
    // three now, and index 2 is the new one. If that form inserted elsewhere, the depth map would
    // land on another state.
    ParticleStateC* state = system->states->get_Item(system->states->get_Count() - 1);
    state->stateDepthmap = depthmap;
    state->stateDepthmapStrength = depthmapStrength;
}

MeadowColliderC* MeadowParticlesC::AddCollider(MeadowParticlesC* system) { return AddCollider(system, nullptr); }

// Returns the new collider so the caller can go on setting it up, or null when there is no system
// or collider list to hold it. A null transform is accepted and stored as it is.
MeadowColliderC* MeadowParticlesC::AddCollider(MeadowParticlesC* system, VexilEngine::Transform* transform)
{
    if (system == nullptr || system->colliders == nullptr)
        return nullptr;
    auto* collider = Transil::New<MeadowColliderC>();
    collider->transform = transform;
    system->colliders->Add(collider);
    return collider;
}

int32_t MeadowParticlesC::Paint(MeadowParticlesC* system, Vector3 position, Vector3 normal,
                                VexilEngine::Transform* parent, Color32 color)
{
    return Paint(PaintOf(system), position, normal, parent, color);
}

// The form taking a system ends here too, so -1 is the answer for a missing system, a system
// without a paint object and a null paint object alike. Otherwise the paint object's own result is
// passed back.
int32_t MeadowParticlesC::Paint(PaintObjectC* paintObject, Vector3 position, Vector3 normal,
                                VexilEngine::Transform* parent, Color32 color)
{
    return paintObject != nullptr ? paintObject->Paint(position, normal, parent, color) : -1;
}

bool MeadowParticlesC::Erase(MeadowParticlesC* system, Vector3 position, float radius)
{
    return Erase(PaintOf(system), position, radius);
}

// False covers both a missing paint object and an erase that the paint object itself reports as
// false; the caller cannot tell them apart.
bool MeadowParticlesC::Erase(PaintObjectC* paintObject, Vector3 position, float radius)
{
    return paintObject != nullptr && paintObject->Erase(position, radius);
}

// Erases by index rather than by place. The index is handed on as given, with no range check or
// wrap at this level.
bool MeadowParticlesC::Erase(MeadowParticlesC* system, int32_t index)
{
    PaintObjectC* paint = PaintOf(system);
    return paint != nullptr && paint->Erase(index);
}

void MeadowParticlesC::ClearPaint(MeadowParticlesC* system)
{
    if (PaintObjectC* paint = PaintOf(system))
        paint->ClearPaint();
}

int32_t MeadowParticlesC::GetPaintPositionLength(MeadowParticlesC* system)
{
    PaintObjectC* paint = PaintOf(system);
    // Zero stands for a missing system or paint object as well as for a paint object whose length
    // is zero.
    return paint != nullptr ? paint->positionLength : 0;
}

// Makes a manipulator and registers it in at most one list: the given system's, or the manager's
// when the system is null. The manipulator is returned even when no list took it, so a non-null
// result does not prove it was registered.
ManipulatorObjectC* MeadowParticlesC::NewManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                                           VexilEngine::Transform* manipulatorTransform, float size,
                                                           float strength, MeadowParticlesC* system)
{
    auto* m = Transil::New<ManipulatorObjectC>();
    m->type = type;
    m->affects = affects;
    // Writes into the wrapper the manipulator already owns, so the constructor must have created
    // `transform` by this point.
    m->transform->SetFromTransform(manipulatorTransform);
    m->size = size;
    m->strength = strength;
    // The same size is used on all three axes: a size of 2 gives the vector (2, 2, 2).
    m->bounds.Ctor(Vector3::get_zero(), Vector3{size, size, size});
    m->property = Transil::New<ManipulatorPropertyC>();
    // Runs after the fields above are filled and before the manipulator enters a list, so code
    // walking the lists does not meet a half-built one.
    m->Update();
    if (system != nullptr) {
        // A system without a manipulator list does not fall back to the manager; the manipulator
        // is then returned unregistered.
        if (system->manipulators != nullptr)
            system->manipulators->Add(m);
    } else if (MeadowC* manager = Load(MeadowC::reference); manager != nullptr && manager->manipulators != nullptr) {
        // The manager was loaded once into a local, so the object tested for null is the same one
        // that is used here.
        manager->manipulators->Add(m);
    }
    return m;
}

// Looks the manipulator up in the system's own list and scans only that system. Null means a bad
// index or a missing list; an empty list means that no particle was found inside. The index is not
// wrapped.
Transil::List<MeadowEventParticle*>* MeadowParticlesC::GetManipulatorParticles(int32_t manipulator,
                                                                               MeadowParticlesC* system)
{
    if (system == nullptr || system->manipulators == nullptr || manipulator < 0 ||
        manipulator >= system->manipulators->get_Count())
        return nullptr;
    auto* particles = Transil::New<Transil::List<MeadowEventParticle*>>();
    AddParticlesInside(system->manipulators->get_Item(manipulator), system, particles);
    return particles;
}

// Here the index refers to the manager's list, not to a system's, and the particles of all the
// manager's systems are gathered into one list, in system order. Null and empty results mean the
// same as in the form above.
Transil::List<MeadowEventParticle*>* MeadowParticlesC::GetManipulatorParticles(int32_t manipulator)
{
    MeadowC* manager = Load(MeadowC::reference);
    if (manager == nullptr || manager->manipulators == nullptr || manipulator < 0 ||
        manipulator >= manager->manipulators->get_Count())
        return nullptr;
    auto* particles = Transil::New<Transil::List<MeadowEventParticle*>>();
    ManipulatorObjectC* m = manager->manipulators->get_Item(manipulator);
    // Each system is locked only while its own particles are scanned, so the combined list is not
    // a snapshot of one moment. Null systems add nothing, and a missing system list gives an empty
    // result.
    for (int32_t i = 0; manager->particleSystems != nullptr && i < manager->particleSystems->get_Count(); ++i)
        AddParticlesInside(m, manager->particleSystems->get_Item(i), particles);
    return particles;
}

// The event belongs to no system yet; the form below adds it to one.
MeadowEventC* MeadowParticlesC::CreateEvent() { return Transil::New<MeadowEventC>(); }

MeadowEventC* MeadowParticlesC::CreateEvent(MeadowParticlesC* system)
{
    // Checked before anything is created, so null is returned rather than an event that no system
    // holds.
    if (system == nullptr || system->events == nullptr)
        return nullptr;
    MeadowEventC* event = CreateEvent();
    system->events->Add(event);
    return event;
}

// Takes an event out of a system and breaks the link from the event's target. The index wraps
// through Entry: with three events, 4 removes the one at index 1. A negative index or an empty
// list does nothing.
void MeadowParticlesC::RemoveEvent(int32_t i, MeadowParticlesC* system)
{
    MeadowEventC* event = Entry(system != nullptr ? system->events : nullptr, i);
    if (event == nullptr)
        return;
    // The target keeps its own list of the systems that control it. Without this step it would
    // still name this system after the event is gone.
    if (event->target != nullptr && event->target->eventControlledBy != nullptr)
        event->target->eventControlledBy->Remove(system);
    // Removed by object and not by `i`, since `i` may have been wrapped and lie beyond the end of
    // the list.
    system->events->Remove(event);
}

// The manager's forwards.

void MeadowC::SetColor(MeadowParticlesC* system, int32_t to) { MeadowParticlesC::SetColor(system, to); }
// Like the other plain forwards here, this adds no checks of its own; null handling is left to the
// function it calls.
void MeadowC::Add(MeadowParticlesC* system, ParticleStateC* state) { MeadowParticlesC::Add(system, state); }
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, float scale, Vector3 offset,
                  Transil::String* stateName)
{
    // The null transform marks a state added without one, so both image forms share the same path.
    MeadowParticlesC::Add(system, image, scale, offset, stateName, nullptr);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, float scale, Vector3 offset,
                  Transil::String* stateName, VexilEngine::Transform* stateTransform)
{
    MeadowParticlesC::Add(system, image, scale, offset, stateName, stateTransform);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                  float depthmapStrength, float scale, Vector3 offset, Transil::String* stateName)
{
    MeadowParticlesC::Add(system, image, depthmap, depthmapStrength, scale, offset, stateName, nullptr);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                  float depthmapStrength, float scale, Vector3 offset, Transil::String* stateName,
                  VexilEngine::Transform* stateTransform)
{
    MeadowParticlesC::Add(system, image, depthmap, depthmapStrength, scale, offset, stateName, stateTransform);
}
// The mesh forms go to MeshParticles, unlike the image forms, which go to MeadowParticlesC.
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, float scale, Vector3 offset,
                  Transil::String* stateName)
{
    MeshParticles::Add(system, mesh, scale, offset, stateName, nullptr);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, float scale, Vector3 offset,
                  Transil::String* stateName, VexilEngine::Transform* stateTransform)
{
    MeshParticles::Add(system, mesh, scale, offset, stateName, stateTransform);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                  Vector3 offset, Transil::String* stateName)
{
    MeshParticles::Add(system, mesh, texture, scale, offset, stateName, nullptr);
}
void MeadowC::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                  Vector3 offset, Transil::String* stateName, VexilEngine::Transform* stateTransform)
{
    MeshParticles::Add(system, mesh, texture, scale, offset, stateName, stateTransform);
}
// The `struct` keyword is needed in these parameter lists: MeadowC has methods named
// SkinnedWorldObject and WorldObject, which hide the types of the same names inside the class
// scope.
void MeadowC::GetPosition(struct SkinnedWorldObject* skinnedWorldObject, bool updateNormals)
{
    MeadowParticlesC::GetPosition(skinnedWorldObject, updateNormals);
}
// The array pointer is passed by reference, so the callee can put a different array in the
// caller's variable as well as write into the existing one. GetNormals works the same way.
void MeadowC::GetPosition(Transil::Array<Vector3>*& positions, struct WorldObject* worldObject)
{
    MeadowParticlesC::GetPosition(positions, worldObject);
}
void MeadowC::GetNormals(Transil::Array<Vector3>*& normals, struct WorldObject* worldObject)
{
    MeadowParticlesC::GetNormals(normals, worldObject);
}
MeadowColliderC* MeadowC::AddCollider(MeadowParticlesC* system) { return MeadowParticlesC::AddCollider(system); }
MeadowColliderC* MeadowC::AddCollider(MeadowParticlesC* system, VexilEngine::Transform* transform)
{
    return MeadowParticlesC::AddCollider(system, transform);
}
struct WorldObject* MeadowC::WorldObject(VexilEngine::Transform* meshTransform)
{
    return MeadowParticlesC::NewWorldObject(meshTransform);
}
struct SkinnedWorldObject* MeadowC::SkinnedWorldObject(VexilEngine::Transform* meshTransform)
{
    return MeadowParticlesC::NewSkinnedWorldObject(meshTransform);
}
ParticleProjectionC* MeadowC::ParticleProjection(MeadowParticlesC* system)
{
    return MeadowParticlesC::NewProjectionObject(system);
}
PaintObjectC* MeadowC::PaintObject(MeadowParticlesC* system) { return MeadowParticlesC::NewPaintObject(system); }
int32_t MeadowC::Paint(MeadowParticlesC* system, Vector3 position, Vector3 normal, VexilEngine::Transform* parent,
                       Color32 color)
{
    return MeadowParticlesC::Paint(system, position, normal, parent, color);
}
int32_t MeadowC::Paint(PaintObjectC* paintObject, Vector3 position, Vector3 normal, VexilEngine::Transform* parent,
                       Color32 color)
{
    return MeadowParticlesC::Paint(paintObject, position, normal, parent, color);
}
bool MeadowC::Erase(MeadowParticlesC* system, Vector3 position, float radius)
{
    return MeadowParticlesC::Erase(system, position, radius);
}
bool MeadowC::Erase(PaintObjectC* paintObject, Vector3 position, float radius)
{
    return MeadowParticlesC::Erase(paintObject, position, radius);
}
bool MeadowC::Erase(MeadowParticlesC* system, int32_t index) { return MeadowParticlesC::Erase(system, index); }
void MeadowC::ClearPaint(MeadowParticlesC* system) { MeadowParticlesC::ClearPaint(system); }
int32_t MeadowC::GetPaintPositionLength(MeadowParticlesC* system)
{
    return MeadowParticlesC::GetPaintPositionLength(system);
}

// Not a forward: it reads the system's list directly and wraps the index. With two manipulators,
// index 2 gives the first one here, while GetManipulatorParticles returns null for it.
ManipulatorObjectC* MeadowC::GetManipulator(int32_t i, MeadowParticlesC* system)
{
    return Entry(system != nullptr ? system->manipulators : nullptr, i);
}
ManipulatorObjectC* MeadowC::ManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                               VexilEngine::Transform* manipulatorTransform, float size, float strength)
{
    // The null system is what sends the new manipulator to the manager's list.
    return MeadowParticlesC::NewManipulatorObject(type, affects, manipulatorTransform, size, strength, nullptr);
}
// Passing a null system here has the same effect as the form without one: the manipulator goes to
// the manager's list.
ManipulatorObjectC* MeadowC::ManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                               VexilEngine::Transform* manipulatorTransform, float size, float strength,
                                               MeadowParticlesC* system)
{
    return MeadowParticlesC::NewManipulatorObject(type, affects, manipulatorTransform, size, strength, system);
}
// Short form with fixed defaults: an attractor with size and strength 1 and -1 for `affects`,
// registered with the manager.
ManipulatorObjectC* MeadowC::ManipulatorObject(VexilEngine::Transform* manipulatorTransform)
{
    return ManipulatorObject(MANIPULATORTYPEC::Attractor, -1, manipulatorTransform, 1.0f, 1.0f);
}
ManipulatorObjectC* MeadowC::ManipulatorObject(VexilEngine::Transform* manipulatorTransform, MeadowParticlesC* system)
{
    return ManipulatorObject(MANIPULATORTYPEC::Attractor, -1, manipulatorTransform, 1.0f, 1.0f, system);
}
Transil::List<MeadowEventParticle*>* MeadowC::GetManipulatorParticles(int32_t manipulator, MeadowParticlesC* system)
{
    return MeadowParticlesC::GetManipulatorParticles(manipulator, system);
}
// Not merely the form above with a default system: the index is looked up in the manager's list
// and all its systems are searched.
Transil::List<MeadowEventParticle*>* MeadowC::GetManipulatorParticles(int32_t manipulator)
{
    return MeadowParticlesC::GetManipulatorParticles(manipulator);
}
MeadowEventC* MeadowC::CreateEvent() { return MeadowParticlesC::CreateEvent(); }
MeadowEventC* MeadowC::CreateEvent(MeadowParticlesC* system) { return MeadowParticlesC::CreateEvent(system); }
void MeadowC::RemoveEvent(int32_t i, MeadowParticlesC* system) { MeadowParticlesC::RemoveEvent(i, system); }

}  // namespace Meadow
