#include "Runtime/Objects/InstanceIDMap.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <new>

// 16 bytes a bucket: {int32 key; Object* value}.
struct InstanceIDMapBucket {
    std::atomic<SInt32> key;
    std::atomic<Object*> value;
};

struct alignas(16) InstanceIDMap::Table {
    size_t bucketCount;  // a power of two
    UInt32 bucketShift;  // 64 - log2(bucketCount): HomeBucket keeps the product's top bits
    Table* nextRetired;
    UInt64 retireEpoch;  // readers that announced this epoch or an older one may still read the table
    InstanceIDMapBucket* Buckets() { return reinterpret_cast<InstanceIDMapBucket*>(this + 1); }
    const InstanceIDMapBucket* Buckets() const { return reinterpret_cast<const InstanceIDMapBucket*>(this + 1); }
};

namespace {
// Reader announcements. Each thread that reads takes a slot of its own (a cache line each, so readers
// never contend) and stores the epoch it started in; 0 means "not reading".
struct alignas(64) ReaderSlot {
    std::atomic<UInt64> epoch;
    std::atomic<bool> taken;
};

constexpr int kReaderSlotCount = 128;
ReaderSlot s_ReaderSlots[kReaderSlotCount];
// Readers beyond the slots (or on a thread that is exiting) count here: while any is reading, nothing is freed.
std::atomic<int> s_OverflowReaders{0};
std::atomic<UInt64> s_Epoch{1};

// The fence between a reader's announcement and its table load is asymmetric: when the kernel offers
// process-wide barriers, readers only stop the compiler from reordering, and a writer about to trust a
// "not reading" slot makes every running thread of the process execute a full barrier instead (a system
// call, paid only when a retired table may be freed). Without that service both sides fence.
std::atomic<bool> s_ReadersFence{true};
std::once_flag s_BarrierRegistration;

void RegisterProcessBarrier()
{
    std::call_once(s_BarrierRegistration, [] {
        const long commands = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
            return;
        if (syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) != 0)
            return;
        s_ReadersFence.store(false, std::memory_order_seq_cst);
    });
}

inline void ReaderFence()
{
    if (s_ReadersFence.load(std::memory_order_relaxed))
        std::atomic_thread_fence(std::memory_order_seq_cst);
    else
        std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Full barrier on the writer and on every thread that may be reading.
void WriterFence()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!s_ReadersFence.load(std::memory_order_relaxed)) {
        if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
            s_ReadersFence.store(true, std::memory_order_seq_cst);  // readers fence from now on
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

thread_local ReaderSlot* t_ReaderSlot = nullptr;
thread_local bool t_ReaderSlotReleased = false;

// The main thread makes most look-ups, so it reads without announcing: it is a reader with quiescent states
// instead. A look-up never changes a map, so whenever the main thread changes one it is inside no look-up;
// each of its changes records the current epoch here, and a table retired before that record is out of its
// reach. All ones until the main thread first makes a map: no constraint.
std::atomic<UInt64> s_MainReaderEpoch{~UInt64(0)};
std::atomic<bool> s_MainReaderTaken{false};
thread_local bool t_MainReader = false;

void BecomeMainReaderIfMainThread()
{
    if (t_MainReader || !CurrentThreadIsMainThread())
        return;
    bool expected = false;
    if (!s_MainReaderTaken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return;  // the main thread changed and the role is taken: this thread announces like any other
    s_MainReaderEpoch.store(s_Epoch.load(std::memory_order_acquire), std::memory_order_release);
    t_MainReader = true;
}

// Called by the writers before they free anything (under the object mutex, which orders the record with
// the other writers' reads of it).
void RecordMainReaderQuiescent()
{
    if (t_MainReader)
        s_MainReaderEpoch.store(s_Epoch.load(std::memory_order_acquire), std::memory_order_release);
}

struct ReaderSlotOwner {
    ReaderSlot* slot = nullptr;
    ~ReaderSlotOwner()
    {
        if (slot != nullptr) {
            slot->epoch.store(0, std::memory_order_release);
            slot->taken.store(false, std::memory_order_release);
        }
        t_ReaderSlot = nullptr;
        t_ReaderSlotReleased = true;
    }
};

ReaderSlot* AcquireReaderSlot()
{
    if (t_ReaderSlotReleased)
        return nullptr;
    thread_local ReaderSlotOwner owner;
    for (ReaderSlot& slot : s_ReaderSlots) {
        bool expected = false;
        if (!slot.taken.load(std::memory_order_relaxed) &&
            slot.taken.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
            owner.slot = &slot;
            t_ReaderSlot = &slot;
            return &slot;
        }
    }
    return nullptr;
}

class ReadSection {
public:
    ReadSection()
    {
        m_Slot = t_ReaderSlot != nullptr ? t_ReaderSlot : AcquireReaderSlot();
        if (m_Slot == nullptr) {
            s_OverflowReaders.fetch_add(1, std::memory_order_seq_cst);
            return;
        }
        // Only the outermost section of a thread announces (a walk's visitor may look the map up).
        m_Outermost = m_Slot->epoch.load(std::memory_order_relaxed) == 0;
        if (m_Outermost) {
            m_Slot->epoch.store(s_Epoch.load(std::memory_order_acquire), std::memory_order_relaxed);
            // Pairs with the writer's fence after it published a new table: either the writer sees this
            // announcement, or this reader's table load sees the new table.
            ReaderFence();
        }
    }
    ~ReadSection()
    {
        if (m_Slot == nullptr)
            s_OverflowReaders.fetch_sub(1, std::memory_order_release);
        else if (m_Outermost)
            m_Slot->epoch.store(0, std::memory_order_release);
    }
    ReadSection(const ReadSection&) = delete;
    ReadSection& operator=(const ReadSection&) = delete;

private:
    ReaderSlot* m_Slot;
    bool m_Outermost = false;
};

// The oldest epoch any reader announced; all ones when none is reading.
UInt64 OldestAnnouncedEpoch()
{
    UInt64 oldest = s_MainReaderEpoch.load(std::memory_order_acquire);
    for (const ReaderSlot& slot : s_ReaderSlots) {
        const UInt64 epoch = slot.epoch.load(std::memory_order_acquire);
        if (epoch != 0 && epoch < oldest)
            oldest = epoch;
    }
    return oldest;
}

size_t MinimumBucketsFor(size_t entries, size_t wanted)
{
    size_t buckets = InstanceIDMap::kMinimumBuckets;
    while (buckets < wanted || entries >= static_cast<size_t>(static_cast<float>(buckets) * 0.5f))
        buckets *= 2;
    return buckets;
}

InstanceIDMap::Table* AllocateTable(size_t bucketCount)
{
    const size_t bytes = sizeof(InstanceIDMap::Table) + bucketCount * sizeof(InstanceIDMapBucket);
    void* memory = MallocWithLabel(bytes, 16, kMemSTL, 0, __FILE__, __LINE__);
    InstanceIDMap::Table* table =
        new (memory) InstanceIDMap::Table{bucketCount, InstanceIDMap::BucketShift(bucketCount), nullptr, 0};
    InstanceIDMapBucket* buckets = table->Buckets();
    for (size_t i = 0; i < bucketCount; ++i) {
        new (&buckets[i].key) std::atomic<SInt32>(InstanceIDMap::kEmptyKey);
        new (&buckets[i].value) std::atomic<Object*>(nullptr);
    }
    return table;
}

void FreeTable(InstanceIDMap::Table* table) { FreeWithLabel(table, kMemSTL); }
}  // namespace

static_assert(sizeof(InstanceIDMapBucket) == 16, "a bucket is {int32 key; pointer value}");
static_assert(sizeof(InstanceIDMap::Table) % 16 == 0, "buckets follow the header on a 16-byte boundary");

UInt32 InstanceIDMap::BucketShift(size_t bucketCount) { return UInt32(64 - __builtin_ctzll(UInt64(bucketCount))); }

UInt32 InstanceIDMap::Hash(SInt32 instanceID)
{
    UInt32 a = static_cast<UInt32>(instanceID);
    a = (a + 0x7ED55D16u) + (a << 12);
    a = (a ^ 0xC761C23Cu) ^ (a >> 19);
    a = (a + 0x165667B1u) + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = (a + 0xFD7046C5u) + (a << 3);
    a = (a ^ 0xB55A4F09u) ^ (a >> 16);
    return a;
}

InstanceIDMap::InstanceIDMap(size_t wantedMinimumBuckets)
    : m_Table(nullptr),
      m_LiveCount(0),
      m_DeletedCount(0),
      m_ElementCount(0),
      m_ShrinkThreshold(0),
      m_EnlargeThreshold(0),
      m_ConsiderShrink(false),
      m_Retired(nullptr)
{
    RegisterProcessBarrier();
    BecomeMainReaderIfMainThread();
    const size_t buckets = MinimumBucketsFor(0, wantedMinimumBuckets);
    m_Table.store(AllocateTable(buckets), std::memory_order_release);
    SetThresholds(buckets);
}

InstanceIDMap::~InstanceIDMap()
{
    FreeTable(m_Table.load(std::memory_order_relaxed));
    while (m_Retired != nullptr) {
        Table* next = m_Retired->nextRetired;
        FreeTable(m_Retired);
        m_Retired = next;
    }
}

void InstanceIDMap::SetThresholds(size_t bucketCount)
{
    m_ShrinkThreshold = static_cast<size_t>(static_cast<float>(bucketCount) * 0.2f);
    m_EnlargeThreshold = static_cast<size_t>(static_cast<float>(bucketCount) * 0.5f);
}

size_t InstanceIDMap::BucketCount() const { return m_Table.load(std::memory_order_relaxed)->bucketCount; }

size_t InstanceIDMap::RetiredTableCount() const
{
    size_t count = 0;
    for (const Table* table = m_Retired; table != nullptr; table = table->nextRetired)
        ++count;
    return count;
}

InstanceIDMap::Probe InstanceIDMap::FindBucket(const Table& table, SInt32 instanceID) const
{
    const InstanceIDMapBucket* buckets = table.Buckets();
    const size_t mask = table.bucketCount - 1;
    size_t bucket = HomeBucket(instanceID, table.bucketShift);
    ptrdiff_t firstDeleted = -1;
    for (size_t step = 1;; ++step) {
        const SInt32 key = buckets[bucket].key.load(std::memory_order_relaxed);
        if (key == kEmptyKey)
            break;
        if (key == kDeletedKey) {
            if (firstDeleted < 0)
                firstDeleted = static_cast<ptrdiff_t>(bucket);
        } else if (key == instanceID) {
            return {static_cast<ptrdiff_t>(bucket), 0};
        }
        bucket = (bucket + step) & mask;  // offsets 1, 3, 6, 10 ... from the home bucket
    }
    return {-1, firstDeleted >= 0 ? static_cast<size_t>(firstDeleted) : bucket};
}

bool InstanceIDMap::Insert(SInt32 instanceID, Object* object)
{
    VEXIL_ASSERT(instanceID != kEmptyKey && instanceID != kDeletedKey);
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    MakeRoomForOne();
    Table& table = *m_Table.load(std::memory_order_relaxed);
    const Probe probe = FindBucket(table, instanceID);
    if (probe.found >= 0)
        return false;
    InstanceIDMapBucket& bucket = table.Buckets()[probe.insertAt];
    if (bucket.key.load(std::memory_order_relaxed) == kDeletedKey)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    // The value first: a reader that sees the key (acquire) sees the object. Release on the value as well:
    // a reader that sees this value also sees the erase that freed the bucket (see Find).
    bucket.value.store(object, std::memory_order_release);
    bucket.key.store(instanceID, std::memory_order_release);
    m_LiveCount.store(m_ElementCount - m_DeletedCount, std::memory_order_relaxed);
    if (m_Retired != nullptr)
        ReleaseRetiredTables();
    return true;
}

bool InstanceIDMap::Erase(SInt32 instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    Table& table = *m_Table.load(std::memory_order_relaxed);
    const Probe probe = FindBucket(table, instanceID);
    if (probe.found < 0)
        return false;
    InstanceIDMapBucket& bucket = table.Buckets()[probe.found];
    bucket.key.store(kDeletedKey, std::memory_order_release);
    bucket.value.store(nullptr, std::memory_order_relaxed);
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    m_LiveCount.store(m_ElementCount - m_DeletedCount, std::memory_order_relaxed);
    if (m_Retired != nullptr)
        ReleaseRetiredTables();
    return true;
}

void InstanceIDMap::MakeRoomForOne()
{
    if (m_ConsiderShrink)
        MaybeShrink();
    const size_t bucketCount = BucketCount();
    if (m_ElementCount + 1 <= m_EnlargeThreshold)
        return;
    if (MinimumBucketsFor(m_ElementCount + 1, 0) <= bucketCount)
        return;
    // Sized by live entries only: a table full of deleted markers is rebuilt at the same or a smaller size.
    Rebuild(MinimumBucketsFor(m_ElementCount + 1 - m_DeletedCount, 0));
}

void InstanceIDMap::MaybeShrink()
{
    const size_t live = m_ElementCount - m_DeletedCount;
    const size_t bucketCount = BucketCount();
    if (live < m_ShrinkThreshold && bucketCount > kMinimumBuckets) {
        size_t buckets = bucketCount / 2;
        while (buckets > kMinimumBuckets && live < static_cast<size_t>(static_cast<float>(buckets) * 0.2f))
            buckets /= 2;
        Rebuild(buckets);
    }
    m_ConsiderShrink = false;
}

void InstanceIDMap::Rebuild(size_t wantedMinimumBuckets)
{
    Table* old = m_Table.load(std::memory_order_relaxed);
    const size_t live = m_ElementCount - m_DeletedCount;
    const size_t bucketCount = MinimumBucketsFor(live, wantedMinimumBuckets);
    Table* rebuilt = AllocateTable(bucketCount);
    InstanceIDMapBucket* to = rebuilt->Buckets();
    const InstanceIDMapBucket* from = old->Buckets();
    const size_t mask = bucketCount - 1;
    size_t moved = 0;
    // The new table has no deleted markers: each live entry takes the first empty bucket on its probe path.
    for (size_t i = 0; i < old->bucketCount; ++i) {
        const SInt32 key = from[i].key.load(std::memory_order_relaxed);
        if (key == kEmptyKey || key == kDeletedKey)
            continue;
        size_t bucket = HomeBucket(key, rebuilt->bucketShift);
        for (size_t step = 1; to[bucket].key.load(std::memory_order_relaxed) != kEmptyKey; ++step)
            bucket = (bucket + step) & mask;
        to[bucket].value.store(from[i].value.load(std::memory_order_relaxed), std::memory_order_relaxed);
        to[bucket].key.store(key, std::memory_order_relaxed);
        ++moved;
    }
    m_ElementCount = moved;
    m_DeletedCount = 0;
    SetThresholds(bucketCount);
    m_Table.store(rebuilt, std::memory_order_seq_cst);  // publishes every bucket written above
    // Readers that announce a later epoch started after the new table was published.
    old->retireEpoch = s_Epoch.fetch_add(1, std::memory_order_seq_cst);
    old->nextRetired = m_Retired;
    m_Retired = old;
    ReleaseRetiredTables();
}

bool InstanceIDMap::ReleaseRetiredTables()
{
    if (m_Retired == nullptr)
        return true;
    RecordMainReaderQuiescent();
    // A table retired at epoch R may be read by readers that announced R or less. A first look without
    // the barrier: announcements seen are real, so when they keep every table, nothing more is needed.
    UInt64 oldestReader = OldestAnnouncedEpoch();
    bool anyFreeable = false;
    for (const Table* table = m_Retired; table != nullptr && !anyFreeable; table = table->nextRetired)
        anyFreeable = table->retireEpoch < oldestReader;
    if (!anyFreeable)
        return false;
    // Pairs with ReaderFence: a reader not seen after this will load the current table.
    WriterFence();
    if (s_OverflowReaders.load(std::memory_order_acquire) != 0)
        return false;
    oldestReader = OldestAnnouncedEpoch();
    Table** link = &m_Retired;
    while (*link != nullptr) {
        Table* table = *link;
        if (table->retireEpoch < oldestReader) {
            *link = table->nextRetired;
            FreeTable(table);
        } else {
            link = &table->nextRetired;
        }
    }
    return m_Retired == nullptr;
}

bool InstanceIDMap::Find(SInt32 instanceID, Object*& object) const
{
    object = nullptr;
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    if (t_MainReader)
        return FindInTable(*m_Table.load(std::memory_order_acquire), instanceID, object);
    ReadSection section;
    return FindInTable(*m_Table.load(std::memory_order_acquire), instanceID, object);
}

// Inlined into both readers: the hottest look-up of the engine pays no call beyond its own.
__attribute__((always_inline)) inline bool InstanceIDMap::FindInTable(const Table& table, SInt32 instanceID,
                                                                      Object*& object)
{
    const InstanceIDMapBucket* buckets = table.Buckets();
    const size_t mask = table.bucketCount - 1;
    // Consecutive IDs land on distinct home buckets (see HomeBucket), so nearly every present ID sits at
    // home and the loop's exit branch is predicted: a mispredicted branch on a missed cache line would
    // cost a whole memory latency per lookup. An empty map answers at its first bucket.
    size_t bucket = HomeBucket(instanceID, table.bucketShift);
    for (size_t step = 1;; ++step) {
        const SInt32 key = buckets[bucket].key.load(std::memory_order_acquire);
        if (__builtin_expect(key == instanceID, 1))
            break;
        if (key == kEmptyKey)
            return false;
        bucket = (bucket + step) & mask;  // offsets 1, 3, 6, 10 ... from the home bucket
    }
    // The bucket may have been erased and taken by another ID between the two loads: the key is read
    // again after the value, and a changed key means this ID was erased meanwhile.
    Object* value = buckets[bucket].value.load(std::memory_order_acquire);
    if (buckets[bucket].key.load(std::memory_order_relaxed) != instanceID)
        return false;
    object = value;
    return true;
}

Object* InstanceIDMap::FindObject(SInt32 instanceID) const
{
    Object* object = nullptr;
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return nullptr;
    if (t_MainReader) {
        FindInTable(*m_Table.load(std::memory_order_acquire), instanceID, object);
        return object;
    }
    ReadSection section;
    FindInTable(*m_Table.load(std::memory_order_acquire), instanceID, object);
    return object;
}

void InstanceIDMap::ForEachEntry(EntryVisitor visit, void* userData) const
{
    ReadSection section;
    const Table* table = m_Table.load(std::memory_order_acquire);
    const InstanceIDMapBucket* buckets = table->Buckets();
    for (size_t i = 0; i < table->bucketCount; ++i) {
        const SInt32 key = buckets[i].key.load(std::memory_order_acquire);
        if (key == kEmptyKey || key == kDeletedKey)
            continue;
        visit(key, buckets[i].value.load(std::memory_order_relaxed), userData);
    }
}
