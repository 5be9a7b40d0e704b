/*
 * Looks up the scene's prefab record once and keeps it, and lets the prefab registry check its
 * special tiles in a scene whose record has a board tile.
 */
#include "Game/Run/RunPrefabs.h"

#include "Game/Framework/PrefabManager.h"
#include "Game/Run/Board/Tile.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(RunPrefabs, "", "RunPrefabs", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Awake);
}

RunPrefabs* RunPrefabs::instance = nullptr;

RunPrefabs* RunPrefabs::Get()
{
    // The engine's own test also fails for a destroyed object, so a record left from an earlier
    // scene is searched for again.
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<RunPrefabs>();
    return instance;
}

void RunPrefabs::Awake()
{
    if (!VexilEngine::Object::op_Implicit(TilePrefab))
        return;
    // The registry sits beside this record in the run scene.
    PrefabManager* registry = GetComponent<PrefabManager>();
    if (!VexilEngine::Object::op_Implicit(registry))
        registry = PrefabManager::Get();
    if (!VexilEngine::Object::op_Implicit(registry)) {
        VexilEngine::Debug::LogError(
            Transil::String::New("RunPrefabs: the board's scene has no prefab registry for its special tiles"));
        return;
    }
    // Reached only with both a tile prefab and a registry.
    registry->RequireEverySpecialTile();
}

}  // namespace Game
