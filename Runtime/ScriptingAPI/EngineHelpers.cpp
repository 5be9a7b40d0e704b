#include "Runtime/ScriptingAPI/Internal/EngineHelpers.h"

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
    TRANSIL_METHOD(ExtractStackTrace);
    TRANSIL_METHOD(ExtractStringFromExceptionInternal);
    TRANSIL_METHOD(PostprocessStacktrace);
    TRANSIL_METHOD(SetProjectFolder);
}

String* StackTraceUtility::ExtractStackTrace()
{
    return String::New(Transil::FormatStackFrames(Transil::CurrentStackFrames(1)).c_str());
}

void StackTraceUtility::ExtractStringFromExceptionInternal(Transil::Object* exception, String*& message,
                                                           String*& stackTrace)
{
    Transil::Exception* thrown = Transil::Cast<Transil::Exception>(Transil::CheckNull(exception));
    message = String::New(Transil::DescribeException(thrown).c_str());
    stackTrace = thrown->get_StackTrace();
}

String* StackTraceUtility::PostprocessStacktrace(String* stackTrace, bool)
{
    return stackTrace != nullptr ? stackTrace : String::New("");
}

void StackTraceUtility::SetProjectFolder(String*) {}

TRANSIL_DEFINE_CLASS(SetupCoroutine, "VexilEngine", "SetupCoroutine", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(InvokeMember);
    TRANSIL_METHOD(InvokeStatic);
}

namespace {

Transil::Object* InvokeByName(Transil::Class* klass, Transil::Object* target, String* name, Transil::Object* variable)
{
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
        std::vector<const Transil::AttributeRecord*> own;
        for (const Transil::AttributeRecord& record : current->Attributes())
            if (record.m_Class == require)
                own.push_back(&record);
        for (const Transil::AttributeRecord* record : own) {
            auto* attribute = static_cast<RequireComponent*>(Transil::Class::CreateAttribute(*record));
            if (attribute == nullptr)
                continue;
            Transil::TypeObject* types[3] = {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2};
            if (!any && own.size() == 1 && current->Parent() == TransilBehaviour::StaticClass()) {
                auto* array = Transil::Array<Transil::TypeObject*>::New(3);
                for (int32_t i = 0; i < 3; ++i)
                    array->Set(i, types[i]);
                return array;
            }
            any = true;
            for (Transil::TypeObject* type : types)
                if (type != nullptr)
                    required.push_back(type);
        }
    }
    if (!any)
        return nullptr;
    auto* array = Transil::Array<Transil::TypeObject*>::New(int32_t(required.size()));
    for (size_t i = 0; i < required.size(); ++i)
        array->Set(int32_t(i), required[i]);
    return array;
}

Transil::TypeObject* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(Transil::TypeObject* klass)
{
    std::vector<Transil::Class*> chain = ClassesBelowBehaviour(klass);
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

TRANSIL_DEFINE_CLASS(Application, "VexilEngine", "Application", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(CallLogCallback);
}
void Application::CallLogCallback(String*, String*, int32_t, bool) {}

TRANSIL_DEFINE_CLASS(GUIUtility, "VexilEngine", "GUIUtility", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(BeginGUI);
    TRANSIL_METHOD(EndGUI);
}
void GUIUtility::BeginGUI(int32_t, int32_t, int32_t) {}
void GUIUtility::EndGUI(int32_t) {}

TRANSIL_DEFINE_CLASS(GUI, "VexilEngine", "GUI", "VexilEngine", Transil::Object) { TRANSIL_METHOD(CallWindowDelegate); }
void GUI::CallWindowDelegate(Transil::Object*, int32_t, Transil::Object*, int32_t, float, float, Transil::Object*) {}

TRANSIL_DEFINE_CLASS(Event, "VexilEngine", "Event", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_METHOD(Internal_MakeMasterEventCurrent);
}
void Event::Internal_MakeMasterEventCurrent() {}

TRANSIL_DEFINE_CLASS(SendMouseEvents, "VexilEngine", "SendMouseEvents", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(DoSendMouseEvents);
}
void SendMouseEvents::DoSendMouseEvents(int32_t, int32_t) {}

TRANSIL_DEFINE_CLASS(Display, "VexilEngine", "Display", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(nativeDisplay).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_METHOD(RecreateDisplayList);
    TRANSIL_METHOD(FireDisplaysUpdated);
}
void Display::RecreateDisplayList(Transil::Object*) {}
void Display::FireDisplaysUpdated() {}

}  // namespace VexilEngine
