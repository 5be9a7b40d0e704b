#pragma once
// Orientation helpers of the shell: conversions between the engine's screen orientations and the platform's
// interface orientations (the numbers 0 to 4 mean the same in both: 1 portrait, 2 upside down, 3 the
// engine's landscape left = the platform's landscape right, 4 the other landscape, 0 unknown), the rotations
// between them, and the choice of the rotation methods a view controller class uses on the running system.
#include "Platform/iOS/AffineTransform.h"
#include "Platform/iOS/Geometry.h"

#include <cstdint>

namespace iOS {
class TransitionCoordinator;
class View;
class ViewController;
}  // namespace iOS

// 0 to 4 unchanged; anything else (5 auto rotation, negative values) is portrait.
int64_t InterfaceOrientationFromScreenOrientation(int32_t orientation);
int32_t ScreenOrientationFromInterfaceOrientation(uint64_t orientation);

// The rotation of an orientation from portrait: 2 a half turn, 3 a quarter turn counter-clockwise, 4 one
// clockwise; anything else the identity.
iOS::AffineTransform TransformForOrientation(int32_t orientation);
// First undo the rotation of `from`, then apply that of `to`.
iOS::AffineTransform TransformBetweenOrientations(int32_t from, int32_t to);
// The orientation a rotation by the transform leads to from `orientation`. Only multiples of a quarter turn
// come from the platform: any other angle is a programming error.
int32_t OrientationAfterTransform(int32_t orientation, const iOS::AffineTransform* transform);
// Makes a view the controller does not manage (the splash screen) look upright for the orientation.
void AlignViewToOrientation(iOS::ViewController* controller, iOS::View* view, int32_t orientation);

// The rotation methods a view controller class answers with. The platform calls the older two on systems
// before 8 and the transition method from 8 on; a class looks a method up in its own table, then in its
// parent's, and falls back to the platform's (which does nothing).
using WillRotateMethod = void (*)(iOS::ViewController& self, int64_t toOrientation, double duration);
using DidRotateMethod = void (*)(iOS::ViewController& self, int64_t fromOrientation);
using WillTransitionMethod = void (*)(iOS::ViewController& self, iOS::Size size,
                                      iOS::TransitionCoordinator* coordinator);

struct RotationMethodTable {
    const RotationMethodTable* parent = nullptr;
    WillRotateMethod willRotate = nullptr;
    DidRotateMethod didRotate = nullptr;
    WillTransitionMethod willTransition = nullptr;

    WillRotateMethod FindWillRotate() const;
    DidRotateMethod FindDidRotate() const;
    WillTransitionMethod FindWillTransition() const;
};

// On iOS 8 and later with a transition method: only that one; otherwise the older two.
void InstallRotationMethods(RotationMethodTable& table, WillRotateMethod willRotate, DidRotateMethod didRotate,
                            WillTransitionMethod willTransition);

// The rotation selectors of a method table.
enum class RotationSelector { WillRotate, DidRotate, WillTransition };
// Whether the class of the table answers the selector: a method of its own or a parent's, or the platform's (the
// older two always, the transition method from iOS 8 on).
bool AnswersRotationSelector(const RotationMethodTable& table, RotationSelector selector);
// Gives the table its own method for a selector the class already answers, replacing one it has. A selector the
// class does not answer is a programming error: the assertion "m", nothing installed.
void ObjCSetKnownInstanceMethod(RotationMethodTable& table, WillRotateMethod method);
void ObjCSetKnownInstanceMethod(RotationMethodTable& table, DidRotateMethod method);
void ObjCSetKnownInstanceMethod(RotationMethodTable& table, WillTransitionMethod method);
// The source's method for the selector (its own or a parent's) becomes the target's own, replacing the target's.
void ObjCCopyInstanceMethod(RotationMethodTable& target, const RotationMethodTable& source, RotationSelector selector);
