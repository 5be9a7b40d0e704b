#pragma once
// EditorExtension: the common base of game objects, components and named objects. It adds nothing to
// Object; serialized files name it as the base of those classes, so it keeps its own class ID.
#include "Runtime/Objects/BaseObject.h"

class EditorExtension : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(EditorExtension, Object)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode);
    ~EditorExtension() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};
