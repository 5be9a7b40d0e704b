// The processor count is the calling thread's usable processors (its affinity mask), not the machine's: a process
// pinned to a few cores sizes its worker pools to them.
#include "Runtime/Foundation/ProcessorCount.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>
#include <vector>

TEST(ProcessorCount, CountsTheProcessorsTheThreadMayRunOn)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(ReadUsableProcessorCount(), CPU_COUNT(&all));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cpus.push_back(cpu);
    // A thread pinned to one processor, then to two (when the test may use two).
    for (size_t pinned = 1; pinned <= cpus.size(); ++pinned) {
        SCOPED_TRACE(pinned);
        int counted = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (size_t i = 0; i < pinned; ++i)
                CPU_SET(cpus[i], &some);
            if (pthread_setaffinity_np(pthread_self(), sizeof(some), &some) == 0)
                counted = ReadUsableProcessorCount();
        }).join();
        EXPECT_EQ(counted, int(pinned));
    }
}
