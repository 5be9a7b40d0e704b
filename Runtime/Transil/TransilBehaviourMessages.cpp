// The engine's calls into a behaviour's script object: resolved methods with no argument or with one
// argument converted the way SendMessage converts it, calls whose result starts a coroutine, and the
// delivery of the object model's messages to the methods the script cache resolved for them.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilScript.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Element-type codes of the parameter kinds SendMessage converts between.
enum : int {
    // AddConvertedArgument tests codes 2 to 13 as one range, so kinds in between that have no name
    // here take its numeric branch too.
    kKindBoolean = 2,
    kKindInt32 = 8,
    kKindSingle = 12,
    kKindDouble = 13,
    kKindString = 14,
    kKindValueType = 17,
    kKindClass = 18,
    kKindObject = 28,
};

const CommonScriptingClasses* CommonClasses()
{
    TransilManager* manager = GetTransilManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Truncation toward zero that stays defined for NaN and for values outside int32: they saturate (NaN to 0).
SInt32 TruncateToInt32(double value)
{
    // NaN compares false with both bounds below, so without this test it would reach the cast,
    // where the conversion is undefined.
    if (std::isnan(value))
        return 0;
    // Both bounds are exact as doubles. 1e20 stops here and gives 2147483647, while 2.9 and -2.9
    // pass both tests and the cast drops the fraction, giving 2 and -2.
    if (value >= 2147483647.0)
        return std::numeric_limits<SInt32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<SInt32>::min();
    return SInt32(value);
}

// The payload of a boxed value.
template <class T>
T Unboxed(ScriptingObjectPtr boxed)
{
    // The value is read 16 bytes into the object, past its header. T must match the boxed kind,
    // which AddConvertedArgument settles from argumentKind before it reads.
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(boxed) + 16);
}

// Adds the argument for a one-parameter method when its kind and class fit the parameter, converting numbers
// where SendMessage does; false when nothing fits. `number` holds a converted double for the call's lifetime.
bool AddConvertedArgument(ScriptingInvocation& invocation, ScriptingObjectPtr argument, double& number)
{
    // Parameter 0 and the argument's class are read at once, so the caller must already know that
    // the method takes one parameter and that the argument is not null. CallMethodWithArgument
    // settles both first.
    ScriptingTypePtr parameterType = ScriptingMethodGetParamType(invocation.method, 0);
    const int parameterKind = ScriptingTypeGetKind(parameterType);
    ScriptingClassPtr parameterClass = ScriptingTypeToClass(parameterType);
    ScriptingClassPtr argumentClass = ScriptingObjectGetClass(argument);
    // Primitive parameters: the same kind passes as it is, and beyond that only int, float and
    // double convert among themselves. A bool for an int parameter matches no branch and ends at
    // the return false, which leaves it to the call by name.
    if (parameterKind >= kKindBoolean && parameterKind <= kKindDouble) {
        const int argumentKind = ScriptingTypeGetKind(ScriptingClassGetType(argumentClass));
        if (argumentKind == parameterKind && ScriptingClassIsValueType(argumentClass)) {
            invocation.arguments.AddObject(argument);  // the invocation passes the payload
            return true;
        }
        if (parameterKind == kKindDouble && (argumentKind == kKindSingle || argumentKind == kKindInt32)) {
            // The converted double goes into the caller's variable because AddStruct gets its
            // address: a local of this function would be gone before the invoke. An int -4 arrives
            // as -4.0.
            number = argumentKind == kKindSingle ? double(Unboxed<float>(argument)) : double(Unboxed<SInt32>(argument));
            invocation.arguments.AddStruct(&number);
            return true;
        }
        if (parameterKind == kKindSingle && (argumentKind == kKindDouble || argumentKind == kKindInt32)) {
            // Narrowing to float can round: 0.25 stays exact, but the int 16777217 becomes
            // 16777216.
            invocation.arguments.AddFloat(argumentKind == kKindDouble ? float(Unboxed<double>(argument))
                                                                      : float(Unboxed<SInt32>(argument)));
            return true;
        }
        if (parameterKind == kKindInt32 && (argumentKind == kKindDouble || argumentKind == kKindSingle)) {
            invocation.arguments.AddInt(TruncateToInt32(
                argumentKind == kKindDouble ? Unboxed<double>(argument) : double(Unboxed<float>(argument))));
            return true;
        }
        return false;
    }
    switch (parameterKind) {
    case kKindString: {
        const CommonScriptingClasses* common = CommonClasses();
        if (common == nullptr || argumentClass != common->m_System_String)
            return false;
        invocation.arguments.AddObject(argument);
        return true;
    }
    case kKindValueType:
        if (argumentClass != parameterClass)
            return false;
        invocation.arguments.AddObject(argument);
        return true;
    case kKindClass:
        // A subclass instance fits a base-class parameter; an unrelated class, such as a Receiver
        // for a GameObject parameter, is left to the call by name.
        if (!ScriptingClassIsSubclassOf(argumentClass, parameterClass))
            return false;
        invocation.arguments.AddObject(argument);
        return true;
    case kKindObject:
        invocation.arguments.AddObject(argument);
        return true;
    default:
        return false;
    }
}

void LogParameterCountMismatch(const TransilBehaviour& behaviour, ScriptingMethodPtr method, bool hasArgument,
                               int parameterCount)
{
    const char* name = ScriptingMethodGetName(method);
    std::string message =
        FormatString("Failed to call function %s of class %s\n", name, behaviour.GetScriptClassName().c_str());
    message += hasArgument ? FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                                          parameterCount)
                           : FormatString("Calling function %s with no parameters but the function requires %d.", name,
                                          parameterCount);
    VEXIL_ERROR_OBJECT(message.c_str(), behaviour.GetInstanceID());
}

}  // namespace

// Runs a method for its effects: the return value is dropped and the invocation logs an exception,
// so the caller learns only whether one was thrown. The slot must hold a method and the behaviour
// an instance.
bool TransilBehaviour::CallMethod(const ScriptMethodSlot& method)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingInvocation invocation(method.method);
    invocation.object = instance;
    invocation.objectInstanceID = ScriptingObjectGetInstanceID(instance);
    invocation.logException = true;
    invocation.AdjustArgumentCount();
    invocation.InvokeChecked();
    return invocation.exception == nullptr;
}

// One pass yields both hash and length. The text is kept by pointer, so it must outlive this
// object. A null name keeps length 0 and the start hash, and FindMethod answers it with an empty
// slot.
ScriptMessageName::ScriptMessageName(const char* name) : text(name), length(0), hash(kHashStart)
{
    if (name == nullptr)
        return;
    const char* c = name;
    for (; *c != '\0'; ++c)
        hash = HashStep(hash, *c);
    length = size_t(c - name);
}

ScriptMethodSlot TransilBehaviour::FindMethod(const char* name) const { return FindMethod(ScriptMessageName(name)); }

// The lookup does not filter by parameters, so a method that takes two is found as well;
// CallMethodWithArgument reports the mismatch later.
ScriptMethodSlot TransilBehaviour::FindMethod(const ScriptMessageName& name) const
{
    ScriptMethodSlot slot;
    if (GetInstance() == nullptr || m_ScriptCache == nullptr || name.text == nullptr)
        return slot;
    // A message is sent by name every frame to every behaviour of its object: the class's answer is kept.
    if (m_ScriptCache->FindMessageMethod(name.hash, name.text, name.length, slot.method))
        return slot;
    slot.method = FindScriptingMethodInHierarchy(m_ScriptCache->klass, name.text, kScriptingMethodInstanceOnly);
    // The lookup's result goes to the cache even when it is null, so a name the class lacks is
    // taught as well as one it has.
    m_ScriptCache->LearnMessageMethod(name.hash, name.text, name.length, slot.method);
    return slot;
}

// Resolves the name on each call, without the message cache, and considers only parameterless
// methods. False means either that no such method was found or that it threw.
bool TransilBehaviour::CallMethodByName(const char* name)
{
    ScriptMethodSlot slot;
    slot.method = FindScriptingMethodInHierarchy(GetClass(), name, kScriptingMethodNoParameters);
    if (slot.IsEmpty())
        return false;
    return CallMethod(slot);
}

ScriptingObjectPtr TransilBehaviour::CallMethodWithArgument(const ScriptMethodSlot& method, ScriptingObjectPtr argument,
                                                            ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr instance = GetInstance();
    const int parameterCount = ScriptingMethodGetParamCount(method.method);
    ScriptingInvocation invocation(method.method);
    invocation.object = instance;
    invocation.objectInstanceID = GetInstanceID();
    invocation.logException = false;  // the caller reports
    // A parameterless method is called even when an argument was sent; the argument is dropped.
    if (parameterCount == 0)
        return invocation.Invoke(exception);
    // A mismatch is logged and leaves the exception output untouched, so the caller sees a null
    // result and no exception. A null argument counts as none, so a one-parameter method is not
    // called with null.
    if (argument == nullptr || parameterCount != 1) {
        LogParameterCountMismatch(*this, method.method, argument != nullptr, parameterCount);
        return nullptr;
    }
    double number = 0.0;
    if (AddConvertedArgument(invocation, argument, number))
        return invocation.Invoke(exception);

    // Nothing fits: the script layer makes the call by name with its own conversions.
    const CommonScriptingClasses* common = CommonClasses();
    ScriptingInvocation byName(common != nullptr ? common->m_SetupCoroutine_InvokeMember : nullptr);
    byName.objectInstanceID = GetInstanceID();
    byName.logException = false;
    // The target, the method's name and the unconverted argument go in this order. The target
    // travels as an argument, so byName.object is not set.
    byName.arguments.AddObject(instance);
    byName.arguments.AddObject(
        reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(ScriptingMethodGetName(method.method))));
    byName.arguments.AddObject(argument);
    return byName.Invoke(exception);
}

// CallMethodWithArgument does not log exceptions, so they are reported here. Null comes back alike
// for an exception, a count mismatch, a null result and a method that is no coroutine.
NativeCoroutine* TransilBehaviour::CallMethodWithCoroutine(const ScriptMethodSlot& method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = CallMethodWithArgument(method, argument, &exception);
    if (exception != nullptr) {
        LogScriptingException(exception, ScriptingObjectGetInstanceID(GetInstance()), "");
        return nullptr;
    }
    if (result == nullptr)
        return nullptr;
    return TryCreateCoroutine(method, result);
}

NativeCoroutine* TransilBehaviour::TryCreateCoroutine(const ScriptMethodSlot& method, ScriptingObjectPtr result)
{
    const CommonScriptingClasses* common = CommonClasses();
    if (common == nullptr || common->m_System_IEnumerator == nullptr)
        return nullptr;
    // The declared return type decides, by exact class, not the object returned: a method declared
    // to return System.Object starts nothing even when it hands back an enumerator.
    if (ScriptingTypeToClass(ScriptingMethodGetReturnType(method.method)) != common->m_System_IEnumerator)
        return nullptr;
    return CreateCoroutine(*this, result, method);
}

void TransilBehaviour::HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    TransilBehaviour& behaviour = *static_cast<TransilBehaviour*>(receiver);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr || behaviour.IsScriptCallExempt())
        return;
    // Message slots follow the script method slots in one index range, so message 0 sits at index
    // kScriptMethodCount.
    const ScriptMethodSlot& slot = behaviour.GetMethod(kScriptMethodCount + messageIndex);
    if (slot.IsEmpty())
        return;
    const MessageHandlerTable* table = GetMessageHandlerTable();
    const MessageRecord* record = table != nullptr ? table->GetMessageRecord(messageIndex) : nullptr;
    // A disabled behaviour still gets the message unless its record carries this option; with no
    // table or no record the message is delivered.
    if (!behaviour.GetEnabled() && record != nullptr && (record->options & kMessageNotForDisabledScripts) != 0)
        return;

    ScriptingInvocation invocation(slot.method);
    invocation.object = instance;
    invocation.objectInstanceID = behaviour.GetInstanceID();
    invocation.logException = true;
    switch (data.type) {
    case kMessageParameterNone:
        break;
    case kMessageParameterInt:
        invocation.arguments.AddInt(data.GetInt());
        break;
    case kMessageParameterBool:
        invocation.arguments.AddBoolean(data.GetBool());
        break;
    case kMessageParameterFloat:
        invocation.arguments.AddFloat(data.GetFloat());
        break;
    case kMessageParameterScriptObject: {
        ScriptingObjectPtr object = data.scriptObject;
        // A null object passes the test below and arrives as null. Otherwise the object must be of
        // the parameter's class or a subclass of it: a boxed int sent to a Component parameter is
        // logged and not delivered.
        ScriptingClassPtr parameterClass = ScriptingTypeToClass(ScriptingMethodGetParamType(slot.method, 0));
        VEXIL_FAIL_IF_OBJECT(object != nullptr && parameterClass != nullptr &&
                                 !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), parameterClass),
                             behaviour.GetInstanceID(),
                             FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                          ScriptingMethodGetName(slot.method), ScriptingClassGetName(parameterClass),
                                          ScriptingClassGetName(ScriptingObjectGetClass(object)))
                                 .c_str());
        invocation.arguments.AddObject(object);
        break;
    }
    case kMessageParameterCollision:
    case kMessageParameterCollision2D: {
        // Both physics modules convert through the same table type. Without an installed table the
        // script still gets the message, with a null collision.
        const PhysicsCollisionServices* physics =
            data.type == kMessageParameterCollision ? GetPhysicsCollisionServices() : GetPhysics2DCollisionServices();
        invocation.arguments.AddObject(
            physics != nullptr && physics->collisionToScript != nullptr ? physics->collisionToScript(data) : nullptr);
        break;
    }
    default:
        invocation.arguments.AddObject(GetOrCreateScriptingObject(data.GetObject()));
        break;
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // The invocation has already logged an exception; here it only keeps a coroutine from
    // starting. A result that is no coroutine is dropped.
    if (result != nullptr && exception == nullptr)
        behaviour.TryCreateCoroutine(slot, result);
}

// The enabled state plays no part here: a disabled behaviour can answer true, and
// HandleNotifyMessage then decides by the record's options.
bool TransilBehaviour::CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData&)
{
    TransilBehaviour& behaviour = *static_cast<TransilBehaviour*>(receiver);
    return behaviour.GetInstance() != nullptr && !behaviour.GetMethod(kScriptMethodCount + messageIndex).IsEmpty();
}

UInt32 TransilBehaviour::GetMessageMask() { return UInt32(GetSupportedMessages()); }

// Enter and Exit share bit 0x2 while Stay has its own, 0x1; the three 2D messages share 0x100. A
// script with only OnCollisionExit and OnWillRenderObject gives 0x2 | 0x10 = 0x12.
int TransilBehaviour::GetSupportedMessages()
{
    if (GetInstance() == nullptr)
        return 0;
    auto has = [this](const MessageIdentifier& message) {
        // A negative ID would otherwise index the script method slots that precede the messages
        // and could report a message the script does not handle.
        return message.messageID >= 0 && !GetMethod(kScriptMethodCount + message.messageID).IsEmpty();
    };
    int mask = 0;
    if (has(kOnCollisionStay))
        mask |= 0x1;
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= 0x2;
    if (has(kOnWillRenderObject))
        mask |= 0x10;
    if (has(kOnAnimatorMove))
        mask |= 0x40;
    if (has(kOnAnimatorIK))
        mask |= 0x80;
    if (has(kOnCollisionEnter2D) || has(kOnCollisionExit2D) || has(kOnCollisionStay2D))
        mask |= 0x100;
    return mask;
}

// The class travels to the script helper as its type object, the only argument, and no target
// object is set. Null comes back without a manager or a class.
ScriptingArrayPtr GetRequiredComponentsForClass(ScriptingClassPtr klass)
{
    const CommonScriptingClasses* common = CommonClasses();
    if (common == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(common->m_AttributeHelperEngine_GetRequiredComponents);
    invocation.arguments.AddObject(ScriptingClassGetTypeObject(klass));
    return reinterpret_cast<ScriptingArrayPtr>(invocation.Invoke());
}
