/*
 * Registers the prefab record's class and looks the scene's record up afresh on each Get.
 */
#include "Game/Profile/ProfilePrefabs.h"

namespace Game {

TRANSIL_DEFINE_CLASS(ProfilePrefabs, "", "ProfilePrefabs", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
}

ProfilePrefabs* ProfilePrefabs::Get() { return VexilEngine::Object::FindObjectOfType<ProfilePrefabs>(); }

}  // namespace Game
