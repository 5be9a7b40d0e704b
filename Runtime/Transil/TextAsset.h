#pragma once
// TextAsset: an asset that carries a text or raw bytes (the game's content lists, imported data files), and
// the base of the engine classes whose content is a source text (TransilScript, shaders).
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/NamedObject.h"

#include <string>

class TextAsset : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(TextAsset, NamedObject)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    // Copies the text (which may hold zero bytes) into the script text; true.
    virtual bool SetScriptText(const std::string& text);
    // SetScriptText; classes that compile their text override it.
    virtual bool SetScriptTextAndProcess(const std::string& text);
    // The class name the text declares: empty for a plain text asset.
    virtual const std::string& GetScriptClassName() const;

    const LabeledString& GetScript() const { return m_Script; }
    const LabeledString& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName.assign(path.data(), path.size()); }
    // Plain assignment of the script text, without the virtual processing.
    void AssignScript(const std::string& text) { m_Script.assign(text.data(), text.size()); }

    // Stored after the name: "m_Script" (meta flags 0x4000001, its byte count then the bytes) and
    // "m_PathName", each aligned to 4.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    LabeledString m_PathName;
    LabeledString m_Script;
};
