/*
 * Describes the social platform's enums, interfaces and data classes to the script runtime and
 * gives the data classes their constructors and text forms. Each record lists what scripts can
 * find by name; a class that implements an interface records methods under the names the interface
 * declares. A call on an interface looks up the object's own method by that name and calls it
 * directly. The shorter constructors pass defaults on to the longest one of their class, and
 * LocalUser builds on UserProfile. Default objects get placeholder texts and empty arrays, so
 * their text forms work before real data has arrived.
 */
#include "Runtime/ScriptingAPI/SocialPlatformRecords.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Object.h"

// The numbers must stay equal to those of the C++ enum, since a stored value is turned into its
// name through this record.
TRANSIL_DEFINE_ENUM(VexilEngine::SocialPlatforms::UserState, "VexilEngine.SocialPlatforms", "UserState", "VexilEngine")
{
    b.Value("Online", 0);
    b.Value("OnlineAndAway", 1);
    b.Value("OnlineAndBusy", 2);
    b.Value("Offline", 3);
    b.Value("Playing", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::SocialPlatforms::UserScope, "VexilEngine.SocialPlatforms", "UserScope", "VexilEngine")
{
    b.Value("Global", 0);
    b.Value("FriendsOnly", 1);
}

TRANSIL_DEFINE_ENUM(VexilEngine::SocialPlatforms::TimeScope, "VexilEngine.SocialPlatforms", "TimeScope", "VexilEngine")
{
    b.Value("Today", 0);
    b.Value("Week", 1);
    b.Value("AllTime", 2);
}

namespace VexilEngine::SocialPlatforms {

using Transil::String;

// The constructor is an ordinary method named Ctor, which leaves the C++ struct an aggregate:
// Leaderboard can write Range{1, 10} without it.
TRANSIL_DEFINE_STRUCT(Range, "VexilEngine.SocialPlatforms", "Range", "VexilEngine") { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_INTERFACE(ILocalUser, "VexilEngine.SocialPlatforms", "ILocalUser", "VexilEngine")
{
    // ILocalUser::get_authenticated finds its target by this text, so the two names must change
    // together.
    b.Declaration("get_authenticated", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}

// Lets C++ code call the getter on any object that implements the interface, without knowing its
// class. For a LocalUser the lookup ends at the get_authenticated that class records.
bool ILocalUser::get_authenticated()
{
    // Static, so the class is fetched on the first call and reused afterwards.
    static Transil::Class* klass = StaticClass();
    // m_Direct carries no signature the compiler could check, so the cast has to match the target
    // exactly: the object as sole argument and a bool as result. A different signature would
    // compile and fail when called.
    return reinterpret_cast<bool (*)(Object*)>(Transil::InterfaceTarget(this, klass, "get_authenticated")->m_Direct)(
        this);
}

TRANSIL_DEFINE_INTERFACE(ILeaderboard, "VexilEngine.SocialPlatforms", "ILeaderboard", "VexilEngine")
{
    using Transil::TypeOf;
    constexpr uint32_t kPublic = Transil::kMethodPublic;
    // Leaderboard records methods with these eight names and the same types; a change to a
    // signature here has to be made there as well.
    b.Declaration("get_id", {}, TypeOf<String*>(), kPublic);
    b.Declaration("set_id", {TypeOf<String*>()}, TypeOf<void>(), kPublic);
    b.Declaration("get_userScope", {}, TypeOf<UserScope>(), kPublic);
    b.Declaration("set_userScope", {TypeOf<UserScope>()}, TypeOf<void>(), kPublic);
    b.Declaration("get_range", {}, TypeOf<Range>(), kPublic);
    b.Declaration("set_range", {TypeOf<Range>()}, TypeOf<void>(), kPublic);
    b.Declaration("get_timeScope", {}, TypeOf<TimeScope>(), kPublic);
    b.Declaration("set_timeScope", {TypeOf<TimeScope>()}, TypeOf<void>(), kPublic);
}

// The requests, in the platform's slot order.
TRANSIL_DEFINE_INTERFACE(ISocialPlatform, "VexilEngine.SocialPlatforms", "ISocialPlatform", "VexilEngine")
{
    using Transil::Action;
    using Transil::Array;
    using Transil::TypeOf;
    using Done = Action<bool>;
    constexpr uint32_t kPublic = Transil::kMethodPublic;
    // The position of a declaration is its slot, so inserting or reordering requests moves the
    // ones behind it.
    b.Declaration("Authenticate", {TypeOf<ILocalUser*>(), TypeOf<Done*>()}, TypeOf<void>(), kPublic);
    b.Declaration("LoadFriends", {TypeOf<ILocalUser*>(), TypeOf<Done*>()}, TypeOf<void>(), kPublic);
    b.Declaration("get_localUser", {}, TypeOf<ILocalUser*>(), kPublic);
    b.Declaration("LoadAchievementDescriptions", {TypeOf<Action<Array<Impl::AchievementDescription*>*>*>()},
                  TypeOf<void>(), kPublic);
    b.Declaration("ReportProgress", {TypeOf<String*>(), TypeOf<double>(), TypeOf<Done*>()}, TypeOf<void>(), kPublic);
    b.Declaration("LoadAchievements", {TypeOf<Action<Array<Impl::Achievement*>*>*>()}, TypeOf<void>(), kPublic);
    b.Declaration("ReportScore", {TypeOf<int64_t>(), TypeOf<String*>(), TypeOf<Done*>()}, TypeOf<void>(), kPublic);
    // The two LoadScores requests share their name and also their number of arguments, so only the
    // parameter types tell them apart: a board's ID with a callback for the scores, or a board
    // object with a callback for success.
    b.Declaration("LoadScores", {TypeOf<String*>(), TypeOf<Action<Array<Impl::Score*>*>*>()}, TypeOf<void>(), kPublic);
    b.Declaration("LoadScores", {TypeOf<ILeaderboard*>(), TypeOf<Done*>()}, TypeOf<void>(), kPublic);
    b.Declaration("GetLoading", {TypeOf<ILeaderboard*>()}, TypeOf<bool>(), kPublic);
    b.Declaration("ShowAchievementsUI", {}, TypeOf<void>(), kPublic);
    b.Declaration("ShowLeaderboardUI", {}, TypeOf<void>(), kPublic);
    b.Declaration("LoadUsers", {TypeOf<Array<String*>*>(), TypeOf<Action<Array<Impl::UserProfile*>*>*>()},
                  TypeOf<void>(), kPublic);
    // A board is handed out as an interface, so a platform may return a class of its own; the
    // achievement below is fixed to the Impl class.
    b.Declaration("CreateLeaderboard", {}, TypeOf<ILeaderboard*>(), kPublic);
    b.Declaration("CreateAchievement", {}, TypeOf<Impl::Achievement*>(), kPublic);
}

namespace Impl {

namespace {
constexpr const char* kImpl = "VexilEngine.SocialPlatforms.Impl";
}

TRANSIL_DEFINE_CLASS(UserProfile, kImpl, "UserProfile", "VexilEngine", Transil::Object)
{
    // Ctor is overloaded, so its address alone is ambiguous; the cast picks the overload that each
    // record describes.
    b.Constructor<static_cast<void (UserProfile::*)()>(&UserProfile::Ctor)>();
    b.Constructor<static_cast<void (UserProfile::*)(String*, String*, bool, UserState, Texture2D*)>(
        &UserProfile::Ctor)>();
    // The C++ method has another name, and scripts reach it as ToString.
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(SetUserName);
    TRANSIL_METHOD(SetUserID);
    TRANSIL_METHOD(SetImage);
    TRANSIL_METHOD(get_userName);
    TRANSIL_METHOD(get_id);
    TRANSIL_METHOD(get_isFriend);
    TRANSIL_METHOD(get_state);
    TRANSIL_METHOD(get_image);
}

// Fills a profile that has no data yet with values that can be shown: the texts and the image are
// real objects and not null. Each such profile creates a 32 by 32 texture of its own.
void UserProfile::Ctor()
{
    m_UserName = String::New("Uninitialized");
    m_ID = String::New("0");
    m_IsFriend = false;
    m_State = UserState::Offline;
    m_Image = Transil::New<Texture2D>(int32_t(32), int32_t(32));
}

// Stores what it is given without checks, so a null name or image stays null in the profile.
void UserProfile::Ctor(String* name, String* id, bool friendFlag, UserState state, Texture2D* image)
{
    m_UserName = name;
    m_ID = id;
    m_IsFriend = friendFlag;
    m_State = state;
    m_Image = image;
}

String* UserProfile::ToStringImpl()
{
    // The ID comes first here, although the constructor takes the name first.
    return String::Format("{0} - {1} - {2} - {3}", m_ID, m_UserName, m_IsFriend, m_State);
}

TRANSIL_DEFINE_CLASS(LocalUser, kImpl, "LocalUser", "VexilEngine", UserProfile)
{
    // The interface is met by the get_authenticated recorded below; its other getters are
    // reachable through the class alone.
    b.Interface<ILocalUser>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetFriends);
    TRANSIL_METHOD(SetAuthenticated);
    TRANSIL_METHOD(SetUnderage);
    TRANSIL_METHOD(get_friends);
    TRANSIL_METHOD(get_authenticated);
    TRANSIL_METHOD(get_underage);
}

void LocalUser::Ctor()
{
    // Ctor is an ordinary method, so C++ does not run the base's version by itself. Without this
    // call the name, ID, state and image would stay as allocated.
    UserProfile::Ctor();
    // An empty array and not null, so a reader can take its length before friends are set.
    m_Friends = Transil::Array<UserProfile*>::New(0);
    m_Authenticated = false;
    m_Underage = false;
}

TRANSIL_DEFINE_CLASS(Achievement, kImpl, "Achievement", "VexilEngine", Transil::Object)
{
    b.Constructor<static_cast<void (Achievement::*)(String*, double, bool, bool, Transil::DateTime)>(
        &Achievement::Ctor)>();
    b.Constructor<static_cast<void (Achievement::*)(String*, double)>(&Achievement::Ctor)>();
    b.Constructor<static_cast<void (Achievement::*)()>(&Achievement::Ctor)>();
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(get_id);
    TRANSIL_METHOD(set_id);
    TRANSIL_METHOD(get_percentCompleted);
    TRANSIL_METHOD(set_percentCompleted);
    TRANSIL_METHOD(get_completed);
    TRANSIL_METHOD(get_hidden);
    TRANSIL_METHOD(get_lastReportedDate);
}

// The completed flag is stored as given and is not derived from the percentage: 100.0 with false
// stays not completed.
void Achievement::Ctor(String* id, double percentCompleted, bool completed, bool hidden,
                       Transil::DateTime lastReportedDate)
{
    m_Id = id;
    m_PercentCompleted = percentCompleted;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}

void Achievement::Ctor(String* id, double percentCompleted)
{
    // DateTime::MinValue stands in for the missing report date, because the field is a value and
    // cannot be null.
    Ctor(id, percentCompleted, false, false, Transil::DateTime::MinValue);
}

// Runs through both longer overloads: "unknown" and 0.0 go to the second, which adds false, false
// and the earliest date.
void Achievement::Ctor() { Ctor(String::New("unknown"), 0.0); }

String* Achievement::ToStringImpl()
{
    return String::Format("{0} - {1} - {2} - {3} - {4}", m_Id, m_PercentCompleted, m_Completed, m_Hidden,
                          m_LastReportedDate);
}

TRANSIL_DEFINE_CLASS(AchievementDescription, kImpl, "AchievementDescription", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(SetImage);
    TRANSIL_METHOD(get_id);
    TRANSIL_METHOD(set_id);
    TRANSIL_METHOD(get_title);
    TRANSIL_METHOD(get_image);
    TRANSIL_METHOD(get_achievedDescription);
    TRANSIL_METHOD(get_unachievedDescription);
    TRANSIL_METHOD(get_hidden);
    TRANSIL_METHOD(get_points);
}

// hidden comes before points here, while ToStringImpl prints the points first.
void AchievementDescription::Ctor(String* id, String* title, Texture2D* image, String* achievedDescription,
                                  String* unachievedDescription, bool hidden, int32_t points)
{
    m_Id = id;
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achievedDescription;
    m_UnachievedDescription = unachievedDescription;
    m_Hidden = hidden;
    m_Points = points;
}

String* AchievementDescription::ToStringImpl()
{
    // The image is left out of the text; the other six fields are printed.
    return String::Format("{0} - {1} - {2} - {3} - {4} - {5}", m_Id, m_Title, m_AchievedDescription,
                          m_UnachievedDescription, m_Points, m_Hidden);
}

TRANSIL_DEFINE_CLASS(Score, kImpl, "Score", "VexilEngine", Transil::Object)
{
    b.Constructor<static_cast<void (Score::*)(String*, int64_t, String*, Transil::DateTime, String*, int32_t)>(
        &Score::Ctor)>();
    b.Constructor<static_cast<void (Score::*)(String*, int64_t)>(&Score::Ctor)>();
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(get_leaderboardID);
    TRANSIL_METHOD(set_leaderboardID);
    TRANSIL_METHOD(get_value);
    TRANSIL_METHOD(set_value);
    TRANSIL_METHOD(get_date);
    TRANSIL_METHOD(get_formattedValue);
    TRANSIL_METHOD(get_userID);
    TRANSIL_METHOD(get_rank);
}

// The user ID comes before the date and the formatted text after it. Three parameters are strings,
// so the compiler does not notice if two of them are swapped.
void Score::Ctor(String* leaderboardID, int64_t value, String* userID, Transil::DateTime date, String* formattedValue,
                 int32_t rank)
{
    m_LeaderboardID = leaderboardID;
    m_Value = value;
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

void Score::Ctor(String* leaderboardID, int64_t value)
{
    // A score made from a board and a value alone belongs to user "0", the ID a default
    // UserProfile has, carries the current time and has rank -1, as no ranking has been given.
    Ctor(leaderboardID, value, String::New("0"), Transil::DateTime::get_Now(), String::Empty(), -1);
}

String* Score::ToStringImpl()
{
    return String::Format("Rank: '{0}' Value: '{1}' Category: '{2}' PlayerID: '{3}' Date: '{4}", m_Rank, m_Value,
                          m_LeaderboardID, m_UserID, m_Date);
}

TRANSIL_DEFINE_CLASS(Leaderboard, kImpl, "Leaderboard", "VexilEngine", Transil::Object)
{
    b.Interface<ILeaderboard>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(GetUserFilter);
    TRANSIL_METHOD(SetLocalUserScore);
    TRANSIL_METHOD(SetMaxRange);
    TRANSIL_METHOD(SetScores);
    TRANSIL_METHOD(SetTitle);
    TRANSIL_METHOD(get_loading);
    TRANSIL_METHOD(get_id);
    TRANSIL_METHOD(set_id);
    TRANSIL_METHOD(get_userScope);
    TRANSIL_METHOD(set_userScope);
    TRANSIL_METHOD(get_range);
    TRANSIL_METHOD(set_range);
    TRANSIL_METHOD(get_timeScope);
    TRANSIL_METHOD(set_timeScope);
    TRANSIL_METHOD(get_localUserScore);
    TRANSIL_METHOD(get_maxRange);
    TRANSIL_METHOD(get_scores);
    TRANSIL_METHOD(get_title);
}

void Leaderboard::Ctor()
{
    m_Id = String::New("Invalid");
    // Starts at 1 and counts 10, so a new board covers places 1 to 10.
    m_Range = Range{1, 10};
    m_UserScope = UserScope::Global;
    m_TimeScope = TimeScope::AllTime;
    m_Loading = false;
    // A placeholder score of value 0, so the local user's score is not null before a real one is
    // set. The two-argument constructor gives it rank -1.
    m_LocalUserScore = Transil::New<Score>(String::New("Invalid"), int64_t(0));
    m_MaxRange = 0;
    m_Scores = Transil::Array<Score*>::New(0);
    m_Title = String::New("Invalid");
    // Empty and not null, as with m_Scores: ToStringImpl takes the length of both arrays.
    m_UserIDs = Transil::Array<String*>::New(0);
}

// Prints how many scores and user IDs there are, not the entries; a new board shows Range: [1,10]
// and Scores: '0'. CheckNull guards both lengths, so an array that was set to null is caught there
// and not read through.
String* Leaderboard::ToStringImpl()
{
    return String::Format(
        "ID: '{0}' Title: '{1}' Loading: '{2}' Range: [{3},{4}] MaxRange: '{5}' Scores: '{6}' UserScope: '{7}' "
        "TimeScope: '{8}' UserFilter: '{9}",
        m_Id, m_Title, m_Loading, m_Range.from, m_Range.count, m_MaxRange, Transil::CheckNull(m_Scores)->Length(),
        m_UserScope, m_TimeScope, Transil::CheckNull(m_UserIDs)->Length());
}

}  // namespace Impl
}  // namespace VexilEngine::SocialPlatforms
