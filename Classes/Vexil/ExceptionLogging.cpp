#include "Classes/Vexil/ExceptionLogging.h"

#include "Runtime/Foundation/LogAssert.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <string>
#include <typeinfo>

namespace {

std::atomic<std::terminate_handler> s_PreviousHandler{nullptr};
// Set once the handler runs: a second uncaught exception inside the log goes straight on.
std::atomic<bool> s_Handling{false};

constexpr int kMaxFrames = 64;

std::string Demangled(const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && readable != nullptr ? readable : name;
    free(readable);
    return text;
}

const char* BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// One line per frame: its number, the module's file name and the function, as far as the dynamic symbols
// tell. Addresses and offsets are left out: they would give away where the code sits in memory.
std::string CallStackText()
{
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Beyond the first, each frame is a return address: the byte after its call, which lies past the
        // function's end when the call is its last instruction (a call that never returns).
        const char* address = static_cast<const char*>(frames[i]) - (i > 0 ? 1 : 0);
        Dl_info info;
        const bool found = dladdr(address, &info) != 0;
        const char* module = found && info.dli_fname != nullptr ? BaseName(info.dli_fname) : "???";
        const std::string function = found && info.dli_sname != nullptr ? Demangled(info.dli_sname) : "???";
        text += FormatString("%-3d %s %s\n", i, module, function.c_str());
    }
    return text;
}

void LogCurrentException(std::exception_ptr exception)
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    const std::string typeName = type != nullptr ? Demangled(type->name()) : "unknown";
    std::string reason = "(null)";
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        const char* what = caught.what();
        reason = what != nullptr ? what : "(null)";
    } catch (...) {
    }
    const std::string message =
        FormatString("Uncaught exception: %s: %s\n%s", typeName.c_str(), reason.c_str(), CallStackText().c_str());
    VEXIL_ERROR(message.c_str());
}

}  // namespace

void InstallUncaughtExceptionHandler()
{
    const std::terminate_handler current = std::get_terminate();
    // Remembering ourselves would make the handler call itself for ever.
    if (current == UncaughtExceptionHandler)
        return;
    s_PreviousHandler.store(current);
    std::set_terminate(UncaughtExceptionHandler);
}

void UncaughtExceptionHandler()
{
    if (!s_Handling.exchange(true)) {
        if (std::exception_ptr exception = std::current_exception())
            LogCurrentException(exception);
    }
    const std::terminate_handler previous = s_PreviousHandler.load();
    if (previous != nullptr && previous != UncaughtExceptionHandler)
        previous();
    // A terminate handler must not return.
    std::abort();
}
