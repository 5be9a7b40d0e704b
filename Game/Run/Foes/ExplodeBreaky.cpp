/*
 * Dresses the pieces of a broken object from a texture-coordinate table, pushes them apart and
 * destroys the whole object when its time is up. Splode calls SetVisuals before it applies any
 * force, and a failed lookup there costs only the looks, not the burst. The pieces to dress come
 * from the subMeshes list, while the pieces to throw are searched for among the object's rigid
 * bodies, so the two sets need not match. Update counts time from the object's own first frame,
 * whether or not Splode has been called.
 */
#include "Game/Run/Foes/ExplodeBreaky.h"

#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/TileVisuals.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <string>

using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(ExplodeBreaky, "", "ExplodeBreaky", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Splode);
    TRANSIL_METHOD(SetVisuals);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GetFilter);
    TRANSIL_METHOD(GetSubmeshes);
}

namespace {

void LogMissing(const std::string& what)
{
    VexilEngine::Debug::LogWarning(
        Transil::String::New(("ExplodeBreaky: " + what + "; the pieces keep their looks").c_str()));
}

}  // namespace

void ExplodeBreaky::Ctor()
{
    timeUntilDestroy = 1.0f;
    // Created here so that pieces can be added as soon as the component exists, before any burst.
    subMeshes = Transil::List<VexilEngine::MeshFilter*>::New();
}

VexilEngine::MeshFilter* ExplodeBreaky::GetFilter() { return GetComponent<VexilEngine::MeshFilter>(); }

void ExplodeBreaky::SetVisuals(Transil::String* spriteName)
{
    // Stored before the checks, so a name whose lookup fails is still remembered as the last one
    // asked for.
    shownSprite = spriteName;
    TileInfo* info = TileInfo::Get();
    const std::string name = spriteName != nullptr ? spriteName->ToUtf8() : std::string("(null)");
    if (!Alive(info) || info->vt == nullptr || info->TileUVLookup == nullptr || spriteName == nullptr ||
        !info->vt->ContainsKey(spriteName)) {
        LogMissing("no texture coordinates for " + name);
        return;
    }
    // The lookup takes two steps: vt turns the sprite name into a key, then the table for `index`
    // turns that key into the pieces' coordinates. "Tile_Sword" may give "Sword", and "Sword"
    // gives the list.
    Transil::String* key = info->vt->get_Item(spriteName);
    if (!info->TileUVLookup->ContainsKey(index) || !info->TileUVLookup->get_Item(index)->ContainsKey(key)) {
        LogMissing("no table " + std::to_string(index) + " entry for " + name);
        return;
    }
    SubmeshList* table = info->TileUVLookup->get_Item(index)->get_Item(key);
    if (subMeshes == nullptr || table == nullptr || table->theList == nullptr)
        return;
    // The shorter list decides: five filters against three sets dress the first three pieces and
    // leave two alone.
    const int32_t pieces = std::min(subMeshes->get_Count(), table->theList->get_Count());
    for (int32_t i = 0; i < pieces; ++i) {
        VexilEngine::MeshFilter* filter = subMeshes->get_Item(i);
        UVSet* set = table->theList->get_Item(i);
        if (!Alive(filter) || set == nullptr || set->theList == nullptr)
            continue;
        VexilEngine::Mesh* mesh = filter->get_mesh();
        if (!Alive(mesh))
            continue;
        // A new array of the mesh's length, filled vertex by vertex from the table (a short list leaves zeros).
        const int32_t count = mesh->get_vertexCount();
        auto* uv = Transil::Array<VexilEngine::Vector2>::New(count);
        for (int32_t v = 0; v < count && v < set->theList->Length(); ++v)
            (*uv)[v] = (*set->theList)[v];
        mesh->set_uv(uv);
    }
}

void ExplodeBreaky::Splode(Transil::String* spriteName)
{
    SetVisuals(spriteName);
    children = GetComponentsInChildren<VexilEngine::Rigidbody>();
    const Vector3 centre = get_transform()->get_position() + Vector3::get_up() + Vector3::get_forward();
    for (int32_t i = 0; i < children->Length(); ++i) {
        VexilEngine::Rigidbody* piece = (*children)[i];
        if (!Alive(piece))
            continue;
        // Force and point are drawn afresh for each piece unless defined, so the pieces fly apart
        // unevenly. With centre.x at 3, point.x falls between 1 and 5.
        const float force = hasDefinedExplosionForce ? definedExplosionForce : VexilEngine::Random::Range(60.0f, 80.0f);
        Vector3 point = definedExplosionPoint;
        if (!hasDefinedExplosionPoint) {
            point.x = VexilEngine::Random::Range(centre.x - 2.0f, centre.x + 2.0f);
            point.y = VexilEngine::Random::Range(centre.y - 2.0f, centre.y + 2.0f);
            point.z = VexilEngine::Random::Range(centre.z - 2.0f, centre.z + 2.0f);
        }
        piece->AddExplosionForce(force, point, 20.0f);
    }
}

void ExplodeBreaky::Update()
{
    currentTime += VexilEngine::Time::get_deltaTime();
    if (currentTime >= timeUntilDestroy)
        Object::Destroy(get_gameObject());
}

}  // namespace Game
