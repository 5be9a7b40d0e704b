#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Exception.h"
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
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(DisallowMultipleComponent, "VexilEngine", "DisallowMultipleComponent", "VexilEngine",
                     Transil::Attribute)
{
}
TRANSIL_DEFINE_CLASS(ExecuteInEditMode, "VexilEngine", "ExecuteInEditMode", "VexilEngine", Transil::Attribute) {}

TRANSIL_DEFINE_INTERFACE(ISerializationCallbackReceiver, "VexilEngine", "ISerializationCallbackReceiver", "VexilEngine")
{
    b.Declaration("OnBeforeSerialize", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("OnAfterDeserialize", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}

namespace {

void CallImplementation(Transil::Object* self, const char* name)
{
    static Transil::Class* const interfaceClass = ISerializationCallbackReceiver::StaticClass();
    if (self == nullptr)
        Transil::ThrowNullReference();
    const Transil::Method* target = self->m_Class->ResolveVirtual(interfaceClass->FindMethod(name, 0));
    if (target == nullptr || target->m_Direct == nullptr) {
        const std::string message = self->m_Class->FullName() + " does not implement " + name;
        Transil::ThrowMissingMethod(message.c_str());
    }
    reinterpret_cast<void (*)(Transil::Object*)>(target->m_Direct)(self);
}

}  // namespace

void ISerializationCallbackReceiver::OnBeforeSerialize() { CallImplementation(this, "OnBeforeSerialize"); }
void ISerializationCallbackReceiver::OnAfterDeserialize() { CallImplementation(this, "OnAfterDeserialize"); }

}  // namespace VexilEngine
