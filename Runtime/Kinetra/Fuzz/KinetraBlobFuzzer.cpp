// Feeds arbitrary bytes to the stored forms of the runtime's constants (a controller constant, a skeleton, an avatar
// constant and a clip muscle constant) in the native, swapped and checked reads (the checked ones against today's layout, in both byte
// orders), validates each controller and builds the animation set of those that pass: nothing may crash, read
// out of bounds, allocate from a stored count the input cannot hold or index past an array.
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Serialization/CacheReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

template <class T>
const TypeTree& KinetraFuzzTypeTree()
{
    static const TypeTree tree = [] {
        TypeTree declared;
        T record{};
        TypeTreeTransfer transfer(declared, 0, nullptr, 0);
        transfer.TransferRoot(record, T::GetTypeString());
        return declared;
    }();
    return tree;
}

// 0 native, 1 swapped, 2 checked, 3 checked in the other byte order.
template <class T>
T* ReadKinetraFuzzInput(int kind, const std::vector<UInt8>& bytes, kinetra::memory::ChainedAllocator& allocator)
{
    T* record = allocator.Construct<T>();
    MemoryCacheReader reader(bytes);
    const auto read = [&](auto& transfer) {
        transfer.SetUserData(static_cast<kinetra::memory::Allocator*>(&allocator));
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        transfer.TransferRoot(*record, T::GetTypeString());
    };
    if (kind == 0) {
        BinaryReadTransfer transfer;
        read(transfer);
    } else if (kind == 1) {
        SwappedBinaryReadTransfer transfer;
        read(transfer);
    } else {
        CheckedReadTransfer transfer(KinetraFuzzTypeTree<T>().Root(), 0, SInt64(bytes.size()),
                                     kind == 3 ? UInt32(kSwapEndianess) : 0u, kMemDefault);
        read(transfer);
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::vector<UInt8> bytes(data, data + size);
    for (int kind = 0; kind < 4; ++kind) {
        kinetra::memory::ChainedAllocator allocator(4096);
        kinetra::ControllerConstant* controller =
            ReadKinetraFuzzInput<kinetra::ControllerConstant>(kind, bytes, allocator);
        std::string field;
        if (controller != nullptr && kinetra::ValidateControllerConstant(*controller, 16, &field)) {
            kinetra::AnimationSet* set = kinetra::CreateAnimationSet(*controller, 16, allocator);
            if (set != nullptr && (set->m_MaxBlendCount < 2 || set->m_MaxBlendCount % 2 != 0))
                __builtin_trap();
            // Value arrays of the parameters, blended and mixed against the defaults.
            const kinetra::ValueArray* defaults = controller->m_DefaultValues.Get();
            kinetra::ValueArray* values = kinetra::CreateValueArray(controller->m_Values.Get(), allocator);
            kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(controller->m_Values.Get(), allocator);
            if (defaults != nullptr && values != nullptr && mask != nullptr) {
                kinetra::ValueArrayCopy(*defaults, *values);
                kinetra::SetValueArrayMask(*mask, true);
                const kinetra::ValueArray* inputs[] = {defaults, values};
                const float weights[] = {0.25f, 0.5f};
                kinetra::ValueArrayBlend(defaults, *values, inputs, weights, 2, *mask);
                kinetra::ValueArrayLayerMix(*defaults, *defaults, *mask, false, *values, *mask, 0.75f);
            }
        }
        kinetra::Skeleton* skeleton = ReadKinetraFuzzInput<kinetra::Skeleton>(kind, bytes, allocator);
        if (skeleton != nullptr && kinetra::ValidateSkeleton(*skeleton, &field)) {
            kinetra::SkeletonPose* local = kinetra::CreateSkeletonPose(*skeleton, allocator);
            kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(*skeleton, allocator);
            if (local != nullptr && global != nullptr)
                kinetra::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        }
        kinetra::AvatarConstant* avatar = ReadKinetraFuzzInput<kinetra::AvatarConstant>(kind, bytes, allocator);
        if (avatar != nullptr && kinetra::ValidateAvatarConstant(*avatar, &field) == kinetra::kAvatarValid) {
            kinetra::AvatarCheckConsistency(*avatar, allocator);
            const kinetra::Skeleton* bones = avatar->m_AvatarSkeleton.Get();
            const kinetra::SkeletonPose* pose = avatar->m_AvatarSkeletonPose.Get();
            kinetra::SkeletonPose* global = bones != nullptr ? kinetra::CreateSkeletonPose(*bones, allocator) : nullptr;
            if (pose != nullptr && global != nullptr)
                kinetra::SkeletonPoseComputeGlobal(*bones, *pose, *global);
        }
        ReadKinetraFuzzInput<kinetra::ClipMuscleConstant>(kind, bytes, allocator);
    }
    return 0;
}
