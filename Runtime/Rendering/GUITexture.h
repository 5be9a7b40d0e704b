#pragma once
// GUITexture (class 131): a flat image placed in a camera's viewport by its transform (position and scale in
// viewport units) plus a pixel inset, drawn as a nine-slice with pixel borders and tinted by a colour that goes
// to the vertices as it is. Also DrawGUITexture, which draws a texture into a screen rectangle for the
// immediate-mode GUI. Both draw through the built-in GUI texture shader from the device's dynamic vertices.
// Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/Rendering/GUILayer.h"

class Texture;
namespace Tessary {
class PropertySheet;
}
namespace Vexil {
class Material;
}

class GUITexture : public GUIElement {
    VEXIL_DECLARE_OBJECT_CLASS(GUITexture, GUIElement)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RenderGUIElement(const Rectf& cameraPixelRect) override;
    Rectf GetScreenRect(const Rectf& cameraPixelRect) override;

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    Texture* GetTexture() const;
    // Also refreshes the cached size and mip shift.
    void SetTexture(Texture* texture);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom);

    // Rebuilds the element's property sheet and its "_MainTex" binding.
    void SetupTexture();
    const Tessary::PropertySheet* GetPropertySheet() const { return m_PropertySheet; }

    // The nine-slice of a rounded pixel rect (x0, y0) to (x3, y3) over a W x H texture: 16 vertices, row by row
    // from the bottom, and the 54 indices of its nine cells.
    static void BuildNineSlice(float x0, float y0, float x3, float y3, int left, int right, int top, int bottom,
                               float width, float height, ColorRGBA32 color, EffectVertex* vertices, UInt16* indices);

    static void CleanupClass();

private:
    PPtr<Texture> m_Texture;
    SerializedColorRGBAf m_Color = SerializedColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Rectf m_PixelInset = Rectf(0, 0, 0, 0);
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;

    Tessary::PropertySheet* m_PropertySheet = nullptr;
    SInt32 m_StateKey = 0;
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedMipShift = 0;
};

// round(v) = floor(v + 0.5), the GUI's pixel snapping.
float RoundGUIPixel(float value);

// Draws the source rect (in UVs) of the texture into the screen rect, the edge at screenRect.y taking the top of
// the source: with a y axis pointing down the screen the image stands upright. Borders in pixels make it a
// nine-slice; a null material draws with the shared GUI texture material. The caller sets the matrices.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Vexil::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Vexil::Material* material = nullptr);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Vexil::Material* material = nullptr);

void RegisterGUITextureClassLifecycle();
