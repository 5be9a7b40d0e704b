#pragma once
// The attributes and the interface that script field serialization and the script cache look for.
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"

#include <cstdint>

namespace Transil {
struct String;
struct TypeObject;
}  // namespace Transil

namespace VexilEngine {

// A private field with it is serialized.
struct SerializeField : Transil::Attribute {
    TRANSIL_CLASS(SerializeField);
};

// A class with it has its private fields serialized.
struct SerializePrivateVariables : Transil::Attribute {
    TRANSIL_CLASS(SerializePrivateVariables);
};

// The field was stored under the old name: readers that do not find the field's own name look for it.
struct FormerlySerializedAsAttribute : Transil::Attribute {
    TRANSIL_CLASS(FormerlySerializedAsAttribute);
    Transil::String* m_oldName;
    void Ctor(Transil::String* oldName) { m_oldName = oldName; }
    Transil::String* get_oldName() { return m_oldName; }
};

// One state machine behaviour object serves every animator that uses it.
struct SharedBetweenAnimatorsAttribute : Transil::Attribute {
    TRANSIL_CLASS(SharedBetweenAnimatorsAttribute);
};

struct AssemblyIsEditorAssembly : Transil::Attribute {
    TRANSIL_CLASS(AssemblyIsEditorAssembly);
};

// Image effects: run before transparent geometry, or after the conversion to low dynamic range.
struct ImageEffectOpaque : Transil::Attribute {
    TRANSIL_CLASS(ImageEffectOpaque);
};
struct ImageEffectTransformsToLDR : Transil::Attribute {
    TRANSIL_CLASS(ImageEffectTransformsToLDR);
};

// The engine adds the types along with a component of the class (AttributeHelperEngine.GetRequiredComponents).
struct RequireComponent : Transil::Attribute {
    TRANSIL_CLASS(RequireComponent);
    TRANSIL_DECLARE_FIELD(Transil::TypeObject*, m_Type0);
    TRANSIL_DECLARE_FIELD(Transil::TypeObject*, m_Type1);
    TRANSIL_DECLARE_FIELD(Transil::TypeObject*, m_Type2);
    void Ctor(Transil::TypeObject* requiredComponent) { m_Type0 = requiredComponent; }
};

// At most one component of the class (or of classes derived from it) per game object.
struct DisallowMultipleComponent : Transil::Attribute {
    TRANSIL_CLASS(DisallowMultipleComponent);
};

// The script runs in the editor too.
struct ExecuteInEditMode : Transil::Attribute {
    TRANSIL_CLASS(ExecuteInEditMode);
};

// Editor-facing attributes: nothing in the player reads them.
struct AddComponentMenu : Transil::Attribute {
    TRANSIL_CLASS(AddComponentMenu);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_AddComponentMenu);
    TRANSIL_DECLARE_FIELD(int32_t, m_Ordering);
    void Ctor(Transil::String* menuName) { CtorOrder(menuName, 0); }
    void CtorOrder(Transil::String* menuName, int32_t order)
    {
        m_AddComponentMenu = menuName;
        m_Ordering = order;
    }
};
struct HideInInspector : Transil::Attribute {
    TRANSIL_CLASS(HideInInspector);
};
struct SelectionBaseAttribute : Transil::Attribute {
    TRANSIL_CLASS(SelectionBaseAttribute);
};
struct PropertyAttribute : Transil::Attribute {
    TRANSIL_CLASS(PropertyAttribute);
};
struct WritableAttribute : Transil::Attribute {
    TRANSIL_CLASS(WritableAttribute);
};
struct WrapperlessIcall : Transil::Attribute {
    TRANSIL_CLASS(WrapperlessIcall);
};
struct ExcludeFromDocsAttribute : Transil::Attribute {
    TRANSIL_CLASS(ExcludeFromDocsAttribute);
};
struct TooltipAttribute : Transil::Attribute {
    TRANSIL_CLASS(TooltipAttribute);
    TRANSIL_DECLARE_FIELD(Transil::String*, tooltip);
    void Ctor(Transil::String* text) { tooltip = text; }
};
struct SpaceAttribute : Transil::Attribute {
    TRANSIL_CLASS(SpaceAttribute);
    TRANSIL_DECLARE_FIELD(float, height);
    void Ctor(float spaceHeight) { height = spaceHeight; }
};
struct RangeAttribute : Transil::Attribute {
    TRANSIL_CLASS(RangeAttribute);
    TRANSIL_DECLARE_FIELD(float, min);
    TRANSIL_DECLARE_FIELD(float, max);
    void Ctor(float minimum, float maximum)
    {
        min = minimum;
        max = maximum;
    }
};
struct TextAreaAttribute : Transil::Attribute {
    TRANSIL_CLASS(TextAreaAttribute);
    TRANSIL_DECLARE_FIELD(int32_t, minLines);
    TRANSIL_DECLARE_FIELD(int32_t, maxLines);
    void Ctor(int32_t minimumLines, int32_t maximumLines)
    {
        minLines = minimumLines;
        maxLines = maximumLines;
    }
};
// A layout hint for the ahead-of-time translation of value types.
struct TRANSILStructAlignmentAttribute : Transil::Attribute {
    TRANSIL_CLASS(TRANSILStructAlignmentAttribute);
    TRANSIL_DECLARE_FIELD(int32_t, Align);
    void Ctor() { Align = 1; }
};

// A parameter's default value, given as text. Equal to another one when both values are null, or when the
// value's own equality says so; the hash is the value's (the attribute's when null).
struct DefaultValueAttribute : Transil::Attribute {
    TRANSIL_CLASS(DefaultValueAttribute);
    TRANSIL_DECLARE_FIELD(Transil::Object*, DefaultValue);
    void Ctor(Transil::String* value);
    Transil::Object* get_Value() { return DefaultValue; }
    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
};

// The values of TypeInferenceRuleAttribute's rule, in declaration order.
enum class TypeInferenceRules : int32_t {
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3,
};

// How the return type of a generic-looking call is inferred; prints its rule.
struct TypeInferenceRuleAttribute : Transil::Attribute {
    TRANSIL_CLASS(TypeInferenceRuleAttribute);
    TRANSIL_DECLARE_FIELD(Transil::String*, _rule, .Flags(Transil::kFieldPrivate));
    // The rule's name.
    void CtorRules(TypeInferenceRules rule);
    void Ctor(Transil::String* rule) { _rule = rule; }
    Transil::String* ToStringImpl() { return _rule; }
};

// Implemented by script classes that prepare their fields for writing and rebuild state after reading.
// The C++ members dispatch to the object's class.
struct ISerializationCallbackReceiver : Transil::Object {
    TRANSIL_CLASS(ISerializationCallbackReceiver);
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::TypeInferenceRules);
