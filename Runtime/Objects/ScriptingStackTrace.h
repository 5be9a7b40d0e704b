#pragma once
// Script stack traces in the engine's log: the log preprocessor that decorates messages logged from script
// code with the script stack, and the conversion of script exceptions into printable text.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>

// A script exception as the log prints it.
struct ScriptingExceptionInfo {
    std::string message;
    std::string strippedTrace;  // the trace after the script layer's post-processing
    std::string fullTrace;
    int errorNumber = 0;
    std::string file;
    int line = 0;
};

// The log preprocessor (SetLogPreprocessor). Main thread only, attached to the runtime, and only for modes
// without kLogModeNoStackTrace: the full trace becomes the script stack trace, followed by
// "[<file> line <line>]" unless the mode has kLogModeDontAddFileAndLine; the stripped trace is its
// post-processed form.
void ScriptingLogPreprocessor(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                              int errorNumber, std::string& file, int& line, int32_t mode, int32_t instanceID);

// The log callback (SetLogCallback): hands each logged line to the script layer's Application.CallLogCallback
// with whether it was logged on the main thread. Lines of threads the script runtime does not know, and lines
// logged before the engine's script classes are found, reach no script handler.
void ScriptingLogCallback(const char* message, const char* stackTrace, LogType type);

// The script layer's post-processing of a trace into `out`; `out` stays unchanged when it fails or the
// script layer has none.
void PostprocessStackTrace(const char* trace, std::string& out);

// Message and traces of a script exception. When the script layer's extraction throws, an error is logged
// and `out` stays unchanged.
void ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& out);

// Logs a script exception (log class Exception) with its stack trace, for the engine object `instanceID`;
// a non-empty prefix goes before the message.
void LogScriptingException(ScriptingExceptionPtr exception, SInt32 instanceID, const char* prefix);
