/*
 * Brings up a headless application, a startup context, the rendering hooks and then a window and
 * view for the display manager, and ends with the main display's context current. The destructor
 * undoes this largely in reverse. The startup context is shared by the whole process, so the code
 * suits one live instance at a time.
 */
#include "Benchmarks/Shell/HeadlessDisplay.h"

#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

namespace {
std::shared_ptr<iOS::GLESContext> s_Startup;
}

HeadlessDisplay::HeadlessDisplay() : m_Delegate(std::make_unique<iOS::ApplicationDelegate>()) {}

bool HeadlessDisplay::Start(int width, int height)
{
    iOS::ApplicationConfig config;
    config.display = iOS::DisplayMode::Headless;
    config.screenWidth = width;
    config.screenHeight = height;
    config.screenScale = 1;
    if (!iOS::Application::Launch(*m_Delegate, config))
        return false;
    s_Startup = iOS::GLESContext::Create(iOS::kGLESAPI3);
    if (s_Startup == nullptr)
        return false;
    // The lambda reads s_Startup when called and lends a bare pointer; ownership stays here.
    SetPlatformRenderingHooks({
        .getSelectedRenderingAPI = [] { return SInt32(apiOpenGLES3); },
        .getStartupEAGLContext = [] { return s_Startup.get(); },
    });
    InstallDisplayManagerHooks();
    InitRenderingGLES();

    iOS::Screen* screen = iOS::Screen::Main();
    m_Window = std::make_unique<iOS::Window>(screen->Bounds());
    m_View = std::make_unique<iOS::View>(screen->Bounds(), iOS::LayerKind::GLES);
    m_Window->AddSubview(m_View.get());
    m_Window->MakeKeyAndVisible();
    DisplayManager::Initialize();
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    main->CreateWithWindowAndView(m_Window.get(), m_View.get());
    main->RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    m_Surface = main->SurfaceGLES();
    // At scale 1 points equal pixels, so Start(640, 480) needs a surface 640 wide.
    return m_Surface != nullptr && m_Surface->systemW == uint32_t(width) && m_Surface->systemFB != 0;
}

HeadlessDisplay::~HeadlessDisplay()
{
    SetCurrentEAGLContext(nullptr);
    // The display manager was given bare window and view pointers, so it goes before them.
    DisplayManager::Destroy();
    m_View.reset();
    m_Window.reset();
    s_Startup.reset();
    ResetPlatformLayerHooks();
    iOS::Application::Shutdown();
}
