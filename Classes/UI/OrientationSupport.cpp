/*
 * Converts between interface and screen orientation numbers, works out the rotations between them,
 * and manages tables of rotation callbacks. Orientation 1 is the unrotated state, 2 a half turn,
 * and 3 and 4 the opposite quarter turns; the transforms and the lookup in
 * OrientationAfterTransform must agree on this. AlignViewToOrientation uses the conversions to
 * turn a view and fit its bounds. Callback tables are chained by parent: lookups take the nearest
 * filled slot, while installing writes to the given table alone, in a style chosen by system
 * version.
 */
#include "Classes/UI/Internal/OrientationSupport.h"

#include "Classes/VexilAppController.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"
#include "Runtime/Foundation/LogAssert.h"

#include <cmath>

// Values 0 to 4 pass through unchanged, 0 included; anything else becomes 1, so 5 and -1 both give
// 1.
int64_t InterfaceOrientationFromScreenOrientation(int32_t orientation)
{
    // Unsigned, so that negative values count as above 4.
    return static_cast<uint32_t>(orientation) <= 4 ? orientation : 1;
}

int32_t ScreenOrientationFromInterfaceOrientation(uint64_t orientation)
{
    return orientation <= 4 ? static_cast<int32_t>(orientation) : 1;
}

iOS::AffineTransform TransformForOrientation(int32_t orientation)
{
    switch (orientation) {
    case 2:
        return iOS::AffineTransformMakeRotation(M_PI);
    case 3:
        return iOS::AffineTransformMakeRotation(M_PI / 2);
    case 4:
        return iOS::AffineTransformMakeRotation(-M_PI / 2);
    default:
        return iOS::AffineTransformIdentity();
    }
}

// Undoes the first rotation, then applies the second: from 3 to 2 is -90 and then 180 degrees, a
// quarter turn of 90.
iOS::AffineTransform TransformBetweenOrientations(int32_t from, int32_t to)
{
    return iOS::AffineTransformConcat(iOS::AffineTransformInvert(TransformForOrientation(from)),
                                      TransformForOrientation(to));
}

int32_t OrientationAfterTransform(int32_t orientation, const iOS::AffineTransform* transform)
{
    // A null transform becomes all zeros, whose angle is 0, so the orientation comes back
    // unchanged.
    const iOS::AffineTransform t = transform != nullptr ? *transform : iOS::AffineTransform{0, 0, 0, 0, 0, 0};
    const float angle = atan2f(static_cast<float>(t.b), static_cast<float>(t.a));
    // Rounding absorbs the floating-point error of sine and cosine, so the exact comparisons below
    // work. A half turn can come out as 180 or -180, depending on the sign of a b that is almost
    // zero.
    const int degrees = static_cast<int>(std::lround(static_cast<float>(angle * 57.29577951308232)));
    if (degrees == 0)
        return orientation;
    // Rows: a quarter turn, the other quarter turn, a half turn; columns: from 1 to 4.
    static const int32_t kAfter[3][4] = {{3, 4, 2, 1}, {4, 3, 1, 2}, {2, 1, 4, 3}};
    int row;
    if (degrees == 90)
        row = 0;
    else if (degrees == -90)
        row = 1;
    else if (degrees == 180 || degrees == -180)
        row = 2;
    else {
        iOS::RaiseAssertion("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return orientation;
    }
    // Keeps the column index below within 0 to 3; an orientation of 0 is logged and returned as it
    // came.
    if (orientation < 1 || orientation > 4) {
        ConsolePrintf("rotation unhandled: %d\n", degrees);
        return orientation;
    }
    // Orientation 3 turned by 90 degrees reads row 0, column 2, and gives 2, matching 90 + 90 =
    // 180 in TransformForOrientation.
    return kAfter[row][orientation - 1];
}

void AlignViewToOrientation(iOS::ViewController* controller, iOS::View* view, int32_t orientation)
{
    const int32_t current =
        ScreenOrientationFromInterfaceOrientation(controller != nullptr ? controller->InterfaceOrientation() : 0);
    // From iOS 8 the window's coordinates already turn with the interface, so only the difference
    // from the current orientation is needed; before that, the full rotation is.
    const iOS::AffineTransform target =
        isIOS8OrLater ? TransformBetweenOrientations(current, orientation) : TransformForOrientation(orientation);
    if (view == nullptr)
        return;
    const iOS::Size size = view->Bounds().size;
    // The turn still missing between the view's present transform and the target. For a view
    // already aligned it is the identity and the size stays, so repeated calls do not swap the
    // sides again.
    const iOS::AffineTransform relative =
        iOS::AffineTransformConcat(iOS::AffineTransformInvert(view->Transform()), target);
    view->SetTransform(target);
    // A quarter turn makes a and d 0 and b and c plus or minus 1, so 568 x 320 becomes 320 x 568;
    // fabs drops the sign.
    view->SetBounds(iOS::MakeRect(0, 0, std::fabs(size.width * relative.a + size.height * relative.c),
                                  std::fabs(size.width * relative.b + size.height * relative.d)));
}

// The table's own slot wins over its parents', and null means that no table in the chain has one.
// The two lookups below work alike.
WillRotateMethod RotationMethodTable::FindWillRotate() const
{
    for (const RotationMethodTable* table = this; table != nullptr; table = table->parent)
        if (table->willRotate != nullptr)
            return table->willRotate;
    return nullptr;
}

DidRotateMethod RotationMethodTable::FindDidRotate() const
{
    for (const RotationMethodTable* table = this; table != nullptr; table = table->parent)
        if (table->didRotate != nullptr)
            return table->didRotate;
    return nullptr;
}

WillTransitionMethod RotationMethodTable::FindWillTransition() const
{
    for (const RotationMethodTable* table = this; table != nullptr; table = table->parent)
        if (table->willTransition != nullptr)
            return table->willTransition;
    return nullptr;
}

void InstallRotationMethods(RotationMethodTable& table, WillRotateMethod willRotate, DidRotateMethod didRotate,
                            WillTransitionMethod willTransition)
{
    // The system version does not change within a process; clearing the other style only matters to tests
    // that behave as several systems in turn.
    if (isIOS8OrLater && willTransition != nullptr) {
        table.willRotate = nullptr;
        table.didRotate = nullptr;
        ObjCSetKnownInstanceMethod(table, willTransition);
        return;
    }
    // Empties this table's slot only; a transition method in a parent is still found by
    // FindWillTransition.
    table.willTransition = nullptr;
    ObjCSetKnownInstanceMethod(table, willRotate);
    ObjCSetKnownInstanceMethod(table, didRotate);
}

bool AnswersRotationSelector(const RotationMethodTable& table, RotationSelector selector)
{
    switch (selector) {
    case RotationSelector::WillRotate:
    case RotationSelector::DidRotate:
        return true;  // the platform's view controller has both on every system
    case RotationSelector::WillTransition:
        // On older systems a table answers only if it or a parent already holds a transition
        // method.
        return isIOS8OrLater || table.FindWillTransition() != nullptr;
    }
    return false;
}

namespace {

// Stores the method in the slot the member pointer names. A selector the table does not answer
// raises an assertion and leaves the table as it was.
template <class Method>
void SetKnownRotationMethod(RotationMethodTable& table, RotationSelector selector, Method RotationMethodTable::*slot,
                            Method method)
{
    if (!AnswersRotationSelector(table, selector)) {
        iOS::RaiseAssertion("m");
        return;
    }
    table.*slot = method;
}

}  // namespace

void ObjCSetKnownInstanceMethod(RotationMethodTable& table, WillRotateMethod method)
{
    SetKnownRotationMethod(table, RotationSelector::WillRotate, &RotationMethodTable::willRotate, method);
}

void ObjCSetKnownInstanceMethod(RotationMethodTable& table, DidRotateMethod method)
{
    SetKnownRotationMethod(table, RotationSelector::DidRotate, &RotationMethodTable::didRotate, method);
}

void ObjCSetKnownInstanceMethod(RotationMethodTable& table, WillTransitionMethod method)
{
    SetKnownRotationMethod(table, RotationSelector::WillTransition, &RotationMethodTable::willTransition, method);
}

// Copies what the source's lookup finds, inherited methods included, and overwrites the target's
// slot even with null. It skips the check the setters make, so a transition method can be placed
// on an older system this way.
void ObjCCopyInstanceMethod(RotationMethodTable& target, const RotationMethodTable& source, RotationSelector selector)
{
    switch (selector) {
    case RotationSelector::WillRotate:
        target.willRotate = source.FindWillRotate();
        break;
    case RotationSelector::DidRotate:
        target.didRotate = source.FindDidRotate();
        break;
    case RotationSelector::WillTransition:
        target.willTransition = source.FindWillTransition();
        break;
    }
}
