#pragma once
// A headless application whose main display has an OpenGL ES 3 surface of the screen's size, through the
// display manager, its context current: what the shell's benchmarks draw and upload into.
#include <memory>

struct VexilDisplaySurfaceGLES;
namespace iOS {
class ApplicationDelegate;
class View;
class Window;
}  // namespace iOS

class HeadlessDisplay {
public:
    HeadlessDisplay();
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // A screen of width x height pixels at scale 1. False when no headless display or context can be made.
    bool Start(int width, int height);
    VexilDisplaySurfaceGLES& Surface() { return *m_Surface; }

private:
    std::unique_ptr<iOS::ApplicationDelegate> m_Delegate;
    std::unique_ptr<iOS::Window> m_Window;
    std::unique_ptr<iOS::View> m_View;
    VexilDisplaySurfaceGLES* m_Surface = nullptr;
};
