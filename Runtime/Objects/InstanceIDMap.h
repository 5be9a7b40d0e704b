#pragma once
// The map from instance ID to object: open addressing with triangular probing, two reserved keys (-1 empty,
// -2 deleted), rebuilt at 50 % load and shrunk below 20 % on the insert after an erase.
//
// Writers (Insert, Erase) are serialised by the caller: the object mutex. Readers (Find, ForEachEntry) take
// no lock and may run on any thread while a writer inserts, erases or rebuilds:
// - every bucket's key and value are atomics; a writer stores the value before publishing the key (release),
//   so a reader that sees a key sees its object, and the object's construction;
// - a rebuild fills a new bucket array completely, then publishes it with one atomic pointer store; readers
//   keep a consistent snapshot of whichever array they loaded, and no array is written after it is replaced;
// - a replaced array is retired, not freed: each reader thread announces the epoch it started in (one store
//   in a slot of its own, no shared counter), and a writer frees a retired array only once no reader that
//   could have loaded it is still reading. The main thread announces nothing: it records the epoch each
//   time it changes a map, when it cannot be inside a look-up (the first thread to make a map while it is
//   the main thread takes that role for the process). So a look-up costs the probe alone on the main
//   thread and a thread-local store besides on others, never a lock, and no reader ever sees a rebuild in
//   progress or a freed array.
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <cstddef>

class Object;

class InstanceIDMap {
public:
    static constexpr SInt32 kEmptyKey = -1;
    static constexpr SInt32 kDeletedKey = -2;
    static constexpr size_t kMinimumBuckets = 32;

    // Starts with the fewest buckets (a power of two, at least 32) that reach the wanted minimum.
    explicit InstanceIDMap(size_t wantedMinimumBuckets = 0);
    ~InstanceIDMap();  // no reader may be active
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    // Writers, serialised by the caller. Insert keeps an entry already present (false); the reserved keys
    // are refused.
    bool Insert(SInt32 instanceID, Object* object);
    bool Erase(SInt32 instanceID);
    // Frees the retired bucket arrays no reader can still be reading; true when none is left. On the main
    // thread the call is itself a point where it reads nothing.
    bool ReleaseRetiredTables();

    // Readers, any thread, no lock. Find: whether the ID is present, and its object.
    bool Find(SInt32 instanceID, Object*& object) const;
    Object* FindObject(SInt32 instanceID) const;
    // Calls visit for every live entry in bucket order, on the bucket array current when the walk began. The
    // visitor may look the map up and, under the writers' lock, change it: the walk still visits every
    // entry that was live when it began and was not erased, once; entries added meanwhile may or may not
    // show.
    typedef void (*EntryVisitor)(SInt32 instanceID, Object* object, void* userData);
    void ForEachEntry(EntryVisitor visit, void* userData) const;

    size_t Size() const { return m_LiveCount.load(std::memory_order_relaxed); }
    // Writer-side state (the caller holds the writers' lock).
    size_t BucketCount() const;
    size_t DeletedCount() const { return m_DeletedCount; }
    size_t RetiredTableCount() const;

    // Robert Jenkins' 32-bit integer hash: the hash of the engine's other tables keyed by instance ID.
    static UInt32 Hash(SInt32 instanceID);
    // Home bucket of an ID in a table of 2^(64 - shift) buckets: the ID's half (IDs are handed out in steps
    // of 2) times 2^64 over the golden ratio, top bits. That spreads a run of consecutive IDs evenly, none
    // sharing a bucket up to about 40 % load, so present IDs sit at home and a lookup needs no second
    // probe; a mixing hash puts a fifth of them elsewhere at that load, each one a mispredicted branch.
    static size_t HomeBucket(SInt32 instanceID, UInt32 shift)
    {
        return size_t((UInt64(UInt32(instanceID) >> 1) * 0x9E3779B97F4A7C15ull) >> shift);
    }
    static UInt32 BucketShift(size_t bucketCount);

    struct Table;

private:
    struct Probe {
        ptrdiff_t found;  // bucket holding the key, or -1
        size_t insertAt;  // first deleted bucket on the path, else the empty bucket that ended it
    };
    Probe FindBucket(const Table& table, SInt32 instanceID) const;
    static bool FindInTable(const Table& table, SInt32 instanceID, Object*& object);
    void MakeRoomForOne();
    void MaybeShrink();
    void Rebuild(size_t wantedMinimumBuckets);
    void SetThresholds(size_t bucketCount);

    std::atomic<Table*> m_Table;
    std::atomic<size_t> m_LiveCount;
    // Writer-side state.
    size_t m_DeletedCount;
    size_t m_ElementCount;  // live entries plus deleted markers
    size_t m_ShrinkThreshold;
    size_t m_EnlargeThreshold;
    bool m_ConsiderShrink;
    Table* m_Retired;  // newest first
};
