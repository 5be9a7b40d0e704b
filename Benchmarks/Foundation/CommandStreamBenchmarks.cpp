/*
 * Measures how many bytes per second pass from one thread to another through a threaded command
 * stream. The producer numbers its commands and keeps writing until an atomic flag asks it to
 * stop, while the timed loop reads a fixed number per iteration. Shutdown travels through the
 * stream itself: the last command carries the stop mark, and the reader drains up to it before
 * joining.
 */
#include "Runtime/Foundation/CommandStreamBuffer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {
const uint32_t kCommandSize = 64;
const uint32_t kCommandsPerIteration = 16384;  // 1 MiB through a 1 MiB ring
const uint32_t kCommandsPerSubmit = 64;

struct Command {
    uint32_t stop;
    uint32_t sequence;
    uint8_t payload[kCommandSize - 8];
};
static_assert(sizeof(Command) == kCommandSize, "one command is 64 bytes");
}  // namespace

// A producer thread writes 64-byte commands, submitting every 64; this thread reads and releases them.
static void BM_CommandStream_Throughput(benchmark::State& state)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 1 << 20);
    std::atomic<bool> stopRequested{false};
    std::thread producer([&] {
        Command command{};
        for (uint32_t sequence = 0;; ++sequence) {
            command.stop = stopRequested.load(std::memory_order_relaxed) ? 1 : 0;
            command.sequence = sequence;
            stream.WriteValueType(command);
            // The stop command is submitted at once, since it seldom completes a batch of 64 and
            // the reader is waiting for it.
            if (command.stop) {
                stream.WriteSubmit();
                return;
            }
            if (sequence % kCommandsPerSubmit == kCommandsPerSubmit - 1)
                stream.WriteSubmit();
        }
    });

    uint64_t checksum = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kCommandsPerIteration; ++i) {
            const Command* command =
                static_cast<const Command*>(stream.GetReadDataPointer(kCommandSize, alignof(Command)));
            checksum += command->sequence + command->payload[i % sizeof(command->payload)];
            // 16,384 is a multiple of 64, so each iteration ends with a release and leaves nothing
            // held.
            if (i % kCommandsPerSubmit == kCommandsPerSubmit - 1)
                stream.ReadRelease();
        }
    }
    benchmark::DoNotOptimize(checksum);

    stopRequested.store(true, std::memory_order_relaxed);
    // Commands written before the producer saw the flag still lie ahead of the stop command, so
    // they are read and released first.
    for (;;) {
        const Command* command = static_cast<const Command*>(stream.GetReadDataPointer(kCommandSize, alignof(Command)));
        bool stop = command->stop != 0;
        stream.ReadRelease();
        if (stop)
            break;
    }
    producer.join();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCommandsPerIteration * kCommandSize);
}
BENCHMARK(BM_CommandStream_Throughput)->UseRealTime();
