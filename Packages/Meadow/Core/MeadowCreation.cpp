// Creating systems by code: from the package's system prefab, from images and from meshes, each with its states;
// the manager's forms of them.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowParticles.h"
#include "Packages/Meadow/Core/MeadowSources.h"
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Quaternion;
using VexilEngine::Texture2D;
using VexilEngine::Vector3;

// The class adds factories rather than instances of its own: CreateMeshParticles returns the
// MeadowParticlesC found on the instantiated prefab, and both Add forms extend a system that
// already exists.
TRANSIL_DEFINE_CLASS(Meadow::MeshParticles, "Meadow", "MeshParticles", "Packages", Meadow::MeadowParticlesC) {}

namespace Meadow {

namespace {

using Records = Transil::Array<VexilEngine::ParticleSystem::Particle>;

// The engine particle system of a created system emits `count` particles, read back as its records.
void EmitRecords(MeadowParticlesC* system, int32_t count)
{
    // Set before the engine system is looked at, so the cache has count records even when there is
    // nothing to emit from.
    system->particleCache = Records::New(count);
    if (system->quorvaneParticleSystem == nullptr)
        return;
    system->quorvaneParticleSystem->Emit(count);
    // The array must already have its full length here, since the records are read back into it.
    system->quorvaneParticleSystem->GetParticles(system->particleCache);
}

// The largest of the counts (the first of equals); 0 for none.
int32_t LargestCount(Transil::Array<int32_t>* counts)
{
    // Largest gives an index, not a count, so its result is looked up again: {16, 64, 64} gives
    // index 1 and the value 64. Null and empty arrays are ruled out first because there would be
    // no element to index.
    return counts != nullptr && counts->Length() > 0 ? (*counts)[MeadowC::Largest(counts)] : 0;
}

// The counter is read before the new system raises it, so with particlesQuantity at 3 the name
// ends in 3. A creation that fails leaves the counter alone, and the next default name repeats the
// number.
String* DefaultName()
{
    return String::New(("Particle Meadow System " + std::to_string(MeadowC::particlesQuantity)).c_str());
}

}  // namespace

// Nothing keeps the result for reuse: two calls give two separate materials.
VexilEngine::Material* MeadowParticlesC::DefaultMaterial()
{
    auto* material = Transil::New<VexilEngine::Material>();
    material->CtorShader(VexilEngine::Shader::Find(String::New("Meadow/Vertex Color")));
    return material;
}

// The first step of every creation path: it instantiates the prefab, stores its components on the
// system and places it. States and per-particle data are left to the caller, which must test for
// null because a failed instantiation only logs and returns. A material passed in is applied only
// when the prefab's renderer has none.
MeadowParticlesC* MeadowParticlesC::CreateParticleObject(String* name, Vector3 position, Quaternion rotation, float,
                                                         VexilEngine::Material* material)
{
    VexilEngine::GameObject* made = MeadowC::ResourceInstantiate(String::New("Particle Meadow System"));
    // A prefab that could not be made and one without the component both end in the null branch
    // below.
    MeadowParticlesC* s = made != nullptr ? made->GetComponent<MeadowParticlesC>() : nullptr;
    if (s == nullptr) {
        Debug::LogError(
            String::New("A Meadow particle system is made from the resource \"Particle Meadow System\" "
                        "(a prefab with a MeadowParticlesC), which this build does not hold"));
        return nullptr;
    }
    s->particleSystemGameObject = made;
    made->set_name(name);
    s->quorvaneParticleSystem = made->GetComponent<VexilEngine::ParticleSystem>();
    s->particleSystemRenderer = made->GetComponent<VexilEngine::ParticleSystemRenderer>();
    s->particleSystemRenderer2 = made->GetComponent<VexilEngine::ParticleSystemRenderer>();
    // A new system starts as its own source: sourceTransform is its own transform, to match the
    // Transform source set next.
    s->particleSystemTransform = s->sourceTransform = made->get_transform();
    s->source = SOURCEC::Transform;
    s->particleSystemTransform->set_position(position);
    s->particleSystemTransform->set_rotation(rotation);
    // The reference is loaded once into a local, so the null test and the uses after it concern
    // the same manager. Grouping applies only to an object that has no parent yet.
    MeadowC* manager = Load(MeadowC::reference);
    if (manager != nullptr && manager->autoGroup && s->particleSystemTransform->get_parent() == nullptr)
        s->particleSystemTransform->set_parent(manager->get_transform());
    // The default material is made only for a renderer that has none: the prefab's renderer comes with its own,
    // and a material made for nothing would stay until the scene's assets go.
    if (s->particleSystemRenderer != nullptr && s->particleSystemRenderer->get_sharedMaterial() == nullptr)
        s->particleSystemRenderer->set_sharedMaterial(material != nullptr ? material : DefaultMaterial());
    return s;
}

// Gives a system from CreateParticleObject its fresh working data, sizes its records and registers
// it with the manager. It replaces the cache, the state list and the colliders, so it has to run
// before any state is added; CreateMeadowParticles keeps to that order. It also needs
// particleSystemTransform to be set, as the projection takes it over.
void MeadowParticlesC::OnCreateMeadowParticles(MeadowParticlesC* s)
{
    if (s == nullptr)
        return;
    s->meadowCache = Transil::New<MeadowCache>();
    s->paint = Transil::New<PaintObjectC>();
    s->paint->minDepth = -1.0f;
    s->paint->maxDepth = 1.0f;
    // A mask of -1 has every bit set, so no layer is excluded; the projection mask below works the
    // same way.
    s->paint->layerMask = -1;
    s->states = Transil::New<Transil::List<ParticleStateC*>>();
    s->projection = Transil::New<ParticleProjectionC>();
    s->projection->projectionDistance = 1000.0f;
    s->projection->projectionScale = 0.1f;
    s->projection->projectionMask = -1;
    s->projection->minDepth = -1.0f;
    s->projection->maxDepth = 1.0f;
    s->projection->liveUpdate = true;
    s->colliders = Transil::New<Transil::List<MeadowColliderC*>>();
    // Provisional: with a manager present the id is set again at the end, after the counter has
    // gone up. With the counter at 4 the system first gets 4 and then 5; without a manager it
    // keeps 4.
    s->particleSystemId = MeadowC::particlesQuantity;
    s->projection->projectionTransform = s->particleSystemTransform;
    // The generator must exist before the sizes are drawn from it on the next step; one that is
    // already there is kept.
    if (s->internalRandom01 == nullptr)
        s->internalRandom01 = Transil::New<Transil::Random>();
    s->meadowCache->initialSize = RandomFloat(s->particleCount, s->sizeMin, s->sizeMax, s->internalRandom01);
    s->previousParticleCount = s->particleCount;
    // Two keys of value 1 at times 0 and 1 make a flat curve, so as a factor it leaves the size
    // unchanged over the whole lifetime.
    s->lifetimeSize = Transil::New<VexilEngine::AnimationCurve>();
    const float times[2] = {0.0f, 1.0f}, values[2] = {1.0f, 1.0f};
    SetFlatKeys(s->lifetimeSize, times, values, 2);
    EmitRecords(s, s->particleCount);
    SetParticleCount(s, s->particleCount);
    // Registration is skipped as a whole without a manager, counter included. The Contains test
    // keeps a system that is already listed from being entered twice.
    if (MeadowC* manager = Load(MeadowC::reference)) {
        ++MeadowC::particlesQuantity;
        if (!manager->particleSystems->Contains(s))
            manager->particleSystems->Add(s);
        s->particleSystemId = MeadowC::particlesQuantity;
    }
}

// Builds one state per image, in array order. A null or empty array still yields a working object,
// only with an empty state list; null is returned only when the prefab step fails.
MeadowParticlesC* MeadowParticlesC::CreateMeadowParticles(Transil::Array<Texture2D*>* images, String* name,
                                                          Vector3 position, Quaternion rotation, Vector3 offset,
                                                          float particleSize, float scale,
                                                          VexilEngine::Material* material)
{
    MeadowParticlesC* s = CreateParticleObject(name, position, rotation, particleSize, material);
    if (s == nullptr)
        return nullptr;
    const int32_t n = images != nullptr ? images->Length() : 0;
    auto* quantity = Transil::Array<int32_t>::New(n);
    for (int32_t i = 0; i < n; ++i) {
        // An image counts width times height, so 64 by 32 gives 2048. A null or destroyed image
        // counts 0 and is not asked for its size.
        Texture2D* image = (*images)[i];
        (*quantity)[i] = IsLive(image) ? image->get_width() * image->get_height() : 0;
    }
    s->particleCache = Records::New(LargestCount(quantity));
    OnCreateMeadowParticles(s);
    // The states are added after OnCreateMeadowParticles because that call puts a new, empty list
    // in place; states added earlier would be lost.
    for (int32_t j = 0; j < n; ++j) {
        auto* state = Transil::New<ParticleStateC>();
        s->states->Add(state);
        state->ConstructParticles((*images)[j], scale, offset, String::New("State 0"), nullptr);
    }
    return s;
}

// Works without OnCreateMeadowParticles: it makes the state list itself, sets the particle count
// from the meshes, builds one state per mesh and then steps the system once. The three arrays are
// matched by index and may differ in length or be null.
MeadowParticlesC* MeshParticles::CreateMeshParticles(Transil::Array<VexilEngine::Mesh*>* meshes,
                                                     Transil::Array<Texture2D*>* textures, Transil::Array<Texture2D*>*,
                                                     String* name, Vector3 position, Quaternion rotation,
                                                     float particleScale, Transil::Array<Vector3>* offsets,
                                                     VexilEngine::Material* material)
{
    MeadowParticlesC* s = CreateParticleObject(name, position, rotation, particleScale, material);
    if (s == nullptr)
        return nullptr;
    s->states = Transil::New<Transil::List<ParticleStateC*>>();
    const int32_t meshCount = meshes != nullptr ? meshes->Length() : 0;
    const int32_t textureCount = textures != nullptr ? textures->Length() : 0;
    // A vertex count for each texture; a texture past the meshes counts none.
    auto* quantity = Transil::Array<int32_t>::New(textureCount);
    // Walks the textures, not the meshes. Meshes of 100 and 250 vertices with three textures give
    // {100, 250, 0}, so the system gets 250 particles.
    for (int32_t i = 0; i < textureCount; ++i) {
        VexilEngine::Mesh* mesh = i < meshCount ? (*meshes)[i] : nullptr;
        (*quantity)[i] = IsLive(mesh) ? mesh->get_vertexCount() : 0;
    }
    // A particle per vertex of the largest mesh: the count follows the records, else the prefab's count would stay
    // and the calculation, which needs both to agree, would never run. The field is set first: while the count
    // rebuild of the instance's OnEnable still runs, the rebuild below is refused, and the system's next step
    // rebuilds for the field's count instead.
    const int32_t largest = LargestCount(quantity);
    Store(s->particleCount, largest);
    SetParticleCount(s, largest);
    // Here the meshes set the number of states. With 3 meshes, 1 texture and no offsets, the
    // second and third states get a null texture, and all three get a zero offset.
    for (int32_t j = 0; j < meshCount; ++j) {
        auto* state = Transil::New<ParticleStateC>();
        s->states->Add(state);
        const Vector3 offset = offsets != nullptr && j < offsets->Length() ? (*offsets)[j] : Vector3::get_zero();
        state->ConstructParticles((*meshes)[j], j < textureCount ? (*textures)[j] : nullptr, particleScale, offset,
                                  String::New(("State " + std::to_string(j)).c_str()), nullptr);
    }
    // Runs only after the loop, so this step finds the complete state list.
    s->UpdateSystem();
    // Raised here because this path bypasses OnCreateMeadowParticles, which does it for the other
    // creation paths; otherwise the next default name would repeat.
    ++MeadowC::particlesQuantity;
    return s;
}

// Appends one state to an existing system and fills it from the mesh. Nothing here changes the
// particle count, and a system that is null or has no state list is passed over silently.
void MeshParticles::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, float scale, Vector3 offset,
                        String* stateName, VexilEngine::Transform* stateTransform)
{
    if (system == nullptr || system->states == nullptr)
        return;
    auto* state = Transil::New<ParticleStateC>();
    system->states->Add(state);
    state->ConstructParticles(mesh, scale, offset, stateName, stateTransform);
}

// The same steps as the form above, with a texture handed on to the state as well.
void MeshParticles::Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, Texture2D* texture, float scale,
                        Vector3 offset, String* stateName, VexilEngine::Transform* stateTransform)
{
    if (system == nullptr || system->states == nullptr)
        return;
    auto* state = Transil::New<ParticleStateC>();
    system->states->Add(state);
    state->ConstructParticles(mesh, texture, scale, offset, stateName, stateTransform);
}

// The manager's forms.

MeadowParticlesC* MeadowC::ParticleNew()
{
    // A system with no images or meshes: it sits at the origin, keeps the particle count its
    // prefab carries and ends up with an empty state list.
    MeadowParticlesC* s = MeadowParticlesC::CreateParticleObject(DefaultName(), Vector3::get_zero(),
                                                                 Quaternion::get_identity(), 1.0f, nullptr);
    if (s == nullptr)
        return nullptr;
    s->particleCache = Records::New(s->particleCount);
    MeadowParticlesC::OnCreateMeadowParticles(s);
    return s;
}

// Wraps the image in an array of one so that the single and array forms share one path. A null
// image still makes an array of length 1, hence a system with one state.
MeadowParticlesC* MeadowC::Particle(Texture2D* image, String* name, Vector3 position, Quaternion rotation,
                                    Vector3 offset, float particleSize, float scale, VexilEngine::Material* material)
{
    auto* images = Transil::Array<Texture2D*>::New(1);
    (*images)[0] = image;
    return Particle(images, name, position, rotation, offset, particleSize, scale, material);
}

// The short form puts the system at the origin, unrotated, with size and scale 1. The null
// material means the default one, should the renderer have none.
MeadowParticlesC* MeadowC::Particle(Texture2D* image)
{
    return Particle(image, DefaultName(), Vector3::get_zero(), Quaternion::get_identity(), Vector3::get_zero(), 1.0f,
                    1.0f, nullptr);
}

MeadowParticlesC* MeadowC::Particle(Transil::Array<Texture2D*>* images, String* name, Vector3 position,
                                    Quaternion rotation, Vector3 offset, float particleSize, float scale,
                                    VexilEngine::Material* material)
{
    return MeadowParticlesC::CreateMeadowParticles(images, name, position, rotation, offset, particleSize, scale,
                                                   material);
}

MeadowParticlesC* MeadowC::Particle(Transil::Array<Texture2D*>* images)
{
    return Particle(images, DefaultName(), Vector3::get_zero(), Quaternion::get_identity(), Vector3::get_zero(), 1.0f,
                    1.0f, nullptr);
}

// The three one-element arrays stay parallel, so index 0 joins mesh, texture and offset. A null
// texture still fills its place, which matters because CreateMeshParticles counts vertices per
// texture entry.
MeadowParticlesC* MeadowC::Particle(VexilEngine::Mesh* mesh, Texture2D* texture, String* name, Vector3 position,
                                    Quaternion rotation, float particleScale, Vector3 offset,
                                    VexilEngine::Material* material)
{
    auto* meshes = Transil::Array<VexilEngine::Mesh*>::New(1);
    (*meshes)[0] = mesh;
    auto* textures = Transil::Array<Texture2D*>::New(1);
    (*textures)[0] = texture;
    auto* offsets = Transil::Array<Vector3>::New(1);
    (*offsets)[0] = offset;
    return Particle(meshes, textures, name, position, rotation, particleScale, offsets, material);
}

MeadowParticlesC* MeadowC::Particle(VexilEngine::Mesh* mesh, Texture2D* texture)
{
    return Particle(mesh, texture, DefaultName(), Vector3::get_zero(), Quaternion::get_identity(), 1.0f,
                    Vector3::get_zero(), nullptr);
}

// The mesh forms all end here, the counterpart of the image array form above.
MeadowParticlesC* MeadowC::Particle(Transil::Array<VexilEngine::Mesh*>* meshes, Transil::Array<Texture2D*>* textures,
                                    String* name, Vector3 position, Quaternion rotation, float particleScale,
                                    Transil::Array<Vector3>* offsets, VexilEngine::Material* material)
{
    return MeshParticles::CreateMeshParticles(meshes, textures, nullptr, name, position, rotation, particleScale,
                                              offsets, material);
}

MeadowParticlesC* MeadowC::Particle(Transil::Array<VexilEngine::Mesh*>* meshes, Transil::Array<Texture2D*>* textures)
{
    // One offset per mesh keeps the arrays parallel; null meshes give an empty array rather than a
    // failed length read.
    auto* offsets = Transil::Array<Vector3>::New(meshes != nullptr ? meshes->Length() : 0);
    return Particle(meshes, textures, DefaultName(), Vector3::get_zero(), Quaternion::get_identity(), 1.0f, offsets,
                    nullptr);
}

}  // namespace Meadow
