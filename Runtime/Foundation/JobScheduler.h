#pragma once
// Runs short functions (jobs) on a pool of worker threads "VexilWorker", grouped into job groups that can be
// waited for and can depend on one another. A thread that waits for a group never sleeps: it runs that group's
// jobs itself, so the scheduler also works without any worker. Lock-free apart from the idle workers' sleep, a
// counting semaphore whose one post can wake several workers. A group of no more jobs than threads runs job i on
// worker i (the waiter the last): once claimed it is announced on a cache line idle workers watch, and each thread
// takes its own record; other groups hand their jobs out through a shared ready stack.
//
// Jobs must not block on locks held by a thread that waits for them: a waiter runs jobs of its own group only.
#include <atomic>
#include <cstddef>
#include <cstdint>

struct AtomicStack;
struct AtomicQueue;
struct AtomicQueueNode;
struct JobGroup;
struct JobInfo;
class Thread;

typedef void JobFunc(void* userData);
typedef void JobForEachFunc(void* userData, unsigned index);

enum : int32_t {
    kJobFlagKick = 1 << 0,                 // jobs go to the ready stack at once; else the group waits in the queue
    kJobFlagNoDefaultDependency = 1 << 1,  // no dependency instead of the root group (both behave the same)
};

// The caller's handle on a scheduled group: done once the group's tag has reached (or passed) the ref's tag.
struct JobGroupRef {
    JobGroup* group = nullptr;  // null: empty
    int32_t tag = 0;

    bool IsEmpty() const { return group == nullptr; }
    void Clear()  // forgets the group without waiting
    {
        group = nullptr;
        tag = 0;
    }
};

struct JobFunctionAndData {
    JobFunc* function;
    void* userData;
};

// One share of SplitJobRanges.
struct JobRange {
    size_t startIndex;
    size_t itemCount;
    size_t jobCount;
};

class JobScheduler {
public:
    explicit JobScheduler(int32_t workerCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    int32_t GetWorkerCount() const { return m_WorkerCount; }  // 0: jobs run only on threads that wait
    // Runs one ready job, or starts one queued group, on the calling thread; true when it ran something.
    bool HelpRunJobs();
    // Returns once the group has reached the ref tag, running the group's jobs here meanwhile.
    void WaitForGroup(JobGroup* group, int32_t refTag);

    // Building blocks of the schedule calls.
    JobGroup* CreateGroup(int32_t jobCount, JobGroup* dependency, int32_t dependencyTag);
    JobGroupRef SubmitGroup(JobGroup* group, int32_t flags);
    void GetDefaultDependency(int32_t flags, JobGroup*& group, int32_t& tag) const;
    void EnqueueGroupChain(AtomicQueueNode* first, AtomicQueueNode* last, int32_t jobCount);

private:
    // A counting semaphore on one word: Post(n) adds n and wakes up to n sleepers in one system call.
    struct WorkerSleep {
        int32_t tokens;
        void Post(int32_t n);
        void Take();
    };
    struct WakeCounter {
        std::atomic<int32_t> count;  // > 0: wake-ups pending; < 0: number of sleeping workers
        int32_t maximum;
        WorkerSleep sleep;
        void Signal(int32_t n);  // n wake-ups at once, capped at maximum pending
        // Returns with one wake-up taken, or without when the announcement count moves on from seen.
        void Wait(const std::atomic<uint32_t>& announcements, uint32_t seen);
    };
    struct Announcements;

    static void* WorkerLoop(void* scheduler);
    void WakeWorkers(int32_t count);
    void WakeSleepers(int32_t count);
    JobInfo* TakeHomeRecord(JobGroup* group, uint32_t runTag) const;
    bool Announce(JobGroup* group, uint32_t runTag);
    bool RunAnnouncedJob();
    void RunTakenRecord(JobGroup* group, JobInfo* job, uint64_t doneTag, uint32_t decrement);
    void RunJob(JobInfo* token, uint64_t doneTag, uint32_t decrement);
    void FinishJob(JobGroup* group, uint64_t doneTag, uint32_t decrement, JobFunc* completion, void* completionData);
    void ClaimAndStartGroup(JobGroup* group, JobInfo* first, uint64_t tag, uint32_t decrement);
    void StartDequeuedGroup(AtomicQueueNode* holder);
    void DropQueueReference(JobGroup* group);
    void KickOneQueuedGroup();

    AtomicStack* m_ReadyStack;
    Announcements* m_Announced;  // running groups with homes whose threads take their records themselves
    AtomicQueue* m_SubmissionQueue;
    JobGroup* m_RootGroup;
    int32_t m_RootTag;
    int32_t m_WorkerCount;
    Thread* m_Workers;
    std::atomic<int32_t> m_NextWorkerIndex;
    WakeCounter m_WakeCounter;
    std::atomic<int32_t> m_Quit;
};

// Lifetime of the process-wide scheduler and its record pools. Worker count: usable processors - 1 when negative, else
// the count given; at most 128. A scheduler already created is kept as it is.
void CreateJobScheduler(int32_t workerCount = -1);
// The count a negative workerCount stands for from now on (the programs' --workers), 0 to 128; negative again:
// processors - 1.
void SetDefaultJobWorkerCount(int32_t workerCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();

// Every schedule call first waits for the group the ref still holds, then stores the new group's ref.
void ScheduleJob(JobGroupRef& ref, JobFunc* function, void* userData, int32_t flags = 0);
// An empty dependency falls back to the default one.
void ScheduleJobDepends(JobGroupRef& ref, JobFunc* function, void* userData, const JobGroupRef& dependency,
                        int32_t flags = 0);
// count jobs, each called as function(userData); with count 0 the ref is left alone (not even waited for).
void ScheduleJobGroup(JobGroupRef& ref, const JobFunctionAndData* jobs, int32_t count, int32_t flags = 0);
// function(userData, i) for i = 0 ... count - 1, then combine(userData) once all have finished.
void ScheduleJobForEach(JobGroupRef& ref, JobForEachFunc* function, void* userData, int32_t count,
                        JobFunc* combine = nullptr, int32_t flags = 0);
void ScheduleJobForEachDepends(JobGroupRef& ref, JobForEachFunc* function, void* userData, int32_t count,
                               const JobGroupRef& dependency, JobFunc* combine = nullptr, int32_t flags = 0);
// Waits for the group and empties the ref; an empty ref returns at once.
void WaitForJobGroup(JobGroupRef& ref);

// A waitable set of for-each groups, collected in one temporary block parked in a ref until submitted.
struct JobBatch {
    static void Begin(JobGroupRef& batchRef, int32_t capacity);
    // Callers never add more entries than the capacity given to Begin.
    static void Add(JobGroupRef& batchRef, JobForEachFunc* function, void* userData, int32_t count,
                    const JobGroupRef& dependency, JobFunc* combine = nullptr, int32_t flags = 0);
    // The ref then stands for the whole batch.
    static void Submit(JobGroupRef& batchRef, int32_t flags = 0);
};

// Collects single-job groups and submits them to the queue in runs.
class JobBatchDispatcher {
public:
    // jobsPerBatch: -1 never submits on its own, -2 uses the worker count (at least 1).
    explicit JobBatchDispatcher(int32_t flags = 0, int32_t jobsPerBatch = -2);
    ~JobBatchDispatcher();  // kicks whatever is pending
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void Add(JobGroupRef& outRef, JobFunc* function, void* userData, const JobGroupRef& dependency = JobGroupRef());
    void Kick();

private:
    JobGroup* m_FirstGroup;
    JobGroup* m_LastGroup;
    JobGroup* m_DefaultDependency;
    int32_t m_DefaultDependencyTag;
    int32_t m_JobsPerBatch;
    int32_t m_PendingCount;
};

// Splits itemCount items into at most 16 ranges (one without workers); returns the number of ranges.
int32_t SplitJobRanges(JobRange* ranges, size_t itemCount, size_t minimumItemsPerJob);
