#include "Runtime/ScriptingAPI/GameCenterRecords.h"

namespace VexilEngine {

TRANSIL_DEFINE_STRUCT(GcUserProfileData, "VexilEngine.SocialPlatforms.GameCenter", "GcUserProfileData", "VexilEngine")
{
}

TRANSIL_DEFINE_STRUCT(GcAchievementDescriptionData, "VexilEngine.SocialPlatforms.GameCenter",
                      "GcAchievementDescriptionData", "VexilEngine")
{
}

TRANSIL_DEFINE_STRUCT(GcAchievementData, "VexilEngine.SocialPlatforms.GameCenter", "GcAchievementData", "VexilEngine")
{
}

TRANSIL_DEFINE_STRUCT(GcScoreData, "VexilEngine.SocialPlatforms.GameCenter", "GcScoreData", "VexilEngine") {}

}  // namespace VexilEngine
