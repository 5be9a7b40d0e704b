/*
 * Checks that a new record starts with one reference, survives a release while another reference
 * remains, and is destroyed by the last one.
 */
#include "Runtime/Foundation/WeakPtrSharedData.h"

#include <gtest/gtest.h>

namespace {
// Lets the test observe destruction without reading a record that is already gone.
int s_LiveRecords = 0;
struct TestRecord : WeakPtrSharedData {
    explicit TestRecord(void* target) : WeakPtrSharedData(kMemAudio), m_Target(target) { ++s_LiveRecords; }
    ~TestRecord() override { --s_LiveRecords; }
    void* GetTarget() const override { return m_Target; }
    void* m_Target;
};
}  // namespace

TEST(WeakPtrSharedData, LastReleaseDestroysTheRecord)
{
    int target = 0;
    TestRecord* record = VexilNew<TestRecord>(kMemAudio, &target);
    EXPECT_EQ(record->GetRefCount(), 1);
    EXPECT_EQ(record->GetLabel(), kMemAudio);
    record->AddRef();
    record->Release(record->GetLabel());
    EXPECT_EQ(s_LiveRecords, 1);
    EXPECT_EQ(record->GetTarget(), &target);
    record->Release(kMemAudio);
    EXPECT_EQ(s_LiveRecords, 0);
}
