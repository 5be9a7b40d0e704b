#include "Runtime/Foundation/TestSupport/AllocatorTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

void RunCrossThreadFrees(const CrossThreadFrees& run)
{
    std::mutex mutex;
    std::condition_variable roomFreed;  // a producer waits on it while the queue is at its bound
    std::deque<void*> queue;            // oldest first, so no block waits behind a stream of newer ones
    std::atomic<int> producing{run.pairs};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < run.pairs; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < run.blocksPerProducer; ++i) {
                void* block = run.make(t, i);
                std::unique_lock<std::mutex> lock(mutex);
                roomFreed.wait(lock, [&] { return run.maxQueued == 0 || queue.size() < run.maxQueued; });
                queue.push_back(block);
            }
            --producing;
        });
        threads.emplace_back([&] {
            for (;;) {
                // Read before the queue: a producer pushes its last block before it counts itself done, so a
                // queue found empty after "all done" is empty for good. (Read after the queue, a consumer could
                // leave while a producer pushes its last blocks.)
                const bool producersDone = producing.load() == 0;
                void* block = nullptr;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!queue.empty()) {
                        block = queue.front();
                        queue.pop_front();
                        if (run.maxQueued != 0)
                            roomFreed.notify_one();
                    }
                }
                if (block != nullptr)
                    run.free(block);
                else if (producersDone)
                    break;
                if (run.afterEachTake)
                    run.afterEachTake();
            }
        });
    }
    std::thread reader([&] {
        while (!stop.load())
            run.readFigures();
    });
    for (std::thread& thread : threads)
        thread.join();
    stop = true;
    reader.join();
}
