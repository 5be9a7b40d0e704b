/*
 * Registers the attribute classes and the serialization callback interface that scripts use. Many
 * attributes are bare markers whose presence on a class or field is the whole message; the others
 * record constructors that store their arguments for later reading. DefaultValueAttribute adds
 * equality by value, and TypeInferenceRuleAttribute turns an enum value into text. The interface
 * works in the other direction: engine code calls its C++ members, which look up the method in the
 * object's own class and run it.
 */
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(SerializeField, "VexilEngine", "SerializeField", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(SerializePrivateVariables, "VexilEngine", "SerializePrivateVariables", "VexilEngine",
                     Transil::Attribute)
{
}

TRANSIL_DEFINE_CLASS(FormerlySerializedAsAttribute, "VexilEngine", "FormerlySerializedAsAttribute", "VexilEngine",
                     Transil::Attribute)
{
    // The header declares m_oldName as a plain member, so it has to be recorded here with its
    // flags. Fields declared there with TRANSIL_DECLARE_FIELD have no such line in their class
    // records.
    TRANSIL_FIELD(m_oldName).Flags(Transil::kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_oldName);
}

TRANSIL_DEFINE_CLASS(SharedBetweenAnimatorsAttribute, "VexilEngine", "SharedBetweenAnimatorsAttribute", "VexilEngine",
                     Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(AssemblyIsEditorAssembly, "VexilEngine", "AssemblyIsEditorAssembly", "VexilEngine",
                     Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(ImageEffectOpaque, "VexilEngine", "ImageEffectOpaque", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(ImageEffectTransformsToLDR, "VexilEngine", "ImageEffectTransformsToLDR", "VexilEngine",
                     Transil::Attribute)
{
}

TRANSIL_DEFINE_CLASS(RequireComponent, "VexilEngine", "RequireComponent", "VexilEngine", Transil::Attribute)
{
    // Takes a single type and stores it in m_Type0, leaving m_Type1 and m_Type2 untouched.
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(DisallowMultipleComponent, "VexilEngine", "DisallowMultipleComponent", "VexilEngine",
                     Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(ExecuteInEditMode, "VexilEngine", "ExecuteInEditMode", "VexilEngine", Transil::Attribute) {}

TRANSIL_DEFINE_CLASS(AddComponentMenu, "VexilEngine", "AddComponentMenu", "VexilEngine", Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Both constructors end in CtorOrder: the one taking just a menu name passes order 0.
    TRANSIL_CONSTRUCTOR(CtorOrder);
}
TRANSIL_DEFINE_CLASS(HideInInspector, "VexilEngine", "HideInInspector", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(SelectionBaseAttribute, "VexilEngine", "SelectionBaseAttribute", "VexilEngine", Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(PropertyAttribute, "VexilEngine", "PropertyAttribute", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(WritableAttribute, "VexilEngine", "WritableAttribute", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(WrapperlessIcall, "VexilEngine", "WrapperlessIcall", "VexilEngine", Transil::Attribute) {}
TRANSIL_DEFINE_CLASS(ExcludeFromDocsAttribute, "VexilEngine.Internal", "ExcludeFromDocsAttribute", "VexilEngine",
                     Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(TooltipAttribute, "VexilEngine", "TooltipAttribute", "VexilEngine", Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(SpaceAttribute, "VexilEngine", "SpaceAttribute", "VexilEngine", Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(RangeAttribute, "VexilEngine", "RangeAttribute", "VexilEngine", Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(TextAreaAttribute, "VexilEngine", "TextAreaAttribute", "VexilEngine", Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(TRANSILStructAlignmentAttribute, "VexilEngine", "TRANSILStructAlignmentAttribute", "VexilEngine",
                     Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

TRANSIL_DEFINE_CLASS(DefaultValueAttribute, "VexilEngine.Internal", "DefaultValueAttribute", "VexilEngine",
                     Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Value);
    // Recorded under the script name Equals, so the C++ name can differ from the one scripts call.
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
}

// The text is kept in a field of type Object, which is why equality goes through
// Transil::ObjectEquals rather than a string comparison.
void DefaultValueAttribute::Ctor(Transil::String* value) { DefaultValue = value; }

bool DefaultValueAttribute::EqualsImpl(Transil::Object* other)
{
    auto* attribute = Transil::As<DefaultValueAttribute>(other);
    if (attribute == nullptr)
        return false;
    // A null value has no object to ask for equality, so it is settled here: null against null is
    // equal, null against "1" is not.
    if (DefaultValue == nullptr)
        return attribute->DefaultValue == nullptr;
    return Transil::ObjectEquals(DefaultValue, attribute->DefaultValue);
}

int32_t DefaultValueAttribute::GetHashCodeImpl()
{
    return DefaultValue != nullptr ? Transil::ObjectGetHashCode(DefaultValue) : Transil::Object::GetHashCodeImpl();
}

TRANSIL_DEFINE_CLASS(TypeInferenceRuleAttribute, "VexilEngineInternal", "TypeInferenceRuleAttribute", "VexilEngine",
                     Transil::Attribute)
{
    TRANSIL_CONSTRUCTOR(CtorRules);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

void TypeInferenceRuleAttribute::CtorRules(TypeInferenceRules rule)
{
    // Indexed by the enum's numeric value, so the order must follow TypeInferenceRules; a new rule
    // needs an entry here, a higher bound in the check below and a line in the enum table.
    static const char* const kNames[] = {"TypeReferencedByFirstArgument", "TypeReferencedBySecondArgument",
                                         "ArrayOfTypeReferencedByFirstArgument", "TypeOfFirstArgument"};
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295 and fails the
    // test against 4. Rule 3 gives "TypeOfFirstArgument", while 7 and -1 are stored as their
    // number in text.
    const auto index = static_cast<uint32_t>(rule);
    _rule = index < 4 ? Transil::String::New(kNames[index]) : Transil::NumberToString(static_cast<int32_t>(rule));
}

TRANSIL_DEFINE_INTERFACE(ISerializationCallbackReceiver, "VexilEngine", "ISerializationCallbackReceiver", "VexilEngine")
{
    // Declarations carry a signature and no body. The empty parameter list and void return are
    // what CallImplementation relies on when it looks for zero parameters and calls through a
    // plain function pointer.
    b.Declaration("OnBeforeSerialize", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("OnAfterDeserialize", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}

namespace {

// Finds the interface method by name, resolves it to the implementation in the object's class and
// calls that. The name must be spelled exactly as in the interface record.
void CallImplementation(Transil::Object* self, const char* name)
{
    // Looked up once, on the first call, and reused for both callbacks.
    static Transil::Class* const interfaceClass = ISerializationCallbackReceiver::StaticClass();
    if (self == nullptr)
        Transil::ThrowNullReference();
    const Transil::Method* target = self->m_Class->ResolveVirtual(interfaceClass->FindMethod(name, 0));
    // Either no implementation was found or it has no directly callable code; both raise a missing
    // method error. For a class Game.Save the text reads "Game.Save does not implement
    // OnBeforeSerialize".
    if (target == nullptr || target->m_Direct == nullptr) {
        const std::string message = self->m_Class->FullName() + " does not implement " + name;
        Transil::ThrowMissingMethod(message.c_str());
    }
    // The cast fixes the signature to the object alone with no result. A callback with arguments
    // or a return value could not go through this helper.
    reinterpret_cast<void (*)(Transil::Object*)>(target->m_Direct)(self);
}

}  // namespace

void ISerializationCallbackReceiver::OnBeforeSerialize() { CallImplementation(this, "OnBeforeSerialize"); }
void ISerializationCallbackReceiver::OnAfterDeserialize() { CallImplementation(this, "OnAfterDeserialize"); }

}  // namespace VexilEngine

// Repeats the header's enum by hand for scripts; names and numbers must stay in step with it and
// with kNames.
TRANSIL_DEFINE_ENUM(VexilEngine::TypeInferenceRules, "VexilEngineInternal", "TypeInferenceRules", "VexilEngine")
{
    b.Value("TypeReferencedByFirstArgument", 0);
    b.Value("TypeReferencedBySecondArgument", 1);
    b.Value("ArrayOfTypeReferencedByFirstArgument", 2);
    b.Value("TypeOfFirstArgument", 3);
}
