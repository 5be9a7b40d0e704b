#pragma once
// The records the engine's social platform hands to the scripts' Game Center classes, passed by value or as
// array elements, and their conversions to the social platform's records. Texts are script strings (null when the
// platform gave none); dates are seconds since 1970-01-01 00:00:00.
#include "Runtime/ScriptingAPI/SocialPlatformRecords.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

struct GcUserProfileData {
    TRANSIL_CLASS(GcUserProfileData);
    TRANSIL_DECLARE_FIELD(Transil::String*, userName);
    TRANSIL_DECLARE_FIELD(Transil::String*, userID);
    TRANSIL_DECLARE_FIELD(int32_t, isFriend);  // 0 or 1
    TRANSIL_DECLARE_FIELD(Texture2D*, image);

    // A friend only for isFriend 1; offline.
    SocialPlatforms::Impl::UserProfile* ToUserProfile();
    // Stores the profile at the index; an index outside the array is logged and stores nothing.
    void AddToArray(Transil::Array<SocialPlatforms::Impl::UserProfile*>*& array, int32_t number);
};

struct GcAchievementDescriptionData {
    TRANSIL_CLASS(GcAchievementDescriptionData);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Identifier);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Title);
    TRANSIL_DECLARE_FIELD(Texture2D*, m_Image);  // images come by a call of their own
    TRANSIL_DECLARE_FIELD(Transil::String*, m_AchievedDescription);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_UnachievedDescription);
    TRANSIL_DECLARE_FIELD(int32_t, m_Hidden);
    TRANSIL_DECLARE_FIELD(int32_t, m_Points);

    SocialPlatforms::Impl::AchievementDescription* ToAchievementDescription();
};

struct GcAchievementData {
    TRANSIL_CLASS(GcAchievementData);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Identifier);
    TRANSIL_DECLARE_FIELD(double, m_PercentCompleted);
    TRANSIL_DECLARE_FIELD(int32_t, m_Completed);
    TRANSIL_DECLARE_FIELD(int32_t, m_Hidden);
    TRANSIL_DECLARE_FIELD(int32_t, m_LastReportedDate);

    SocialPlatforms::Impl::Achievement* ToAchievement();
};

struct GcScoreData {
    TRANSIL_CLASS(GcScoreData);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Category);
    TRANSIL_DECLARE_FIELD(int32_t, m_ValueLow);   // the 64-bit value's low 32 bits
    TRANSIL_DECLARE_FIELD(int32_t, m_ValueHigh);  // and its high 32 bits
    TRANSIL_DECLARE_FIELD(int32_t, m_Date);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_FormattedValue);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_PlayerID);
    TRANSIL_DECLARE_FIELD(int32_t, m_Rank);

    // The value's halves joined again: the low word counts as unsigned.
    SocialPlatforms::Impl::Score* ToScore();
};

}  // namespace VexilEngine
