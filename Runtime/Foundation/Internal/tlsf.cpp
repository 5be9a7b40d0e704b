#include "Runtime/Foundation/Internal/tlsf.h"

#include "Runtime/Foundation/LogAssert.h"

#include <cstdint>
#include <cstring>

// Allocation and free are a handful of bitmap and list steps; keeping them in one body lets the
// compiler schedule them together.
#define TLSF_INLINE __attribute__((always_inline)) inline

namespace {

// 64-bit parameters: 8-byte granularity, 32 second-level lists per first level, sizes below 256 bytes are
// "small" (first level 0, one list per 8 bytes), 25 first levels, blocks strictly below 4 GiB.
constexpr int kAlignSizeLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignSizeLog2;
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexMax = 32;
constexpr int kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

constexpr size_t kBlockFreeBit = 1;
constexpr size_t kBlockPrevFreeBit = 2;

// 32 bytes. The previous-physical field is valid only while the previous block is free (it overlaps the
// previous block's last 8 user bytes); the free-list links lie in the user area of a free block.
struct BlockHeader {
    BlockHeader* prevPhysical;
    size_t size;  // usable bytes, bit 0 free, bit 1 previous free
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kBlockHeaderOverhead = sizeof(size_t);                       // a used block costs its size field
constexpr size_t kBlockStartOffset = 2 * sizeof(void*);                       // user pointer = header + 16
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);  // 24
constexpr size_t kBlockSizeMax = size_t(1) << kFlIndexMax;                    // exclusive

// 6,536 bytes at the start of the pool.
struct Control {
    BlockHeader blockNull;  // every empty list points here
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};
static_assert(sizeof(Control) == 6536, "control structure layout");

constexpr size_t kPoolOverhead = 2 * kBlockHeaderOverhead;  // first block's size field and the sentinel's
constexpr size_t kMinimumPoolBytes = sizeof(Control) + kPoolOverhead + kBlockSizeMin;  // 6,576

// Callers never pass 0: the bitmaps searched are non-empty, and sizes are at least the minimum block.
int Ffs(uint32_t word) { return __builtin_ctz(word); }
int Fls(size_t size) { return 63 - __builtin_clzll(size); }

// The size word of a used block is read by the owning heap's per-thread caches without the heap's lock
// while a neighbour's free or split under the lock changes its previous-free flag (never its size), so it
// is read and written as a relaxed atomic: plain moves, and no torn or racing access.
size_t LoadSize(const BlockHeader* block) { return __atomic_load_n(&block->size, __ATOMIC_RELAXED); }
void StoreSize(BlockHeader* block, size_t size) { __atomic_store_n(&block->size, size, __ATOMIC_RELAXED); }

size_t BlockSize(const BlockHeader* block) { return LoadSize(block) & ~(kBlockFreeBit | kBlockPrevFreeBit); }
void BlockSetSize(BlockHeader* block, size_t size)
{
    StoreSize(block, size | (LoadSize(block) & (kBlockFreeBit | kBlockPrevFreeBit)));
}
bool BlockIsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
bool BlockIsFree(const BlockHeader* block) { return (LoadSize(block) & kBlockFreeBit) != 0; }
void BlockSetFree(BlockHeader* block) { StoreSize(block, LoadSize(block) | kBlockFreeBit); }
void BlockSetUsed(BlockHeader* block) { StoreSize(block, LoadSize(block) & ~kBlockFreeBit); }
bool BlockIsPrevFree(const BlockHeader* block) { return (LoadSize(block) & kBlockPrevFreeBit) != 0; }
void BlockSetPrevFree(BlockHeader* block) { StoreSize(block, LoadSize(block) | kBlockPrevFreeBit); }
void BlockSetPrevUsed(BlockHeader* block) { StoreSize(block, LoadSize(block) & ~kBlockPrevFreeBit); }

BlockHeader* BlockFromPtr(const void* pointer)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - kBlockStartOffset);
}
void* BlockToPtr(const BlockHeader* block)
{
    return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset;
}
BlockHeader* OffsetToBlock(const void* pointer, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) + offset);
}
BlockHeader* BlockNext(const BlockHeader* block)
{
    return OffsetToBlock(BlockToPtr(block), ptrdiff_t(BlockSize(block)) - ptrdiff_t(kBlockHeaderOverhead));
}
BlockHeader* BlockLinkNext(BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    next->prevPhysical = block;
    return next;
}
void BlockMarkAsFree(BlockHeader* block)
{
    BlockHeader* next = BlockLinkNext(block);
    BlockSetPrevFree(next);
    BlockSetFree(block);
}
void BlockMarkAsUsed(BlockHeader* block)
{
    BlockSetPrevUsed(BlockNext(block));
    BlockSetUsed(block);
}

size_t AlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }
char* AlignPtr(const void* pointer, size_t align)
{
    uintptr_t p = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<char*>((p + (align - 1)) & ~uintptr_t(align - 1));
}

// 0 for requests that cannot be met: empty, or at least 4 GiB after rounding.
TLSF_INLINE size_t AdjustRequestSize(size_t size, size_t align)
{
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    size_t aligned = AlignUp(size, align);
    if (aligned >= kBlockSizeMax)
        return 0;
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

// The request size for a 16-aligned block: 8 mod 16, so that the block after it starts 16-aligned too.
TLSF_INLINE size_t AdjustFor16(size_t size)
{
    size_t adjust = AdjustRequestSize(size, kAlignSize);
    if (adjust != 0 && (adjust & 8) == 0)
        adjust += 8;
    return adjust < kBlockSizeMax ? adjust : 0;
}

TLSF_INLINE void MappingInsert(size_t size, int* fl, int* sl)
{
    if (size < kSmallBlockSize) {
        *fl = 0;
        *sl = int(size) / int(kSmallBlockSize / kSlIndexCount);
    } else {
        int f = Fls(size);
        *sl = int(size >> (f - kSlIndexCountLog2)) ^ (1 << kSlIndexCountLog2);
        *fl = f - (kFlIndexShift - 1);
    }
}

// Rounds the request up to the next list boundary so that any block of the found list is large enough.
TLSF_INLINE void MappingSearch(size_t size, int* fl, int* sl)
{
    if (size >= (size_t(1) << kSlIndexCountLog2))
        size += (size_t(1) << (Fls(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fl, sl);
}

TLSF_INLINE BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli)
{
    int fl = *fli;
    int sl = *sli;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (!slMap) {
        uint32_t flMap = control->flBitmap & (~0u << (fl + 1));
        if (!flMap)
            return nullptr;
        fl = Ffs(flMap);
        *fli = fl;
        slMap = control->slBitmap[fl];
    }
    sl = Ffs(slMap);
    *sli = sl;
    return control->blocks[fl][sl];
}

TLSF_INLINE void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == block) {
        control->blocks[fl][sl] = next;
        if (next == &control->blockNull) {
            control->slBitmap[fl] &= ~(1u << sl);
            if (!control->slBitmap[fl])
                control->flBitmap &= ~(1u << fl);
        }
    }
}

TLSF_INLINE void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = &control->blockNull;
    current->prevFree = block;
    control->blocks[fl][sl] = block;
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

TLSF_INLINE void BlockRemove(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

TLSF_INLINE void BlockInsert(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
}

TLSF_INLINE bool BlockCanSplit(const BlockHeader* block, size_t size)
{
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

// The block keeps `size` bytes; the rest becomes a new block whose flags the caller sets.
TLSF_INLINE BlockHeader* BlockSplit(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), ptrdiff_t(size) - ptrdiff_t(kBlockHeaderOverhead));
    size_t remainSize = BlockSize(block) - (size + kBlockHeaderOverhead);
    StoreSize(remaining, remainSize);
    BlockSetSize(block, size);
    BlockMarkAsFree(remaining);
    return remaining;
}

TLSF_INLINE BlockHeader* BlockAbsorb(BlockHeader* prev, BlockHeader* block)
{
    StoreSize(prev, LoadSize(prev) + BlockSize(block) + kBlockHeaderOverhead);
    BlockLinkNext(prev);
    return prev;
}

TLSF_INLINE BlockHeader* BlockMergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    if (BlockIsFree(next)) {
        BlockRemove(control, next);
        block = BlockAbsorb(block, next);
    }
    return block;
}

TLSF_INLINE void BlockTrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (BlockCanSplit(block, size)) {
        BlockHeader* remaining = BlockSplit(block, size);
        BlockLinkNext(block);
        BlockSetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

TLSF_INLINE void BlockTrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (BlockCanSplit(block, size)) {
        BlockHeader* remaining = BlockSplit(block, size);
        BlockSetPrevUsed(remaining);
        remaining = BlockMergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

// Splits a leading gap off as a free block; returns the block that starts at the aligned pointer.
TLSF_INLINE BlockHeader* BlockTrimFreeLeading(Control* control, BlockHeader* block, size_t size)
{
    BlockHeader* remaining = block;
    if (BlockCanSplit(block, size)) {
        remaining = BlockSplit(block, size - kBlockHeaderOverhead);
        BlockSetPrevFree(remaining);
        BlockLinkNext(block);
        BlockInsert(control, block);
    }
    return remaining;
}

TLSF_INLINE BlockHeader* BlockLocateFree(Control* control, size_t size)
{
    if (size == 0)
        return nullptr;
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    if (fl >= kFlIndexCount)
        return nullptr;
    BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
    if (block == nullptr || block == &control->blockNull)
        return nullptr;
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

TLSF_INLINE void* BlockPrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    BlockTrimFree(control, block, size);
    BlockMarkAsUsed(block);
    return BlockToPtr(block);
}

// The head of list [fl][sl] off its list; a search always takes a head.
TLSF_INLINE void RemoveHead(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* next = block->nextFree;
    next->prevFree = &control->blockNull;
    control->blocks[fl][sl] = next;
    if (next == &control->blockNull) {
        control->slBitmap[fl] &= ~(1u << sl);
        if (!control->slBitmap[fl])
            control->flBitmap &= ~(1u << fl);
    }
}

// Puts `block` where `head`, the head of list [fl][sl], was: the state that unlinking the head and then
// inserting the block into the same list leaves, without emptying and refilling the bitmaps.
TLSF_INLINE void ReplaceHead(Control* control, BlockHeader* head, BlockHeader* block, int fl, int sl)
{
    BlockHeader* next = head->nextFree;
    block->nextFree = next;
    block->prevFree = &control->blockNull;
    next->prevFree = block;
    control->blocks[fl][sl] = block;
}

// The engine's common request: alignment 16 in a heap whose blocks all start 16-aligned. The same steps as
// locating, trimming and marking a block, fused so that the found head is replaced by its remainder when both
// map to one list. Null when no block is large enough; `misplaced` when the found block is not 16-aligned
// (it is then back on its list, and the general path takes over).
TLSF_INLINE void* Allocate16(Control* control, size_t adjust, bool* misplaced)
{
    int fl, sl;
    MappingSearch(adjust, &fl, &sl);
    if (fl >= kFlIndexCount)
        return nullptr;
    BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
    if (block == nullptr || block == &control->blockNull)
        return nullptr;
    char* user = static_cast<char*>(BlockToPtr(block));
    if ((reinterpret_cast<uintptr_t>(user) & 15) != 0) {
        *misplaced = true;
        return nullptr;
    }
    const size_t blockSize = BlockSize(block);
    if (blockSize >= adjust + sizeof(BlockHeader)) {
        // A free block's successor is already marked previous-free; the remainder inherits that.
        BlockHeader* remaining = OffsetToBlock(user, ptrdiff_t(adjust) - ptrdiff_t(kBlockHeaderOverhead));
        StoreSize(remaining, (blockSize - adjust - kBlockHeaderOverhead) | kBlockFreeBit);
        remaining->prevPhysical = block;
        BlockNext(remaining)->prevPhysical = remaining;
        StoreSize(block, adjust | (LoadSize(block) & kBlockPrevFreeBit));
        int rfl, rsl;
        MappingInsert(BlockSize(remaining), &rfl, &rsl);
        if (rfl == fl && rsl == sl) {
            ReplaceHead(control, block, remaining, fl, sl);
        } else {
            RemoveHead(control, block, fl, sl);
            InsertFreeBlock(control, remaining, rfl, rsl);
        }
        return user;
    }
    RemoveHead(control, block, fl, sl);
    BlockSetPrevUsed(BlockNext(block));
    BlockSetUsed(block);
    return user;
}

BlockHeader* FirstBlock(Control* control) { return OffsetToBlock(control + 1, -ptrdiff_t(kBlockHeaderOverhead)); }

void PrintBlock(void* pointer, size_t size, int used, void*)
{
    ConsolePrintf("\t%p %s size: %x (%p)\n", pointer, used ? "used" : "free", unsigned(size),
                  static_cast<void*>(BlockFromPtr(pointer)));
}

}  // namespace

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    size_t poolBytes =
        bytes >= sizeof(Control) + kPoolOverhead ? AlignDown(bytes - sizeof(Control) - kPoolOverhead, kAlignSize) : 0;
    if (poolBytes < kBlockSizeMin || poolBytes >= kBlockSizeMax) {
        ConsolePrintf("tlsf_create: Pool size must be at least %d bytes.\n", int(kMinimumPoolBytes));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    control->blockNull.nextFree = &control->blockNull;
    control->blockNull.prevFree = &control->blockNull;
    control->flBitmap = 0;
    for (int i = 0; i < kFlIndexCount; ++i) {
        control->slBitmap[i] = 0;
        for (int j = 0; j < kSlIndexCount; ++j)
            control->blocks[i][j] = &control->blockNull;
    }
    // The first block's previous-physical field overlaps the last list head; it is never read, because the
    // first block never has a free predecessor.
    BlockHeader* block = FirstBlock(control);
    StoreSize(block, poolBytes);
    BlockSetFree(block);
    BlockSetPrevUsed(block);
    BlockInsert(control, block);
    BlockHeader* sentinel = BlockLinkNext(block);
    StoreSize(sentinel, 0);
    BlockSetUsed(sentinel);
    BlockSetPrevFree(sentinel);
    return control;
}

void tlsf_destroy(tlsf_t) {}

size_t tlsf_pool_overhead() { return sizeof(Control) + kPoolOverhead; }

void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (alignment == 16) {
        // Blocks of 8 mod 16 bytes keep the next block's user pointer on a 16-byte boundary, so a heap used
        // at the engine's alignment never needs a leading gap; a misplaced block falls back to the general
        // path below.
        const size_t adjust = AdjustFor16(size);
        if (adjust == 0)
            return nullptr;
        bool misplaced = false;
        void* pointer = Allocate16(control, adjust, &misplaced);
        if (!misplaced)
            return pointer;
    }
    const size_t adjust = alignment == 16 ? AdjustFor16(size) : AdjustRequestSize(size, kAlignSize);
    // A leading gap must hold a whole free block, so room for one is searched for along with the alignment.
    const size_t gapMinimum = sizeof(BlockHeader);
    const size_t sizeWithGap = adjust ? AdjustRequestSize(adjust + alignment + gapMinimum, alignment) : 0;
    const size_t alignedSize = (adjust && alignment > kAlignSize) ? sizeWithGap : adjust;
    if (alignedSize == 0)
        return nullptr;

    BlockHeader* block = BlockLocateFree(control, alignedSize);
    if (block && alignment > kAlignSize) {
        char* pointer = static_cast<char*>(BlockToPtr(block));
        char* aligned = AlignPtr(pointer, alignment);
        size_t gap = size_t(aligned - pointer);
        if (gap && gap < gapMinimum) {
            size_t gapRemain = gapMinimum - gap;
            size_t offset = gapRemain > alignment ? gapRemain : alignment;
            aligned = AlignPtr(aligned + offset, alignment);
            gap = size_t(aligned - pointer);
        }
        if (gap)
            block = BlockTrimFreeLeading(control, block, gap);
    }
    return BlockPrepareUsed(control, block, adjust);
}

void tlsf_free(tlsf_t tlsf, void* pointer)
{
    if (pointer == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(pointer);
    BlockHeader* next = BlockNext(block);
    if (BlockIsPrevFree(block)) {
        BlockHeader* prev = block->prevPhysical;
        BlockRemove(control, prev);
        StoreSize(prev, LoadSize(prev) + BlockSize(block) + kBlockHeaderOverhead);
        block = prev;
    }
    if (BlockIsFree(next)) {
        // The merged block usually maps to the list of the free neighbour it absorbs; when that neighbour
        // heads the list, the merged block takes its place.
        int nfl, nsl;
        MappingInsert(BlockSize(next), &nfl, &nsl);
        StoreSize(block, LoadSize(block) + BlockSize(next) + kBlockHeaderOverhead);
        BlockHeader* after = BlockNext(block);
        after->prevPhysical = block;
        BlockSetFree(block);
        int fl, sl;
        MappingInsert(BlockSize(block), &fl, &sl);
        if (fl == nfl && sl == nsl && control->blocks[nfl][nsl] == next) {
            ReplaceHead(control, next, block, fl, sl);
        } else {
            RemoveFreeBlock(control, next, nfl, nsl);
            InsertFreeBlock(control, block, fl, sl);
        }
        return;
    }
    next->prevPhysical = block;
    BlockSetPrevFree(next);
    BlockSetFree(block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* pointer, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (pointer && size == 0) {
        tlsf_free(tlsf, pointer);
        return nullptr;
    }
    if (pointer == nullptr)
        return tlsf_memalign(tlsf, alignment, size);

    BlockHeader* block = BlockFromPtr(pointer);
    BlockHeader* next = BlockNext(block);
    const size_t currentSize = BlockSize(block);
    const size_t combined = currentSize + BlockSize(next) + kBlockHeaderOverhead;
    const size_t adjust = alignment == 16 ? AdjustFor16(size) : AdjustRequestSize(size, kAlignSize);
    // A request of 4 GiB or more cannot be met; keeping the small block would report success.
    if (adjust == 0)
        return nullptr;
    const bool isAligned = (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;

    if (!isAligned || (adjust > currentSize && (!BlockIsFree(next) || adjust > combined))) {
        void* moved = tlsf_memalign(tlsf, alignment, size);
        if (moved) {
            memcpy(moved, pointer, currentSize < size ? currentSize : size);
            tlsf_free(tlsf, pointer);
        }
        return moved;
    }
    if (adjust > currentSize) {
        BlockMergeNext(control, block);
        BlockMarkAsUsed(block);
    }
    BlockTrimUsed(control, block, adjust);
    return pointer;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int status = 0;
    auto check = [&status](bool ok) {
        if (!ok)
            --status;
    };
    for (int i = 0; i < kFlIndexCount; ++i) {
        for (int j = 0; j < kSlIndexCount; ++j) {
            const uint32_t flMap = control->flBitmap & (1u << i);
            const uint32_t slList = control->slBitmap[i];
            const uint32_t slMap = slList & (1u << j);
            BlockHeader* block = control->blocks[i][j];
            if (!flMap)
                check(!slMap);
            if (!slMap) {
                check(block == &control->blockNull);
                continue;
            }
            check(slList != 0);
            check(block != &control->blockNull);
            while (block != &control->blockNull) {
                check(BlockIsFree(block));
                check(!BlockIsPrevFree(block));
                check(!BlockIsFree(BlockNext(block)));
                check(BlockIsPrevFree(BlockNext(block)));
                check(BlockSize(block) >= kBlockSizeMin);
                int fl, sl;
                MappingInsert(BlockSize(block), &fl, &sl);
                check(fl == i && sl == j);
                block = block->nextFree;
            }
        }
    }
    bool previousFree = false;
    for (BlockHeader* block = FirstBlock(control);; block = BlockNext(block)) {
        check(BlockIsPrevFree(block) == previousFree);
        if (BlockIsLast(block))
            break;
        previousFree = BlockIsFree(block);
    }
    return status;
}

void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = &PrintBlock;
    Control* control = static_cast<Control*>(tlsf);
    for (BlockHeader* block = FirstBlock(control); !BlockIsLast(block); block = BlockNext(block))
        walker(BlockToPtr(block), BlockSize(block), !BlockIsFree(block), user);
}
