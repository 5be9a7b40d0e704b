/*
 * Simulates the GameKit service in memory: tests set its data, failures and delays through
 * GameKitSimulation, and the GK classes answer from them. A request reads its outcome at the call
 * and posts a job, and the job later reads or changes the shared Service under s_Lock and calls
 * the completion handler on the service's one thread. Handlers run with the lock released, so they
 * may call back into the API. Shutdown lets the posted jobs finish before it resets the data, and
 * WaitUntilIdle lets a test wait for them.
 */
#include "Platform/iOS/GameKit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <queue>
#include <thread>

namespace iOS {
namespace {

using Clock = std::chrono::steady_clock;
using Operation = GameKitSimulation::Operation;

// The service's thread: jobs run one at a time, earliest due first and, when due together, in the order they
// were asked for. Started by the first job after Install, stopped by Shutdown.
class HandlerThread {
public:
    // Starts the thread when none is running, which also covers the first job after a Stop. The
    // due time and sequence number are taken under the lock, so jobs with equal delays keep the
    // order of their calls. A negative delay counts as 0.
    void Post(int delayMilliseconds, std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Thread.joinable()) {
            m_Stopping = false;
            m_Thread = std::thread([this] { Run(); });
            m_ThreadId = m_Thread.get_id();
        }
        m_Jobs.push(Job{Clock::now() + std::chrono::milliseconds(std::max(delayMilliseconds, 0)), m_NextSequence++,
                        std::move(job)});
        m_Changed.notify_all();
    }

    // Waits for delayed jobs as well, and for the running one to return. A job must not call this:
    // m_Running stays true until that job is over, so the wait would not end.
    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Jobs.empty() && !m_Running; });
    }

    // Jobs already due still run; the thread then ends.
    void Stop()
    {
        WaitUntilIdle();
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Stopping = true;
            m_Changed.notify_all();
            // The thread is taken out under the lock but joined after its release, because Run
            // needs the lock to notice m_Stopping and return.
            thread.swap(m_Thread);
        }
        if (thread.joinable())
            thread.join();
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ThreadId = std::thread::id();
    }

    // Before the thread starts and after Stop the stored ID is the default one, which equals no
    // running thread's ID, so the answer is then false.
    bool IsCurrent()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_ThreadId == std::this_thread::get_id();
    }

private:
    struct Job {
        Clock::time_point due;
        uint64_t sequence;
        std::function<void()> run;
        // Reversed on purpose, as std::priority_queue hands out the greatest element. Of two jobs
        // due at 10 ms and 20 ms the first ranks greater, and with equal due times the lower
        // sequence number does.
        bool operator<(const Job& other) const  // the priority queue's top is the greatest
        {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            // Stopping is looked at only when the queue is empty, so a job posted in the meantime
            // still gets its turn.
            if (m_Jobs.empty()) {
                if (m_Stopping)
                    return;
                m_Changed.wait(lock);
                continue;
            }
            const Clock::time_point due = m_Jobs.top().due;
            if (Clock::now() < due) {
                // A new job or Stop can end this wait early. The loop then looks at the top again,
                // since the new job may be due sooner than the one waited for.
                m_Changed.wait_until(lock, due);
                continue;
            }
            // top() gives a const reference, and the cast allows a move instead of a copy. The
            // ordering uses due and sequence alone, so emptying run does not upset the heap before
            // the pop.
            std::function<void()> run = std::move(const_cast<Job&>(m_Jobs.top()).run);
            m_Jobs.pop();
            m_Running = true;
            // The job runs unlocked, which lets a handler post further requests or ask IsCurrent
            // without blocking on itself.
            lock.unlock();
            run();
            run = nullptr;  // whatever the job held goes before the service counts as idle
            lock.lock();
            m_Running = false;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::priority_queue<Job> m_Jobs;
    uint64_t m_NextSequence = 0;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
    // Kept apart from m_Thread, which Stop empties while the thread may still be finishing and
    // asking IsCurrent.
    std::thread::id m_ThreadId;
};

struct StoredPlayer {
    GKPlayer player;
    GKImagePtr photo;
};

struct StoredDescription {
    GKAchievementDescription description;
    GKImagePtr image;
};

struct StoredAchievement {
    double percent = 0.0;
    bool hidden = false;
    double lastReportedDate = 0.0;
};

// Nothing here sorts the scores: ranks follow the order in which AddScore appended them, so a test
// has to add the best one first.
struct StoredLeaderboard {
    std::string title;
    std::vector<GKScore> scores;  // best first
};

// Everything the tests set and the service answers from; guarded by its lock.
struct Service {
    bool installed = false;
    bool loaded = false;
    bool authenticated = false;
    bool underage = false;
    StoredPlayer localPlayer;
    std::vector<std::string> friends;
    std::vector<StoredPlayer> players;
    std::vector<StoredDescription> descriptions;
    // The map is sorted by identifier, so the vector beside it keeps the order in which
    // achievements first appeared. An identifier must be in both or in neither.
    std::map<std::string, StoredAchievement> achievements;
    std::vector<std::string> achievementOrder;
    std::map<std::string, StoredLeaderboard> leaderboards;
    std::vector<std::string> leaderboardOrder;
    double now = 0.0;
    // Indexed by Operation, with Count as the size. An empty text means that the operation
    // succeeds.
    std::string failures[size_t(Operation::Count)];
    int delays[size_t(Operation::Count)] = {};
    std::vector<GameKitSimulation::ReportedAchievement> reportedAchievements;
    std::vector<GKScore> reportedScores;
    int resetCount = 0;
    std::vector<std::string> scoreRequests;
};

// Guards s_Service. The mutex is not recursive, so it must be released before a handler is called
// or a function that locks it is used. Where GKLeaderboard's m_ResultLock is needed too, this one
// is taken first.
std::mutex s_Lock;
Service s_Service;

HandlerThread& Handlers()
{
    // Never destroyed: a handler may still be asked for while the process exits.
    static HandlerThread* const s_Handlers = new HandlerThread();
    return *s_Handlers;
}

// The call's error (null when it succeeds) and delay, read under the lock at the call.
struct CallOutcome {
    GKErrorPtr error;
    int delay = 0;
};

// Takes s_Lock itself, so it must be called without it. A failure or delay set after this point
// affects later calls and not the one being made.
CallOutcome OutcomeOf(Operation operation)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    CallOutcome outcome;
    const std::string& failure = s_Service.failures[size_t(operation)];
    if (!failure.empty())
        outcome.error = std::make_shared<GKError>(GKError{failure});
    outcome.delay = s_Service.delays[size_t(operation)];
    return outcome;
}

GKErrorPtr MakeError(const char* text) { return std::make_shared<GKError>(GKError{text}); }

// The caller must hold s_Lock, and keep it while using the result, which points into s_Service.
// The local player is found here only once authenticated, and among added players with the same ID
// the first one wins.
const StoredPlayer* FindPlayer(const std::string& playerID)
{
    if (s_Service.authenticated && s_Service.localPlayer.player.playerID == playerID)
        return &s_Service.localPlayer;
    for (const StoredPlayer& stored : s_Service.players)
        if (stored.player.playerID == playerID)
            return &stored;
    return nullptr;
}

// The caller must hold s_Lock.
bool IsFriend(const std::string& playerID)
{
    return std::find(s_Service.friends.begin(), s_Service.friends.end(), playerID) != s_Service.friends.end();
}

// A failure as set, a missing image as an error of its own, else the image.
void AnswerImage(const std::function<void(GKImagePtr, GKErrorPtr)>& handler, const GKErrorPtr& error,
                 const GKImagePtr& image, const char* missing)
{
    if (error != nullptr)
        handler(nullptr, error);
    else if (image == nullptr)
        handler(nullptr, MakeError(missing));
    else
        handler(image, nullptr);
}

// The outcome is fixed at the call, but the photo is looked up when the job runs, so a photo added
// during the delay is found. An unknown player and a player without a photo end in the same error.
void LoadPhotoOf(const std::string& playerID, std::function<void(GKImagePtr, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadPhoto);
    Handlers().Post(outcome.delay, [playerID, outcome, handler = std::move(handler)] {
        GKImagePtr photo;
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            if (const StoredPlayer* stored = FindPlayer(playerID))
                photo = stored->photo;
        }
        AnswerImage(handler, outcome.error, photo, "The requested photo is not available.");
    });
}

// The scopes are rolling windows back from now, not calendar days. With now at 100000, a score
// dated 13601 is 86399 seconds old and counts as today, while one dated 13600 is exactly 86400 old
// and does not. A date later than now gives a negative age and passes.
bool InTimeScope(const GKScore& score, int timeScope, double now)
{
    if (timeScope == kGKLeaderboardTimeScopeToday)
        return now - score.date < 86400.0;
    if (timeScope == kGKLeaderboardTimeScopeWeek)
        return now - score.date < 7 * 86400.0;
    return true;
}

// Two identifiers a and b give "a,b", and an empty list gives an empty text.
std::string JoinIdentifiers(const std::vector<std::string>& identifiers)
{
    std::string text;
    for (const std::string& identifier : identifiers)
        text += (text.empty() ? "" : ",") + identifier;
    return text;
}

}  // namespace

// Succeeds only for the exact path and after Install. A call with the right path before Install
// leaves the service unloaded, so class lookups keep answering null.
bool LoadGameKitFramework(const char* path)
{
    if (path == nullptr || std::strcmp(path, kGameKitFrameworkPath) != 0)
        return false;
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.loaded = s_Service.installed;
    return s_Service.loaded;
}

const void* GameKitClassFromString(const char* name)
{
    // The handles are the names' own static texts: stable, distinct and never dereferenced by callers.
    static const char* const kClasses[] = {"GKLeaderboardViewController", "GKScore",       "GKAchievement",
                                           "GKAchievementDescription",    "GKLeaderboard", "GKPlayer",
                                           "GKAchievementViewController", "GKLocalPlayer"};
    if (name == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        if (!s_Service.loaded)
            return nullptr;
    }
    // Returns the table's own pointer and not the caller's, so the handle outlives the name passed
    // in and is the same at each lookup.
    for (const char* klass : kClasses)
        if (std::strcmp(klass, name) == 0)
            return klass;
    return nullptr;
}

// The size is ignored: a player has one stored photo.
void GKPlayer::LoadPhotoForSize(int, std::function<void(GKImagePtr, GKErrorPtr)> handler) const
{
    LoadPhotoOf(playerID, std::move(handler));
}

void GKPlayer::LoadPlayersForIdentifiers(
    std::vector<std::string> identifiers,
    std::function<void(std::shared_ptr<const std::vector<GKPlayer>>, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadPlayers);
    Handlers().Post(outcome.delay, [identifiers = std::move(identifiers), outcome, handler = std::move(handler)] {
        if (outcome.error != nullptr) {
            handler(nullptr, outcome.error);
            return;
        }
        auto players = std::make_shared<std::vector<GKPlayer>>();
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            for (const std::string& identifier : identifiers) {
                if (const StoredPlayer* stored = FindPlayer(identifier)) {
                    // Players come back in the order asked for. Unknown identifiers are skipped,
                    // and a repeated one gives a repeated player. The friend flag is worked out on
                    // the copy, so the stored player stays as the test set it.
                    players->push_back(stored->player);
                    players->back().isFriend = IsFriend(identifier);
                }
            }
        }
        // Asking for a, x and b with x unknown gives two players and no error. The error is for a
        // request where none was found, and an empty request gets an empty list.
        if (players->empty() && !identifiers.empty())
            handler(nullptr, MakeError("The requested players were not found."));
        else
            handler(players, nullptr);
    });
}

// The object stands for whoever is signed in. The answers come from s_Service, so they change with
// authentication and with Shutdown although the object stays the same.
GKLocalPlayer& GKLocalPlayer::LocalPlayer()
{
    static GKLocalPlayer s_LocalPlayer;
    return s_LocalPlayer;
}

bool GKLocalPlayer::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.authenticated;
}

// Empty until authenticated, even when a local player has been set. PlayerID follows the same
// rule.
std::string GKLocalPlayer::Alias() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.authenticated ? s_Service.localPlayer.player.alias : std::string();
}

std::string GKLocalPlayer::PlayerID() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.authenticated ? s_Service.localPlayer.player.playerID : std::string();
}

bool GKLocalPlayer::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.authenticated && s_Service.underage;
}

void GKLocalPlayer::AuthenticateWithCompletionHandler(std::function<void(GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::Authenticate);
    Handlers().Post(outcome.delay, [outcome, handler = std::move(handler)] {
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            // A failed attempt also signs out a player who was authenticated before. With no local
            // player set the handler gets a null error and yet nobody is signed in, so callers
            // have to look at IsAuthenticated as well. The flag is set before the handler runs, so
            // the handler can do that.
            s_Service.authenticated = outcome.error == nullptr && !s_Service.localPlayer.player.playerID.empty();
        }
        handler(outcome.error);
    });
}

void GKLocalPlayer::LoadFriendsWithCompletionHandler(
    std::function<void(std::shared_ptr<const std::vector<std::string>>, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadFriends);
    Handlers().Post(outcome.delay, [outcome, handler = std::move(handler)] {
        if (outcome.error != nullptr) {
            handler(nullptr, outcome.error);
            return;
        }
        std::shared_ptr<const std::vector<std::string>> friends;
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            // The handler gets its own copy, which a later SetFriends does not touch.
            friends = std::make_shared<const std::vector<std::string>>(s_Service.friends);
        }
        handler(friends, nullptr);
    });
}

void GKLocalPlayer::LoadPhotoForSize(int, std::function<void(GKImagePtr, GKErrorPtr)> handler)
{
    // The ID is taken at the call, so signing in while the request is pending does not change
    // whose photo is looked up.
    LoadPhotoOf(PlayerID(), std::move(handler));
}

void GKAchievementDescription::LoadImageWithCompletionHandler(std::function<void(GKImagePtr, GKErrorPtr)> handler) const
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadImage);
    Handlers().Post(outcome.delay, [id = identifier, outcome, handler = std::move(handler)] {
        GKImagePtr image;
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            // The loop does not stop at a match, so if two descriptions have the same identifier,
            // the image of the later one is used.
            for (const StoredDescription& stored : s_Service.descriptions)
                if (stored.description.identifier == id)
                    image = stored.image;
        }
        AnswerImage(handler, outcome.error, image, "The requested image is not available.");
    });
}

void GKAchievementDescription::LoadAchievementDescriptionsWithCompletionHandler(
    std::function<void(std::shared_ptr<const std::vector<GKAchievementDescription>>, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadAchievementDescriptions);
    Handlers().Post(outcome.delay, [outcome, handler = std::move(handler)] {
        if (outcome.error != nullptr) {
            handler(nullptr, outcome.error);
            return;
        }
        // The descriptions are copied in the order they were added. Their images are not part of
        // the answer and are asked for one by one through LoadImageWithCompletionHandler.
        auto descriptions = std::make_shared<std::vector<GKAchievementDescription>>();
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            for (const StoredDescription& stored : s_Service.descriptions)
                descriptions->push_back(stored.description);
        }
        handler(descriptions, nullptr);
    });
}

void GKAchievement::ReportAchievementWithCompletionHandler(std::function<void(GKErrorPtr)> handler) const
{
    const CallOutcome outcome = OutcomeOf(Operation::ReportAchievement);
    // Copied at the call, so the achievement may be changed or destroyed before the job runs.
    GameKitSimulation::ReportedAchievement report{m_Identifier, m_PercentComplete, m_ShowsCompletionBanner};
    Handlers().Post(outcome.delay, [report, outcome, handler = std::move(handler)] {
        if (outcome.error == nullptr) {
            std::lock_guard<std::mutex> lock(s_Lock);
            s_Service.reportedAchievements.push_back(report);
            // Must come before the operator[] below, which creates the entry and would make the
            // identifier look known.
            if (s_Service.achievements.count(report.identifier) == 0)
                s_Service.achievementOrder.push_back(report.identifier);
            StoredAchievement& stored = s_Service.achievements[report.identifier];
            // Progress does not go backwards: with 60 stored, a report of 40 leaves 60. The date
            // is updated all the same, and the list of reports keeps the 40 as it was sent.
            stored.percent = std::max(stored.percent, report.percent);
            stored.lastReportedDate = s_Service.now;
        }
        handler(outcome.error);
    });
}

void GKAchievement::LoadAchievementsWithCompletionHandler(
    std::function<void(std::shared_ptr<const std::vector<std::shared_ptr<GKAchievement>>>, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadAchievements);
    Handlers().Post(outcome.delay, [outcome, handler = std::move(handler)] {
        if (outcome.error != nullptr) {
            handler(nullptr, outcome.error);
            return;
        }
        auto achievements = std::make_shared<std::vector<std::shared_ptr<GKAchievement>>>();
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            for (const std::string& identifier : s_Service.achievementOrder) {
                // Identifiers in the order list also have a map entry, so operator[] finds one
                // here and does not create it.
                const StoredAchievement& stored = s_Service.achievements[identifier];
                auto achievement = std::make_shared<GKAchievement>(identifier);
                achievement->SetPercentComplete(stored.percent);
                achievement->SetHidden(stored.hidden);
                achievement->SetLastReportedDate(stored.lastReportedDate);
                achievements->push_back(std::move(achievement));
            }
        }
        handler(achievements, nullptr);
    });
}

void GKAchievement::ResetAchievementsWithCompletionHandler(std::function<void(GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::ResetAchievements);
    Handlers().Post(outcome.delay, [outcome, handler = std::move(handler)] {
        if (outcome.error == nullptr) {
            std::lock_guard<std::mutex> lock(s_Lock);
            // Both containers are cleared together to keep them in step. The record of reports
            // stays, so a test can still see what was sent before the reset.
            s_Service.achievements.clear();
            s_Service.achievementOrder.clear();
            ++s_Service.resetCount;
        }
        handler(outcome.error);
    });
}

void GKScore::ReportScoreWithCompletionHandler(std::function<void(GKErrorPtr)> handler) const
{
    const CallOutcome outcome = OutcomeOf(Operation::ReportScore);
    // The lambda is mutable because it fills in the player and date on its own copy of the score.
    // The object the caller reported is left unchanged.
    Handlers().Post(outcome.delay, [score = *this, outcome, handler = std::move(handler)]() mutable {
        if (outcome.error == nullptr) {
            std::lock_guard<std::mutex> lock(s_Lock);
            score.playerID = s_Service.localPlayer.player.playerID;
            score.date = s_Service.now;
            // Goes to the list of reports only. The leaderboards are not touched, so LoadScores
            // does not return a reported score unless the test adds it.
            s_Service.reportedScores.push_back(score);
        }
        handler(outcome.error);
    });
}

void GKLeaderboard::LoadScoresWithCompletionHandler(
    std::function<void(std::shared_ptr<const std::vector<GKScore>>, GKErrorPtr)> handler)
{
    const CallOutcome outcome = OutcomeOf(Operation::LoadScores);
    m_Loading = true;
    struct Request {
        std::string category;
        int timeScope, playerScope;
        GKRange range;
        std::vector<std::string> playerIDs;
    };
    // Freezes the query, so changes to the leaderboard's properties during the delay affect the
    // next request and not this one.
    Request request{category, timeScope, playerScope, range, m_PlayerIDs};
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        // Logged at the call, including for requests that are going to fail. Category c with range
        // 1,25, playerScope 0 and timeScope 2 gives "c range 1,25 player 0 time 2", and a request
        // for players a and b gives "c players a,b time 2".
        s_Service.scoreRequests.push_back(
            request.category +
            (request.playerIDs.empty() ? " range " + std::to_string(range.location) + "," +
                                             std::to_string(range.length) + " player " + std::to_string(playerScope)
                                       : " players " + JoinIdentifiers(request.playerIDs)) +
            " time " + std::to_string(timeScope));
    }
    // The job writes its results into this object, and self keeps it alive until then. The
    // leaderboard must therefore be owned by a shared_ptr, or shared_from_this throws.
    Handlers().Post(outcome.delay, [self = shared_from_this(), this, request, outcome, handler = std::move(handler)] {
        GKErrorPtr error = outcome.error;
        auto scores = std::make_shared<std::vector<GKScore>>();
        if (error == nullptr) {
            std::lock_guard<std::mutex> lock(s_Lock);
            auto found = s_Service.leaderboards.find(request.category);
            if (found == s_Service.leaderboards.end()) {
                error = MakeError("The requested leaderboard does not exist.");
            } else {
                std::vector<GKScore> inScope;
                for (const GKScore& score : found->second.scores) {
                    if (!InTimeScope(score, request.timeScope, s_Service.now))
                        continue;
                    // The friends scope keeps the local player's own scores as well, although that
                    // player need not be in the friends list.
                    if (request.playerScope == kGKLeaderboardPlayerScopeFriendsOnly && !IsFriend(score.playerID) &&
                        score.playerID != s_Service.localPlayer.player.playerID)
                        continue;
                    inScope.push_back(score);
                    // Ranks start at 1 and count only the scores left after filtering. If the
                    // second of three is filtered out, the third gets rank 2. The size is read
                    // after the push, which makes it the rank.
                    inScope.back().rank = int32_t(inScope.size());
                }
                std::shared_ptr<const GKScore> local;
                for (const GKScore& score : inScope) {
                    // Looked for among the scores in scope, not just those asked for, so the local
                    // player's score is known even when its rank lies outside the requested range.
                    if (s_Service.authenticated && score.playerID == s_Service.localPlayer.player.playerID)
                        local = std::make_shared<GKScore>(score);
                    // Asking by player ignores the range. Otherwise location is the first rank
                    // wanted: location 3 and length 2 give ranks 3 and 4. The sum is made in 64
                    // bits, since a large location plus length could wrap in 32 and leave the
                    // range empty.
                    const bool asked =
                        request.playerIDs.empty()
                            ? uint32_t(score.rank) >= request.range.location &&
                                  uint64_t(score.rank) < uint64_t(request.range.location) + request.range.length
                            : std::find(request.playerIDs.begin(), request.playerIDs.end(), score.playerID) !=
                                  request.playerIDs.end();
                    if (asked)
                        scores->push_back(score);
                }
                // The results are stored together and before the handler runs, so a handler can
                // read them from the leaderboard. A failed request does not get here and leaves
                // those of the previous one in place.
                std::lock_guard<std::mutex> results(m_ResultLock);
                m_LocalPlayerScore = local;
                m_MaxRange = uint32_t(inScope.size());
                m_Title = found->second.title;
            }
        }
        handler(error == nullptr ? scores : nullptr, error);
        // Cleared after the handler returns, so the leaderboard still counts as loading while the
        // handler runs.
        m_Loading = false;
    });
}

// Takes m_ResultLock alone, so reading a result does not have to wait for the service's lock. The
// returned pointer keeps its score even if a later load replaces it.
std::shared_ptr<const GKScore> GKLeaderboard::LocalPlayerScore() const
{
    std::lock_guard<std::mutex> lock(m_ResultLock);
    return m_LocalPlayerScore;
}

uint32_t GKLeaderboard::MaxRange() const
{
    std::lock_guard<std::mutex> lock(m_ResultLock);
    return m_MaxRange;
}

std::string GKLeaderboard::Title() const
{
    std::lock_guard<std::mutex> lock(m_ResultLock);
    return m_Title;
}

// Calls the delegate directly on the caller's thread, not through the service's. Without a
// delegate nothing happens.
void GKAchievementViewController::Finish()
{
    if (m_Delegate != nullptr)
        m_Delegate->AchievementViewControllerDidFinish(*this);
}

void GKLeaderboardViewController::Finish()
{
    if (m_Delegate != nullptr)
        m_Delegate->LeaderboardViewControllerDidFinish(*this);
}

namespace GameKitSimulation {

// Makes the framework available but does not load it: LoadGameKitFramework has to be called next.
void Install()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.installed = true;
}

void Shutdown()
{
    // Has to come first and without s_Lock held, as the remaining jobs need that lock to finish
    // and would otherwise find the data already reset. The assignment after it also drops the
    // installed and loaded flags.
    Handlers().Stop();
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service = Service();
}

// Sets who would sign in. Whether that player is signed in is decided by
// AuthenticateWithCompletionHandler.
void SetLocalPlayer(const GKPlayer& player, bool underage, GKImagePtr photo)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.localPlayer = StoredPlayer{player, std::move(photo)};
    s_Service.underage = underage;
}

void SetFriends(std::vector<std::string> identifiers)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.friends = std::move(identifiers);
}

void AddPlayer(const GKPlayer& player, GKImagePtr photo)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.players.push_back(StoredPlayer{player, std::move(photo)});
}

void AddAchievementDescription(const GKAchievementDescription& description, GKImagePtr image)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.descriptions.push_back(StoredDescription{description, std::move(image)});
}

// Overwrites what is stored, so unlike a report it can lower the percentage. An identifier already
// known keeps its place in the order.
void SetStoredAchievement(const std::string& identifier, double percent, bool hidden, double lastReportedDate)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_Service.achievements.count(identifier) == 0)
        s_Service.achievementOrder.push_back(identifier);
    s_Service.achievements[identifier] = StoredAchievement{percent, hidden, lastReportedDate};
}

void AddLeaderboard(const std::string& category, const std::string& title)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    // Adding a category again changes its title and keeps its scores.
    s_Service.leaderboards[category].title = title;
}

void AddScore(const GKScore& score)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    // Creates the leaderboard if the category is new, with an empty title until AddLeaderboard
    // names it.
    s_Service.leaderboards[score.category].scores.push_back(score);
}

// The service's clock is this value and does not advance by itself. It dates new reports and is
// the reference for the time scopes, while delays run on the real steady clock.
void SetNow(double seconds)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.now = seconds;
}

// Stays in force for later calls until it is replaced, and an empty text makes the operation
// succeed again.
void SetFailure(Operation operation, const std::string& localizedDescription)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.failures[size_t(operation)] = localizedDescription;
}

void SetDelay(Operation operation, int milliseconds)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Service.delays[size_t(operation)] = milliseconds;
}

// Returns a copy made under the lock. Reports arrive when their jobs run, so a test should call
// WaitUntilIdle before it reads them.
std::vector<ReportedAchievement> ReportedAchievements()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.reportedAchievements;
}

std::vector<GKScore> ReportedScores()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.reportedScores;
}

// Counts the resets that succeeded: a failed one leaves the achievements and this number alone.
int ResetCount()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.resetCount;
}

std::vector<std::string> ScoreRequests()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Service.scoreRequests;
}

void WaitUntilIdle() { Handlers().WaitUntilIdle(); }

// Lets a handler find out whether it was called on the service's thread, which is where completion
// handlers run.
bool IsServiceThread() { return Handlers().IsCurrent(); }

}  // namespace GameKitSimulation

}  // namespace iOS
