#pragma once
// Test support for the allocators: blocks handed from the threads that make them to threads that free them.
#include <cstddef>
#include <functional>

// What RunCrossThreadFrees runs: pairs of a producer and a consumer thread, and one reader thread.
struct CrossThreadFrees {
    int pairs = 2;
    int blocksPerProducer = 1000;
    // At most this many blocks wait on the queue (0: no bound); producers wait for room. A bound keeps the live
    // set small whatever the scheduling, for allocators whose capacity a backlog would exhaust.
    size_t maxQueued = 0;
    // On producer thread `producer`, its `index`-th block (never null).
    std::function<void*(int producer, int index)> make;
    std::function<void(void*)> free;
    // A consumer's own work after each turn at the queue (none when empty).
    std::function<void()> afterEachTake;
    // The reader's check of the allocator's figures, run again and again until every block is back.
    std::function<void()> readFigures;
};

// Each producer puts its blocks on one shared queue; the consumers take them off, oldest first, and free them
// until the queue
// is empty and every producer is done, so that every block is freed on a thread other than its maker's while
// the reader reads. Returns when every thread has ended.
void RunCrossThreadFrees(const CrossThreadFrees& run);
