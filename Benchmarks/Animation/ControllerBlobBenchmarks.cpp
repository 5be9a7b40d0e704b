// The native read of a 64-state controller constant into one chunk of the chained allocator, against the same
// bytes read field by field into plain records of std::vectors: the blob read is about as fast as the plain one.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace kinetra;

// Fills an array of links with count newly constructed blobs, leaving no link unset. The blobs
// live in the allocator, so it must outlive every use of the links.
template <class T>
void LinkBlobs(BlobArray<OffsetPtr<T>>& links, size_t count, memory::Allocator& allocator)
{
    links.Resize(count, allocator);
    for (size_t i = 0; i < count; ++i)
        links[i] = allocator.Construct<T>();
}

// One layer on one state machine of `states` states, each with a transition (one condition) to the next and one
// motion set; a float parameter per state.
std::vector<UInt8> WriteBenchmarkController(size_t states)
{
    // Holds the whole constant, and must live until the transfer below has written it out.
    memory::ChainedAllocator allocator(1 << 16);
    ControllerConstant* constant = allocator.Construct<ControllerConstant>();
    LinkBlobs(constant->m_LayerArray, 1, allocator);
    LinkBlobs(constant->m_StateMachineArray, 1, allocator);
    StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    // Agrees with the count of 1 set on each state, and with the single tree index and leaf info
    // each state gets.
    machine.m_MotionSetCount = 1;
    LinkBlobs(machine.m_StateConstantArray, states, allocator);
    for (size_t s = 0; s < states; ++s) {
        StateConstant& state = *machine.m_StateConstantArray[s];
        // The local is only a handle: its storage comes from the allocator, and the state keeps
        // the data pointer after the handle goes out of scope. The same holds for leaves.
        BlobArray<SInt32> trees;
        trees.Resize(1, allocator);
        // No blend tree is built for the state, so the index is -1 and not a position in a tree
        // list.
        trees[0] = -1;
        BlobArray<LeafInfoConstant> leaves;
        leaves.Resize(1, allocator);
        leaves[0].m_IDArray.Resize(1, allocator);
        state.m_MotionSetCount = 1;
        state.m_BlendTreeConstantIndexArray = trees.data();
        state.m_LeafInfoArray = leaves.data();
        LinkBlobs(state.m_TransitionConstantArray, 1, allocator);
        // The modulo closes the ring: of 64 states, state 63 leads back to state 0, so every
        // destination is a valid index.
        state.m_TransitionConstantArray[0]->m_DestinationState = UInt32((s + 1) % states);
        LinkBlobs(state.m_TransitionConstantArray[0]->m_ConditionConstantArray, 1, allocator);
    }
    constant->m_Values = CreateValueArrayConstant(kFloatType, states, allocator);
    // Built from the value layout made on the line before, so the two must stay in this order.
    constant->m_DefaultValues = CreateValueArray(constant->m_Values.Get(), allocator);
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.SetUserData(static_cast<memory::Allocator*>(&allocator));
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(*constant, "ControllerConstant");
    // Finishes the cached write; bytes is complete only after this.
    transfer.GetCache().CompleteWriting();
    return bytes;
}

// The same stored form as plain records.
struct PlainNone {
    static const char* GetTypeString() { return "None"; }
    // Consumes no bytes, which works only while the lists of this type are empty. The benchmark's
    // controller never fills its blend tree or selector lists; with an element there, every later
    // field would be read from the wrong position.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }
};
// Four four-byte fields, so 16 bytes with no padding. As in the other plain records, the type
// string and field names are those of the native constant, and the order of the Transfer calls is
// the order of the stored bytes: swapping two calls misreads data without changing the total size.
struct PlainCondition {
    UInt32 mode = 1, event = 0;
    float threshold = 0, exitTime = 0;
    static const char* GetTypeString() { return "ConditionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mode, "m_ConditionMode");
        transfer.Transfer(event, "m_EventID");
        transfer.Transfer(threshold, "m_EventThreshold");
        transfer.Transfer(exitTime, "m_ExitTime");
    }
};
struct PlainTransition {
    // Held by value in a vector of its own, where the native transition links to separately
    // constructed conditions.
    std::vector<PlainCondition> conditions;
    UInt32 destination = 0, fullPath = 0, id = 0, userID = 0;
    float duration = 0, offset = 0, exitTime = 0;
    bool hasExitTime = false;
    SInt32 interruption = 0;
    bool ordered = true, toSelf = false;
    static const char* GetTypeString() { return "TransitionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(conditions, "m_ConditionConstantArray");
        transfer.Transfer(destination, "m_DestinationState");
        transfer.Transfer(fullPath, "m_FullPathID");
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(userID, "m_UserID");
        transfer.Transfer(duration, "m_TransitionDuration");
        transfer.Transfer(offset, "m_TransitionOffset");
        transfer.Transfer(exitTime, "m_ExitTime");
        transfer.Transfer(hasExitTime, "m_HasExitTime");
        // One bool has just been read, so three padding bytes are skipped before the next
        // four-byte field.
        transfer.AlignTo4();
        transfer.Transfer(interruption, "m_InterruptionSource");
        transfer.Transfer(ordered, "m_OrderedInterruption");
        transfer.Transfer(toSelf, "m_CanTransitionToSelf");
        // Two bools leave two bytes of padding; without this the next record in the list would
        // start too early.
        transfer.AlignTo4();
    }
};
struct PlainLeafInfo {
    std::vector<UInt32> ids;
    UInt32 offset = 0;
    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(ids, "m_IDArray");
        transfer.Transfer(offset, "m_IndexOffset");
    }
};
// With this benchmark's data each state fills five vectors: transitions, the transition's
// conditions, tree indices, leaves and the leaf's ids. For 64 states that is 320 separately
// allocated vectors, the work the blob read replaces with its chained allocator.
struct PlainState {
    std::vector<PlainTransition> transitions;
    // The native state keeps this list and the leaves as bare pointers sharing one motion set
    // count; here each vector carries its own length.
    std::vector<SInt32> treeIndices;
    std::vector<PlainLeafInfo> leaves;
    std::vector<PlainNone> trees;
    UInt32 name = 0, path = 0, fullPath = 0, tag = 0;
    float speed = 1, cycleOffset = 0;
    bool ikOnFeet = true, writeDefaults = true, loop = false, mirror = false;
    static const char* GetTypeString() { return "StateConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(transitions, "m_TransitionConstantArray");
        transfer.Transfer(treeIndices, "m_BlendTreeConstantIndexArray");
        transfer.Transfer(leaves, "m_LeafInfoArray");
        transfer.Transfer(trees, "m_BlendTreeConstantArray");
        transfer.Transfer(name, "m_NameID");
        transfer.Transfer(path, "m_PathID");
        transfer.Transfer(fullPath, "m_FullPathID");
        transfer.Transfer(tag, "m_TagID");
        transfer.Transfer(speed, "m_Speed");
        transfer.Transfer(cycleOffset, "m_CycleOffset");
        transfer.Transfer(ikOnFeet, "m_IKOnFeet");
        transfer.Transfer(writeDefaults, "m_WriteDefaultValues");
        transfer.Transfer(loop, "m_Loop");
        transfer.Transfer(mirror, "m_Mirror");
        // Four bools fill four bytes exactly, so nothing is skipped now, but a fifth flag would
        // make this call matter.
        transfer.AlignTo4();
    }
};
// The any-state and selector lists stay empty in the benchmark data, but must still be read in
// their place to reach the two fields after them.
struct PlainMachine {
    std::vector<PlainState> states;
    std::vector<PlainTransition> anyState;
    std::vector<PlainNone> selectors;
    UInt32 defaultState = 0, motionSets = 0;
    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(states, "m_StateConstantArray");
        transfer.Transfer(anyState, "m_AnyStateTransitionConstantArray");
        transfer.Transfer(selectors, "m_SelectorStateConstantArray");
        transfer.Transfer(defaultState, "m_DefaultState");
        transfer.Transfer(motionSets, "m_MotionSetCount");
    }
};
struct PlainMaskElement {
    UInt32 path = 0;
    float weight = 0;
    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "m_PathHash");
        transfer.Transfer(weight, "m_Weight");
    }
};
struct PlainLayer {
    // body0 and body1 are read as two plain words directly inside the layer, between the motion
    // set index and the mask list.
    UInt32 machine = 0, motionSet = 0, body0 = 0, body1 = 0;
    std::vector<PlainMaskElement> mask;
    UInt32 binding = 0;
    SInt32 mode = 0;
    float weight = 0;
    bool ik = true, synced = false;
    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(machine, "m_StateMachineIndex");
        transfer.Transfer(motionSet, "m_StateMachineMotionSetIndex");
        transfer.Transfer(body0, "word0");
        transfer.Transfer(body1, "word1");
        transfer.Transfer(mask, "m_Data");
        transfer.Transfer(binding, "m_Binding");
        // The cast is part of the field's name string; the value itself is read as a signed 32-bit
        // integer.
        transfer.Transfer(mode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(weight, "m_DefaultWeight");
        transfer.Transfer(ik, "m_IKPass");
        transfer.Transfer(synced, "m_SyncedLayerAffectsTiming");
        transfer.AlignTo4();
    }
};
// 16 bytes each, one per parameter; the 64-state controller has 64 of them.
struct PlainValue {
    UInt32 id = 0, typeID = 0, type = 0, index = 0;
    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(typeID, "m_TypeID");
        transfer.Transfer(type, "m_Type");
        transfer.Transfer(index, "m_Index");
    }
};
// The native constant links its value layout and default values as two blobs; here they appear as
// one list of values followed by a default array per type.
struct PlainController {
    std::vector<PlainLayer> layers;
    std::vector<PlainMachine> machines;
    std::vector<PlainValue> values;
    // Not a std::vector<bool>, which packs its elements into bits and cannot hand out a reference
    // to a real bool.
    dynamic_array<bool> bools;
    std::vector<SInt32> ints;
    std::vector<float> floats;
    std::vector<float4> positions, quaternions, scales;
    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(layers, "m_LayerArray");
        transfer.Transfer(machines, "m_StateMachineArray");
        transfer.Transfer(values, "m_ValueArray");
        transfer.Transfer(bools, "m_BoolValues");
        // The number of bools is arbitrary, so the ints may need padding before them: three bools
        // take three bytes and one is skipped.
        transfer.AlignTo4();
        transfer.Transfer(ints, "m_IntValues");
        transfer.Transfer(floats, "m_FloatValues");
        transfer.Transfer(positions, "m_PositionValues");
        transfer.Transfer(quaternions, "m_QuaternionValues");
        transfer.Transfer(scales, "m_ScaleValues");
    }
};

// The bytes are built once, on the first call, and shared by both benchmarks. Later calls return
// them whatever count they pass, so every caller has to ask for the same number of states.
const std::vector<UInt8>& BenchmarkControllerBytes(size_t states)
{
    static const std::vector<UInt8> bytes = WriteBenchmarkController(states);
    return bytes;
}

}  // namespace

static void BM_ReadControllerBlob(benchmark::State& state)
{
    // Fetched before the loop, so building the controller is never timed.
    const std::vector<UInt8>& bytes = BenchmarkControllerBytes(size_t(state.range(0)));
    for (auto _ : state) {
        // A new allocator each iteration, so obtaining and releasing its memory is part of the
        // measured cost, as it is for the vectors on the plain side.
        memory::ChainedAllocator allocator(4096);
        // Room for twice the stored size, since the blob in memory can be larger than its bytes:
        // 10000 stored bytes reserve 20000. It comes before the first Construct so that the root
        // lands in the reserved chunk as well.
        allocator.Reserve(bytes.size() * 2);
        ControllerConstant* constant = allocator.Construct<ControllerConstant>();
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        // The arrays and linked blobs met during the read take their memory from this allocator.
        // The plain benchmark sets no user data because its vectors allocate for themselves.
        transfer.SetUserData(static_cast<memory::Allocator*>(&allocator));
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        transfer.TransferRoot(*constant, "ControllerConstant");
        // Uses the innermost large array, so the compiler cannot drop the read. Indexing machine 0
        // relies on the writer having made one.
        benchmark::DoNotOptimize(constant->m_StateMachineArray[0]->m_StateConstantArray.data());
    }
}
BENCHMARK(BM_ReadControllerBlob)->Arg(64);

static void BM_ReadPlainStructs(benchmark::State& state)
{
    const std::vector<UInt8>& bytes = BenchmarkControllerBytes(size_t(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop so every read starts with empty vectors; a reused record would
        // keep its capacity and skip the allocations being compared.
        PlainController constant;
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        // The same bytes and root name as the blob read, so only the destination types differ.
        transfer.TransferRoot(constant, "ControllerConstant");
        benchmark::DoNotOptimize(constant.machines[0].states.data());
    }
}
BENCHMARK(BM_ReadPlainStructs)->Arg(64);

// Each name is the function plus its Arg value, so both must follow the registrations above. The
// blob read may take up to 1.2 times as long as the plain one.
VEXIL_BENCHMARK_RATIO("BM_ReadControllerBlob/64", "BM_ReadPlainStructs/64", 1.2);
