/*
 * Decides whether a script class may be attached to a game object as a behaviour, and words the
 * refusal when it may not. CanAddScriptBehaviour runs three checks in turn: the class's script
 * kind, the single-instance rule as the script layer answers it, and the component types the class
 * requires. That last check hands each missing type to CanAddComponent together with the caller's
 * work lists, so components still pending count as well as those already on the object. The first
 * check to fail ends the run with false. Two small helpers find a script class by name and compare
 * the classes of two behaviours.
 */
#include "Runtime/Transil/Internal/TransilBehaviourComponentRules.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include <cstring>

namespace {

// Callers may pass a null error when only the verdict matters; the text is then dropped.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

// The script class of a component: its script's for a script behaviour, else the engine class's script class.
ScriptingClassPtr ScriptClassOfComponent(Vexil::Component& component)
{
    if (component.GetClassID() == TransilBehaviour::GetClassIDStatic())
        return static_cast<TransilBehaviour&>(component).GetClass();
    return GetBuiltinScriptingClass(component.GetClassName(), true);
}

// Counterpart of ScriptClassOfComponent for a component not yet added: a script class set on the
// entry wins, otherwise the engine class's name is looked up.
ScriptingClassPtr ScriptClassOfEntry(const ComponentToAdd& entry)
{
    if (entry.scriptClass != nullptr)
        return entry.scriptClass;
    return GetBuiltinScriptingClass(ClassIDToName(entry.classID), true);
}

// A null klass matches nothing, so components and entries without a script class need no check by
// the caller.
bool IsOrDerives(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && (klass == base || ScriptingClassIsSubclassOf(klass, base));
}

// The script kind of a class that has no script yet, as a script's cache would classify it.
int ClassScriptType(ScriptingClassPtr klass)
{
    // Interfaces come first because the runtime's metadata marks them abstract too; in the other
    // order an interface would be reported as an abstract class.
    if (ScriptingClassIsInterface(klass))
        return kScriptTypeClassIsInterface;
    if (ScriptingClassIsAbstract(klass))
        return kScriptTypeClassIsAbstract;
    if (ScriptingClassIsGeneric(klass))
        return kScriptTypeClassIsGeneric;
    ScriptingClassPtr behaviour = GetBuiltinScriptingClass("TransilBehaviour", true);
    // When TransilBehaviour itself can't be found, a class that gets this far counts as not
    // derived and is refused.
    return behaviour != nullptr && ScriptingClassIsSubclassOf(klass, behaviour) ? kScriptTypeTransilBehaviourDerived
                                                                                : kScriptTypeClassNotDerived;
}

// The order sets which reason wins: a class that was not found, then an editor script, then the
// script kind. An abstract class in an editor script therefore gets the editor message. Kinds
// without a case of their own, such as kScriptTypeClassNotDerived, fall to the default.
std::string ScriptValidityError(int scriptType, bool isEditorScript, const char* name)
{
    if (scriptType == kScriptTypeClassNotFound)
        return FormatString(
            "Can't add script behaviour %s. The scripts file name does not match the name of the "
            "class defined in the script!",
            name);
    if (isEditorScript)
        return FormatString(
            "Can't add script behaviour %s because it is an editor script. To attach a script it "
            "needs to be outside the 'Editor' folder.",
            name);
    switch (scriptType) {
    case kScriptTypeClassIsInterface:
        return FormatString("Can't add script behaviour %s. The script can't be an interface!", name);
    case kScriptTypeClassIsAbstract:
        return FormatString("Can't add script behaviour %s. The script class can't be abstract!", name);
    case kScriptTypeNotInitialized:
        return FormatString(
            "Script %s has not finished compilation yet. Please wait until compilation of the script "
            "has finished and try again.",
            name);
    case kScriptTypeClassIsGeneric:
        return FormatString("Can't add script behaviour %s. Generic TransilBehaviours are not supported!", name);
    default:
        return FormatString("Can't add script behaviour %s. The script needs to derive from TransilBehaviour!", name);
    }
}

// A script-layer static of AttributeHelperEngine with the class's type object.
ScriptingObjectPtr AskAttributeHelper(ScriptingMethodPtr method, ScriptingClassPtr klass)
{
    // CheckSingleInstance reads the null result as "no restriction", so a missing helper method
    // never blocks an add.
    if (method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(ScriptingClassGetTypeObject(klass));
    return invocation.Invoke();
}

// Classes sharing a restricted base exclude each other. Say B and C derive from A and the helper
// answers A for C: adding C to an object that holds B gives single = A and existing = B, so it is
// refused with the longer text that also names A.
bool CheckSingleInstance(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass, std::string* error)
{
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return true;
    const CommonScriptingClasses* common = &manager->GetCommonClasses();
    ScriptingObjectPtr disallowing =
        AskAttributeHelper(common->m_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, scriptClass);
    if (disallowing == nullptr)
        return true;
    ScriptingClassPtr single = ScriptingTypeObjectToClass(disallowing);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        // The cast below is valid only for script behaviours, so engine components are passed
        // over.
        if (component.GetClassID() != TransilBehaviour::GetClassIDStatic())
            continue;
        ScriptingClassPtr existing = static_cast<TransilBehaviour&>(component).GetClass();
        if (!IsOrDerives(existing, single))
            continue;
        const char* format = existing == single
                                 ? "Can't add '%s' to %s because a '%s' is already added to the game object!"
                                 : "Can't add '%s' to %s because a '%s' is already added to the game object!\nA "
                                   "GameObject can only contain one '%s' component";
        // The shorter format has three placeholders and leaves the last argument unused.
        SetError(error, FormatString(format, ScriptingClassGetName(scriptClass), gameObject.GetName(),
                                     ScriptingClassGetName(existing), ScriptingClassGetName(single)));
        return false;
    }
    return true;
}

bool AddRequiredTypes(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentWorkLists& lists,
                      std::string* error)
{
    ScriptingArrayPtr required = GetRequiredComponentsForClass(scriptClass);
    if (required == nullptr)
        return true;
    for (SInt32 i = 0; i < ScriptingArrayLength(required); ++i) {
        ScriptingObjectPtr typeObject = ScriptingArrayGetObject(required, i);
        if (typeObject == nullptr)
            continue;
        ScriptingClassPtr type = ScriptingTypeObjectToClass(typeObject);
        bool present = false;
        // Read again for each required type, so an entry queued while handling an earlier type
        // counts here. A derived class satisfies a requirement for its base.
        for (const ComponentToAdd& entry : lists.pending)
            present = present || IsOrDerives(ScriptClassOfEntry(entry), type);
        for (int c = 0; !present && c < gameObject.GetComponentCount(); ++c)
            present = IsOrDerives(ScriptClassOfComponent(gameObject.GetComponentAtIndex(c)), type);
        if (present)
            continue;
        int classID = -1;
        ScriptingClassPtr requiredScript = nullptr;
        const int engineClass = ClassNameToID(ScriptingClassGetName(type));
        // The namespace is compared as well as the name, so a user's class that merely shares an
        // engine component's name is treated as a script.
        if (std::strcmp(ScriptingClassGetNamespace(type), "VexilEngine") == 0 && engineClass != -1 &&
            IsDerivedFromClassID(engineClass, Vexil::Component::GetClassIDStatic())) {
            classID = engineClass;
        } else {
            // A required type that is neither an engine component nor backed by a script is
            // skipped without an error.
            if (FindScriptByClass(type) == nullptr)
                continue;
            classID = TransilBehaviour::GetClassIDStatic();
            requiredScript = type;
        }
        // The concreteness check runs first; if it fails, CanAddComponent is not called for this
        // type and the remaining types are not looked at.
        if (!CheckRequiredClassIsConcrete(gameObject, classID, error) ||
            !CanAddComponent(gameObject, classID, requiredScript, lists, error))
            return false;
    }
    return true;
}

}  // namespace

bool CanAddScriptBehaviour(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentWorkLists& lists,
                           std::string* error)
{
    if (scriptClass == nullptr)
        return true;
    // A class without a script yet is judged as its script would be; the script itself is made when the
    // behaviour takes its class.
    const TransilScript* script = FindScriptByClass(scriptClass);
    const int scriptType = script != nullptr ? script->GetScriptType() : ClassScriptType(scriptClass);
    if (scriptType != kScriptTypeTransilBehaviourDerived) {
        // A script with an empty name is reported under its class name, so the message still says
        // which class was refused.
        std::string name =
            script != nullptr && script->GetName()[0] != '\0' ? script->GetName() : ScriptingClassGetName(scriptClass);
        SetError(error, ScriptValidityError(scriptType, script != nullptr && script->IsEditorScript(), name.c_str()));
        return false;
    }
    // The single-instance rule goes first, so a class refused by it never reaches the work lists.
    return CheckSingleInstance(gameObject, scriptClass, error) &&
           AddRequiredTypes(gameObject, scriptClass, lists, error);
}

// Gives null for an unknown name. CanAddScriptBehaviour accepts a null class, so a caller has to
// test for null itself.
ScriptingClassPtr FindScriptClassByName(const char* className)
{
    TransilScript* script = FindScriptByClassName(className);
    return script != nullptr ? script->GetClass() : nullptr;
}

// Both objects must be TransilBehaviours, as the casts are unchecked. Only the identical class
// matches, not a derived one.
bool SameScriptClass(Object& behaviour, Object& other)
{
    return static_cast<TransilBehaviour&>(behaviour).GetClass() == static_cast<TransilBehaviour&>(other).GetClass();
}
