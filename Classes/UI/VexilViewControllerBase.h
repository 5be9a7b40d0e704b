#pragma once
// The root view controllers of the game view: one autorotating controller that follows the device within the
// orientations the engine enables, and four that each allow one orientation. Their rotation methods tell the
// application controller and the listeners that the interface turns.
#include "Platform/iOS/ViewController.h"

struct RotationMethodTable;

class VexilViewControllerBase : public iOS::ViewController {
public:
    // Installs the base rotation methods (each instance does it again; the result is the same).
    VexilViewControllerBase();

    bool ShouldAutorotate() override { return true; }
    bool PrefersStatusBarHidden() override;
    int PreferredStatusBarStyle() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // The platform calls these; each runs the method installed for the class, if any.
    void WillRotateToInterfaceOrientation(int64_t toOrientation, double duration) final;
    void DidRotateFromInterfaceOrientation(int64_t fromOrientation) final;
    void ViewWillTransitionToSize(iOS::Size size, iOS::TransitionCoordinator* coordinator) final;

protected:
    // The class's table of rotation methods (a subclass with methods of its own answers its table, whose
    // parent is this one's).
    virtual RotationMethodTable& RotationMethods();
};

class VexilDefaultViewController : public VexilViewControllerBase {
public:
    unsigned SupportedInterfaceOrientations() override;
};
class VexilPortraitOnlyViewController : public VexilViewControllerBase {
public:
    unsigned SupportedInterfaceOrientations() override { return 2; }
};
class VexilPortraitUpsideDownOnlyViewController : public VexilViewControllerBase {
public:
    unsigned SupportedInterfaceOrientations() override { return 4; }
};
class VexilLandscapeLeftOnlyViewController : public VexilViewControllerBase {
public:
    unsigned SupportedInterfaceOrientations() override { return 16; }
};
class VexilLandscapeRightOnlyViewController : public VexilViewControllerBase {
public:
    unsigned SupportedInterfaceOrientations() override { return 8; }
};

// Posts the name with the root view controller as object.
void PostViewControllerNotification(const char* name);
// The base rotation methods, for another controller class (the full-screen movie's).
void InstallBaseRotationMethods(RotationMethodTable& table);
// The platform re-evaluates the device orientation.
void AttemptRotationToDeviceOrientation();
// Tests: the Info dictionary's status bar values are read again.
void ResetStatusBarSettings();
