/*
 * Registers the hub's prefab record and finds it by a scene search on each call.
 */
#include "Game/Hub/HubPrefabs.h"

namespace Game {

TRANSIL_DEFINE_CLASS(HubPrefabs, "", "HubPrefabs", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Get); }

HubPrefabs* HubPrefabs::Get() { return VexilEngine::Object::FindObjectOfType<HubPrefabs>(); }

}  // namespace Game
