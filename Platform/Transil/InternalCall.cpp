#include "Platform/Transil/InternalCall.h"

#include <map>
#include <mutex>
#include <cstring>
#include <string>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"

namespace Transil {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, const void*, std::less<>> functions;
};
Table& GetTable()
{
    static Table* table = new Table();  // filled during static start-up by the engine's list
    return *table;
}

}  // namespace

void RegisterInternalCall(const char* name, const void* function) noexcept
{
    if (name == nullptr || name[0] == '\0' || function == nullptr) {
        LogError("RegisterInternalCall: a name and a function are needed (%s)", name ? name : "null");
        return;
    }
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.functions[name] = function;
}

const void* ResolveInternalCall(const char* name) noexcept
{
    if (name == nullptr)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.functions.find(std::string_view(name));
    if (found != table.functions.end())
        return found->second;
    const char* parenthesis = std::strchr(name, '(');
    if (parenthesis == nullptr)
        return nullptr;
    found = table.functions.find(std::string_view(name, static_cast<size_t>(parenthesis - name)));
    return found != table.functions.end() ? found->second : nullptr;
}

size_t InternalCallCount() noexcept
{
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.functions.size();
}

void* ResolveInternalCallOrThrow(const char* name, std::atomic<void*>& slot)
{
    const void* function = ResolveInternalCall(name);
    if (function == nullptr) {
        LogError("No internal call is registered for %s", name ? name : "null");
        std::string message = std::string("Internal call not found: ") + (name ? name : "null");
        Raise<MissingMethodException>(message.c_str());
    }
    slot.store(const_cast<void*>(function), std::memory_order_relaxed);
    return const_cast<void*>(function);
}

}  // namespace Transil
