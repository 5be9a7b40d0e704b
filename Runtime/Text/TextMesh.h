#pragma once
// TextMesh (class 102): a string shown as a mesh in the scene. The text is laid out through the text mesh
// cache, copied into a mesh of the component's own (placed by anchor, alignment and character size) and handed
// to the MeshRenderer of the game object, whose empty first material slot gets the font's material. The text is
// applied at load and after every font atlas rebuild. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

#include <string>

class Mesh;

namespace TextRenderingPrivate {

class Font;

class TextMesh : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(TextMesh, Vexil::Component)
public:
    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    Mesh* GetMesh();
    Font* GetFont() const;
    void ApplyToMeshRenderer();
    void ApplyText();

    std::string m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);

private:
    int32_t m_MeshID = 0;
};

// Every TextMesh applies its text again (after the cache was flushed by a font atlas rebuild).
void ApplyAllTextMeshes();

}  // namespace TextRenderingPrivate
