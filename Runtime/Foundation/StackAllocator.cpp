/*
 * Hands out blocks by moving a top through one contiguous block, and passes what TryAllocate
 * cannot place to the TempJobAlloc allocator, counting those overflow blocks and bytes. The header
 * below a block holds its size shifted left by one, a freed flag in bit 0 and the previous top, so
 * a block freed out of order waits until those above it go. m_State points at the live state: the
 * object's own copy, or the thread-local one after AttachToThread. FrameMaintenance turns the
 * recorded overflow peak into a larger block once nothing is live.
 */
#include "Runtime/Foundation/Internal/StackAllocator.h"

#include "Runtime/Foundation/Internal/LowLevelAllocator.h"
#include "Runtime/Foundation/Internal/StackAllocatorInline.h"
#include "Runtime/Foundation/MemorySystem.h"

#include <cstring>

namespace {
using namespace StackAllocatorDetail;
constexpr size_t kGrowthStep = size_t(1) << 20;

// Gives at least 16: an alignment of 8 becomes (7 | 15) + 1 = 16, while 64 stays (63 | 15) + 1 =
// 64.
size_t OverflowAlignment(size_t alignment) { return ((alignment - 1) | 15) + 1; }

BaseAllocator* OverflowAllocator() { return MemorySystem::Get().GetAllocatorForLabel(kMemTempJobAlloc); }
}  // namespace

StackAllocator::StackAllocator(size_t blockSize, const char* name) : BaseAllocator(name)
{
    if (blockSize > TempAllocFastPath::kLargestBlock)
        blockSize = TempAllocFastPath::kLargestBlock;
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    // A failed allocation is recorded as size 0, so end comes out as 0, the value Close uses to
    // stop pushes.
    SetBlock(block, block ? blockSize : 0);
}

StackAllocator::~StackAllocator() { LowLevelAllocator::Free(m_State->block, m_State->blockSize); }

void StackAllocator::SetBlock(char* block, size_t blockSize)
{
    m_State->block = block;
    m_State->blockSize = blockSize;
    // A closed stack keeps its end at 0 here, so a resize cannot reopen it.
    m_State->end = m_Closed ? 0 : (uintptr_t(block) + blockSize) & ~uintptr_t(15);
    m_TotalReservedBytes = blockSize;
}

void StackAllocator::AttachToThread()
{
    // From here on m_OwnState is stale until DetachFromThread copies the state back. Both calls
    // must run on the stack's own thread, because t_Stack names the calling thread's copy.
    TempAllocFastPath::t_Stack = m_OwnState;
    m_State = &TempAllocFastPath::t_Stack;
}

void StackAllocator::DetachFromThread()
{
    if (m_State == &m_OwnState)
        return;
    // *m_State is t_Stack itself, so clearing it before this copy would lose the block pointer and
    // the counters.
    m_OwnState = *m_State;
    m_State = &m_OwnState;
    TempAllocFastPath::t_Stack = {};
}

// Block, top and usage stay as they are, so live blocks can still be popped. The store is atomic
// because the owning thread may be reading end at the same time.
void StackAllocator::Close()
{
    m_Closed = true;
    __atomic_store_n(&m_State->end, uintptr_t(0), __ATOMIC_RELAXED);
}

// Drops freed blocks that have come to the top. With a live and b freed above it, a walk from b
// follows b's previousTop and stops at a; null means the stack is empty.
void TempAllocFastPath::PopFreedBlocks(Stack* stack, char* top)
{
    while (top != nullptr && (HeaderOf(top)->word & 1) != 0)
        top = HeaderOf(top)->previousTop;
    stack->top = top;
}

char* StackAllocator::FreePosition() const
{
    if (m_State->top == nullptr)
        return m_State->block;
    return m_State->top + (HeaderOf(m_State->top)->word >> 1);
}

// Usage holds the bytes above kCountBits and the block count below them, so one addition can
// change both.
size_t StackAllocator::GetAllocatedMemorySize() { return size_t(Usage() >> TempAllocFastPath::kCountBits); }
size_t StackAllocator::GetPeakAllocatedMemorySize()
{
    return size_t(m_State->peakUsage >> TempAllocFastPath::kCountBits);
}
int StackAllocator::GetNumberOfAllocations()
{
    return int(Usage() & ((uint64_t(1) << TempAllocFastPath::kCountBits) - 1));
}
size_t StackAllocator::GetBookkeepingMemorySize() { return size_t(GetNumberOfAllocations()) * kHeaderSize; }

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (void* pointer = TryAllocate(size, alignment))
        return pointer;
    return AllocateOverflow(size, alignment);
}

void* StackAllocator::AllocateOverflow(size_t size, size_t alignment)
{
    BaseAllocator* overflow = OverflowAllocator();
    void* pointer = overflow->Allocate(size, OverflowAlignment(alignment));
    if (pointer == nullptr)
        return nullptr;
    ++m_OverflowBlocks;
    // Counts the size the allocator reports, since frees subtract the same GetPtrSize.
    m_OverflowBytes += overflow->GetPtrSize(pointer);
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
    return pointer;
}

void StackAllocator::Deallocate(void* pointer) { DeallocateIfOwned(pointer); }

bool StackAllocator::DeallocateIfOwned(void* pointer)
{
    // Null counts as handled, so the caller does not look for another owner.
    if (pointer == nullptr)
        return true;
    if (TryFree(pointer))
        return true;
    // Outside the block: an overflow block, unless the overflow allocator does not know it either (a block
    // that never came from this stack must reach its real owner, not be freed on a guess).
    BaseAllocator* overflow = OverflowAllocator();
    if (!overflow->Contains(pointer))
        return false;
    --m_OverflowBlocks;
    // The size has to be read while the block still exists.
    m_OverflowBytes -= overflow->GetPtrSize(pointer);
    overflow->Deallocate(pointer);
    return true;
}

void* StackAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (!InBlock(pointer)) {
        BaseAllocator* overflow = OverflowAllocator();
        if (!overflow->Contains(pointer))
            return nullptr;  // not a block of this stack at all; the caller finds its owner
        // Read before the move, which may free the old block. The block count stays the same, and
        // a failure leaves the byte counters untouched.
        const size_t oldBytes = overflow->GetPtrSize(pointer);
        void* moved = overflow->Reallocate(pointer, size, OverflowAlignment(alignment));
        if (moved != nullptr) {
            m_OverflowBytes += overflow->GetPtrSize(moved);
            m_OverflowBytes -= oldBytes;
            if (m_OverflowBytes > m_PeakOverflowBytes)
                m_PeakOverflowBytes = m_OverflowBytes;
        }
        return moved;
    }
    char* user = static_cast<char*>(pointer);
    TempAllocFastPath::Header* header = HeaderOf(user);
    const size_t oldSize = header->word >> 1;
    const bool aligned = (reinterpret_cast<uintptr_t>(user) & (alignment - 1)) == 0;
    // The top block may grow or shrink in place; a lower one may only shrink, as the space above
    // it is taken. The size must also fit the header word after the shift.
    if ((user == m_State->top || size <= oldSize) && aligned && size <= TempAllocFastPath::kLargestSize) {
        char* end = m_State->block + m_State->blockSize;
        char* freeStart = AlignPtr(FreePosition(), alignment);
        const size_t freeBytes = freeStart < end ? size_t(end - freeStart) : 0;
        if (size < oldSize + freeBytes) {
            header->word = (uint32_t(size) << 1) | (header->word & 1);
            if (size > oldSize)
                TempAllocFastPath::AddUsage(m_State, uint64_t(size - oldSize) << TempAllocFastPath::kCountBits);
            else
                TempAllocFastPath::RemoveUsage(m_State, uint64_t(oldSize - size) << TempAllocFastPath::kCountBits);
            return user;
        }
    }
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, user, oldSize < size ? oldSize : size);
    TryFree(user);
    return moved;
}

bool StackAllocator::Contains(const void* pointer)
{
    if (pointer != nullptr && pointer == m_State->top)
        return true;
    // With a null top nothing in the block is live, so addresses inside it are not reported as
    // contained.
    if (m_State->top != nullptr && InBlock(pointer))
        return true;
    return OverflowAllocator()->Contains(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer)
{
    if (!InBlock(pointer))
        return OverflowAllocator()->GetPtrSize(pointer);
    return HeaderOf(pointer)->word >> 1;
}

bool StackAllocator::SetBlockSize(size_t blockSize)
{
    // Live blocks would be left pointing into freed memory, so only an empty stack is resized.
    if (m_State->top != nullptr || m_OverflowBlocks != 0 || blockSize > TempAllocFastPath::kLargestBlock)
        return false;
    // The new block is taken before the old one goes, so a failure leaves a working stack.
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    if (block == nullptr)
        return false;
    LowLevelAllocator::Free(m_State->block, m_State->blockSize);
    SetBlock(block, blockSize);
    return true;
}

void StackAllocator::FrameMaintenance(bool)
{
    if (m_State->top != nullptr || m_OverflowBlocks != 0 || m_PeakOverflowBytes == 0)
        return;
    // Aims for the block plus the worst overflow since the last growth: 64 KiB with a 100 KiB peak
    // wants 164 KiB and doubles up to 256 KiB.
    const size_t wanted = m_State->blockSize + m_PeakOverflowBytes;
    size_t newSize = 1;
    while (newSize < wanted && newSize < TempAllocFastPath::kLargestBlock)
        newSize = newSize <= kGrowthStep ? newSize * 2 : newSize + kGrowthStep;
    if (newSize > TempAllocFastPath::kLargestBlock)
        newSize = TempAllocFastPath::kLargestBlock;
    // Keep the overflow record on failure, so the growth is tried again at the next frame.
    if (!SetBlockSize(newSize))
        return;
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
}
