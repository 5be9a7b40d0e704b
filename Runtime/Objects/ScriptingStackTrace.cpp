#include "Runtime/Objects/ScriptingStackTrace.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <atomic>

namespace {

// "SetProjectFolder" runs at most once per process, on the first post-processing that finds it.
std::atomic<bool> s_ProjectFolderSet{false};

void SetProjectFolderOnce(const TransilManager& manager)
{
    ScriptingMethodPtr setProjectFolder = manager.GetSetProjectFolderMethod();
    if (setProjectFolder == nullptr || s_ProjectFolderSet.exchange(true))
        return;
    ScriptingStringPtr folder = ScriptingStringNew("TRANSILTOBEIMPLEMENTED");
    void* arguments[] = {folder};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(setProjectFolder, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

// Without the script layer's extraction (before the manager has awoken, or an engine assembly without it)
// the runtime's own text of the exception keeps the log entry from being blank.
void ExtractWithRuntime(ScriptingExceptionPtr exception, ScriptingExceptionInfo& out)
{
    try {
        out.message = Transil::DescribeException(exception);
        out.fullTrace = Transil::String::ToUtf8(exception->get_StackTrace());
    } catch (...) {
        // The text could not be made (out of memory): the entry keeps what it has.
    }
    out.strippedTrace = out.fullTrace;
    out.errorNumber = 0;
    out.file = "currently not available on transil";
    out.line = -1;
}

}  // namespace

void ScriptingLogPreprocessor(const std::string&, std::string& strippedTrace, std::string& fullTrace, int,
                              std::string& file, int& line, int32_t mode, int32_t)
{
    if (!CurrentThreadIsMainThread() || ScriptingThreadCurrent() == nullptr || (mode & kLogModeNoStackTrace) != 0)
        return;
    ScriptingClassPtr utility = FindScriptingClass("VexilEngine.dll", "VexilEngine", "StackTraceUtility");
    ScriptingMethodPtr extract = FindScriptingMethod(utility, "ExtractStackTrace", 0);
    if (utility == nullptr || extract == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr trace = ScriptingMethodInvoke(extract, nullptr, nullptr, &exception);
    if (exception != nullptr) {
        ConsolePrintf("Failed to extract transil stacktrace from Log message\n");
        return;
    }
    fullTrace = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(trace));
    if (fullTrace.empty())
        return;
    if ((mode & kLogModeDontAddFileAndLine) == 0)
        fullTrace = FormatString("%s\n[%s line %d]", fullTrace.c_str(), file.c_str(), line);
    PostprocessStackTrace(fullTrace.c_str(), strippedTrace);
}

void ScriptingLogCallback(const char* message, const char* stackTrace, LogType type)
{
    if (ScriptingThreadCurrent() == nullptr)
        return;
    const TransilManager* manager = GetTransilManager();
    ScriptingMethodPtr callLogCallback =
        manager != nullptr ? manager->GetCommonClasses().m_Application_CallLogCallback : nullptr;
    if (callLogCallback == nullptr)
        return;
    ScriptingStringPtr text = ScriptingStringNew(message);
    ScriptingStringPtr trace = ScriptingStringNew(stackTrace);
    SInt32 logType = static_cast<SInt32>(type);
    bool onMainThread = CurrentThreadIsMainThread();
    void* arguments[] = {text, trace, &logType, &onMainThread};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(callLogCallback, nullptr, arguments, &exception);
    // Logged like any script exception; the log does not hand this line back to the handlers.
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void PostprocessStackTrace(const char* trace, std::string& out)
{
    const TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return;
    SetProjectFolderOnce(*manager);
    ScriptingMethodPtr postprocess = manager->GetPostprocessStacktraceMethod();
    if (postprocess == nullptr)
        return;
    ScriptingStringPtr traceString = ScriptingStringNew(trace != nullptr ? trace : "");
    bool flag = true;
    void* arguments[] = {traceString, &flag};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(postprocess, nullptr, arguments, &exception);
    if (exception != nullptr) {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    out = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
}

void ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& out)
{
    const TransilManager* manager = GetTransilManager();
    ScriptingMethodPtr extract = manager != nullptr ? manager->GetExtractStringFromExceptionMethod() : nullptr;
    if (exception == nullptr)
        return;
    if (extract == nullptr) {
        ExtractWithRuntime(exception, out);
        return;
    }
    // Both out-parameters are slots on this stack, where the collector sees them.
    ScriptingStringPtr message = nullptr;
    ScriptingStringPtr trace = nullptr;
    void* arguments[] = {exception, &message, &trace};
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingMethodInvoke(extract, nullptr, arguments, &thrown);
    VEXIL_FAIL_IF(
        thrown != nullptr,
        (std::string("Couldn't extract exception string from exception (another exception of class '") +
         ScriptingClassGetName(ScriptingObjectGetClass(thrown)) + "' was thrown while processing the stack trace)")
            .c_str());
    out.message = ScriptingStringToUtf8(message);
    const std::string fullTrace = ScriptingStringToUtf8(trace);
    PostprocessStackTrace(fullTrace.c_str(), out.strippedTrace);
    out.fullTrace = fullTrace;
    out.errorNumber = 0;
    out.file = "currently not available on transil";
    out.line = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, SInt32 instanceID, const char* prefix)
{
    ScriptingExceptionInfo info;
    ExtractExceptionInfo(exception, info);
    if (prefix != nullptr && prefix[0] != '\0')
        info.message = prefix + info.message;
    LogMessageCore(info.message.c_str(), info.strippedTrace.c_str(), info.fullTrace.c_str(), info.errorNumber,
                   info.file.c_str(), info.line, kLogModeScriptException, instanceID, 0, nullptr);
}
