// Asynchronous vertex writes: jobs on the scheduler's workers fill mapped vertex memory.
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The job's data: the device stores the mapped address in the first pointer.
struct FillJob {
    // Must stay the first member, because the device writes the mapped address, or null when
    // mapping failed, at the start of the job's data.
    UInt8* destination;
    UInt8 value;
    UInt32 size;
    // Shared by the jobs of one test and raised from several workers at once, hence atomic. It is
    // held by pointer because an atomic member would stop FillJob from being assigned by value.
    std::atomic<int>* runs;
};

// Counts the run even when there is no memory to fill, so a test can tell a job that ran with null
// from one that did not run.
void Fill(void* data)
{
    FillJob& job = *static_cast<FillJob*>(data);
    if (job.destination != nullptr)
        for (UInt32 i = 0; i < job.size; ++i)
            job.destination[i] = job.value;
    job.runs->fetch_add(1);
}

// The device member outlives TearDown, so the scheduler is gone before the device is destroyed; a
// test body has to finish its jobs itself.
class GfxDeviceAsync : public ::testing::Test {
protected:
    void SetUp() override { CreateJobScheduler(); }
    void TearDown() override { DestroyJobScheduler(); }

    // Null data gives the buffer its size without contents. The tests then expect bytes that no
    // job wrote to read as zero.
    VertexBuffer* MakeBuffer(size_t size)
    {
        VertexBuffer* buffer = device.CreateVertexBuffer();
        device.UpdateVertexBuffer(buffer, 1, 1, size, nullptr, 0);
        return buffer;
    }
    static const std::vector<UInt8>& Bytes(VertexBuffer* buffer)
    {
        return static_cast<RecordingVertexBuffer*>(buffer)->data;
    }

    RecordingGfxDevice device;
    std::atomic<int> runs{0};
};

TEST_F(GfxDeviceAsync, JobsFillTheirRangesAndFinishingUnmaps)
{
    const int kJobs = 16;
    std::vector<VertexBuffer*> buffers;
    // Sized up front because the writes keep pointers to these elements, which growth would
    // invalidate.
    std::vector<FillJob> jobs(kJobs);
    std::vector<GfxAsyncVertexWrite> writes(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        buffers.push_back(MakeBuffer(256));
        jobs[i] = FillJob{nullptr, UInt8(i + 1), 64, &runs};
        // Bytes 32 to 95 of 256 are mapped, so bytes 31 and 96 show whether a job wrote outside
        // its range.
        writes[i] = GfxAsyncVertexWrite{device.GetAsyncJobHandles().Allocate(), &jobs[i], buffers[i], 32, 64};
    }
    device.ClearRecord();
    device.ExecuteAsync(&Fill, writes.data(), kJobs);
    EXPECT_EQ(device.Count("BeginVertexBufferWrite"), size_t(kJobs));
    device.FinishAsyncJob(writes[3].handle);
    EXPECT_EQ(device.Count("EndVertexBufferWrite"), 1u);
    EXPECT_EQ(Bytes(buffers[3])[32], 4);
    device.FinishAsyncJob(writes[3].handle);  // stale now: nothing
    EXPECT_EQ(device.Count("EndVertexBufferWrite"), 1u);
    EXPECT_FALSE(device.GetAsyncJobHandles().IsValid(writes[3].handle));

    // Fifteen jobs are left here; a total of 16 unmaps shows that job 3 was not unmapped a second
    // time.
    device.FinishAllAsyncJobs();
    EXPECT_EQ(runs.load(), kJobs);
    EXPECT_EQ(device.Count("EndVertexBufferWrite"), size_t(kJobs));
    for (int i = 0; i < kJobs; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bytes(buffers[i])[31], 0);
        EXPECT_EQ(Bytes(buffers[i])[32], i + 1);
        EXPECT_EQ(Bytes(buffers[i])[95], i + 1);
        EXPECT_EQ(Bytes(buffers[i])[96], 0);
        EXPECT_FALSE(device.GetAsyncJobHandles().IsValid(writes[i].handle));
    }
    for (VertexBuffer* buffer : buffers)
        device.DeleteVertexBuffer(buffer);
}

TEST_F(GfxDeviceAsync, AFailedMapHandsTheJobNull)
{
    VertexBuffer* buffer = MakeBuffer(16);
    FillJob job{reinterpret_cast<UInt8*>(&job), 7, 16, &runs};  // the device overwrites the pointer
    const GfxAsyncVertexWrite write{device.GetAsyncJobHandles().Allocate(), &job, buffer, 8, 16};  // beyond the end
    device.ClearRecord();
    device.ExecuteAsync(&Fill, &write, 1);
    device.FinishAsyncJob(write.handle);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(job.destination, nullptr);
    EXPECT_EQ(device.Count("EndVertexBufferWrite"), 0u);  // nothing was mapped
    EXPECT_EQ(Bytes(buffer), std::vector<UInt8>(16, 0));
    device.DeleteVertexBuffer(buffer);
}

TEST_F(GfxDeviceAsync, HandlesBeyondTheFirstEntriesGrowTheTable)
{
    std::vector<UInt32> handles;
    // The handles stay allocated without jobs, so 300 are in use together and the last one lies
    // deep in the table.
    for (int i = 0; i < 300; ++i)
        handles.push_back(device.GetAsyncJobHandles().Allocate());
    VertexBuffer* buffer = MakeBuffer(4);
    FillJob job{nullptr, 9, 4, &runs};
    const GfxAsyncVertexWrite write{handles.back(), &job, buffer, 0, 4};
    device.ExecuteAsync(&Fill, &write, 1);
    device.ExecuteAsync(&Fill, &write, 0);  // nothing
    device.FinishAsyncJob(handles.back());
    EXPECT_EQ(Bytes(buffer), std::vector<UInt8>(4, 9));
    device.FinishAsyncJob(0xFF000000u | handles.back());  // another generation: nothing
    device.DeleteVertexBuffer(buffer);
}

}  // namespace
