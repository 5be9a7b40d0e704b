#pragma once
// The game view: the full-screen view the engine draws into on the main screen and that receives the
// player's touches. VexilRenderingView is a plain view whose layer follows the rendering API chosen at launch;
// VexilView reports its pixel size and content orientation to the screen manager, rebuilds the main display's
// surface when its size, orientation or the engine's surface settings change, and hands touches to the engine.
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/TouchTable.h"

#include <cstdint>

class VexilRenderingView : public iOS::View {
public:
    // The layer every rendering view is made with; Plain until InitializeForAPI has run.
    static void InitializeForAPI(int32_t api);
    static iOS::LayerKind LayerClass();

    explicit VexilRenderingView(const iOS::Rect& frame);
};

class VexilView : public VexilRenderingView, public TouchView {
public:
    // The main screen's bounds and scale.
    static VexilView* InitFromMainScreen();
    VexilView(const iOS::Rect& frame, double scale);
    explicit VexilView(const iOS::Rect& frame) : VexilView(frame, 1) {}
    ~VexilView() override;

    void OnUpdateSurfaceSize(iOS::Size size);
    void LayoutSubviews() override;
    void WillRotateToOrientation(int64_t toOrientation, int64_t fromOrientation);
    void DidRotate();
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    int32_t ContentOrientation() const { return m_CurOrientation; }

    void TouchesBegan(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;
    void TouchesEnded(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;
    void TouchesCancelled(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;
    void TouchesMoved(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;

    // TouchView.
    Vector2f GetBoundsSize() const override;
    bool IsMultipleTouchEnabled() const override { return iOS::View::IsMultipleTouchEnabled(); }

private:
    void InitImpl(const iOS::Rect& frame, double scale);

    iOS::Size m_SurfaceSize;
    int32_t m_CurOrientation = 0;
    bool m_RecreateView = false;
};

// A view's bounds size as the touch table measures views (points); the shell's other touch views use it too.
Vector2f TouchBoundsSize(const iOS::View& view);

// Fills the platform layer's getMainView with the controller's game view.
void InstallVexilViewHooks();
