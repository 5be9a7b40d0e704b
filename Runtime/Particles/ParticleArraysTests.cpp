// Particle storage: which arrays follow a resize, the optional arrays' fills, the kill-by-move of the last
// particle, record copies that keep what the storage does not hold, borrowed blocks, and merging the pending
// storage.
#include "Runtime/Particles/ParticleArrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each particle values derived from its index, so a test can tell which particle ended up in
// a slot. Optional arrays are not written.
void Fill(ParticleArrays& particles, size_t n)
{
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i) {
        particles.position[i] = Vector3f(float(i), 0.0f, 0.0f);
        particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[i] = particles.size[i] = float(i);
        particles.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        particles.randomSeed[i] = uint32_t(i);
        particles.lifetime[i] = particles.startLifetime[i] = 1.0f;
    }
}

TEST(ParticleArrays, OptionalArraysStayOutOfResizesUntilEnabled)
{
    ParticleArrays particles;
    EXPECT_EQ(particles.Count(), 0u);
    particles.Resize(5);
    EXPECT_EQ(particles.Count(), 5u);
    EXPECT_TRUE(particles.axisOfRotation.empty());
    EXPECT_TRUE(particles.angularVelocity.empty());

    particles.Resize(3);
    particles.EnableAxisOfRotation();
    ASSERT_EQ(particles.axisOfRotation.size(), 3u);
    for (const Vector3f& axis : particles.axisOfRotation)
        EXPECT_EQ(axis, Vector3f(0.0f, 1.0f, 0.0f));
    particles.Resize(4);
    EXPECT_EQ(particles.axisOfRotation.size(), 4u);

    // Both accumulator arrays are made with the current 4 elements. After lowering to 1, the
    // resize to 6 reaches only the first.
    particles.SetNumEmitAccumulators(2);
    particles.SetNumEmitAccumulators(1);
    particles.Resize(6);
    EXPECT_EQ(particles.emitAccumulator[0].size(), 6u);
    EXPECT_EQ(particles.emitAccumulator[1].size(), 4u) << "the lowered one no longer follows";
}

TEST(ParticleArrays, KillMovesTheLastParticle)
{
    ParticleArrays particles;
    Fill(particles, 3);
    // Particle 2 replaces particle 0 and the tail is cut, leaving the order 2, 1. The swap then
    // puts particle 1 first.
    particles.CopyParticle(0, 2);
    particles.Resize(2);
    EXPECT_EQ(particles.position[0].x, 2.0f);
    EXPECT_EQ(particles.position[1].x, 1.0f);
    particles.Swap(0, 1);
    EXPECT_EQ(particles.randomSeed[0], 1u);
}

TEST(ParticleArrays, RecordsRoundTripAndKeepAngularVelocityWithoutTheArray)
{
    ParticleArrays particles;
    Fill(particles, 2);
    std::vector<ParticleRecord> records(2);
    // 7 is a marker: it survives only if the copy leaves the field alone when the storage has no
    // angular velocity.
    records[0].m_AngularVelocity = records[1].m_AngularVelocity = 7.0f;
    particles.CopyToRecords(records.data(), 2);
    EXPECT_EQ(records[1].m_AngularVelocity, 7.0f);
    EXPECT_EQ(records[1].m_Size, 1.0f);

    ParticleArrays other;
    // The arrays must be enabled and sized before CopyFromRecords, which writes by index.
    other.EnableAxisOfRotation();
    other.SetNumEmitAccumulators(2);
    other.Resize(2);
    // Set after CopyToRecords, which had written 0 here because the first storage has no
    // accumulators.
    records[1].m_EmitAccumulator1 = 0.5f;
    other.CopyFromRecords(records.data(), 2);
    EXPECT_EQ(other.position[1].x, 1.0f);
    EXPECT_EQ(other.emitAccumulator[1][1], 0.5f);
}

TEST(ParticleArrays, MergeAppendsPendingAndEmptiesIt)
{
    ParticleArrays main, pending;
    Fill(main, 5);
    // Merging an empty storage must change nothing.
    main.MergeFrom(pending);
    EXPECT_EQ(main.Count(), 5u);
    Fill(pending, 2);
    main.MergeFrom(pending);
    EXPECT_EQ(main.Count(), 7u);
    EXPECT_EQ(pending.Count(), 0u);
    // Slot 6 is the second pending particle: 5 existing ones plus its index 1.
    EXPECT_EQ(main.position[6].x, 1.0f);
}

TEST(ParticleArrays, WrappedBlockIsBorrowedAndCopiedOnGrowth)
{
    // Room for all optional arrays, though none is enabled, so only 60 of the 84 bytes per
    // particle are used.
    std::vector<uint8_t> block(84 * 4);
    ParticleArrays particles;
    particles.WrapPacked(block.data(), 4);
    EXPECT_EQ(particles.Count(), 4u);
    EXPECT_FALSE(particles.position.owns_data());
    particles.position[3] = Vector3f(1.0f, 2.0f, 3.0f);
    // Growing past the four borrowed elements forces the array into memory of its own, and the
    // value written through the borrowed block must come along.
    particles.Resize(8);
    EXPECT_TRUE(particles.position.owns_data());
    EXPECT_EQ(particles.position[3], Vector3f(1.0f, 2.0f, 3.0f));
}

}  // namespace
