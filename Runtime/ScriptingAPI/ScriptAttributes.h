#pragma once
// The attributes and the interface that script field serialization and the script cache look for.
#include "Platform/Transil/CoreClasses.h"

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

// Implemented by script classes that prepare their fields for writing and rebuild state after reading.
// The C++ members dispatch to the object's class.
struct ISerializationCallbackReceiver : Transil::Object {
    TRANSIL_CLASS(ISerializationCallbackReceiver);
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

}  // namespace VexilEngine
