#include "Runtime/Foundation/JobScheduler.h"

#include "Runtime/Foundation/Internal/AtomicPair.h"
#include "Runtime/Foundation/Internal/AtomicQueue.h"
#include "Runtime/Foundation/Internal/AtomicStack.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Foundation/StoreIfChanged.h"
#include "Runtime/Foundation/Thread.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>
#include <thread>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// ---- Records ----
//
// Tag protocol: a group's tag is even while idle (jobs attached but not started, or finished) and odd while its
// jobs run. Claiming the jobs moves T to T+1, finishing the last one sets T+2; tags are never reset on reuse.
// A ref holds the tag at creation + 2, so from a ref the group is not started at ref - 2, running at ref - 1 and
// done otherwise (also once it has been reused). Refs carry the low 32 bits; comparisons are modulo 2^32.

struct JobInfo : AtomicNode {  // the link comes first, so records can live on an AtomicStack
    union {                    // the index's bit 31 tells which one is set
        JobFunc* function;
        JobForEachFunc* forEachFunction;
    };
    void* userData;
    uint32_t index;  // bit 31 set: called as function(userData, index without bit 31)
    // Groups with homes: the low 32 bits of the tag of the run before while the record waits for a thread, those
    // of its own run once a thread has taken it. So a take leaves the record ready for the next run without a
    // store, and a thread that looked at an earlier run cannot take it.
    std::atomic<uint32_t> ticket;
    JobGroup* group;
};

// A record alone on its cache line: the threads of a group with homes each mark their own record taken.
struct alignas(64) HomeRecord : JobInfo {};

// Where idle workers find announced groups with homes, on one cache line they watch: each thread of such a group
// takes its own record, where taking records off the ready stack one by one made the threads wait for one
// another. A slot may still hold a group whose announced run is over; it counts only while that run goes on.
const int32_t kAnnouncementSlots = 8;
struct alignas(64) JobScheduler::Announcements {
    std::atomic<JobGroup*> slots[kAnnouncementSlots];
    // Announcements made so far, which idle workers watch: a line apart from the slots, which are written as
    // groups finish.
    alignas(64) std::atomic<uint32_t> count;
};

// {tag, first job not yet started}, swapped as one 16-byte value. The tag comes first so that reading it alone
// and swapping the pair work on the same address, which keeps ThreadSanitizer's happens-before edges exact.
struct alignas(16) JobGroupPending {
    uint64_t tag;
    JobInfo* first;
};

struct alignas(16) JobGroup {
    JobGroupPending pending;
    std::atomic<uint32_t> count;  // bits 0-30: unfinished jobs; bit 31: the submission queue still holds the group
    JobInfo* lastJob;
    bool homes;           // jobs run by their place in the group, not by the record a thread took (TakeHomeRecord)
    JobFunc* completion;  // called once, by the thread that finishes the last job, before the group is done
    void* completionData;
    AtomicQueueNode* holder;  // carries the group through the submission queue and the group pool
    JobGroup* dependency;
    int32_t dependencyTag;
    // With homes the group's own records, job i in slot i: a thread finds its job at once, and the records never
    // pass through the shared pool. Kept with the group in the pool, for one record per thread.
    HomeRecord* homeRecords;
    std::atomic<int32_t> homeCount;  // records in use this run (read by threads that may look at an earlier run)
    // The run (the low 32 bits of its tag) whose threads take their records themselves, announced; in any other
    // run the records wait on the ready stack. Runs have odd tags, so the first value, 0, stands for none.
    std::atomic<uint32_t> announcedRun;
    std::atomic<int32_t> announcedSlot;  // where the announced run stands, or -1 when the run was not announced
};

namespace {
const uint32_t kQueueReference = 0x80000000u;
const uint32_t kUnfinishedMask = 0x7FFFFFFFu;
const uint32_t kIndexFlag = 0x80000000u;
const int32_t kMaximumWorkers = 128;
const int32_t kMaximumJobRanges = 16;
const int kWatchMicroseconds = 50;

// A thread's place among the threads that run jobs: worker i has i, any other thread (the main thread, the
// usual waiter) the worker count.
thread_local int32_t t_JobHome = -1;

JobScheduler* s_Scheduler = nullptr;
AtomicStack* s_GroupPool = nullptr;  // holders, each pointing at its group
AtomicStack* s_JobPool = nullptr;

inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Low word: the tag; high word: the first job.
inline AtomicPairValue PackPending(uint64_t tag, JobInfo* first)
{
    return (static_cast<AtomicPairValue>(reinterpret_cast<uintptr_t>(first)) << 64) | tag;
}

inline AtomicPairValue* PendingPair(JobGroup* group) { return reinterpret_cast<AtomicPairValue*>(&group->pending); }

// Full barrier, one cmpxchg16b.
inline bool CompareExchangePending(JobGroup* group, uint64_t expectedTag, JobInfo* expectedFirst, uint64_t tag,
                                   JobInfo* first)
{
    AtomicPairValue expected = PackPending(expectedTag, expectedFirst);
    return AtomicPairCompareExchange(PendingPair(group), expected, PackPending(tag, first));
}

inline uint64_t LoadTag(const JobGroup* group) { return __atomic_load_n(&group->pending.tag, __ATOMIC_ACQUIRE); }
inline JobInfo* LoadFirst(const JobGroup* group) { return __atomic_load_n(&group->pending.first, __ATOMIC_ACQUIRE); }

// Release: whoever sees the new tag also sees the group's results and its completion function's work.
// The caller's guess of the current pair spares a read of it (a second locked instruction) when it is right.
void StorePending(JobGroup* group, uint64_t tag, JobInfo* first, uint64_t guessTag, JobInfo* guessFirst)
{
    AtomicPairValue expected = PackPending(guessTag, guessFirst);
    while (!AtomicPairCompareExchange(PendingPair(group), expected, PackPending(tag, first))) {}
}

inline JobGroup* HolderGroup(AtomicQueueNode* holder) { return static_cast<JobGroup*>(holder->data[0]); }
// Holders are queue nodes; the pool stacks them through the same first word.
inline AtomicNode* AsStackNode(AtomicQueueNode* holder) { return reinterpret_cast<AtomicNode*>(holder); }
inline AtomicQueueNode* AsHolder(AtomicNode* node) { return reinterpret_cast<AtomicQueueNode*>(node); }

inline bool TagIs(uint64_t tag, int32_t refTag, uint32_t behind)
{
    return static_cast<uint32_t>(tag) == static_cast<uint32_t>(refTag) - behind;
}

void RecycleHolder(AtomicQueueNode* holder) { s_GroupPool->Push(AsStackNode(holder)); }

JobInfo* TakeJobRecord()
{
    if (AtomicNode* node = s_JobPool->Pop())
        return static_cast<JobInfo*>(node);
    void* memory = MallocWithLabel(sizeof(JobInfo), 16, kMemThread, 0, __FILE__, __LINE__);
    return new (memory) JobInfo();
}

void CallJob(JobInfo* job)
{
    if (job->index & kIndexFlag)
        job->forEachFunction(job->userData, job->index & ~kIndexFlag);
    else
        job->function(job->userData);
}
}  // namespace

// ---- Waking ----

void JobScheduler::WorkerSleep::Post(int32_t n)
{
    __atomic_fetch_add(&tokens, n, __ATOMIC_SEQ_CST);
#if defined(__linux__)
    syscall(SYS_futex, &tokens, FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
#else
    std::atomic_ref<int32_t>(tokens).notify_all();
#endif
}

void JobScheduler::WorkerSleep::Take()
{
    for (;;) {
        int32_t seen = __atomic_load_n(&tokens, __ATOMIC_SEQ_CST);
        while (seen > 0) {
            if (__atomic_compare_exchange_n(&tokens, &seen, seen - 1, true, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
                return;
        }
        // Sleeps only while no token is there (else returns at once); an interrupted sleep just looks again.
#if defined(__linux__)
        syscall(SYS_futex, &tokens, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
#else
        std::atomic_ref<int32_t>(tokens).wait(0);
#endif
    }
}

// One compare-and-swap raises the count for all n, and one call wakes the sleepers among them: a waker that posted
// once per worker spent a system call on each, and the first woken worker, placed on the waker's core, often
// preempted it halfway through. With the workers asleep at each frame (the watch turned off),
// BM_SimulateParticles_Jobs/10000 took 65-95 us with one call against 99-167 us with a call per worker (8 cores
// shared with builds, load 33).
void JobScheduler::WakeCounter::Signal(int32_t n)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t seen = count.load(std::memory_order_relaxed);
    int32_t raise;
    do {
        raise = std::min(n, maximum - seen);
        if (raise <= 0)
            return;  // enough wake-ups pending for every worker
    } while (!count.compare_exchange_weak(seen, seen + raise, std::memory_order_seq_cst));
    const int32_t sleepers = std::min(raise, -seen);
    if (sleepers > 0)
        sleep.Post(sleepers);
}

void JobScheduler::WakeCounter::Wait(const std::atomic<uint32_t>& announcements, uint32_t seen)
{
    // A burst of jobs often follows the last one closely (a frame's next group, the jobs a waiter set aside):
    // watching the counter a while first spares that wake-up's system calls and its latency. Plain loads only,
    // so a watching worker does not contend with the threads that push work. With the wake-ups after a claim,
    // BM_SimulateParticles_Jobs/10000 went from 0.64x to 1.51x of its no-worker frame (5 cores shared with builds).
    const auto watchEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(kWatchMicroseconds);
    for (int32_t spins = 1; count.load(std::memory_order_relaxed) <= 0; ++spins) {
        // A new announcement is taken up at once; the wake-up sent with it is left for the next wait.
        if (announcements.load(std::memory_order_relaxed) != seen)
            return;
        SpinPause();
        if ((spins & 63) != 0)
            continue;
        if (std::chrono::steady_clock::now() >= watchEnd)
            break;
        // A thread waiting for this core (more threads than cores) goes first. On cores shared with other
        // programs, watching without yielding, or only after the first 10-25 us, made the frame of
        // BM_SimulateParticles_Jobs/10000 slower (48-129 us against 40-50 us): the watchers held the main thread off.
        std::this_thread::yield();
    }
    int32_t pending = count.load(std::memory_order_relaxed);
    do {
        if (pending == INT_MIN + 1)
            return;
    } while (!count.compare_exchange_weak(pending, pending - 1, std::memory_order_seq_cst));
    // Counted as a sleeper now: an announcement made before an announcer could see that is taken up here. The
    // wake-up that may still be posted for this worker only ends a later wait early.
    if (pending <= 0 && announcements.load(std::memory_order_seq_cst) == seen)
        sleep.Take();
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void JobScheduler::WakeWorkers(int32_t count)
{
    if (count > 0)
        m_WakeCounter.Signal(std::min(count, m_WorkerCount));
}

// After an announcement: watching workers see the announcement count move, so only sleeping ones need a wake-up,
// and wake-ups the watchers would each take in turn on one cache line are not sent. A worker that goes to sleep
// meanwhile looks at the count once more after it has said so (WakeCounter::Wait): one of the two sees the other.
void JobScheduler::WakeSleepers(int32_t count)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_WakeCounter.count.load(std::memory_order_relaxed) < 0)
        WakeWorkers(count);
}

// ---- Life ----

JobScheduler::JobScheduler(int32_t workerCount)
    : m_ReadyStack(nullptr),
      m_Announced(nullptr),
      m_SubmissionQueue(nullptr),
      m_RootGroup(nullptr),
      m_RootTag(0),
      m_WorkerCount(0),
      m_Workers(nullptr),
      m_NextWorkerIndex(0),
      m_Quit(0)
{
    m_WakeCounter.count.store(0, std::memory_order_relaxed);
    m_WakeCounter.maximum = workerCount;
    m_WakeCounter.sleep.tokens = 0;
    m_ReadyStack = AtomicStack::Create();
    m_SubmissionQueue = AtomicQueue::Create();
    m_Announced =
        new (MallocWithLabel(sizeof(Announcements), alignof(Announcements), kMemThread, 0, __FILE__, __LINE__))
            Announcements();

    m_RootGroup = CreateGroup(0, nullptr, 0);
    m_RootTag = static_cast<int32_t>(LoadTag(m_RootGroup) + 2);

    if (workerCount > 0)
        m_Workers = static_cast<Thread*>(
            MallocWithLabel(sizeof(Thread) * static_cast<size_t>(workerCount), 16, kMemThread, 0, __FILE__, __LINE__));
    // Workers start once every field they read is set. One that cannot start is logged by Thread::Run and ends
    // the start-up, so the worker count is always the number of threads that really run.
    for (int32_t i = 0; i < workerCount; ++i) {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName("VexilWorker");
        if (!worker->Run(&JobScheduler::WorkerLoop, this, 0, -1)) {
            worker->~Thread();
            break;
        }
        ++m_WorkerCount;
    }
    m_WakeCounter.maximum = m_WorkerCount;
}

JobScheduler::~JobScheduler()
{
    m_Quit.store(1, std::memory_order_seq_cst);
    WakeWorkers(m_WorkerCount);
    for (int32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(1);
    if (m_Workers != nullptr) {
        for (int32_t i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].~Thread();
        FreeWithLabel(m_Workers, kMemThread);
    }
    m_Workers = nullptr;

    // Groups a waiter finished while the queue still held them are recycled here, not lost with the queue.
    // Unfinished ones are not waited for.
    while (AtomicQueueNode* holder = m_SubmissionQueue->Dequeue()) {
        JobGroup* group = HolderGroup(holder);
        group->holder = holder;
        if (group->count.fetch_add(kQueueReference, std::memory_order_seq_cst) + kQueueReference == 0)
            RecycleHolder(holder);
    }
    RecycleHolder(m_RootGroup->holder);
    while (AtomicNode* node = s_GroupPool->Pop()) {
        AtomicQueueNode* holder = AsHolder(node);
        if (HolderGroup(holder)->homeRecords != nullptr)
            FreeWithLabel(HolderGroup(holder)->homeRecords, kMemThread);
        FreeWithLabel(HolderGroup(holder), kMemThread);
        FreeWithLabel(holder, kMemThread);
    }
    while (AtomicNode* node = s_JobPool->Pop())
        FreeWithLabel(node, kMemThread);
    AtomicQueue::Destroy(m_SubmissionQueue);
    AtomicStack::Destroy(m_ReadyStack);
    m_Announced->~Announcements();
    FreeWithLabel(m_Announced, kMemThread);
}

void* JobScheduler::WorkerLoop(void* userData)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(userData);
    t_JobHome = scheduler->m_NextWorkerIndex.fetch_add(1, std::memory_order_relaxed);
    while (scheduler->m_Quit.load(std::memory_order_acquire) == 0) {
        const uint32_t announcements = scheduler->m_Announced->count.load(std::memory_order_acquire);
        if (scheduler->RunAnnouncedJob())
            continue;
        if (AtomicNode* node = scheduler->m_ReadyStack->Pop()) {
            JobInfo* job = static_cast<JobInfo*>(node);
            scheduler->RunJob(job, LoadTag(job->group) + 1, 1);
            continue;
        }
        if (AtomicQueueNode* holder = scheduler->m_SubmissionQueue->Dequeue()) {
            scheduler->StartDequeuedGroup(holder);
            continue;
        }
        scheduler->m_WakeCounter.Wait(scheduler->m_Announced->count, announcements);
    }
    return nullptr;
}

namespace {
int32_t s_DefaultWorkerCount = -1;
}  // namespace

void SetDefaultJobWorkerCount(int32_t workerCount) { s_DefaultWorkerCount = workerCount; }

void CreateJobScheduler(int32_t workerCount)
{
    if (s_Scheduler != nullptr)
        return;
    if (workerCount < 0)
        workerCount = s_DefaultWorkerCount;
    s_GroupPool = AtomicStack::Create();
    s_JobPool = AtomicStack::Create();
    int32_t workers = std::min(workerCount < 0 ? GetUsableProcessorCount() - 1 : workerCount, kMaximumWorkers);
    s_Scheduler = VexilNew<JobScheduler>(kMemThread, std::max(workers, 0));
}

void DestroyJobScheduler()
{
    if (s_Scheduler != nullptr)
        VexilDelete(s_Scheduler, kMemThread);
    s_Scheduler = nullptr;
    if (s_GroupPool != nullptr)
        AtomicStack::Destroy(s_GroupPool);
    if (s_JobPool != nullptr)
        AtomicStack::Destroy(s_JobPool);
    s_GroupPool = nullptr;
    s_JobPool = nullptr;
}

JobScheduler* GetJobScheduler() { return s_Scheduler; }

// ---- Groups ----

JobGroup* JobScheduler::CreateGroup(int32_t jobCount, JobGroup* dependency, int32_t dependencyTag)
{
    JobGroup* group;
    AtomicQueueNode* holder;
    if (AtomicNode* node = s_GroupPool->Pop()) {
        holder = AsHolder(node);
        group = HolderGroup(holder);
    } else {
        holder = static_cast<AtomicQueueNode*>(
            MallocWithLabel(sizeof(AtomicQueueNode), 16, kMemThread, 0, __FILE__, __LINE__));
        group = new (MallocWithLabel(sizeof(JobGroup), 16, kMemThread, 0, __FILE__, __LINE__)) JobGroup();
        group->pending = JobGroupPending{0, nullptr};
        group->count.store(0, std::memory_order_relaxed);
        group->homeRecords = nullptr;
        group->homeCount.store(0, std::memory_order_relaxed);
        holder->data[0] = group;
        holder->data[1] = nullptr;
        holder->data[2] = nullptr;
    }
    group->holder = holder;
    holder->next = nullptr;

    // No more jobs than threads: each thread can have a job of its own.
    const bool homes = jobCount > 1 && jobCount <= m_WorkerCount + 1;
    if (homes && group->homeRecords == nullptr) {
        const int32_t slots = m_WorkerCount + 1;
        group->homeRecords = static_cast<HomeRecord*>(MallocWithLabel(
            sizeof(HomeRecord) * static_cast<size_t>(slots), alignof(HomeRecord), kMemThread, 0, __FILE__, __LINE__));
        for (int32_t i = 0; i < slots; ++i)
            new (&group->homeRecords[i]) HomeRecord();
    }
    group->homeCount.store(homes ? jobCount : 0, std::memory_order_relaxed);
    group->announcedSlot.store(-1, std::memory_order_relaxed);
    // The run this use of the group will be: a claim moves the idle tag on by one.
    const uint32_t runTag = static_cast<uint32_t>(LoadTag(group)) + 1;
    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    if (homes) {
        // Stored only where they change: each record's line stays with the thread that ran it last, which takes
        // it again, and the taking is what writes it.
        HomeRecord* records = group->homeRecords;
        for (int32_t i = 0; i < jobCount; ++i) {
            JobInfo* job = &records[i];
            StoreIfChanged(job->next, i + 1 < jobCount ? static_cast<AtomicNode*>(&records[i + 1]) : nullptr);
            StoreIfChanged(job->group, group);
            StoreIfChanged(job->index, 0u);
            if (job->ticket.load(std::memory_order_relaxed) != runTag - 2)
                job->ticket.store(runTag - 2, std::memory_order_relaxed);
        }
        first = &records[0];
        last = &records[jobCount - 1];
    } else {
        for (int32_t i = 0; i < jobCount; ++i) {
            JobInfo* job = TakeJobRecord();
            job->next = nullptr;
            job->group = group;
            job->index = 0;
            if (last != nullptr)
                last->next = job;
            else
                first = job;
            last = job;
        }
    }
    group->count.store(static_cast<uint32_t>(jobCount), std::memory_order_relaxed);
    group->lastJob = last;
    group->homes = homes;
    group->completion = nullptr;
    group->completionData = nullptr;
    group->dependency = dependency;
    group->dependencyTag = dependencyTag;
    // The tag stays as the last use left it; only the first job changes (the root group keeps its pair).
    if (first != nullptr)
        __atomic_store_n(&group->pending.first, first, __ATOMIC_RELEASE);
    return group;
}

JobGroupRef JobScheduler::SubmitGroup(JobGroup* group, int32_t flags)
{
    const uint64_t tag = LoadTag(group);
    const uint32_t jobCount = group->count.load(std::memory_order_relaxed);
    JobInfo* first = LoadFirst(group);
    if (jobCount == 0 || first == nullptr)
        return JobGroupRef();
    // Read before the group is handed on: once queued it may run, finish and be reused by another thread.
    const bool homes = group->homes;
    if (flags & kJobFlagKick) {
        StorePending(group, tag + 1, nullptr, tag, first);
        if (homes && Announce(group, static_cast<uint32_t>(tag + 1))) {
            WakeSleepers(static_cast<int32_t>(jobCount));
        } else {
            m_ReadyStack->PushChain(first, group->lastJob);
            WakeWorkers(static_cast<int32_t>(jobCount));
        }
    } else {
        group->count.fetch_or(kQueueReference, std::memory_order_seq_cst);
        m_SubmissionQueue->Enqueue(group->holder);
        // A group with homes needs one thread to claim it; the claim announces it to the others.
        WakeWorkers(homes ? 1 : static_cast<int32_t>(jobCount));
    }
    JobGroupRef ref;
    ref.group = group;
    ref.tag = static_cast<int32_t>(tag + 2);
    return ref;
}

void JobScheduler::EnqueueGroupChain(AtomicQueueNode* first, AtomicQueueNode* last, int32_t jobCount)
{
    m_SubmissionQueue->EnqueueChain(first, last);
    WakeWorkers(jobCount);
}

void JobScheduler::GetDefaultDependency(int32_t flags, JobGroup*& group, int32_t& tag) const
{
    if (flags & kJobFlagNoDefaultDependency) {
        group = nullptr;
        tag = 0;
    } else {
        group = m_RootGroup;
        tag = m_RootTag;
    }
}

// ---- Running ----

namespace {
// Takes a record of a group with homes for the run of that tag, if it still waits for a thread in that run.
inline bool TakeRecord(JobInfo* job, uint32_t runTag)
{
    uint32_t expected = runTag - 2;
    return job->ticket.load(std::memory_order_relaxed) == expected &&
           job->ticket.compare_exchange_strong(expected, runTag, std::memory_order_acq_rel);
}

// The group runs the run it announced: its records are not on the ready stack.
inline bool RunsAnnounced(const JobGroup* group, uint64_t tag)
{
    return (tag & 1) != 0 && group->announcedRun.load(std::memory_order_acquire) == static_cast<uint32_t>(tag);
}
}  // namespace

JobInfo* JobScheduler::TakeHomeRecord(JobGroup* group, uint32_t runTag) const
{
    // The thread runs the job at its own place in the group while that has not started: a frame's group of one
    // job per system then runs each system on the same thread as last frame, whose core still holds that
    // system's data, whichever thread claimed the group and in whatever order the threads came. Else the first
    // job not started.
    const int32_t count = group->homeCount.load(std::memory_order_relaxed);
    const int32_t home = t_JobHome >= 0 ? t_JobHome : m_WorkerCount;
    if (home < count && TakeRecord(&group->homeRecords[home], runTag))
        return &group->homeRecords[home];
    for (int32_t i = 0; i < count; ++i) {
        if (i != home && TakeRecord(&group->homeRecords[i], runTag))
            return &group->homeRecords[i];
    }
    return nullptr;
}

bool JobScheduler::Announce(JobGroup* group, uint32_t runTag)
{
    // A group that must wait for another goes through the ready stack, whose jobs wait for it one by one.
    if (group->dependency != nullptr && group->dependency != m_RootGroup)
        return false;
    for (int32_t i = 0; i < kAnnouncementSlots; ++i) {
        std::atomic<JobGroup*>& slot = m_Announced->slots[i];
        JobGroup* expected = nullptr;
        if (slot.load(std::memory_order_relaxed) == nullptr &&
            slot.compare_exchange_strong(expected, group, std::memory_order_acq_rel)) {
            group->announcedSlot.store(i, std::memory_order_relaxed);
            group->announcedRun.store(runTag, std::memory_order_release);
            // After the run is set: a worker that read the slot before that looks again once the count moves.
            m_Announced->count.fetch_add(1, std::memory_order_release);
            return true;
        }
    }
    return false;  // every slot in use: the ready stack
}

bool JobScheduler::RunAnnouncedJob()
{
    for (const std::atomic<JobGroup*>& slot : m_Announced->slots) {
        JobGroup* group = slot.load(std::memory_order_acquire);
        if (group == nullptr)
            continue;
        const uint64_t tag = LoadTag(group);
        if (!RunsAnnounced(group, tag))
            continue;
        if (JobInfo* job = TakeHomeRecord(group, static_cast<uint32_t>(tag))) {
            RunTakenRecord(group, job, tag + 1, 1);
            return true;
        }
    }
    return false;
}

void JobScheduler::RunTakenRecord(JobGroup* group, JobInfo* job, uint64_t doneTag, uint32_t decrement)
{
    JobFunc* completion = group->completion;
    void* completionData = group->completionData;
    CallJob(job);
    FinishJob(group, doneTag, decrement, completion, completionData);
}

void JobScheduler::RunJob(JobInfo* token, uint64_t doneTag, uint32_t decrement)
{
    JobGroup* group = token->group;
    if (group->dependency != nullptr && group->dependency != m_RootGroup)
        WaitForGroup(group->dependency, group->dependencyTag);
    if (group->homes) {
        // Any record taken from the ready stack stands for one run of one of its group's jobs, not necessarily
        // its own; there is one left, since no more records than jobs are ever taken. The records stay with the
        // group (a record may run after the one that was taken for it).
        JobInfo* job = TakeHomeRecord(group, static_cast<uint32_t>(doneTag - 1));
        VEXIL_ASSERT(job != nullptr);
        RunTakenRecord(group, job, doneTag, decrement);
        return;
    }
    JobFunc* completion = group->completion;
    void* completionData = group->completionData;
    CallJob(token);
    FinishJob(group, doneTag, decrement, completion, completionData);
    s_JobPool->Push(token);
}

void JobScheduler::FinishJob(JobGroup* group, uint64_t doneTag, uint32_t decrement, JobFunc* completion,
                             void* completionData)
{
    const uint32_t remaining = group->count.fetch_sub(decrement, std::memory_order_seq_cst) - decrement;
    if ((remaining & kUnfinishedMask) != 0)
        return;
    if (completion != nullptr)
        completion(completionData);
    const int32_t slot = group->homes ? group->announcedSlot.load(std::memory_order_relaxed) : -1;
    StorePending(group, doneTag, nullptr, doneTag - 1, nullptr);
    // The slot is let go once the waiter can see the run done. A slot still holding a group whose announced run
    // is over is not read as an announcement (RunsAnnounced), and a new run announces in a free slot.
    if (slot >= 0) {
        JobGroup* expected = group;
        m_Announced->slots[slot].compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
    // Whoever brings the whole count, queue reference included, to zero recycles the group. While the queue
    // still holds it, the thread that dequeues it re-points the holder field, so only the recycler reads it.
    if (remaining == 0)
        RecycleHolder(group->holder);
}

void JobScheduler::ClaimAndStartGroup(JobGroup* group, JobInfo* first, uint64_t tag, uint32_t decrement)
{
    if (!CompareExchangePending(group, tag, first, tag + 1, nullptr)) {
        if (decrement & kQueueReference)
            DropQueueReference(group);
        return;
    }
    const int32_t others = static_cast<int32_t>(group->count.load(std::memory_order_relaxed) & kUnfinishedMask) - 1;
    if (group->homes && Announce(group, static_cast<uint32_t>(tag + 1))) {
        // The others find their records through the announcement, each on a cache line of its own, where
        // taking them off the ready stack made them wait for one another.
        WakeSleepers(others);
        if (JobInfo* job = TakeHomeRecord(group, static_cast<uint32_t>(tag + 1)))
            RunTakenRecord(group, job, tag + 2, decrement);
        else if (decrement & kQueueReference)
            DropQueueReference(group);
        return;
    }
    if (first->next != nullptr) {
        m_ReadyStack->PushChain(first->next, group->lastJob);
        // Workers that were woken for the queued group and lost the claim to this thread sleep again: the
        // jobs pushed here need their own wake-ups, or this thread runs them all.
        WakeWorkers(others);
    }
    RunJob(first, tag + 2, decrement);
}

void JobScheduler::DropQueueReference(JobGroup* group)
{
    AtomicQueueNode* holder = group->holder;
    const uint32_t remaining = group->count.fetch_add(kQueueReference, std::memory_order_seq_cst) + kQueueReference;
    if (remaining != 0)
        return;
    // Every job has finished; the thread that finished the last one may still be writing the done tag.
    while (LoadTag(group) & 1)
        SpinPause();
    RecycleHolder(holder);
}

void JobScheduler::StartDequeuedGroup(AtomicQueueNode* holder)
{
    // The queue hands back its former dummy carrying the payload, not the node that was enqueued.
    JobGroup* group = HolderGroup(holder);
    group->holder = holder;
    const uint64_t tag = LoadTag(group);
    JobInfo* first = LoadFirst(group);
    if (first != nullptr)
        ClaimAndStartGroup(group, first, tag, kQueueReference | 1);
    else
        DropQueueReference(group);
}

void JobScheduler::KickOneQueuedGroup()
{
    AtomicQueueNode* holder = m_SubmissionQueue->Dequeue();
    if (holder == nullptr)
        return;
    JobGroup* group = HolderGroup(holder);
    group->holder = holder;
    const uint64_t tag = LoadTag(group);
    JobInfo* first = LoadFirst(group);
    if (first != nullptr && (tag & 1) == 0 && CompareExchangePending(group, tag, first, tag + 1, nullptr))
        m_ReadyStack->PushChain(first, group->lastJob);
    DropQueueReference(group);
}

bool JobScheduler::HelpRunJobs()
{
    if (AtomicNode* node = m_ReadyStack->Pop()) {
        JobInfo* job = static_cast<JobInfo*>(node);
        RunJob(job, LoadTag(job->group) + 1, 1);
        return true;
    }
    if (AtomicQueueNode* holder = m_SubmissionQueue->Dequeue()) {
        StartDequeuedGroup(holder);
        return true;
    }
    return false;
}

void JobScheduler::WaitForGroup(JobGroup* group, int32_t refTag)
{
    uint64_t tag = LoadTag(group);
    if (TagIs(tag, refTag, 2)) {
        JobInfo* first = LoadFirst(group);
        if (first != nullptr)
            ClaimAndStartGroup(group, first, tag, 1);  // when that ran the only job, the group is done now
        tag = LoadTag(group);
    }
    while (TagIs(tag, refTag, 1)) {
        if (RunsAnnounced(group, tag)) {
            if (JobInfo* job = TakeHomeRecord(group, static_cast<uint32_t>(tag)))
                RunTakenRecord(group, job, tag + 1, 1);
            else
                SpinPause();
            tag = LoadTag(group);
            continue;
        }
        // Look for a job of this group; jobs of other groups are set aside and pushed back in one go.
        JobInfo* found = nullptr;
        JobInfo* asideFirst = nullptr;
        JobInfo* asideLast = nullptr;
        int32_t asideCount = 0;
        while (AtomicNode* node = m_ReadyStack->Pop()) {
            JobInfo* job = static_cast<JobInfo*>(node);
            if (job->group == group && TagIs(LoadTag(group), refTag, 1)) {
                found = job;
                break;
            }
            job->next = nullptr;
            if (asideLast != nullptr)
                asideLast->next = job;
            else
                asideFirst = job;
            asideLast = job;
            ++asideCount;
        }
        if (asideFirst != nullptr) {
            m_ReadyStack->PushChain(asideFirst, asideLast);
            WakeWorkers(asideCount);
        }
        if (found != nullptr)
            RunJob(found, tag + 1, 1);
        else
            SpinPause();
        tag = LoadTag(group);
    }
    // Without workers nobody else takes groups off the queue: each wait, also one that ran the only job of its
    // group itself, moves one further group to the ready stack. Otherwise groups that waiters claimed would
    // stay in the queue for good, and every new group would need new memory.
    if (m_WorkerCount == 0)
        KickOneQueuedGroup();
}

// ---- Schedule calls ----

namespace {
JobScheduler& Scheduler()
{
    VEXIL_ASSERT(s_Scheduler != nullptr);
    return *s_Scheduler;
}

void ResolveDependency(JobScheduler& scheduler, const JobGroupRef& dependency, int32_t flags, JobGroup*& group,
                       int32_t& tag)
{
    if (dependency.group != nullptr) {
        group = dependency.group;
        tag = dependency.tag;
    } else {
        scheduler.GetDefaultDependency(flags, group, tag);
    }
}

void ScheduleForEach(JobGroupRef& ref, JobForEachFunc* function, void* userData, int32_t count,
                     const JobGroupRef& dependency, JobFunc* combine, int32_t flags)
{
    JobScheduler& scheduler = Scheduler();
    WaitForJobGroup(ref);
    // No jobs means no group: one made here would never finish and so never return to the pool.
    if (count <= 0)
        return;
    JobGroup* dependencyGroup;
    int32_t dependencyTag;
    ResolveDependency(scheduler, dependency, flags, dependencyGroup, dependencyTag);
    JobGroup* group = scheduler.CreateGroup(count, dependencyGroup, dependencyTag);
    uint32_t index = 0;
    for (JobInfo* job = __atomic_load_n(&group->pending.first, __ATOMIC_RELAXED); job != nullptr;
         job = static_cast<JobInfo*>(job->next)) {
        StoreIfChanged(job->forEachFunction, function);
        StoreIfChanged(job->userData, userData);
        StoreIfChanged(job->index, index++ | kIndexFlag);
    }
    group->completion = combine;
    group->completionData = userData;
    ref = scheduler.SubmitGroup(group, flags);
}
}  // namespace

void WaitForJobGroup(JobGroupRef& ref)
{
    if (ref.group == nullptr)
        return;
    Scheduler().WaitForGroup(ref.group, ref.tag);
    ref.Clear();
}

void ScheduleJobDepends(JobGroupRef& ref, JobFunc* function, void* userData, const JobGroupRef& dependency,
                        int32_t flags)
{
    JobScheduler& scheduler = Scheduler();
    WaitForJobGroup(ref);
    JobGroup* dependencyGroup;
    int32_t dependencyTag;
    ResolveDependency(scheduler, dependency, flags, dependencyGroup, dependencyTag);
    JobGroup* group = scheduler.CreateGroup(1, dependencyGroup, dependencyTag);
    JobInfo* job = group->lastJob;
    job->function = function;
    job->userData = userData;
    ref = scheduler.SubmitGroup(group, flags);
}

void ScheduleJob(JobGroupRef& ref, JobFunc* function, void* userData, int32_t flags)
{
    ScheduleJobDepends(ref, function, userData, JobGroupRef(), flags);
}

void ScheduleJobGroup(JobGroupRef& ref, const JobFunctionAndData* jobs, int32_t count, int32_t flags)
{
    if (count <= 0)
        return;
    JobScheduler& scheduler = Scheduler();
    WaitForJobGroup(ref);
    JobGroup* dependencyGroup;
    int32_t dependencyTag;
    scheduler.GetDefaultDependency(flags, dependencyGroup, dependencyTag);
    JobGroup* group = scheduler.CreateGroup(count, dependencyGroup, dependencyTag);
    int32_t i = 0;
    for (JobInfo* job = __atomic_load_n(&group->pending.first, __ATOMIC_RELAXED); job != nullptr;
         job = static_cast<JobInfo*>(job->next), ++i) {
        StoreIfChanged(job->function, jobs[i].function);
        StoreIfChanged(job->userData, jobs[i].userData);
    }
    ref = scheduler.SubmitGroup(group, flags);
}

void ScheduleJobForEach(JobGroupRef& ref, JobForEachFunc* function, void* userData, int32_t count, JobFunc* combine,
                        int32_t flags)
{
    ScheduleForEach(ref, function, userData, count, JobGroupRef(), combine, flags);
}

void ScheduleJobForEachDepends(JobGroupRef& ref, JobForEachFunc* function, void* userData, int32_t count,
                               const JobGroupRef& dependency, JobFunc* combine, int32_t flags)
{
    ScheduleForEach(ref, function, userData, count, dependency, combine, flags);
}

// ---- Batches ----

namespace {
struct JobBatchEntry {
    JobGroup* group;
    int32_t tag;
};
struct JobBatchHeader {
    int32_t capacity;
    int32_t count;
    int32_t submitted;
};
const size_t kBatchEntriesOffset =
    (sizeof(JobBatchHeader) + alignof(JobBatchEntry) - 1) / alignof(JobBatchEntry) * alignof(JobBatchEntry);

inline JobBatchEntry* BatchEntries(JobBatchHeader* header)
{
    return reinterpret_cast<JobBatchEntry*>(reinterpret_cast<uint8_t*>(header) + kBatchEntriesOffset);
}

void WaitForBatchEntries(void* userData)
{
    JobBatchHeader* header = static_cast<JobBatchHeader*>(userData);
    JobBatchEntry* entries = BatchEntries(header);
    for (int32_t i = 0; i < header->count; ++i) {
        if (entries[i].group != nullptr)
            Scheduler().WaitForGroup(entries[i].group, entries[i].tag);
    }
    FreeWithLabel(header, kMemTempJobAlloc);
}
}  // namespace

void JobBatch::Begin(JobGroupRef& batchRef, int32_t capacity)
{
    WaitForJobGroup(batchRef);
    capacity = std::max(capacity, 0);
    void* block = MallocWithLabel(kBatchEntriesOffset + sizeof(JobBatchEntry) * static_cast<size_t>(capacity), 16,
                                  kMemTempJobAlloc, 0, __FILE__, __LINE__);
    JobBatchHeader* header = new (block) JobBatchHeader{capacity, 0, 0};
    batchRef.group = reinterpret_cast<JobGroup*>(header);
    batchRef.tag = 0;
}

void JobBatch::Add(JobGroupRef& batchRef, JobForEachFunc* function, void* userData, int32_t count,
                   const JobGroupRef& dependency, JobFunc* combine, int32_t flags)
{
    JobBatchHeader* header = reinterpret_cast<JobBatchHeader*>(batchRef.group);
    VEXIL_ASSERT(header != nullptr && header->count < header->capacity);
    JobGroupRef added;
    ScheduleJobForEachDepends(added, function, userData, count, dependency, combine, flags);
    BatchEntries(header)[header->count++] = JobBatchEntry{added.group, added.tag};
}

void JobBatch::Submit(JobGroupRef& batchRef, int32_t flags)
{
    JobBatchHeader* header = reinterpret_cast<JobBatchHeader*>(batchRef.group);
    batchRef.Clear();
    if (header == nullptr)
        return;
    header->submitted = 1;
    ScheduleJob(batchRef, &WaitForBatchEntries, header, flags);
}

JobBatchDispatcher::JobBatchDispatcher(int32_t flags, int32_t jobsPerBatch)
    : m_FirstGroup(nullptr),
      m_LastGroup(nullptr),
      m_DefaultDependency(nullptr),
      m_DefaultDependencyTag(0),
      m_JobsPerBatch(jobsPerBatch),
      m_PendingCount(0)
{
    JobScheduler& scheduler = Scheduler();
    scheduler.GetDefaultDependency(flags, m_DefaultDependency, m_DefaultDependencyTag);
    if (m_JobsPerBatch == -2)
        m_JobsPerBatch = std::max(scheduler.GetWorkerCount(), 1);
}

JobBatchDispatcher::~JobBatchDispatcher() { Kick(); }

void JobBatchDispatcher::Add(JobGroupRef& outRef, JobFunc* function, void* userData, const JobGroupRef& dependency)
{
    JobScheduler& scheduler = Scheduler();
    WaitForJobGroup(outRef);
    JobGroup* dependencyGroup = dependency.group != nullptr ? dependency.group : m_DefaultDependency;
    int32_t dependencyTag = dependency.group != nullptr ? dependency.tag : m_DefaultDependencyTag;
    JobGroup* group = scheduler.CreateGroup(1, dependencyGroup, dependencyTag);
    group->lastJob->function = function;
    group->lastJob->userData = userData;
    group->count.fetch_or(kQueueReference, std::memory_order_relaxed);
    if (m_LastGroup != nullptr)
        m_LastGroup->holder->next = group->holder;
    else
        m_FirstGroup = group;
    m_LastGroup = group;
    outRef.group = group;
    outRef.tag = static_cast<int32_t>(LoadTag(group) + 2);
    ++m_PendingCount;
    if (m_JobsPerBatch != -1 && m_PendingCount >= m_JobsPerBatch)
        Kick();
}

void JobBatchDispatcher::Kick()
{
    if (m_PendingCount == 0)
        return;
    Scheduler().EnqueueGroupChain(m_FirstGroup->holder, m_LastGroup->holder, m_PendingCount);
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
    m_PendingCount = 0;
}

// ---- Work splitting ----

int32_t SplitJobRanges(JobRange* ranges, size_t itemCount, size_t minimumItemsPerJob)
{
    const int32_t workers = s_Scheduler != nullptr ? s_Scheduler->GetWorkerCount() : 0;
    size_t jobs = 1;
    if (workers > 0) {
        const size_t byItems = minimumItemsPerJob == 0 ? 1 : itemCount / minimumItemsPerJob + 1;
        jobs =
            std::min<size_t>({static_cast<size_t>(2 * workers + 2), byItems, static_cast<size_t>(kMaximumJobRanges)});
    }
    const size_t perJob = itemCount / jobs;
    size_t start = 0;
    for (size_t i = 0; i < jobs; ++i) {
        ranges[i].startIndex = start;
        ranges[i].itemCount = i + 1 == jobs ? itemCount - start : perJob;
        ranges[i].jobCount = jobs;
        start += perJob;
    }
    return static_cast<int32_t>(jobs);
}
