#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/ProcessorCount.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {
// A scheduler with the given number of workers for the test's duration.
class SchedulerScope {
public:
    explicit SchedulerScope(int workers)
    {
        SetProcessorCountOverride(workers + 1);
        CreateJobScheduler();
    }
    ~SchedulerScope()
    {
        DestroyJobScheduler();
        SetProcessorCountOverride(0);
    }
};

class JobSchedulerWorkers : public testing::TestWithParam<int> {
protected:
    SchedulerScope m_Scheduler{GetParam()};
};

struct ForEachData {
    std::vector<std::atomic<int>> runs;
    std::atomic<int> combines{0};
    std::atomic<bool> allRunBeforeCombine{true};
    std::atomic<bool> combineFinished{false};
    explicit ForEachData(int count) : runs(count) {}
};

void CountRun(void* data, unsigned index) { static_cast<ForEachData*>(data)->runs[index].fetch_add(1); }

void CheckAndCombine(void* userData)
{
    ForEachData* data = static_cast<ForEachData*>(userData);
    for (std::atomic<int>& run : data->runs) {
        if (run.load() != 1)
            data->allRunBeforeCombine = false;
    }
    // Some work, so that a group marked done before its combine had finished would be caught.
    volatile int spin = 0;
    for (int i = 0; i < 100000; ++i)
        spin = spin + 1;
    data->combines.fetch_add(1);
    data->combineFinished.store(true);
}

void Increment(void* counter) { static_cast<std::atomic<int>*>(counter)->fetch_add(1); }

// Appends its index to a shared log: the order in which jobs ran.
struct OrderLog {
    std::mutex mutex;
    std::vector<int> order;
};
struct OrderedJob {
    OrderLog* log;
    int index;
};
void RecordOrder(void* userData)
{
    OrderedJob* job = static_cast<OrderedJob*>(userData);
    std::lock_guard<std::mutex> lock(job->log->mutex);
    job->log->order.push_back(job->index);
}

std::thread::id s_MainThread;
std::atomic<int> s_OffMainThreadRuns{0};
void NoteThread(void* counter)
{
    if (std::this_thread::get_id() != s_MainThread)
        s_OffMainThreadRuns.fetch_add(1);
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(WorkerCounts, JobSchedulerWorkers, testing::Values(0, 1, 4));

TEST_P(JobSchedulerWorkers, ForEachRunsEveryIndexOnceThenCombineOnce)
{
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), GetParam());
    for (int flags : {0, int(kJobFlagKick)}) {
        for (int count : {1, 3, 1000}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ", count " << count);
            ForEachData data(count);
            JobGroupRef ref;
            ScheduleJobForEach(ref, CountRun, &data, count, CheckAndCombine, flags);
            ASSERT_FALSE(ref.IsEmpty());
            WaitForJobGroup(ref);
            EXPECT_TRUE(ref.IsEmpty());
            EXPECT_TRUE(data.combineFinished.load());  // done only once the combine has returned
            EXPECT_EQ(data.combines.load(), 1);
            EXPECT_TRUE(data.allRunBeforeCombine.load());
            int wrong = 0;
            for (std::atomic<int>& run : data.runs)
                wrong += run.load() != 1;
            EXPECT_EQ(wrong, 0);
            WaitForJobGroup(ref);  // an emptied ref returns at once
        }
    }
}

TEST_P(JobSchedulerWorkers, DependentJobsRunInDependencyOrder)
{
    // Each group waits for the one before; the queued (not kicked) ones must be claimed by whoever needs them.
    const int kGroups = 200;
    OrderLog log;
    std::vector<OrderedJob> jobs(kGroups);
    std::vector<JobGroupRef> refs(kGroups);
    for (int i = 0; i < kGroups; ++i) {
        jobs[i] = OrderedJob{&log, i};
        JobGroupRef dependency = i > 0 ? refs[i - 1] : JobGroupRef();
        ScheduleJobDepends(refs[i], RecordOrder, &jobs[i], dependency, i % 3 == 0 ? kJobFlagKick : 0);
    }
    WaitForJobGroup(refs[kGroups - 1]);
    for (JobGroupRef& ref : refs)
        WaitForJobGroup(ref);
    ASSERT_EQ(log.order.size(), size_t(kGroups));
    for (int i = 0; i < kGroups; ++i)
        EXPECT_EQ(log.order[i], i);
}

TEST_P(JobSchedulerWorkers, JobGroupRunsEachPairAndIgnoresAnEmptyList)
{
    std::atomic<int> counters[3] = {{0}, {0}, {0}};
    const JobFunctionAndData jobs[] = {
        {Increment, &counters[0]}, {Increment, &counters[1]}, {Increment, &counters[2]}, {Increment, &counters[1]}};
    JobGroupRef ref;
    ScheduleJobGroup(ref, jobs, 4, kJobFlagKick);
    JobGroupRef kept = ref;
    ScheduleJobGroup(ref, jobs, 0, kJobFlagKick);  // nothing happens, the ref is left as it was
    EXPECT_EQ(ref.group, kept.group);
    EXPECT_EQ(ref.tag, kept.tag);
    WaitForJobGroup(ref);
    EXPECT_EQ(counters[0].load(), 1);
    EXPECT_EQ(counters[1].load(), 2);
    EXPECT_EQ(counters[2].load(), 1);

    ForEachData none(0);
    ScheduleJobForEach(ref, CountRun, &none, 0, CheckAndCombine);
    EXPECT_TRUE(ref.IsEmpty());
}

TEST_P(JobSchedulerWorkers, BatchStandsForAllItsGroups)
{
    ForEachData first(10), second(1), third(300);
    JobGroupRef batch;
    JobBatch::Begin(batch, 3);
    JobBatch::Add(batch, CountRun, &first, 10, JobGroupRef(), CheckAndCombine);
    JobBatch::Add(batch, CountRun, &second, 1, JobGroupRef(), CheckAndCombine, kJobFlagKick);
    JobBatch::Add(batch, CountRun, &third, 300, JobGroupRef(), CheckAndCombine);
    JobBatch::Submit(batch, kJobFlagKick);
    WaitForJobGroup(batch);
    for (ForEachData* data : {&first, &second, &third}) {
        EXPECT_EQ(data->combines.load(), 1);
        EXPECT_TRUE(data->allRunBeforeCombine.load());
    }
}

TEST_P(JobSchedulerWorkers, DispatcherRefsCompleteAfterKick)
{
    std::atomic<int> counter{0};
    std::vector<JobGroupRef> refs(10);
    {
        JobBatchDispatcher dispatcher(0, 4);
        for (JobGroupRef& ref : refs)
            dispatcher.Add(ref, Increment, &counter);
    }  // the destructor kicks the last two
    for (JobGroupRef& ref : refs)
        WaitForJobGroup(ref);
    EXPECT_EQ(counter.load(), 10);
}

TEST(JobScheduler, WorkerCountIsProcessorsLessOneUpTo128)
{
    struct Case {
        int processors, workers;
    };
    const Case kCases[] = {{1, 0}, {2, 1}, {8, 7}, {200, 128}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.processors);
        SetProcessorCountOverride(c.processors);
        EXPECT_EQ(GetProcessorCount(), c.processors);
        CreateJobScheduler();
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), c.workers);
        DestroyJobScheduler();
        EXPECT_EQ(GetJobScheduler(), nullptr);
    }
    SetProcessorCountOverride(0);
    EXPECT_GE(GetProcessorCount(), 1);
}

TEST(JobScheduler, WithoutWorkersTheWaitingThreadRunsEverything)
{
    SchedulerScope scheduler(0);
    s_MainThread = std::this_thread::get_id();
    s_OffMainThreadRuns = 0;
    std::atomic<int> first{0}, second{0}, many{0};
    JobGroupRef firstRef, secondRef, manyRef;
    ScheduleJob(firstRef, NoteThread, &first);  // queued, not kicked
    ScheduleJob(secondRef, NoteThread, &second);
    std::vector<JobFunctionAndData> jobs(100, JobFunctionAndData{NoteThread, &many});
    ScheduleJobGroup(manyRef, jobs.data(), 100, kJobFlagKick);
    EXPECT_EQ(first.load() + second.load() + many.load(), 0);  // nobody runs anything until a thread waits

    WaitForJobGroup(secondRef);
    EXPECT_EQ(second.load(), 1);
    WaitForJobGroup(manyRef);
    EXPECT_EQ(many.load(), 100);
    WaitForJobGroup(firstRef);
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(s_OffMainThreadRuns.load(), 0);
}

TEST(JobScheduler, WithoutWorkersEachWaitKicksOneFurtherQueuedGroup)
{
    SchedulerScope scheduler(0);
    std::atomic<int> first{0}, second{0};
    JobGroupRef firstRef, secondRef;
    ScheduleJob(firstRef, Increment, &first);
    ScheduleJob(secondRef, Increment, &second);

    WaitForJobGroup(secondRef);  // claims and runs its own group, then moves the oldest queued one to the stack
    EXPECT_EQ(second.load(), 1);
    EXPECT_EQ(first.load(), 0);
    EXPECT_TRUE(GetJobScheduler()->HelpRunJobs());  // the kicked job
    EXPECT_EQ(first.load(), 1);
    EXPECT_TRUE(GetJobScheduler()->HelpRunJobs());  // the queue's leftover entry of the group already run
    EXPECT_FALSE(GetJobScheduler()->HelpRunJobs());
    WaitForJobGroup(firstRef);
}

TEST(JobScheduler, WithoutWorkersQueuedGroupsAreRecycled)
{
    // A waiter that runs a queued group's only job itself must still take the group off the queue, or every
    // schedule call would need a new group.
    SchedulerScope scheduler(0);
    std::atomic<int> counter{0};
    std::set<JobGroup*> groups;
    for (int i = 0; i < 100; ++i) {
        JobGroupRef ref;
        ScheduleJob(ref, Increment, &counter);
        groups.insert(ref.group);
        WaitForJobGroup(ref);
    }
    EXPECT_EQ(counter.load(), 100);
    EXPECT_LE(groups.size(), 2u);
}

TEST(JobScheduler, StaleRefOfAReusedGroupCountsAsDone)
{
    SchedulerScope scheduler(0);
    std::atomic<int> counter{0};
    JobGroupRef ref;
    ScheduleJob(ref, Increment, &counter, kJobFlagKick);
    JobGroupRef stale = ref;
    WaitForJobGroup(ref);

    JobGroupRef reused;
    ScheduleJob(reused, Increment, &counter, kJobFlagKick);
    ASSERT_EQ(reused.group, stale.group);  // the pool hands the finished group out again
    WaitForJobGroup(stale);                // must not run the new use's job
    EXPECT_EQ(counter.load(), 1);
    WaitForJobGroup(reused);
    EXPECT_EQ(counter.load(), 2);
}

TEST(JobScheduler, DependencyNobodyStartedIsClaimedByTheDependentJob)
{
    SchedulerScope scheduler(0);
    OrderLog log;
    OrderedJob a{&log, 1}, b{&log, 2};
    JobGroupRef aRef, bRef;
    ScheduleJob(aRef, RecordOrder, &a);                             // waits in the queue
    ScheduleJobDepends(bRef, RecordOrder, &b, aRef, kJobFlagKick);  // ready at once, but needs a
    WaitForJobGroup(bRef);
    ASSERT_EQ(log.order.size(), 2u);
    EXPECT_EQ(log.order[0], 1);
    EXPECT_EQ(log.order[1], 2);
    WaitForJobGroup(aRef);
}

TEST(JobScheduler, DispatcherSubmitsInRunsOfTheBatchSize)
{
    SchedulerScope scheduler(0);
    std::atomic<int> counter{0};
    JobGroupRef refs[5];
    {
        JobBatchDispatcher dispatcher(0, 3);
        dispatcher.Add(refs[0], Increment, &counter);
        dispatcher.Add(refs[1], Increment, &counter);
        EXPECT_FALSE(GetJobScheduler()->HelpRunJobs());  // collected, not yet submitted
        dispatcher.Add(refs[2], Increment, &counter);    // the third submits all three
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(GetJobScheduler()->HelpRunJobs());
        EXPECT_EQ(counter.load(), 3);
        dispatcher.Add(refs[3], Increment, &counter);
        EXPECT_FALSE(GetJobScheduler()->HelpRunJobs());
    }
    EXPECT_TRUE(GetJobScheduler()->HelpRunJobs());  // the remainder, submitted by the destructor
    EXPECT_EQ(counter.load(), 4);
    for (JobGroupRef& ref : refs)
        WaitForJobGroup(ref);
}

TEST(JobScheduler, SplitJobRangesCoversEveryItem)
{
    struct Case {
        int workers;
        size_t items, minimum, jobs, firstCount, lastCount;
    };
    const Case kCases[] = {
        {4, 1000, 100, 10, 100, 100},  // min(10, 11, 16)
        {8, 1000, 10, 16, 62, 70},     // min(18, 101, 16)
        {4, 1000, 0, 1, 1000, 1000},   // a minimum of 0 gives one range
        {0, 1000, 10, 1, 1000, 1000},  // no workers: one range
        {2, 5, 1, 6, 0, 5},            // min(6, 6, 16): the last range takes what the integer division leaves
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.items << " items, minimum " << c.minimum);
        SchedulerScope scheduler(c.workers);
        JobRange ranges[16];
        int32_t jobs = SplitJobRanges(ranges, c.items, c.minimum);
        ASSERT_EQ(size_t(jobs), c.jobs);
        size_t next = 0;
        for (int32_t i = 0; i < jobs; ++i) {
            EXPECT_EQ(ranges[i].startIndex, next);
            EXPECT_EQ(ranges[i].jobCount, c.jobs);
            next += ranges[i].itemCount;
        }
        EXPECT_EQ(next, c.items);
        EXPECT_EQ(ranges[0].itemCount, c.firstCount);
        EXPECT_EQ(ranges[jobs - 1].itemCount, c.lastCount);
    }
}

// Several threads schedule chains of dependent groups, mixed kinds and flags, and wait for them, while the
// workers run the same jobs: every job runs once, every combine after its group, every chain in order.
TEST_P(JobSchedulerWorkers, StressFromSeveralThreads)
{
    const int kThreads = 3;
    const int kRounds = 300;
    std::atomic<int> failures{0};
    auto producer = [&](int seed) {
        for (int round = 0; round < kRounds; ++round) {
            const int flags = (round + seed) % 2 ? kJobFlagKick : 0;
            ForEachData data(1 + (round * 7 + seed) % 40);
            JobGroupRef forEach;
            ScheduleJobForEach(forEach, CountRun, &data, static_cast<int32_t>(data.runs.size()), CheckAndCombine,
                               flags);

            OrderLog log;
            OrderedJob chain[4] = {{&log, 0}, {&log, 1}, {&log, 2}, {&log, 3}};
            JobGroupRef refs[4];
            for (int i = 0; i < 4; ++i)
                ScheduleJobDepends(refs[i], RecordOrder, &chain[i], i ? refs[i - 1] : forEach,
                                   (i + round) % 2 ? kJobFlagKick : 0);

            std::atomic<int> dispatched{0};
            JobGroupRef single[3];
            {
                JobBatchDispatcher dispatcher(0, 2);
                for (JobGroupRef& ref : single)
                    dispatcher.Add(ref, Increment, &dispatched, refs[1]);
            }
            WaitForJobGroup(refs[3]);
            for (JobGroupRef& ref : single)
                WaitForJobGroup(ref);
            WaitForJobGroup(forEach);

            bool ok = data.combines.load() == 1 && data.allRunBeforeCombine.load() && dispatched.load() == 3 &&
                      log.order.size() == 4;
            for (int i = 0; ok && i < 4; ++i)
                ok = log.order[i] == i;
            if (!ok)
                failures.fetch_add(1);
            for (JobGroupRef& ref : refs)
                WaitForJobGroup(ref);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(producer, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(JobSchedulerLifetime, TheProgramsWorkerCountStandsForTheDefault)
{
    SetProcessorCountOverride(8);
    for (int32_t workers : {0, 7, 3}) {
        SetDefaultJobWorkerCount(workers);
        CreateJobScheduler();
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), workers);
        DestroyJobScheduler();
    }
    SetDefaultJobWorkerCount(-1);
    CreateJobScheduler(2);
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), 2) << "a count given wins";
    DestroyJobScheduler();
    CreateJobScheduler();
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), 7);
    DestroyJobScheduler();
    SetProcessorCountOverride(0);
}

namespace {
// Each job of the group waits, up to a second, until every job of the group has started.
struct Rendezvous {
    std::atomic<int> started{0};
    std::atomic<int> met{0};
    int jobs = 0;
};
void MeetTheOthers(void* userData, unsigned)
{
    Rendezvous* rendezvous = static_cast<Rendezvous*>(userData);
    rendezvous->started.fetch_add(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (rendezvous->started.load() < rendezvous->jobs && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    if (rendezvous->started.load() == rendezvous->jobs)
        rendezvous->met.fetch_add(1);
}
}  // namespace

// A waiter that claims a queued group pushes its other jobs for the workers. The workers woken for the group
// that found it claimed must be woken again for them: else they sleep, and the jobs that wait for one another
// never all run at once.
TEST(JobScheduler, JobsOfAGroupTheWaiterClaimedReachTheWorkers)
{
    SchedulerScope scheduler(3);
    for (int round = 0; round < 100; ++round) {
        Rendezvous rendezvous;
        rendezvous.jobs = 4;
        JobGroupRef ref;
        ScheduleJobForEach(ref, MeetTheOthers, &rendezvous, rendezvous.jobs);
        WaitForJobGroup(ref);
        ASSERT_EQ(rendezvous.met.load(), rendezvous.jobs) << "round " << round;
    }
}

// Workers idle for longer than they watch fall asleep; one post wakes all that a group asks for. Waking only
// some of them leaves the others asleep with wake-ups pending, and the jobs never all run at once.
TEST(JobScheduler, SleepingWorkersAllWakeForAGroup)
{
    SchedulerScope scheduler(3);
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Rendezvous rendezvous;
        rendezvous.jobs = 4;
        JobGroupRef ref;
        ScheduleJobForEach(ref, MeetTheOthers, &rendezvous, rendezvous.jobs, nullptr, kJobFlagKick);
        WaitForJobGroup(ref);
        ASSERT_EQ(rendezvous.met.load(), rendezvous.jobs) << "round " << round;
    }
}

namespace {
// Meets the others (all jobs of the round run at once, one per thread), then notes which thread ran its index.
struct PlacedRound {
    Rendezvous rendezvous;
    std::thread::id threads[4];
};
void MeetAndNoteThread(void* userData, unsigned index)
{
    PlacedRound* round = static_cast<PlacedRound*>(userData);
    MeetTheOthers(&round->rendezvous, index);
    round->threads[index] = std::this_thread::get_id();
}
}  // namespace

// A group of no more jobs than threads runs each job on the same thread every time (the job of a frame's group
// that works on one system then finds that system's data in its core's cache): worker i runs job i, the waiter
// the last, whichever thread claimed the group and in whatever order the jobs were taken.
TEST(JobScheduler, EachJobOfASmallGroupKeepsItsThread)
{
    SchedulerScope scheduler(3);
    std::thread::id first[4];
    for (int round = 0; round < 60; ++round) {
        PlacedRound placed;
        placed.rendezvous.jobs = 4;
        JobGroupRef ref;
        ScheduleJobForEach(ref, MeetAndNoteThread, &placed, 4, nullptr, round % 3 == 0 ? kJobFlagKick : 0);
        if (round % 2 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // a worker claims it from the queue
        WaitForJobGroup(ref);
        ASSERT_EQ(placed.rendezvous.met.load(), 4) << "round " << round;
        EXPECT_EQ(placed.threads[3], std::this_thread::get_id()) << "round " << round;
        for (int i = 0; i < 4; ++i) {
            if (round == 0)
                first[i] = placed.threads[i];
            EXPECT_EQ(placed.threads[i], first[i]) << "job " << i << ", round " << round;
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < i; ++k)
            EXPECT_NE(first[i], first[k]);
}

void CountRunSlowly(void* data, unsigned index)
{
    std::this_thread::sleep_for(std::chrono::microseconds(30));
    CountRun(data, index);
}

// Small groups find their threads without the ready stack, up to a number running at once; more than that
// at once, kicked and queued, from two threads: every job still runs once and every combine after its group.
TEST(JobScheduler, ManySmallGroupsAtOnceEachRunEveryJobOnce)
{
    SchedulerScope scheduler(3);
    std::atomic<int> failures{0};
    auto producer = [&failures](int seed) {
        for (int round = 0; round < 40; ++round) {
            const int kGroups = 12;
            std::vector<std::unique_ptr<ForEachData>> data;
            JobGroupRef refs[kGroups];
            for (int g = 0; g < kGroups; ++g) {
                data.push_back(std::make_unique<ForEachData>(2 + (g + seed) % 3));
                ScheduleJobForEach(refs[g], CountRunSlowly, data.back().get(),
                                   static_cast<int32_t>(data.back()->runs.size()), CheckAndCombine,
                                   (g + round) % 2 ? kJobFlagKick : 0);
            }
            for (int g = kGroups - 1; g >= 0; --g) {
                WaitForJobGroup(refs[g]);
                bool ok = data[g]->combines.load() == 1 && data[g]->allRunBeforeCombine.load();
                for (std::atomic<int>& run : data[g]->runs)
                    ok = ok && run.load() == 1;
                if (!ok)
                    failures.fetch_add(1);
            }
        }
    };
    std::thread other(producer, 1);
    producer(0);
    other.join();
    EXPECT_EQ(failures.load(), 0);
}

// A small group's job at the waiter's place still runs on a worker when nobody waits for the group.
TEST(JobScheduler, SmallGroupsRunWholeWithoutAWaiter)
{
    SchedulerScope scheduler(3);
    for (int round = 0; round < 20; ++round) {
        ForEachData data(4);  // worker i has job i, the waiter job 3
        JobGroupRef ref;
        ScheduleJobForEach(ref, CountRun, &data, 4, nullptr, round % 2 ? kJobFlagKick : 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int done = 0;
        while (done < 4 && std::chrono::steady_clock::now() < end) {
            done = 0;
            for (std::atomic<int>& run : data.runs)
                done += run.load();
            std::this_thread::yield();
        }
        EXPECT_EQ(done, 4) << "round " << round;
        WaitForJobGroup(ref);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data.runs[i].load(), 1) << "job " << i << ", round " << round;
    }
}

// A program limited to one processor (taskset, a container's CPU set) gets no workers by default: extra threads
// there only take turns with the main thread. The device's count stays what the system reports.
TEST(JobSchedulerLifetime, TheDefaultCountFollowsTheProcessorsTheProgramMayUse)
{
    const int device = GetProcessorCount();
    std::thread pinned([device] {
        cpu_set_t one;
        CPU_ZERO(&one);
        ASSERT_EQ(sched_getaffinity(0, sizeof(one), &one), 0);
        int first = 0;
        while (!CPU_ISSET(first, &one))
            ++first;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(GetUsableProcessorCount(), 1);
        EXPECT_EQ(GetProcessorCount(), device);
        CreateJobScheduler();
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), 0);
        DestroyJobScheduler();
        SetProcessorCountOverride(3);
        EXPECT_EQ(GetUsableProcessorCount(), 3) << "a test's pretended device wins";
        SetProcessorCountOverride(0);
    });
    pinned.join();
}
