#pragma once
// For a test's scope: the device capabilities (GetGraphicsCaps()) with some fields masked off or granted, all
// of them as they were once the scope ends, whatever the test changed meanwhile.
//
//     ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasShadowCollectorPass = true; });
//     caps->shaderLevel = 30;  // a further change, undone with the rest
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

class ScopedGraphicsCaps {
public:
    ScopedGraphicsCaps() : m_Saved(GetGraphicsCaps()) {}
    template <class Change>
    explicit ScopedGraphicsCaps(Change change) : ScopedGraphicsCaps()
    {
        change(GetGraphicsCaps());
    }
    ~ScopedGraphicsCaps() { GetGraphicsCaps() = m_Saved; }
    ScopedGraphicsCaps(const ScopedGraphicsCaps&) = delete;
    ScopedGraphicsCaps& operator=(const ScopedGraphicsCaps&) = delete;

    GraphicsCaps* operator->() const { return &GetGraphicsCaps(); }
    GraphicsCaps& operator*() const { return GetGraphicsCaps(); }
    // The capabilities as the scope found them.
    const GraphicsCaps& Saved() const { return m_Saved; }

private:
    GraphicsCaps m_Saved;
};
