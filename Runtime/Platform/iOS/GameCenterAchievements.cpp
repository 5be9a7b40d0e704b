// Achievements with their descriptions and images, the report cache, scores and leaderboards, and the kit's
// two screens. As in GameCenter.cpp, completion handlers only hand what the kit answered to the result queue;
// the report cache, the leaderboards' owners, the banner flag and the screens' wrappers are the main
// thread's alone, so none of them needs a lock.
#include "Runtime/Platform/iOS/GameCenter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"
#include "Runtime/Platform/iOS/Internal/GameCenterInternal.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/ScriptingAPI/GameCenterRecords.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include "Platform/Transil/Object.h"
#include "Platform/iOS/GameKit.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <map>

namespace {

using AchievementList = std::vector<std::shared_ptr<iOS::GKAchievement>>;
using ReportCache = std::map<std::string, std::shared_ptr<iOS::GKAchievement>>;

// Absent until the first load of the achievements built it; cleared by a reset, whose achievements it no
// longer describes.
std::unique_ptr<ReportCache> s_AchievementReportCache;
// Read when an achievement object is made for an identifier the report cache lacks. Objects
// already in the cache, including those the service returned, keep the banner setting they have
// when the flag changes later.
bool s_ShowDefaultBanner = false;

// The script GcLeaderboard objects whose results are on their way, by key.
std::map<UInt32, ScriptingGCHandle> s_Owners;
// Starts at 1 so that 0 can mean "no owner": key 0 is not in the map, and looking it up or
// releasing it does nothing.
UInt32 s_NextOwner = 1;

// Turns a script object into a number that a completion handler can carry to another thread. The
// GC handle behind the key stays in the main thread's map and keeps the object alive until
// ReleaseOwner. Null gives 0 and makes no handle.
UInt32 KeepOwner(ScriptingObjectPtr owner)
{
    if (owner == nullptr)
        return 0;
    const UInt32 key = s_NextOwner++;
    // Keys count up instead of being recycled when an owner goes, so a late result for a released
    // owner finds nothing rather than the object that was set after it.
    s_Owners[key] = ScriptingGCHandleNew(owner);
    return key;
}

// Null means that the owner was released while its result was on its way; the caller then drops
// the result for it.
ScriptingObjectPtr OwnerOf(UInt32 key)
{
    auto found = s_Owners.find(key);
    return found != s_Owners.end() ? ScriptingGCHandleGetTarget(found->second) : nullptr;
}

// May be called twice for one key: the arriving result and GcLeaderboardNative::Release both do
// so, in either order. The first call frees the handle and erases the entry, the second finds
// none, so the handle is freed once.
void ReleaseOwner(UInt32 key)
{
    auto found = s_Owners.find(key);
    if (found == s_Owners.end())
        return;
    ScriptingGCHandleFree(found->second);
    s_Owners.erase(found);
}

const CommonScriptingClasses* CommonClasses()
{
    TransilManager* manager = GetTransilManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// The class is named by a pointer to member because the table of common classes can be read only
// after the manager is known to exist. Without a manager the result is null, which the loops that
// fill records test for.
ScriptingArrayPtr NewRecordArray(ScriptingClassPtr CommonScriptingClasses::*slot, SInt32 length)
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? ScriptingArrayNew(common->*slot, length) : nullptr;
}

// A date as the platform describes it: "2026-12-16 21:51:12 +0000".
std::string DescribeDate(double secondsSince1970)
{
    const time_t seconds = time_t(secondsSince1970);
    struct tm parts;
    // Broken down in UTC, which is what makes the literal +0000 in the format true; local time
    // here would print a wrong offset.
    gmtime_r(&seconds, &parts);
    // The text takes 25 characters and its terminator, so 40 leaves room to spare. strftime leaves
    // the buffer's content unspecified when the result does not fit.
    char text[40];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

// Replaces the whole cache with the service's list. An empty list still makes a cache, and that
// differs from none: it says the achievements were loaded and nothing is reported yet, so
// ReportProgress does not load them again. If an identifier came twice, the later entry would win.
void FillCache(const AchievementList& achievements)
{
    s_AchievementReportCache = std::make_unique<ReportCache>();
    for (const std::shared_ptr<iOS::GKAchievement>& achievement : achievements)
        (*s_AchievementReportCache)[achievement->Identifier()] = achievement;
}

// Needs the cache to exist: ReportProgress calls it directly when there is one, otherwise from the
// delivery that has just made sure of it. The cache is raised to the new progress before the
// service answers and put back if the report fails.
void ReportProgressWithCache(double progress, const std::string& identifier)
{
    std::shared_ptr<iOS::GKAchievement> achievement;
    double previous = 0.0;
    auto found = s_AchievementReportCache->find(identifier);
    if (found != s_AchievementReportCache->end()) {
        previous = found->second->PercentComplete();
        // Progress only goes up. With 50 in the cache a report of 40 or 50 stops here and one of
        // 60 goes out; with 100 nothing more does. The request still gets its one final result,
        // without a call to the service.
        if (previous >= 100.0 || previous >= progress) {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        achievement = found->second;
    } else {
        ConsolePrintf("Looking for %s, cache count is %zu\n", identifier.c_str(), s_AchievementReportCache->size());
        // The service lists no progress for this identifier, so previous stays 0.0 and the
        // comparison above is not made: a first report goes out even when its progress is 0.
        achievement = std::make_shared<iOS::GKAchievement>(identifier);
        if (GameCenter::SystemVersionAtLeast("5.0"))
            achievement->SetShowsCompletionBanner(s_ShowDefaultBanner);
        (*s_AchievementReportCache)[achievement->Identifier()] = achievement;
    }
    // Set before the answer is known, so that a second report made meanwhile is compared with this
    // one. With 50 in the cache and 60 on its way, another 60 is held back and 80 goes out.
    achievement->SetPercentComplete(progress);
    // The handler shares ownership of the achievement: a reset can drop the cache while the report
    // is under way, and the object must outlive that.
    achievement->ReportAchievementWithCompletionHandler([achievement, previous, progress](iOS::GKErrorPtr error) {
        if (error != nullptr) {
            // The cache must not claim progress the service never took, or every later report of it would
            // be held back as already sent.
            QueueGameCenterDelivery([achievement, previous, progress] {
                // Goes back only if no later report has changed the value. Say 50 went to 60 and
                // then to 80 before the first answer: a failure of 60 finds 80 and leaves it,
                // while a failure of 80 restores 60.
                if (achievement->PercentComplete() == progress)
                    achievement->SetPercentComplete(previous);
            });
        }
        // Queued after the rollback, so a script that reports again on hearing the failure is
        // compared with the restored progress and not held back.
        QueueGameCenterCallback("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

// Makes script strings, so it runs in deliveries on the main thread and not in the kit's handlers.
void ScoreDataFromGKScore(const iOS::GKScore& score, VexilEngine::GcScoreData& record)
{
    // The 64-bit value travels as two 32-bit halves, taken from the unsigned form so that the
    // shift brings in zeros. 5000000000 becomes low 705032704 and high 1; -1 becomes -1 in both.
    const UInt64 value = UInt64(score.value);
    record.m_Category = static_cast<Transil::String*>(GameCenter::ScriptStringOrNull(score.category));
    record.m_ValueLow = SInt32(UInt32(value & 0xffffffffu));
    record.m_ValueHigh = SInt32(UInt32(value >> 32));
    record.m_Date = SInt32(score.date);
    record.m_FormattedValue = static_cast<Transil::String*>(GameCenter::ScriptStringOrNull(score.formattedValue));
    record.m_PlayerID = static_cast<Transil::String*>(GameCenter::ScriptStringOrNull(score.playerID));
    record.m_Rank = score.rank;
}

// Calls an instance method of the owner by name. Checked: only when the arguments match the method's.
void InvokeOwner(ScriptingObjectPtr owner, const char* methodName, ScriptingInvocation& invocation, bool checked)
{
    invocation.method =
        FindScriptingMethod(ScriptingObjectGetClass(owner), methodName, -1, kScriptingMethodInstanceOnly);
    invocation.object = owner;
    // An owner whose class lacks the method is passed over silently, and the caller's remaining
    // calls still run.
    if (invocation.method == nullptr)
        return;
    if (checked)
        invocation.InvokeChecked();
    else
        invocation.Invoke();
}

// Passes on what the kit filled in on the leaderboard during the load, so it is called after a
// load without error. The local player's score is sent only when there is one; the other two calls
// are made either way.
void SetLeaderboardDetails(const iOS::GKLeaderboard& leaderboard, ScriptingObjectPtr owner)
{
    if (std::shared_ptr<const iOS::GKScore> local = leaderboard.LocalPlayerScore()) {
        VexilEngine::GcScoreData record{};
        ScoreDataFromGKScore(*local, record);
        ScriptingInvocation invocation;
        invocation.arguments.AddStruct(&record);
        InvokeOwner(owner, "SetLocalScore", invocation, false);
    }
    const CommonScriptingClasses* common = CommonClasses();
    // The range goes to the script method as an object, so the number is copied into a boxed
    // UInt32 made from the runtime's own class.
    ScriptingObjectPtr box = common != nullptr ? ScriptingObjectNew(common->m_System_UInt32) : nullptr;
    if (box != nullptr) {
        const UInt32 maxRange = leaderboard.MaxRange();
        std::memcpy(Transil::UnboxAddress(static_cast<Transil::Object*>(box)), &maxRange, sizeof(maxRange));
    }
    ScriptingInvocation maxRange;
    maxRange.arguments.AddObject(box);
    InvokeOwner(owner, "SetMaxRange", maxRange, false);
    ScriptingInvocation title;
    title.arguments.AddString(leaderboard.Title().c_str());
    InvokeOwner(owner, "SetTitle", title, false);
}

// Loads the leaderboard's scores. For a GcLeaderboard (fromObject) the owner gets the scores and details and
// GameCenterPlatform the queued result; otherwise GameCenterPlatform gets the scores.
void RequestScores(std::shared_ptr<iOS::GKLeaderboard> leaderboard, UInt32 owner, bool fromObject)
{
    // The reference is taken before the shared pointer moves into the handler. Calling through the
    // pointer in the same expression could read it after the move; the object itself stays alive
    // because the handler now owns it.
    iOS::GKLeaderboard& request = *leaderboard;
    request.LoadScoresWithCompletionHandler(
        [leaderboard = std::move(leaderboard), owner, fromObject](
            std::shared_ptr<const std::vector<iOS::GKScore>> scores, iOS::GKErrorPtr error) {
            // The shared pointers are copied into the delivery, so the leaderboard and its scores
            // outlive the kit's handler until the main thread has read them.
            QueueGameCenterDelivery([leaderboard, owner, fromObject, scores, error] {
                const SInt32 count = error == nullptr && scores != nullptr ? SInt32(scores->size()) : 0;
                // Made on failure too, with length 0, so that ScoreLoaderCallbackWrapper is still
                // called and the request ends.
                ScriptingArrayPtr array = NewRecordArray(&CommonScriptingClasses::m_GcScoreData, count);
                if (error != nullptr) {
                    ConsolePrintf("Failed to load scores %s\n", error->localizedDescription.c_str());
                } else {
                    // The count only: the scores carry other players' identifiers, which stay out of the log.
                    ConsolePrintf("Loaded %d scores\n", int(count));
                    for (SInt32 i = 0; i < count && array != nullptr; ++i)
                        ScoreDataFromGKScore((*scores)[size_t(i)],
                                             *static_cast<VexilEngine::GcScoreData*>(ScriptingArrayElementAddress(
                                                 array, i, sizeof(VexilEngine::GcScoreData))));
                }
                // Requests for GameCenterPlatform come with owner 0, so leaving here skips no
                // release.
                if (!fromObject) {
                    InvokeGameCenterCallbackArray("ScoreLoaderCallbackWrapper", array);
                    return;
                }
                // After an error the owner's methods are not called, so it keeps the scores it had
                // and learns of the failure through LeaderboardCallbackWrapper.
                if (error == nullptr) {
                    if (ScriptingObjectPtr target = OwnerOf(owner)) {
                        ScriptingInvocation setScores;
                        setScores.arguments.AddArray(array);
                        InvokeOwner(target, "SetScores", setScores, true);
                        SetLeaderboardDetails(*leaderboard, target);
                    }
                }
                // Outside the error test on purpose: a failed load must free the handle as well,
                // or the script object would stay alive with no result left to wait for.
                ReleaseOwner(owner);
            });
            // Queued after the delivery above, so the owner already has its scores and details
            // when the scripts hear that the load succeeded.
            if (fromObject)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", error == nullptr ? 1 : 0);
        });
}

// The kit's achievement screen's delegate; one shared instance while a screen is up.
class AchievementWrapper : public iOS::GKAchievementViewControllerDelegate {
public:
    void ShowAchievementsUI();
    void AchievementViewControllerDidFinish(iOS::GKAchievementViewController& controller) override;

private:
    // The controller of the latest request; m_Presented holds it too, together with the earlier
    // ones.
    std::shared_ptr<iOS::GKAchievementViewController> m_AchievementsView;
    // Every controller presented stays alive until the screen finished: the root controller still shows
    // the ones a later request replaced.
    std::vector<std::shared_ptr<iOS::GKAchievementViewController>> m_Presented;
};

class LeaderboardWrapper : public iOS::GKLeaderboardViewControllerDelegate {
public:
    // A null category shows the default leaderboard, in its own time scope.
    void ShowLeaderboardUI(const char* category, SInt32 timeScope);
    void LeaderboardViewControllerDidFinish(iOS::GKLeaderboardViewController& controller) override;

private:
    std::shared_ptr<iOS::GKLeaderboardViewController> m_LeaderboardController;
    std::vector<std::shared_ptr<iOS::GKLeaderboardViewController>> m_Presented;
};

// Empty until a screen is asked for, and again as soon as one finished. A request made while a
// screen is up reuses the wrapper, which then stays the delegate of both controllers.
std::unique_ptr<AchievementWrapper> s_AchievementWrapper;
std::unique_ptr<LeaderboardWrapper> s_LeaderboardWrapper;

// A finished screen's wrapper goes at the next drain: it is still running inside its controller's call.
template <class Wrapper>
void ReleaseLater(std::unique_ptr<Wrapper>& shared)
{
    // Ownership leaves the global at once, though the object lives on. A screen asked for before
    // the next drain therefore gets a new wrapper, not the one about to go.
    std::shared_ptr<Wrapper> finished(shared.release());
    // The delivery does nothing when run; it exists to hold the last reference, and the wrapper is
    // destroyed with it.
    QueueGameCenterDelivery([finished] {});
}

void AchievementWrapper::ShowAchievementsUI()
{
    if (GameCenter::AchievementViewControllerClass() == nullptr) {
        m_AchievementsView = nullptr;
        return;
    }
    m_AchievementsView = std::make_shared<iOS::GKAchievementViewController>();
    // The hook below receives a bare pointer, so this list is what keeps the controller alive
    // while it is shown.
    m_Presented.push_back(m_AchievementsView);
    // Set before presenting, so that the finish reaches this wrapper. The delegate is a plain
    // pointer to it, which is why the wrapper has to outlive the controller's call.
    m_AchievementsView->SetAchievementDelegate(this);
    GetPlatformGameCenterHooks().presentViewController(m_AchievementsView.get());
}

void AchievementWrapper::AchievementViewControllerDidFinish(iOS::GKAchievementViewController&)
{
    // A second finish, from an earlier controller of the same wrapper, finds the global empty or
    // holding a newer wrapper and leaves it alone.
    if (s_AchievementWrapper.get() == this)
        ReleaseLater(s_AchievementWrapper);
    // Members may still be used here: the wrapper was handed to the queue, not destroyed, and the
    // queue is drained later on this same thread.
    GetPlatformGameCenterHooks().dismissPresentedViewController();
}

void LeaderboardWrapper::ShowLeaderboardUI(const char* category, SInt32 timeScope)
{
    if (GameCenter::LeaderboardViewControllerClass() == nullptr) {
        m_LeaderboardController = nullptr;
        return;
    }
    m_LeaderboardController = std::make_shared<iOS::GKLeaderboardViewController>();
    m_Presented.push_back(m_LeaderboardController);
    m_LeaderboardController->SetLeaderboardDelegate(this);
    // An empty category is not null: it still counts as given, and the time scope is applied with
    // it.
    if (category != nullptr) {
        m_LeaderboardController->category = category;
        m_LeaderboardController->timeScope = timeScope;
    }
    GetPlatformGameCenterHooks().presentViewController(m_LeaderboardController.get());
}

void LeaderboardWrapper::LeaderboardViewControllerDidFinish(iOS::GKLeaderboardViewController&)
{
    if (s_LeaderboardWrapper.get() == this)
        ReleaseLater(s_LeaderboardWrapper);
    GetPlatformGameCenterHooks().dismissPresentedViewController();
}

}  // namespace

namespace GameCenter {

void LoadAchievementDescriptions()
{
    if (AchievementDescriptionClass() == nullptr) {
        // No kit: the scripts hear the same as after a failed load.
        QueueGameCenterCallback("ClearAchievementDescriptions", 0);
        // Follows a clear with count 0, so the scripts end with an empty list and a finished
        // request.
        QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
        return;
    }
    iOS::GKAchievementDescription::LoadAchievementDescriptionsWithCompletionHandler(
        [](std::shared_ptr<const std::vector<iOS::GKAchievementDescription>> descriptions, iOS::GKErrorPtr error) {
            if (error != nullptr || descriptions == nullptr) {
                // The text is copied out because the message is printed later, from the delivery.
                const std::string text = error != nullptr ? error->localizedDescription : std::string();
                QueueGameCenterDelivery(
                    [text] { ConsolePrintf("Failed to load achievement descriptions %s\n", text.c_str()); });
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
                return;
            }
            const SInt32 count = SInt32(descriptions->size());
            QueueGameCenterDelivery([descriptions, count] {
                // The clear carries the count and comes before the records, which are then set by
                // index; the images use the same indices.
                InvokeGameCenterCallbackInt("ClearAchievementDescriptions", count);
                for (SInt32 i = 0; i < count; ++i) {
                    const iOS::GKAchievementDescription& d = (*descriptions)[size_t(i)];
                    VexilEngine::GcAchievementDescriptionData record{};
                    record.m_Identifier = static_cast<Transil::String*>(ScriptStringOrNull(d.identifier));
                    record.m_Title = static_cast<Transil::String*>(ScriptStringOrNull(d.title));
                    record.m_AchievedDescription =
                        static_cast<Transil::String*>(ScriptStringOrNull(d.achievedDescription));
                    record.m_UnachievedDescription =
                        static_cast<Transil::String*>(ScriptStringOrNull(d.unachievedDescription));
                    record.m_Hidden = d.hidden ? 1 : 0;
                    record.m_Points = d.maximumPoints;
                    InvokeGameCenterCallbackRecordIndex("SetAchievementDescription", &record, i);
                }
            });
            // With no descriptions no image handler would run, and the trigger those handlers send
            // would not come.
            if (count == 0) {
                QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
                return;
            }
            // The batch's own counter: an image that failed still counts, so the trigger always comes.
            auto finished = std::make_shared<std::atomic<SInt32>>(0);
            for (SInt32 i = 0; i < count; ++i) {
                (*descriptions)[size_t(i)].LoadImageWithCompletionHandler(
                    [finished, i, count](iOS::GKImagePtr image, iOS::GKErrorPtr imageError) {
                        // An image that failed is left out and its description stands without one;
                        // the load as a whole goes on.
                        if (imageError == nullptr && image != nullptr) {
                            QueueGameCenterDelivery([image, i] {
                                InvokeGameCenterCallbackObjectIndex("SetAchievementDescriptionImage",
                                                                    TextureFromUIImage(*image), i);
                            });
                        }
                        // Counted after the image is queued, so the trigger lands behind every
                        // image. With three descriptions the handlers see 1, 2 and 3 in whatever
                        // order they finish, and the one that sees 3 queues it. The counter is
                        // atomic because handlers may run at the same time.
                        if (finished->fetch_add(1) + 1 == count)
                            QueueGameCenterCallbackNoArgument("TriggerAchievementDescriptionCallback");
                    });
            }
        });
}

void LoadAchievements()
{
    if (AchievementClass() == nullptr) {
        // Called directly and not queued: this is already the main thread, so the scripts hear the
        // empty answer before LoadAchievements returns.
        InvokeGameCenterCallbackArray("AchievementCallbackWrapper",
                                      NewRecordArray(&CommonScriptingClasses::m_GcAchievementData, 0));
        return;
    }
    iOS::GKAchievement::LoadAchievementsWithCompletionHandler(
        [](std::shared_ptr<const AchievementList> achievements, iOS::GKErrorPtr error) {
            QueueGameCenterDelivery([achievements, error] {
                if (error != nullptr || achievements == nullptr) {
                    ConsolePrintf("Failed to load achievements %s\n",
                                  error != nullptr ? error->localizedDescription.c_str() : "");
                    InvokeGameCenterCallbackArray("AchievementCallbackWrapper",
                                                  NewRecordArray(&CommonScriptingClasses::m_GcAchievementData, 0));
                    return;
                }
                const SInt32 count = SInt32(achievements->size());
                ScriptingArrayPtr array = NewRecordArray(&CommonScriptingClasses::m_GcAchievementData, count);
                // Filled before the scripts are called, so that progress reported from inside
                // their callback finds the cache and needs no load of its own. The cache shares
                // these achievement objects with the list.
                FillCache(*achievements);
                for (SInt32 i = 0; i < count; ++i) {
                    const iOS::GKAchievement& a = *(*achievements)[size_t(i)];
                    ConsolePrintf("Nr %d: %s - %d - %s\n", int(i), a.Identifier().c_str(), a.IsCompleted() ? 1 : 0,
                                  DescribeDate(a.LastReportedDate()).c_str());
                    // Goes on instead of leaving the loop, so each achievement is still logged
                    // when there is no array to fill.
                    if (array == nullptr)
                        continue;
                    auto& record = *static_cast<VexilEngine::GcAchievementData*>(
                        ScriptingArrayElementAddress(array, i, sizeof(VexilEngine::GcAchievementData)));
                    record.m_Identifier = static_cast<Transil::String*>(ScriptStringOrNull(a.Identifier()));
                    record.m_PercentCompleted = a.PercentComplete();
                    record.m_Completed = a.IsCompleted() ? 1 : 0;
                    record.m_Hidden = a.IsHidden() ? 1 : 0;
                    record.m_LastReportedDate = SInt32(a.LastReportedDate());
                }
                InvokeGameCenterCallbackArray("AchievementCallbackWrapper", array);
            });
        });
}

void ReportProgress(const char* identifier, double progress)
{
    // Copied because the handler below may run after this call returned, when the caller's text
    // may be gone. Null reads as an empty identifier.
    const std::string id = identifier != nullptr ? identifier : "";
    if (AchievementClass() == nullptr) {
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    if (s_AchievementReportCache != nullptr) {
        ReportProgressWithCache(progress, id);
        return;
    }
    // The first report loads the achievements to learn what the service already has, then goes
    // through the cache like later ones. A failed load builds no cache, so the next report tries
    // again.
    iOS::GKAchievement::LoadAchievementsWithCompletionHandler(
        [id, progress](std::shared_ptr<const AchievementList> achievements, iOS::GKErrorPtr error) {
            if (error != nullptr || achievements == nullptr) {
                // Nothing was reported, and the scripts hear so.
                QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                return;
            }
            QueueGameCenterDelivery([achievements, id, progress] {
                // Another load may have built the cache in the meantime. If 30 and then 60 are
                // reported before there is one, both load; the first delivery fills it and raises
                // it to 30, and the second must keep that instead of putting the older list back.
                if (s_AchievementReportCache == nullptr)
                    FillCache(*achievements);
                ReportProgressWithCache(progress, id);
            });
        });
}

void ResetAllAchievements()
{
    if (AchievementClass() == nullptr) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", 0);
        return;
    }
    // The cached progress no longer holds once the service forgot it: the next report loads it again.
    s_AchievementReportCache.reset();
    iOS::GKAchievement::ResetAchievementsWithCompletionHandler([](iOS::GKErrorPtr error) {
        // After a failed reset the service's progress still stands, so a cache built meanwhile is
        // kept.
        if (error == nullptr)
            QueueGameCenterDelivery([] { s_AchievementReportCache.reset(); });  // a load that crossed the reset
        QueueGameCenterCallback("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
    });
}

void SetShowDefaultAchievementBanner(bool show) { s_ShowDefaultBanner = show; }

void ReportScore(SInt64 score, const char* category)
{
    if (ScoreClass() == nullptr) {
        QueueGameCenterCallback("ScoreCallbackWrapper", 0);
        return;
    }
    iOS::GKScore report(category != nullptr ? category : "");
    report.value = score;
    report.ReportScoreWithCompletionHandler(
        [](iOS::GKErrorPtr error) { QueueGameCenterCallback("ScoreCallbackWrapper", error == nullptr ? 1 : 0); });
}

void LoadScores(const char* category)
{
    if (LeaderboardClass() == nullptr) {
        InvokeGameCenterCallbackArray("ScoreLoaderCallbackWrapper",
                                      NewRecordArray(&CommonScriptingClasses::m_GcScoreData, 0));
        return;
    }
    auto leaderboard = std::make_shared<iOS::GKLeaderboard>();
    leaderboard->category = category != nullptr ? category : "";
    leaderboard->timeScope = iOS::kGKLeaderboardTimeScopeAllTime;
    leaderboard->range = iOS::GKRange{1, 1};
    // Owner 0 and fromObject false: the scores go to GameCenterPlatform, and a failure reaches it
    // as an empty array.
    RequestScores(std::move(leaderboard), 0, false);
}

void ShowAchievementsUI()
{
    if (s_AchievementWrapper == nullptr)
        s_AchievementWrapper = std::make_unique<AchievementWrapper>();
    s_AchievementWrapper->ShowAchievementsUI();
}

void ShowLeaderboardUI()
{
    if (s_LeaderboardWrapper == nullptr)
        s_LeaderboardWrapper = std::make_unique<LeaderboardWrapper>();
    // The time scope is passed only to fill the parameter; with a null category the controller
    // keeps its own.
    s_LeaderboardWrapper->ShowLeaderboardUI(nullptr, iOS::kGKLeaderboardTimeScopeAllTime);
}

void ShowSpecificLeaderboardUI(const char* category, SInt32 timeScope)
{
    if (s_LeaderboardWrapper == nullptr)
        s_LeaderboardWrapper = std::make_unique<LeaderboardWrapper>();
    // Null becomes an empty category here, because passing it on would select the default
    // leaderboard and drop the caller's time scope.
    s_LeaderboardWrapper->ShowLeaderboardUI(category != nullptr ? category : "", timeScope);
}

void ResetAchievementsForTests()
{
    s_AchievementReportCache.reset();
    s_ShowDefaultBanner = false;
    // The handles are freed one by one first: clearing the map would only forget them, and their
    // script objects would stay alive.
    for (auto& owner : s_Owners)
        ScriptingGCHandleFree(owner.second);
    s_Owners.clear();
    s_AchievementWrapper.reset();
    s_LeaderboardWrapper.reset();
}

}  // namespace GameCenter

GcLeaderboardNative::~GcLeaderboardNative() { Release(); }

void GcLeaderboardNative::Clear() { Release(); }

void GcLeaderboardNative::CreateLeaderboard()
{
    // Replaces an earlier leaderboard but leaves the owner as it is. Without the kit's class the
    // member stays null, and LoadScores takes that as a failed load.
    m_Leaderboard = GameCenter::LeaderboardClass() != nullptr ? std::make_shared<iOS::GKLeaderboard>() : nullptr;
}

void GcLeaderboardNative::CreateLeaderboardWithPlayerIDs(ScriptingArrayPtr playerIDs)
{
    m_Leaderboard = GameCenter::LeaderboardClass() != nullptr
                        ? std::make_shared<iOS::GKLeaderboard>(GameCenter::NSArrayFromScriptStrings(playerIDs))
                        : nullptr;
}

// Drops the previous owner first, so results still on their way to it find its key gone. Passing
// null just ends the ownership.
void GcLeaderboardNative::SetOwner(ScriptingObjectPtr owner)
{
    ReleaseOwner(m_Owner);
    m_Owner = KeepOwner(owner);
}

// Call SetOwner before this: the request carries the key held at this moment. The results release
// that key when they arrive, so a further load needs SetOwner again for its scores to reach the
// object.
void GcLeaderboardNative::LoadScores(const char* category, SInt32 rangeStart, SInt32 rangeLength, SInt32 playerScope,
                                     SInt32 timeScope)
{
    if (m_Leaderboard == nullptr) {
        // No kit (or no leaderboard made): the owner's load is over, and failed.
        ReleaseOwner(m_Owner);
        m_Owner = 0;
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    m_Leaderboard->category = category != nullptr ? category : "";
    m_Leaderboard->timeScope = timeScope;
    m_Leaderboard->playerScope = playerScope;
    // The kit's range is unsigned, from rank 1: a negative start or length from a script asks for nothing.
    m_Leaderboard->range =
        iOS::GKRange{UInt32(std::max<SInt32>(rangeStart, 0)), UInt32(std::max<SInt32>(rangeLength, 0))};
    // The results release the owner once they reached it; Release before that keeps them from it.
    RequestScores(m_Leaderboard, m_Owner, true);
}

// False without a leaderboard, so it can be asked before one is made and after Release.
bool GcLeaderboardNative::IsLoading() const { return m_Leaderboard != nullptr && m_Leaderboard->IsLoading(); }

void GcLeaderboardNative::Release()
{
    // Drops this object's share only. A request under way holds its own, runs to its end and still
    // sends LeaderboardCallbackWrapper.
    m_Leaderboard.reset();
    ReleaseOwner(m_Owner);
    // Back to "none", so that Clear followed by the destructor releases nothing twice.
    m_Owner = 0;
}
