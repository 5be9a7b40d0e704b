#pragma once
// A renderer without a component, for tests of what is done with renderers rather than what they draw.
#include "Runtime/Renderers/BaseRenderer.h"

namespace RendererTest {

// Of the given type, on layer 0, with that many empty material slots; it draws nothing and its transform info is
// what the test writes. Tests derive from it for anything more.
class PlainRenderer : public BaseRenderer {
public:
    explicit PlainRenderer(RendererType type = kRendererIntermediate, int materialCount = 1)
        : BaseRenderer(type), m_MaterialCount(materialCount)
    {
    }
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return m_MaterialCount; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}

private:
    int m_MaterialCount;
};

}  // namespace RendererTest
