// The generation queue: input changes before and after submission, linking, the per-frame integration budget,
// idleness by loading pass, removal of materials mid-queue, and a worker thread generating while the main thread
// posts, submits and destroys materials.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/ShaderAssets/MaterialHooks.h"
#include "Runtime/Procedural/ProceduralRegistration.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Procedural/TestSupport/ProceduralTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Counts the uploads and ignores the pixels, which is enough to tell how many outputs reached the
// device. The count includes the placeholders that new output textures upload, so a test that
// checks an exact number sets it back to 0 first.
class CountingDevice : public RecordingGfxDevice {
public:
    std::atomic<int> uploads{0};
    void UploadTexture2D(TextureID, TextureDimension, const UInt8*, SInt32, SInt32, SInt32, TextureFormat, SInt32,
                         UInt32, TextureUsageMode, TextureColorSpace) override
    {
        ++uploads;
    }
};

// The clock the queue reads through the activeTime hook. The hook's lambda captures nothing, so
// the value has to live at namespace scope, and SetUp resets it because it outlasts a single test.
double s_Time = 0.0;

class ProceduralQueueTest : public ProceduralTest {
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        m_Queue = new ProceduralMaterialQueue();
        SetProceduralMaterialQueue(m_Queue);
        SetGfxDevice(&m_Device);
        s_Time = 0.0;
        SetTimeManagerHooks({.activeTime = [] { return s_Time; }});
    }
    void TearDown() override
    {
        // Materials leave the queue as they are destroyed.
        ProceduralTest::TearDown();
        // The base class destroys the materials first, while the queue and the device are still
        // installed. The queue is deleted last, after the global pointer to it is cleared, so
        // nothing can reach it through a dangling pointer.
        ResetTimeManagerHooks();
        SetGfxDevice(nullptr);
        SetProceduralMaterialQueue(nullptr);
        delete m_Queue;
    }

    // A material of graph "a" (outputs 10 and 11, inputs "input0" and "input1"), linked.
    ProceduralMaterial* MakeLinked()
    {
        // The test must have set m_Package before this call. A material without linked data would
        // take the pending path in Submit instead of getting a job, hence the check below.
        ProceduralMaterial* material = MakeMaterial(m_Package, "a", {10, 11}, {20, 21});
        PackTextureKits({material});
        EXPECT_NE(material->GetLinkedData(), nullptr);
        return material;
    }
    static TextureKitValue Value(float x)
    {
        TextureKitValue value;
        value.scalar[0] = x;
        return value;
    }
    // What a worker does with the first submitted job: 1x1 pixels for every output, then finished.
    void RunOneJob()
    {
        // BeginJob and FinishJob come as a pair: FinishJob takes no argument and ends the job that
        // BeginJob handed out.
        ProceduralGenerationJob* job = m_Queue->BeginJob();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(job, nullptr);
        for (ProceduralTexture* output : job->material->GetOutputs()) {
            ProceduralOutputImage image;
            // One pixel of four bytes, 1 * 1 * 4. The buffer is not freed here: it goes with the
            // job, and the queue frees it when the job is integrated or its material is removed.
            image.pixels = static_cast<uint8_t*>(MallocWithLabel(4, 16, kMemTexture));
            std::memset(image.pixels, 0x7F, 4);
            image.width = image.height = 1;
            image.mipCount = 1;
            job->outputs[output] = image;
        }
        m_Queue->FinishJob();
    }

    ProceduralMaterialQueue* m_Queue = nullptr;
    CountingDevice m_Device;
    // Set by each test before it makes materials, because the graphs and their UIDs differ from
    // test to test only through this package.
    TextureKitArchive* m_Package = nullptr;
};

TEST_F(ProceduralQueueTest, ChangesWaitForASubmissionInTheSameFrameAndKeepTheLastValue)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* submitted = MakeLinked();
    ProceduralMaterial* forgotten = MakeLinked();
    m_Queue->PostInputValue(*submitted, "input0", Value(1.0f));
    m_Queue->PostInputValue(*submitted, "input0", Value(2.0f));
    m_Queue->PostInputValue(*forgotten, "input1", Value(5.0f));
    // The count is of materials with waiting changes, not of values: three posts to two materials
    // give 2.
    EXPECT_EQ(m_Queue->GetWaitingCount(), 2u);
    // Submitting moves the waiting values of this material into its job, so the waiting count
    // drops from 2 to 1. The second Submit finds the job not yet started and adds no other.
    m_Queue->Submit(*submitted);
    m_Queue->Submit(*submitted);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 1u);
    EXPECT_EQ(m_Queue->GetWaitingCount(), 1u);
    // A change after the submission joins the submitted job.
    m_Queue->PostInputValue(*submitted, "input1", Value(3.0f));
    // Still 1, and that one is the forgotten material: the new value went straight into the job.
    EXPECT_EQ(m_Queue->GetWaitingCount(), 1u);
    // The end of the frame discards changes whose material was not submitted, here the 5.0 of the
    // forgotten one. The submitted job stays for the worker.
    m_Queue->Update(false);
    EXPECT_EQ(m_Queue->GetWaitingCount(), 0u);
    ProceduralGenerationJob* job = m_Queue->BeginJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->material, submitted);
    // The job holds one entry per input name: input0 has the later of its two values, 2.0, and
    // input1 has the value posted after the submission.
    ASSERT_EQ(job->inputValues.size(), 2u);
    EXPECT_EQ(job->inputValues["input0"].scalar[0], 2.0f);
    EXPECT_EQ(job->inputValues["input1"].scalar[0], 3.0f);
    // Nothing reached the materials' own inputs.
    EXPECT_EQ(submitted->GetInputs()[0].value.scalar[0], 0.0f);
    EXPECT_EQ(forgotten->GetInputs()[1].value.scalar[0], 0.0f);
    // The job finishes with no output images, and Update must still integrate it before the queue
    // counts as idle.
    m_Queue->FinishJob();
    m_Queue->Update(false);
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, UnlinkedMaterialsTakeChangesAtOnceAndQueueForLinkingOnce)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* unlinked = MakeMaterial(m_Package, "a", {10, 11}, {20, 21});
    m_Queue->PostInputValue(*unlinked, "input0", Value(4.0f));
    // With no linked data there is no job to carry the value, so it is written into the material's
    // own input and nothing waits.
    EXPECT_EQ(unlinked->GetInputs()[0].value.scalar[0], 4.0f);
    m_Queue->Submit(*unlinked);
    m_Queue->Submit(*unlinked);
    // The pending list holds materials that need linking before they can generate. A second Submit
    // finds the material already there, and no job is made for it yet.
    EXPECT_EQ(m_Queue->GetPendingCount(), 1u);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 0u);

    // Waiting values outliving the link are applied when the material is submitted again.
    ProceduralMaterial* linked = MakeLinked();
    m_Queue->PostInputValue(*linked, "input1", Value(7.0f));
    m_Queue->PostInputValue(*linked, "input0", Value(6.0f));
    // The two values were posted while the material was linked, so they are waiting. Dropping the
    // link afterwards makes Submit take the unlinked path with values still on hand.
    linked->ReleaseLinkedData();
    m_Queue->Submit(*linked);
    EXPECT_EQ(m_Queue->GetWaitingCount(), 0u);
    EXPECT_EQ(m_Queue->GetPendingCount(), 2u);
    EXPECT_EQ(linked->GetInputs()[0].value.scalar[0], 6.0f);
    EXPECT_EQ(linked->GetInputs()[1].value.scalar[0], 7.0f);
    EXPECT_FALSE(m_Queue->IsIdle());

    // The worker links pending materials in order; a broken one is never queued.
    EXPECT_EQ(m_Queue->BeginLinking(), unlinked);
    m_Queue->EndLinking();
    EXPECT_EQ(m_Queue->BeginLinking(), linked);
    m_Queue->EndLinking();
    EXPECT_EQ(m_Queue->BeginLinking(), nullptr);
    // For a broken material both Submit and PostInputValue do nothing: the pending count stays 0
    // and the input keeps 4.0 instead of taking 9.0.
    unlinked->SetFlag(kProceduralBroken, true);
    m_Queue->Submit(*unlinked);
    m_Queue->PostInputValue(*unlinked, "input0", Value(9.0f));
    EXPECT_EQ(m_Queue->GetPendingCount(), 0u);
    EXPECT_EQ(unlinked->GetInputs()[0].value.scalar[0], 4.0f);
}

TEST_F(ProceduralQueueTest, AFrameIntegratesAtMostFortyOneFinishedJobs)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* material = MakeLinked();
    for (int i = 0; i < 100; ++i) {
        // Each job is begun and finished before the next Submit, so every round makes a new job.
        // Without RunOneJob in between, the submissions would collapse into one.
        m_Queue->Submit(*material);
        RunOneJob();
    }
    EXPECT_EQ(m_Queue->GetFinishedCount(), 100u);
    m_Device.uploads = 0;  // the outputs' placeholders
    // At most 41 jobs go in one call: 100 - 41 = 59, 59 - 41 = 18, and the last call takes the
    // remaining 18.
    const size_t expected[] = {59, 18, 0};
    for (size_t left : expected) {
        m_Queue->Update(false);
        EXPECT_EQ(m_Queue->GetFinishedCount(), left);
    }
    EXPECT_EQ(m_Device.uploads, 200);  // two outputs a job
    EXPECT_EQ(material->GetOutputs()[0]->GetUploadState(), ProceduralTexture::kUploadGenerated);
}

TEST_F(ProceduralQueueTest, OnlyTheCurrentLoadingPassKeepsTheQueueBusy)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* material = MakeLinked();
    m_Queue->Submit(*material);
    EXPECT_FALSE(m_Queue->IsIdle());
    // A material carries the generation current at its creation. This one has 0 and the queue is
    // now at 1, so its job no longer counts for IsIdle, although it stays in the queue and will
    // still run.
    m_Queue->IncrementGeneration();
    EXPECT_TRUE(m_Queue->IsIdle());
    ProceduralMaterial* newer = MakeLinked();
    EXPECT_EQ(newer->GetGeneration(), 1);
    m_Queue->Submit(*newer);
    // Jobs start in the order of submission whatever their generation, so two runs are needed to
    // reach the newer material's job.
    RunOneJob();  // the older material's job
    RunOneJob();
    // A finished job of the current generation keeps the queue busy until it is integrated.
    EXPECT_FALSE(m_Queue->IsIdle());
    // Nothing is pending, so the progress total stays 0 and the wait reports completion.
    float reported = -1.0f;
    ProceduralLoadProgress progress;
    progress.out = &reported;
    // This test has no worker thread, so both jobs are finished beforehand and the wait only has
    // to integrate them. The older generation's job is integrated as well, which leaves no
    // finished jobs.
    m_Queue->WaitUntilIdle(&progress);
    EXPECT_EQ(reported, 1.0f);
    EXPECT_EQ(m_Queue->GetFinishedCount(), 0u);
}

TEST_F(ProceduralQueueTest, AnimatedMaterialsGetTheirTimeExceptWhileFlushing)
{
    ProceduralMaterial* material = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    TextureKitInput time;
    time.name = "$time";
    material->GetInputs().push_back(time);
    material->SetFlags(kProceduralAnimated);  // not Broken for want of outputs: the queue skips broken ones
    m_Queue->RegisterAnimated(*material);
    // Registering twice keeps one entry, and a material without the animated flag, such as the one
    // below, is not listed.
    m_Queue->RegisterAnimated(*material);
    EXPECT_EQ(m_Queue->GetAnimatedCount(), 1u);
    ProceduralMaterial* still = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    m_Queue->RegisterAnimated(*still);
    EXPECT_EQ(m_Queue->GetAnimatedCount(), 1u);

    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* linked = MakeLinked();
    m_Queue->Submit(*linked);
    s_Time = 5.0;
    m_Queue->Update(true);
    // The animated material is unlinked, so a posted time would show in its own input at once. It
    // still holds 0, so the flush posted nothing although the clock stood at 5.0.
    EXPECT_EQ(material->GetInputs()[0].value.scalar[0], 0.0f);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 0u);  // not started: dropped
    m_Queue->Update(false);
    EXPECT_EQ(material->GetInputs()[0].value.scalar[0], 5.0f);
    // Within the update rate nothing is posted; a clock going back posts at once.
    s_Time = 5.02;
    m_Queue->Update(false);
    EXPECT_EQ(material->GetInputs()[0].value.scalar[0], 5.0f);
    s_Time = 1.0;
    m_Queue->Update(false);
    EXPECT_EQ(material->GetInputs()[0].value.scalar[0], 1.0f);
}

TEST_F(ProceduralQueueTest, ADestroyedMaterialLeavesEveryListOnce)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* kept = MakeLinked();
    ProceduralMaterial* removed = MakeLinked();
    removed->SetFlag(kProceduralAnimated, true);
    m_Queue->RegisterAnimated(*removed);
    // Leaves three finished jobs, two of them for the removed material with the kept one in
    // between. Together with the submissions below, the removal has to pick its entries out of
    // mixed lists.
    for (ProceduralMaterial* material : {removed, kept, removed}) {
        m_Queue->Submit(*material);
        RunOneJob();  // pixels the removal must free
    }
    m_Queue->Submit(*removed);
    m_Queue->Submit(*kept);
    ProceduralMaterial* unlinked = MakeMaterial(m_Package, "a", {10, 11}, {20, 21});
    m_Queue->Submit(*unlinked);
    m_Device.uploads = 0;  // the outputs' placeholders

    // Finished jobs go from 3 to 1, submitted jobs from 2 to 1 and animated materials from 1 to 0.
    // What remains belongs to the kept material.
    m_Queue->RemoveMaterial(*removed);
    EXPECT_TRUE(removed->IsFlagSet(kProceduralRemoved));
    EXPECT_EQ(m_Queue->GetAnimatedCount(), 0u);
    EXPECT_EQ(m_Queue->GetFinishedCount(), 1u);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 1u);
    // Once removed, a material is not looked for again.
    m_Queue->RegisterAnimated(*removed);
    // The Removed flag makes this call return without searching, so the entry just registered
    // stays. Clearing the flag lets the next call find it and take it out.
    m_Queue->RemoveMaterial(*removed);
    EXPECT_EQ(m_Queue->GetAnimatedCount(), 1u);
    removed->SetFlag(kProceduralRemoved, false);
    m_Queue->RemoveMaterial(*removed);

    // Destroying a material or one of its outputs takes it out too.
    DeleteObject(unlinked->GetOutputs()[0]);
    EXPECT_EQ(m_Queue->GetPendingCount(), 0u);
    // Fetched before the material is destroyed, since the output outlives it and is examined
    // afterwards.
    ProceduralTexture* keptOutput = kept->GetOutputs()[0];
    DeleteObject(kept);
    EXPECT_EQ(keptOutput->GetOwner(), nullptr);  // its own clean-up must not reach the material
    EXPECT_EQ(m_Queue->GetFinishedCount(), 0u);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 0u);
    m_Queue->Update(false);
    // The finished job of the kept material had pixels ready, so an upload here would mean its
    // images outlived the material.
    EXPECT_EQ(m_Device.uploads, 0);
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, LoadsAndThePlayerLoopReachTheQueueThroughTheirSeams)
{
    // Copies, not references: installing the hooks changes the tables, and the end of the test
    // restores them from these values.
    const MaterialHooks materials = GetMaterialHooks();
    const TextureBaseHooks textures = GetTextureBaseHooks();
    const TextureLoadHooks loading = GetTextureLoadHooks();
    const PlayerTextureHooks player = GetPlayerTextureHooks();
    InstallProceduralHooks();
    const TextureLoadHooks& installed = GetTextureLoadHooks();
    ASSERT_EQ(installed.getProceduralMaterialQueue(), m_Queue);
    // Starting a load batch raises the generation from 0 to 1. The material below is made
    // afterwards and so belongs to this batch, which is why its job keeps the batch unfinished.
    installed.beginLoadBatch(m_Queue);
    EXPECT_EQ(m_Queue->GetGeneration(), 1);

    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    ProceduralMaterial* material = MakeLinked();
    m_Queue->Submit(*material);
    EXPECT_FALSE(installed.isBatchFinished(m_Queue));
    RunOneJob();
    m_Device.uploads = 0;
    GetPlayerTextureHooks().updateProceduralMaterials();
    EXPECT_EQ(m_Device.uploads, 2);
    EXPECT_TRUE(installed.isBatchFinished(m_Queue));
    m_Queue->Submit(*material);
    installed.updateProceduralMaterialQueue(m_Queue, true);  // a flush drops the job not started
    EXPECT_TRUE(installed.isBatchFinished(m_Queue));

    // Without a queue every step is skipped.
    SetProceduralMaterialQueue(nullptr);
    EXPECT_EQ(installed.getProceduralMaterialQueue(), nullptr);
    GetPlayerTextureHooks().updateProceduralMaterials();
    // Put back before the test ends, because TearDown destroys the materials and they leave the
    // queue at that point.
    SetProceduralMaterialQueue(m_Queue);

    ResetSeamTable<MaterialHooks>();
    SetMaterialHooks(materials);
    ResetSeamTable<TextureBaseHooks>();
    SetTextureBaseHooks(textures);
    ResetSeamTable<TextureLoadHooks>();
    SetTextureLoadHooks(loading);
    ResetSeamTable<PlayerTextureHooks>();
    SetPlayerTextureHooks(player);
}

// A worker generates on its own thread while the main thread posts, submits, integrates and destroys materials:
// every job either integrates or goes with its material.
TEST_F(ProceduralQueueTest, AWorkerThreadGeneratesWhileTheMainThreadDestroysMaterials)
{
    m_Package = MakePackage({{"a", {10, 11}, {20, 21}}});
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 6; ++i)
        materials.push_back(MakeLinked());
    // stop asks the worker to leave its loop, and exited tells the main thread that it has done
    // so.
    std::atomic<bool> stop{false}, exited{false};
    std::atomic<int> generated{0};
    std::thread worker([&] {
        while (!stop.load()) {
            m_Queue->WaitForWork();
            while (m_Queue->BeginLinking() != nullptr)
                m_Queue->EndLinking();
            while (ProceduralGenerationJob* job = m_Queue->BeginJob()) {
                // Held from reading the material's outputs until after FinishJob, and released at
                // the end of each pass, so the main thread gets its turn between jobs.
                AutoLock inputs(gProceduralInputMutex);
                for (ProceduralTexture* output : job->material->GetOutputs()) {
                    ProceduralOutputImage image;
                    // Two by two pixels of four bytes, 2 * 2 * 4 = 16.
                    image.pixels = static_cast<uint8_t*>(MallocWithLabel(16, 16, kMemTexture));
                    std::memset(image.pixels, int(job->inputValues.size()), 16);
                    image.width = image.height = 2;
                    image.mipCount = 1;
                    job->outputs[output] = image;
                }
                ++generated;
                m_Queue->FinishJob();
            }
        }
        exited = true;
    });
    for (int frame = 0; frame < 300; ++frame) {
        for (ProceduralMaterial* material : materials) {
            material->PostInputValue("input0", float(frame), 0, 0, 0);
            material->RebuildTextures();
        }
        // True for frames 24, 49 and so on up to 299, which makes 12 replacements. The index frame
        // / 25 runs from 0 to 11, so modulo 6 each slot is replaced twice. The material was
        // submitted earlier in the same frame, so its job may be waiting, running or finished when
        // it is destroyed.
        if (frame % 25 == 24) {
            DeleteObject(materials[size_t(frame / 25) % materials.size()]);
            materials[size_t(frame / 25) % materials.size()] = MakeLinked();
        }
        m_Queue->Update(false);
    }
    // The worker must still be running here, since submitted jobs can only finish on its thread.
    // It is asked to stop after the queue has drained.
    m_Queue->WaitUntilIdle();
    stop = true;
    while (!exited.load()) {
        // The worker reads stop only between waits, so it may be blocked in WaitForWork when the
        // flag is set. Waking it is repeated until it reports its exit, and then join cannot hang.
        m_Queue->WakeWorker();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    // The exact number depends on timing, because submissions merge while a job has not started.
    // Only the empty lists are certain.
    EXPECT_GT(generated.load(), 0);
    EXPECT_EQ(m_Queue->GetFinishedCount(), 0u);
    EXPECT_EQ(m_Queue->GetSubmittedCount(), 0u);
    EXPECT_GT(m_Device.uploads.load(), 0);
}

}  // namespace
