/*
 * Holds the data classes behind a social platform: values go in through a Ctor method or a setter
 * and come out through a getter, and the inline accessors do no checking. Ctor is an ordinary
 * method, so C++ does not run it by itself; whoever allocates a record has to call it before
 * reading the fields. Strings, textures and arrays are kept as pointers, so a record shares them
 * with whoever passed them in. Fields without a setter change only through Ctor or a direct write.
 * A Leaderboard carries both the question (id, scopes, range) and the answer (scores, title,
 * maximum range).
 */
#pragma once
// The social platform's records as scripts see them: users and the local user, achievements and their
// descriptions, scores and leaderboards, with the scopes and range a leaderboard asks with. The Game Center
// platform (GameCenterPlatform.h) fills them from the flat records the engine hands over (GameCenterRecords.h);
// their text forms are what the API prints for diagnostics.
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine::SocialPlatforms {
// The values number themselves from 0, so Offline is 3 and Playing is 4. Inserting or reordering a
// name shifts the numbers after it, which matters wherever a state travels as a plain int32_t.
enum class UserState : int32_t { Online, OnlineAndAway, OnlineAndBusy, Offline, Playing };
enum class UserScope : int32_t { Global, FriendsOnly };
enum class TimeScope : int32_t { Today, Week, AllTime };
}  // namespace VexilEngine::SocialPlatforms

// These stand at global scope with fully qualified names, which is why the namespace is closed
// above and opened again below.
TRANSIL_DECLARE_ENUM(VexilEngine::SocialPlatforms::UserState);
TRANSIL_DECLARE_ENUM(VexilEngine::SocialPlatforms::UserScope);
TRANSIL_DECLARE_ENUM(VexilEngine::SocialPlatforms::TimeScope);

namespace VexilEngine::SocialPlatforms {

// A plain value with no Object base, so it is copied whenever it is passed or returned.
struct Range {
    TRANSIL_CLASS(Range);
    TRANSIL_DECLARE_FIELD(int32_t, from);
    TRANSIL_DECLARE_FIELD(int32_t, count);
    // The second argument is a length, not an end: (1, 10) starts at 1 and spans ten entries, and
    // the next ten would be (11, 10). Zero and negative numbers are stored as given.
    void Ctor(int32_t fromValue, int32_t valueCount)
    {
        from = fromValue;
        count = valueCount;
    }
};

// The social platform's interfaces: a platform, its local player and a leaderboard. The Game Center platform,
// LocalUser and Leaderboard implement them; a platform's requests take the player and the leaderboard as these.
struct ILocalUser : Transil::Object {
    TRANSIL_CLASS(ILocalUser);
    // Not virtual, and LocalUser derives in C++ from UserProfile alone. A LocalUser* therefore
    // does not convert implicitly to ILocalUser*, and a call through this type does not reach
    // LocalUser's method by C++ dispatch.
    bool get_authenticated();
};

struct ILeaderboard : Transil::Object {
    TRANSIL_CLASS(ILeaderboard);
};

struct ISocialPlatform : Transil::Object {
    TRANSIL_CLASS(ISocialPlatform);
};

namespace Impl {

// Base of LocalUser, which is why its fields carry the family (protected) flag where the other
// records here use the private one.
struct UserProfile : Transil::Object {
    TRANSIL_CLASS(UserProfile);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_UserName, .Flags(Transil::kFieldFamily));
    // An ID is text, not a number, even where it looks like one, as the default "0" does.
    TRANSIL_DECLARE_FIELD(Transil::String*, m_ID, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, m_IsFriend, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(UserState, m_State, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(Texture2D*, m_Image, .Flags(Transil::kFieldFamily));

    // "Uninitialized", ID "0", no friend, offline, a new 32 x 32 texture.
    void Ctor();
    // The only place in this class that takes the friend flag and the state; name, ID and image
    // can also be replaced later through their setters.
    void Ctor(Transil::String* name, Transil::String* id, bool friendFlag, UserState state, Texture2D* image);
    Transil::String* ToStringImpl();  // id - name - friend - state
    void SetUserName(Transil::String* name) { m_UserName = name; }
    void SetUserID(Transil::String* id) { m_ID = id; }
    void SetImage(Texture2D* image) { m_Image = image; }
    Transil::String* get_userName() { return m_UserName; }
    Transil::String* get_id() { return m_ID; }
    bool get_isFriend() { return m_IsFriend; }
    UserState get_state() { return m_State; }
    Texture2D* get_image() { return m_Image; }
};

// Declares no text form of its own, so ToStringImpl is the inherited one and shows neither the
// friends nor the two flags added here.
struct LocalUser : UserProfile {
    TRANSIL_CLASS(LocalUser);
    using Profiles = Transil::Array<UserProfile*>*;
    TRANSIL_DECLARE_FIELD(Profiles, m_Friends, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Authenticated, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Underage, .Flags(Transil::kFieldPrivate));

    void Ctor();
    // Keeps the array itself, not a copy: a later change to an element shows through get_friends.
    void SetFriends(Profiles friends) { m_Friends = friends; }
    // Sets this flag alone; name, ID and friends stay as they were, so a change of player has to
    // update those separately.
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    void SetUnderage(bool value) { m_Underage = value; }
    Profiles get_friends() { return m_Friends; }
    bool get_authenticated() { return m_Authenticated; }
    bool get_underage() { return m_Underage; }
};

struct Achievement : Transil::Object {
    TRANSIL_CLASS(Achievement);
    // Stored apart from the percentage and never derived from it in this class.
    TRANSIL_DECLARE_FIELD(bool, m_Completed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Hidden, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::DateTime, m_LastReportedDate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Id, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(double, m_PercentCompleted, .Flags(Transil::kFieldPrivate));

    // The full form is the only one that takes the completed and hidden flags and the report date,
    // none of which has a setter.
    void Ctor(Transil::String* id, double percentCompleted, bool completed, bool hidden,
              Transil::DateTime lastReportedDate);
    // Not completed, not hidden, the earliest date.
    void Ctor(Transil::String* id, double percentCompleted);
    // "unknown", 0 percent.
    void Ctor();
    Transil::String* ToStringImpl();
    Transil::String* get_id() { return m_Id; }
    void set_id(Transil::String* value) { m_Id = value; }
    double get_percentCompleted() { return m_PercentCompleted; }
    // Changes the percentage only. After set_percentCompleted(100.0), get_completed still answers
    // what Ctor stored, and the last reported date does not move.
    void set_percentCompleted(double value) { m_PercentCompleted = value; }
    bool get_completed() { return m_Completed; }
    bool get_hidden() { return m_Hidden; }
    Transil::DateTime get_lastReportedDate() { return m_LastReportedDate; }
};

// The descriptive side of an achievement, without any progress; it carries an ID just as
// Achievement does. Only the image and the ID have setters.
struct AchievementDescription : Transil::Object {
    TRANSIL_CLASS(AchievementDescription);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Title, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Texture2D*, m_Image, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_AchievedDescription, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_UnachievedDescription, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Hidden, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Points, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Id, .Flags(Transil::kFieldPrivate));

    void Ctor(Transil::String* id, Transil::String* title, Texture2D* image, Transil::String* achievedDescription,
              Transil::String* unachievedDescription, bool hidden, int32_t points);
    Transil::String* ToStringImpl();
    // Lets the picture be put in after the description has been built; the pointer is stored
    // without a null check.
    void SetImage(Texture2D* image) { m_Image = image; }
    Transil::String* get_id() { return m_Id; }
    void set_id(Transil::String* value) { m_Id = value; }
    Transil::String* get_title() { return m_Title; }
    Texture2D* get_image() { return m_Image; }
    Transil::String* get_achievedDescription() { return m_AchievedDescription; }
    Transil::String* get_unachievedDescription() { return m_UnachievedDescription; }
    bool get_hidden() { return m_Hidden; }
    int32_t get_points() { return m_Points; }
};

struct Score : Transil::Object {
    TRANSIL_CLASS(Score);
    TRANSIL_DECLARE_FIELD(Transil::DateTime, m_Date, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_FormattedValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_UserID, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Rank, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_LeaderboardID, .Flags(Transil::kFieldPrivate));
    // 64 bits wide, so a score may exceed the int32_t range that holds for the rank.
    TRANSIL_DECLARE_FIELD(int64_t, m_Value, .Flags(Transil::kFieldPrivate));

    // Takes the formatted text beside the number: the two are independent, and nothing in the
    // accessors keeps them in step.
    void Ctor(Transil::String* leaderboardID, int64_t value, Transil::String* userID, Transil::DateTime date,
              Transil::String* formattedValue, int32_t rank);
    // User "0", now, no formatted value, rank -1.
    void Ctor(Transil::String* leaderboardID, int64_t value);
    Transil::String* ToStringImpl();
    Transil::String* get_leaderboardID() { return m_LeaderboardID; }
    void set_leaderboardID(Transil::String* value) { m_LeaderboardID = value; }
    int64_t get_value() { return m_Value; }
    // Replaces the raw number only; formatted value, rank and date keep what Ctor gave them.
    void set_value(int64_t value) { m_Value = value; }
    Transil::DateTime get_date() { return m_Date; }
    Transil::String* get_formattedValue() { return m_FormattedValue; }
    Transil::String* get_userID() { return m_UserID; }
    int32_t get_rank() { return m_Rank; }
};

// The id, scopes and range have public setters in the get_/set_ style, while the results arrive
// through SetScores, SetLocalUserScore, SetMaxRange and SetTitle. Changing the question does not
// clear an earlier answer.
struct Leaderboard : Transil::Object {
    TRANSIL_CLASS(Leaderboard);
    using Scores = Transil::Array<Score*>*;
    using Strings = Transil::Array<Transil::String*>*;
    TRANSIL_DECLARE_FIELD(bool, m_Loading, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Score*, m_LocalUserScore, .Flags(Transil::kFieldPrivate));
    // Unsigned, unlike the int32_t members of Range, so a comparison between them needs care with
    // negative values.
    TRANSIL_DECLARE_FIELD(uint32_t, m_MaxRange, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Scores, m_Scores, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Title, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Strings, m_UserIDs, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Id, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(UserScope, m_UserScope, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Range, m_Range, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TimeScope, m_TimeScope, .Flags(Transil::kFieldPrivate));

    // "Invalid", range (1, 10), global, all time, no scores, an empty user filter.
    void Ctor();
    Transil::String* ToStringImpl();
    // Returns the stored array itself, so writing to its elements changes the leaderboard's
    // filter.
    Strings GetUserFilter() { return m_UserIDs; }
    void SetLocalUserScore(Score* score) { m_LocalUserScore = score; }
    void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
    void SetScores(Scores scores) { m_Scores = scores; }
    void SetTitle(Transil::String* title) { m_Title = title; }
    bool get_loading() { return m_Loading; }
    Transil::String* get_id() { return m_Id; }
    void set_id(Transil::String* value) { m_Id = value; }
    UserScope get_userScope() { return m_UserScope; }
    void set_userScope(UserScope value) { m_UserScope = value; }
    // Returns a copy: changing its from or count leaves the leaderboard as it is until the value
    // is handed back through set_range.
    Range get_range() { return m_Range; }
    void set_range(Range value) { m_Range = value; }
    TimeScope get_timeScope() { return m_TimeScope; }
    void set_timeScope(TimeScope value) { m_TimeScope = value; }
    Score* get_localUserScore() { return m_LocalUserScore; }
    uint32_t get_maxRange() { return m_MaxRange; }
    Scores get_scores() { return m_Scores; }
    Transil::String* get_title() { return m_Title; }
};

}  // namespace Impl
}  // namespace VexilEngine::SocialPlatforms
