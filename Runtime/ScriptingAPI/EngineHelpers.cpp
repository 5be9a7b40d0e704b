/*
 * Implements static helpers in three groups: building and tidying stack trace text, calling script
 * methods by name, and asking script classes for their attributes. The trace functions turn script
 * strings into std::string, edit them there and make a new script string at the end; they share
 * projectFolder. The two invoke functions differ in where the class comes from and meet in
 * InvokeByName. The attribute queries walk the same chain of classes, made by
 * ClassesBelowBehaviour.
 */
#include "Runtime/ScriptingAPI/EngineHelpers.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Array.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StackFrames.h"
#include "Platform/Transil/String.h"

#include <atomic>
#include <string>
#include <vector>

namespace VexilEngine {

using Transil::String;

TRANSIL_DEFINE_CLASS(StackTraceUtility, "VexilEngine", "StackTraceUtility", "VexilEngine", Transil::Object)
{
    b.Field<&StackTraceUtility::projectFolder>("projectFolder", Transil::kFieldPrivate);
    b.StaticConstructor(&StackTraceUtility::StaticInit);
    TRANSIL_METHOD(ExtractStackTrace);
    TRANSIL_METHOD(IsSystemStacktraceType);
    TRANSIL_METHOD(ExtractStringFromException);
    TRANSIL_METHOD(ExtractStringFromExceptionInternal);
    TRANSIL_METHOD(PostprocessStacktrace);
    TRANSIL_METHOD(SetProjectFolder);
}

String* StackTraceUtility::projectFolder;

void StackTraceUtility::StaticInit() { projectFolder = String::New(""); }

namespace {

std::string Utf8(String* text) { return text != nullptr ? String::ToUtf8(text) : std::string(); }

std::string ProjectFolder()
{
    // This reads a static member straight from C++, so the static constructor has to be run by
    // hand first.
    StackTraceUtility::StaticClass()->EnsureStaticInitialized();
    return Utf8(StackTraceUtility::projectFolder);
}

// Searching backward from position 0 can match at the start alone, so the rest of a long line is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Trimmed(const std::string& text)
{
    const char* kBlanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    // For two blanks, "ab" and one blank, first is 2 and the last non-blank is 3, giving a length
    // of 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search string matches at every position, so with an empty replacement the loop
    // below would never advance.
    if (from.empty())
        return;
    // The search goes on behind the inserted text, so a replacement that contains the search
    // string is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool IsSystemLine(const std::string& line)
{
    for (const char* prefix :
         {"VexilEditor.", "VexilEngine.", "System.", "VexilScript.Lang.", "Boo.Lang.", "VexilEngine.SetupCoroutine"})
        if (StartsWith(line, prefix))
            return true;
    return false;
}

// "Class: message", or the class alone when the message is empty or blank.
std::string ExceptionLine(Transil::Exception* exception)
{
    std::string line = exception->m_Class->Name();
    std::string message = Utf8(exception->m_Message);
    if (!Trimmed(message).empty())
        line += ": " + message;
    return line;
}

}  // namespace

String* StackTraceUtility::ExtractStackTrace()
{
    return String::New(Transil::FormatStackFrames(Transil::CurrentStackFrames(1)).c_str());
}

bool StackTraceUtility::IsSystemStacktraceType(Transil::Object* name)
{
    return IsSystemLine(Utf8(Transil::Cast<String>(name)));
}

String* StackTraceUtility::ExtractStringFromException(Transil::Object* exception)
{
    String* message = nullptr;
    String* stackTrace = nullptr;
    ExtractStringFromExceptionInternal(exception, message, stackTrace);
    return String::New((Utf8(message) + "\n" + Utf8(stackTrace)).c_str());
}

void StackTraceUtility::ExtractStringFromExceptionInternal(Transil::Object* exception, String*& message,
                                                           String*& stackTrace)
{
    // Tested ahead of the cast so that null and a wrong type get different messages.
    if (exception == nullptr)
        Transil::Raise<Transil::ArgumentException>("ExtractStringFromExceptionInternal called with null exception");
    auto* thrown = Transil::As<Transil::Exception>(exception);
    if (thrown == nullptr)
        Transil::Raise<Transil::ArgumentException>(
            "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");
    std::string messageText, traceText;
    // Walks from the outermost exception inward and puts each trace in front of the text so far.
    // For A wrapping B, the first step gives "Rethrow as A", then A's trace; the second puts B's
    // trace before both.
    for (Transil::Exception* current = thrown; current != nullptr; current = current->m_InnerException) {
        std::string ownTrace = Utf8(current->get_StackTrace());
        traceText = traceText.empty() ? ownTrace : ownTrace + "\n" + traceText;
        std::string line = ExceptionLine(current);
        // Overwritten at each step, so the innermost exception's line is the one that remains.
        messageText = line;
        if (current->m_InnerException != nullptr)
            traceText = "Rethrow as " + line + "\n" + traceText;
    }
    traceText += "\n" + Transil::FormatStackFrames(Transil::CurrentStackFrames(1));
    message = String::New(messageText.c_str());
    stackTrace = String::New(traceText.c_str());
}

String* StackTraceUtility::PostprocessStacktrace(String* stackTrace, bool stripEngineInternalInformation)
{
    if (stackTrace == nullptr)
        return String::New("");
    const std::string folder = ProjectFolder();
    std::vector<std::string> lines;
    const std::string text = Utf8(stackTrace);
    // Splits the text at newlines. All lines are collected first because the filter below looks
    // one line ahead. Text that ends in a newline gives a last empty line, which is skipped later;
    // trimming also removes the carriage return of a two-character line end.
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (line.empty() || line[0] == '\n' || StartsWith(line, "in (unmanaged)"))
            continue;
        if (stripEngineInternalInformation) {
            // Ends the whole trace at this frame: neither it nor anything after it is written.
            if (StartsWith(line, "VexilEditor.EditorGUIUtility:RenderGameViewCameras"))
                break;
            // Of a run of system frames only the last is kept, without its location. For System.A,
            // System.B, Game.C the first is skipped, the second stays as the call made from
            // Game.C, and the third is untouched. The text's final line has no successor and is
            // left alone.
            if (i + 1 < lines.size() && IsSystemLine(line)) {
                if (IsSystemLine(lines[i + 1]))
                    continue;
                if (size_t at = line.find(" (at"); at != std::string::npos)
                    line.resize(at);
            }
        }
        if (line.find("(wrapper managed-to-native)") != std::string::npos ||
            line.find("(wrapper delegate-invoke)") != std::string::npos ||
            line.find("at <0x00000> <unknown method>") != std::string::npos)
            continue;
        if (stripEngineInternalInformation && StartsWith(line, "[") && line.back() == ']')
            continue;
        if (StartsWith(line, "at "))
            line.erase(0, 3);
        // Taking out the offset leaves the blanks on both sides of it. "Foo () [0x00012] in
        // a.cs:3" becomes "Foo ()  in a.cs:3", and that double blank is what the search for "  in
        // " below relies on, giving "Foo () (at a.cs:3)".
        if (size_t open = line.find("[0x"); open != std::string::npos) {
            size_t close = line.find(']', open);
            if (close != std::string::npos)
                line.erase(open, close - open + 1);
        }
        // Must run before the "  in " rewrite, which would otherwise turn the unknown file name
        // into a location.
        ReplaceAll(line, "  in <filename unknown>:0", "");
        // Matched before backslashes are turned round, so the folder has to use the same
        // separators as the raw trace.
        ReplaceAll(line, folder, "");
        ReplaceAll(line, "\\", "/");
        if (size_t in = line.rfind("  in "); in != std::string::npos) {
            line.replace(in, 5, " (at ");
            line += ")";
        }
        out += line + "\n";
    }
    return String::New(out.c_str());
}

void StackTraceUtility::SetProjectFolder(String* folder) { projectFolder = folder; }

TRANSIL_DEFINE_CLASS(SetupCoroutine, "VexilEngine", "SetupCoroutine", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(InvokeMember);
    TRANSIL_METHOD(InvokeStatic);
}

namespace {

Transil::Object* InvokeByName(Transil::Class* klass, Transil::Object* target, String* name, Transil::Object* variable)
{
    // A null target selects the search among static methods. The argument count is part of the
    // lookup: with a null variable only a method without parameters is looked for, so a
    // one-parameter method cannot be handed null this way.
    const std::string methodName = String::ToUtf8(Transil::CheckNull(name));
    const int32_t argumentCount = variable != nullptr ? 1 : 0;
    const uint32_t flags = target != nullptr ? Transil::kSearchInstanceOnly : Transil::kSearchStaticOnly;
    Transil::Method* method = klass->FindMethod(methodName.c_str(), argumentCount, flags);
    if (method == nullptr) {
        const std::string message = klass->FullName() + "." + methodName;
        Transil::ThrowMissingMethod(message.c_str());
    }
    void* arguments[] = {variable};
    return Transil::InvokeOrThrow(method, target, arguments, Transil::kInvokeBoxed);
}

}  // namespace

Transil::Object* SetupCoroutine::InvokeMember(Transil::Object* behaviour, String* name, Transil::Object* variable)
{
    // The lookup starts from the object's own runtime class, read only after the null check.
    return InvokeByName(Transil::CheckNull(behaviour)->m_Class, behaviour, name, variable);
}

Transil::Object* SetupCoroutine::InvokeStatic(Transil::TypeObject* klass, String* name, Transil::Object* variable)
{
    return InvokeByName(Transil::CheckNull(klass)->m_ClassRecord, nullptr, name, variable);
}

TRANSIL_DEFINE_CLASS(AttributeHelperEngine, "VexilEngine", "AttributeHelperEngine", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(GetRequiredComponents);
    TRANSIL_METHOD(GetParentTypeDisallowingMultipleInclusion);
    TRANSIL_METHOD(CheckIsEditorScript);
}

namespace {

// The class and its bases, nearest first, stopping before TransilBehaviour.
std::vector<Transil::Class*> ClassesBelowBehaviour(Transil::TypeObject* type)
{
    // A null type gives an empty chain. A class that does not derive from TransilBehaviour is
    // followed up to its root.
    std::vector<Transil::Class*> chain;
    Transil::Class* behaviour = TransilBehaviour::StaticClass();
    for (Transil::Class* klass = type != nullptr ? type->m_ClassRecord : nullptr;
         klass != nullptr && klass != behaviour; klass = klass->Parent())
        chain.push_back(klass);
    return chain;
}

}  // namespace

Transil::Object* AttributeHelperEngine::GetRequiredComponents(Transil::TypeObject* klass)
{
    Transil::Class* require = RequireComponent::StaticClass();
    std::vector<Transil::TypeObject*> required;  // type objects live as long as their classes
    bool any = false;
    for (Transil::Class* current : ClassesBelowBehaviour(klass)) {
        // Gathered before use because the number of attributes on this class decides the form of
        // the result.
        std::vector<const Transil::AttributeRecord*> own;
        for (const Transil::AttributeRecord& record : current->Attributes())
            if (record.m_Class == require)
                own.push_back(&record);
        for (const Transil::AttributeRecord* record : own) {
            auto* attribute = static_cast<RequireComponent*>(Transil::Class::CreateAttribute(*record));
            if (attribute == nullptr)
                continue;
            Transil::TypeObject* types[3] = {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2};
            // Holds only for the first attribute found, when it stands alone on a class directly
            // below TransilBehaviour. One naming A alone returns {A, null, null}; in the general
            // path below the same attribute adds just A.
            if (!any && own.size() == 1 && current->Parent() == TransilBehaviour::StaticClass()) {
                auto* array = Transil::Array<Transil::TypeObject*>::New(3);
                for (int32_t i = 0; i < 3; ++i)
                    array->Set(i, types[i]);
                return array;
            }
            // Set even if all three slots are null, in which case the result is an empty array and
            // not null.
            any = true;
            for (Transil::TypeObject* type : types)
                if (type != nullptr)
                    required.push_back(type);
        }
    }
    if (!any)
        return nullptr;
    // Types come in the order of the walk, derived class first, and repeats are kept: A on the
    // class and B, A on its base give {A, B, A}.
    auto* array = Transil::Array<Transil::TypeObject*>::New(int32_t(required.size()));
    for (size_t i = 0; i < required.size(); ++i)
        array->Set(int32_t(i), required[i]);
    return array;
}

Transil::TypeObject* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(Transil::TypeObject* klass)
{
    std::vector<Transil::Class*> chain = ClassesBelowBehaviour(klass);
    // The chain runs from the class to its bases, so it is read backward: for C deriving from B
    // deriving from A, A is asked first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->HasAttribute(DisallowMultipleComponent::StaticClass()))
            return static_cast<Transil::TypeObject*>((*it)->TypeObject());
    return nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(Transil::TypeObject* klass)
{
    for (Transil::Class* current : ClassesBelowBehaviour(klass))
        if (current->HasAttribute(ExecuteInEditMode::StaticClass()))
            return true;
    return false;
}

}  // namespace VexilEngine
