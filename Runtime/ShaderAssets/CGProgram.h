#pragma once
// CGProgram: a text asset holding a program's source, with two name strings of its own (not saved). Its
// declared name is the second of them; its object name stays the saved one.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Transil/TextAsset.h"

#include <string>

class CGProgram : public TextAsset {
    VEXIL_DECLARE_OBJECT_CLASS(CGProgram, TextAsset)
public:
    CGProgram(MemoryLabel label, ObjectCreationMode mode);
    ~CGProgram() override;

    const std::string& GetDeclaredName() const { return m_DeclaredName; }
    const std::string& GetProgramName() const { return m_ProgramName; }

    // The text asset's fields only.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    std::string m_ProgramName;
    std::string m_DeclaredName;
};
