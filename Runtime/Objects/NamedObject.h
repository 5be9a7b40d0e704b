#pragma once
// NamedObject: the base of every asset (meshes, textures, materials, clips ...): an EditorExtension with a
// name that is stored in its serialized data.
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/EditorExtension.h"

class NamedObject : public EditorExtension {
    VEXIL_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    const char* GetName() const override;
    // Names equal to the current one allocate nothing; others belong to the object's memory label.
    void SetName(const char* name) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ConstantString m_Name;
};
