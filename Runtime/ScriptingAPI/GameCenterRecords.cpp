/*
 * Turns the engine's flat Game Center records into the script objects of the social platform, and
 * records each struct with its conversion under its script name. Each conversion allocates a new
 * object from the record's fields, turning integer flags into bools and second counts into dates.
 * User profiles can also be put straight into a caller's array by index.
 */
#include "Runtime/ScriptingAPI/GameCenterRecords.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"

namespace VexilEngine {

using namespace SocialPlatforms::Impl;

namespace {
// Every int32_t is exact as a double, so no second is lost; 86400 gives 1970-01-02, and a negative
// count gives a date before 1970.
Transil::DateTime SecondsSince1970(int32_t seconds)
{
    return Transil::DateTime::Make(1970, 1, 1).AddSeconds(double(seconds));
}
}  // namespace

TRANSIL_DEFINE_STRUCT(GcUserProfileData, "VexilEngine.SocialPlatforms.GameCenter", "GcUserProfileData", "VexilEngine")
{
    TRANSIL_METHOD(ToUserProfile);
}

UserProfile* GcUserProfileData::ToUserProfile()
{
    return Transil::New<UserProfile>(userName, userID, isFriend == 1, SocialPlatforms::UserState::Offline, image);
}

void GcUserProfileData::AddToArray(Transil::Array<UserProfile*>*& array, int32_t number)
{
    // The null check comes first, then both bounds: with three slots, 0 to 2 are stored, while 3
    // and -1 only reach the log and no profile is made.
    if (Transil::CheckNull(array)->Length() > number && number >= 0) {
        array->Data()[number] = ToUserProfile();
        return;
    }
    Debug::Log(Transil::String::New("Index number out of bounds when setting user data"));
}

TRANSIL_DEFINE_STRUCT(GcAchievementDescriptionData, "VexilEngine.SocialPlatforms.GameCenter",
                      "GcAchievementDescriptionData", "VexilEngine")
{
    TRANSIL_METHOD(ToAchievementDescription);
}

AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
{
    return Transil::New<AchievementDescription>(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                                m_UnachievedDescription, m_Hidden != 0, m_Points);
}

TRANSIL_DEFINE_STRUCT(GcAchievementData, "VexilEngine.SocialPlatforms.GameCenter", "GcAchievementData", "VexilEngine")
{
    TRANSIL_METHOD(ToAchievement);
}

Achievement* GcAchievementData::ToAchievement()
{
    return Transil::New<Achievement>(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                     SecondsSince1970(m_LastReportedDate));
}

TRANSIL_DEFINE_STRUCT(GcScoreData, "VexilEngine.SocialPlatforms.GameCenter", "GcScoreData", "VexilEngine")
{
    TRANSIL_METHOD(ToScore);
}

Score* GcScoreData::ToScore()
{
    // Going through uint32_t keeps a negative low half from spreading its sign over the high half:
    // high 1 and low -1 give 8589934591, not -1.
    const int64_t value = int64_t(uint64_t(uint32_t(m_ValueHigh)) << 32 | uint64_t(uint32_t(m_ValueLow)));
    return Transil::New<Score>(m_Category, value, m_PlayerID, SecondsSince1970(m_Date), m_FormattedValue, m_Rank);
}

}  // namespace VexilEngine
