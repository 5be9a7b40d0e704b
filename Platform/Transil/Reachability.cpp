// Reachability scans for the engine's unused-asset sweep: a mark over the collected heap from
// given roots that reports the objects of chosen classes. Like the collector it reads every word
// of a scanned block, so references the records do not describe (coroutine frames, closures,
// dictionary entries) are followed too.
#include <unordered_set>
#include <vector>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/RuntimeApi.h"

namespace RuntimeApi {

using Transil::Class;
using Transil::Object;

// State of one scan, shared by every root given between Begin and End. A block enters visited and
// pending together, so it is scanned and reported at most once however many roots reach it.
struct ReachabilityScan {
    std::vector<Class*> reportClasses;
    ReachabilityCallback callback;
    void* userData;
    // Addresses of the known Class objects; a block whose first word is one of them is taken for
    // an object.
    std::unordered_set<const void*> classRecords;
    std::unordered_set<const void*> visited;
    std::vector<const void*> pending;
    std::vector<Object*> batch;
};

namespace {

constexpr size_t kBatch = 256;

void Flush(ReachabilityScan* scan)
{
    // Without a callback the batch is simply dropped. The exported functions are noexcept, so an
    // exception leaving the callback ends the program.
    if (!scan->batch.empty() && scan->callback)
        scan->callback(scan->batch.data(), static_cast<uint32_t>(scan->batch.size()), scan->userData);
    scan->batch.clear();
}

void Visit(ReachabilityScan* scan, const void* word)
{
    void* block = Transil::Heap::BlockStart(word);
    // Insertion succeeds only the first time, which ends the walk on cyclic references.
    if (block != nullptr && scan->visited.insert(block).second)
        scan->pending.push_back(block);
}

void ScanRange(ReachabilityScan* scan, const void* begin, size_t bytes)
{
    const auto* words = static_cast<const void* const*>(begin);
    for (size_t i = 0; i < bytes / sizeof(void*); ++i)
        if (words[i])
            Visit(scan, words[i]);
}

void Drain(ReachabilityScan* scan)
{
    // An explicit stack replaces recursion, so a long linked list cannot exhaust the call stack.
    while (!scan->pending.empty()) {
        const void* block = scan->pending.back();
        scan->pending.pop_back();
        const void* first = *static_cast<const void* const*>(block);
        size_t start = 0;
        if (scan->classRecords.count(first)) {
            Object* object = static_cast<Object*>(const_cast<void*>(block));
            for (Class* klass : scan->reportClasses)
                if (object->m_Class->IsSubclassOf(klass)) {
                    scan->batch.push_back(object);
                    if (scan->batch.size() >= kBatch)
                        Flush(scan);
                    // One match is enough: an object that fits two requested classes must not be
                    // reported twice.
                    break;
                }
            start = sizeof(Object);  // the class word is not a heap reference; the monitor holds none
        }
        // Tested after reporting, so an object in a pointer-free block is still reported and only
        // its scan is skipped.
        if (Transil::Heap::IsPointerFree(block))
            continue;
        size_t size = Transil::Heap::BlockSize(block);
        // Guards the unsigned subtraction, which would wrap if the block were smaller than start.
        if (size > start)
            ScanRange(scan, static_cast<const char*>(block) + start, size - start);
    }
}

}  // namespace

ReachabilityScan* ReachabilityScanBegin(Class* const* reportClasses, uint32_t classCount, ReachabilityCallback callback,
                                        void* userData, uint32_t sizeHint) noexcept
{
    auto* scan = new ReachabilityScan();
    for (uint32_t i = 0; i < classCount && reportClasses; ++i)
        if (reportClasses[i])
            scan->reportClasses.push_back(reportClasses[i]);
    scan->callback = callback;
    scan->userData = userData;
    // This is a snapshot: objects of a class registered later in the scan are followed but not
    // reported.
    for (Class* klass : Class::AllClasses())
        scan->classRecords.insert(klass);
    scan->visited.reserve(sizeHint);
    return scan;
}

void ReachabilityScanFromObject(Object* object, ReachabilityScan* scan) noexcept
{
    if (scan == nullptr || object == nullptr)
        return;
    Visit(scan, object);
    Drain(scan);
}

void ReachabilityScanFromStatics(ReachabilityScan* scan) noexcept
{
    if (scan == nullptr)
        return;
    for (Class* klass : Class::AllClasses()) {
        if (!klass->StaticInitialized())
            continue;
        for (Transil::Field* field : klass->Fields()) {
            if (!field->IsStatic() || field->m_StaticAddress == nullptr)
                continue;
            Class* type = field->m_Type->m_Class;
            // A value-type static holds its fields in place and is scanned over its full size; any
            // other static is a single reference.
            size_t size = type->IsValueType() ? static_cast<size_t>(type->ValueSize()) : sizeof(void*);
            if (type->IsValueType() && !type->HasReferences())
                continue;
            ScanRange(scan, field->m_StaticAddress, size);
        }
    }
    Drain(scan);
}

void ReachabilityScanEnd(ReachabilityScan* scan) noexcept
{
    if (scan == nullptr)
        return;
    // Delivers the last partial batch: 600 matches arrive as 256, 256 and 88. The scan pointer is
    // invalid after the delete.
    Flush(scan);
    delete scan;
}

}  // namespace RuntimeApi
