/*
 * Drives a camera's projection from settings, screen size and zoom, and serves the anchors and
 * text commits that depend on it. Before a camera culls, queued text is flushed, then
 * UpdateCameraMatrix upgrades old data, finds the camera that supplies the settings, measures the
 * screen, picks a resolution override and turns all of it into a matrix or a field of view. The
 * same pass stores the screen extents, so extent getters and anchors report the result of the last
 * update. Cameras share a static list and a current instance, while the text queue lives in one
 * manager object created on demand. The closing blocks record the types and their methods for the
 * scripting runtime.
 */
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Packages/SpriteToolkit/Text/TextMesh.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace VexilEngine;

// The names and numbers in these enum blocks repeat the enumerators of the header by hand, so a
// new or renumbered value has to be entered in both places.
TRANSIL_DEFINE_ENUM(SpriteToolkit::ProjectionType, "", "sk2dCameraSettingsProjectionType", "Packages")
{
    b.Value("Orthographic", 0);
    b.Value("Perspective", 1);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::OrthographicType, "", "sk2dCameraSettingsOrthographicType", "Packages")
{
    b.Value("PixelsPerMeter", 0);
    b.Value("OrthographicSize", 1);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::OrthographicOrigin, "", "sk2dCameraSettingsOrthographicOrigin", "Packages")
{
    b.Value("BottomLeft", 0);
    b.Value("Center", 1);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::MatchByType, "", "sk2dCameraResolutionOverrideMatchByType", "Packages")
{
    b.Value("Resolution", 0);
    b.Value("AspectRatio", 1);
    b.Value("Wildcard", 2);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::AutoScaleMode, "", "sk2dCameraResolutionOverrideAutoScaleMode", "Packages")
{
    b.Value("None", 0);
    b.Value("FitWidth", 1);
    b.Value("FitHeight", 2);
    b.Value("FitVisible", 3);
    b.Value("StretchToFit", 4);
    b.Value("ClosestMultipleOfTwo", 5);
    b.Value("PixelPerfect", 6);
    b.Value("Fill", 7);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::FitMode, "", "sk2dCameraResolutionOverrideFitMode", "Packages")
{
    b.Value("Constant", 0);
    b.Value("Center", 1);
}

namespace SpriteToolkit {

namespace {
Rect CameraRect(float x, float y, float w, float h)
{
    Rect r{};
    r.Set(x, y, w, h);
    return r;
}

// Compares exactly, without a tolerance. Callers use it to skip writing a rect the engine camera
// already has.
bool CameraRectsDiffer(Rect a, Rect b)
{
    return a.get_x() != b.get_x() || a.get_y() != b.get_y() || a.get_width() != b.get_width() ||
           a.get_height() != b.get_height();
}

// Shared by all cameras, so the first cycle found is logged and later ones stay silent until
// ResetStatics.
bool g_CameraCycleLogged = false;
}  // namespace

// ---- settings and overrides ----

void sk2dCameraSettings::Ctor()
{
    // With these defaults one pixel is 1 / 100 = 0.01 world units. orthographicSize has no effect
    // until orthographicType is switched to OrthographicSize.
    projection = ProjectionType::Orthographic;
    orthographicSize = 10.0f;
    orthographicPixelsPerMeter = 100.0f;
    orthographicOrigin = OrthographicOrigin::Center;
    orthographicType = OrthographicType::PixelsPerMeter;
    transparencySortMode = 0;
    fieldOfView = 60.0f;
    // The rect is in fractions of the screen, so 0, 0, 1, 1 covers it fully.
    rect = CameraRect(0, 0, 1, 1);
}

// A new entry matches by resolution, but width and height are not set here, so they need values
// before it can match a real screen.
void sk2dCameraResolutionOverride::Ctor()
{
    matchBy = MatchByType::Resolution;
    aspectRatioNumerator = 4.0f;
    aspectRatioDenominator = 3.0f;
    scale = 1.0f;
    autoScaleMode = AutoScaleMode::None;
    fitMode = FitMode::Constant;
}

// Builds the entry that a new camera starts with. The wildcard matches any screen, and FitVisible
// with Center shows the whole native area in the middle, so the constructor's scale goes unused.
sk2dCameraResolutionOverride* sk2dCameraResolutionOverride::get_DefaultOverride()
{
    auto* entry = Transil::New<sk2dCameraResolutionOverride>();
    entry->name = Transil::String::New("Override");
    entry->matchBy = MatchByType::Wildcard;
    entry->autoScaleMode = AutoScaleMode::FitVisible;
    entry->fitMode = FitMode::Center;
    return entry;
}

bool sk2dCameraResolutionOverride::Match(int32_t pixelWidth, int32_t pixelHeight)
{
    switch (matchBy) {
    case MatchByType::Wildcard:
        return true;
    case MatchByType::AspectRatio:
        // Tests the ratio by computing the height that would fit the width: 1024 x 768 at 4:3
        // gives 1024 * 3 / 4 = 768, a match. aspectRatioNumerator must not be 0.
        return Mathf::Approximately(float(pixelWidth) * aspectRatioDenominator / aspectRatioNumerator,
                                    float(pixelHeight));
    case MatchByType::Resolution:
        return pixelWidth == width && pixelHeight == height;
    default:
        return false;
    }
}

// Gives entries from version 0 data a matchBy value, which is derived from their size. Later
// versions keep the matchBy they have.
void sk2dCameraResolutionOverride::Upgrade(int32_t oldVersion)
{
    if (oldVersion != 0)
        return;
    // A size of 0 x 0 or -1 x -1 stood for any screen and becomes a wildcard. A mixed pair such as
    // 0 x 640 still counts as an exact resolution.
    bool unset = (width == 0 && height == 0) || (width == -1 && height == -1);
    matchBy = unset ? MatchByType::Wildcard : MatchByType::Resolution;
}

// ---- the camera ----

sk2dCamera* sk2dCamera::inst = nullptr;
ToolkitCameras* sk2dCamera::allCameras = nullptr;

// Creates the list on first use, so callers need no null check and no set-up order.
ToolkitCameras* sk2dCamera::AllCameras()
{
    if (allCameras == nullptr)
        allCameras = ToolkitCameras::New();
    return allCameras;
}

// The next call to AllCameras starts an empty list. Cameras that still exist return to it through
// Awake or OnEnable, not by themselves.
void sk2dCamera::ResetStatics()
{
    inst = nullptr;
    allCameras = nullptr;
    g_CameraCycleLogged = false;
}

void sk2dCamera::Ctor()
{
    cameraSettings = Transil::New<sk2dCameraSettings>();
    resolutionOverride = Transil::Array<sk2dCameraResolutionOverride*>::New(1);
    (*resolutionOverride)[0] = sk2dCameraResolutionOverride::get_DefaultOverride();
    nativeResolutionWidth = 960;
    nativeResolutionHeight = 640;
    // x, y, width and height in native pixels; GetProjectionMatrixForOverride turns them into a
    // fraction of the screen.
    viewportRegion = Vector4{0, 0, 100, 100};
    zoomFactor = 1.0f;
    forceResolution = Vector2{960, 640};
    // The full-screen rect that get_ScreenCamera compares with, not a setting.
    unitRect = CameraRect(0, 0, 1, 1);
}

// The cached root has to go when the link changes, or get_SettingsRoot would go on returning the
// end of the old chain.
void sk2dCamera::set_InheritConfig(sk2dCamera* value)
{
    if (Object::CompareBaseObjects(value, inheritSettings))
        return;
    inheritSettings = value;
    _settingsRoot = nullptr;
}

// Follows inheritSettings to the last live camera of the chain, whose settings and overrides then
// apply: if A inherits B and B inherits C, the result for A is C. A camera that inherits nothing
// is its own root.
sk2dCamera* sk2dCamera::get_SettingsRoot()
{
    if (Alive(_settingsRoot))
        return _settingsRoot;
    // Walked rather than recursed: a chain that comes back to a camera seen before (A inherits B, B inherits A)
    // stops at that camera, which becomes the root (logged once), instead of recursing without end.
    std::vector<sk2dCamera*> seen{this};
    sk2dCamera* root = this;
    // A camera that names itself as its parent ends the walk here and counts as a root, without
    // the cycle message.
    while (Alive(root->inheritSettings) && root->inheritSettings != root) {
        sk2dCamera* next = root->inheritSettings;
        // The chain can also loop further up: with A to B to C to B, the walk from A stops at B,
        // the first camera met twice.
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            if (!g_CameraCycleLogged) {
                g_CameraCycleLogged = true;
                Debug::LogError(Transil::String::Concat(
                    Transil::String::Concat(Transil::String::New("sk2dCamera '"), get_gameObject()->get_name()),
                    Transil::String::New("' - the cameras it inherits settings from form a cycle; the camera "
                                         "seen again gives the settings.")));
            }
            root = next;
            break;
        }
        seen.push_back(next);
        root = next;
    }
    // Kept until set_InheritConfig changes this camera's link or the root is no longer alive, so
    // the chain is not walked on each update.
    _settingsRoot = root;
    return root;
}

// Looks the component up once and keeps it. While there is none, each call searches again and logs
// the error again.
Camera* sk2dCamera::get_VexilCamera()
{
    if (Alive(_vexilCamera))
        return _vexilCamera;
    _vexilCamera = GetComponent<Camera>();
    if (!Alive(_vexilCamera)) {
        // Replaces a dead object with a plain null, because callers such as OnEnable and
        // CameraForLayer compare the result with nullptr and do not test Alive.
        _vexilCamera = nullptr;
        Debug::LogError(Transil::String::New("A vexil camera must be attached to the sk2dCamera script"));
    }
    return _vexilCamera;
}

// Chooses the camera whose pixel size stands for the screen. A clipped camera covers just its
// region, so the camera it inherits from is measured instead, provided that one fills the whole
// screen.
Camera* sk2dCamera::get_ScreenCamera()
{
    if (viewportClippingEnabled && Alive(inheritSettings)) {
        Camera* inherited = inheritSettings->get_VexilCamera();
        if (inherited != nullptr && !CameraRectsDiffer(inherited->get_rect(), unitRect))
            return inherited;
    }
    return get_VexilCamera();
}

// Takes the override list from the settings root but the pixel size from this camera's own screen
// camera. The first match wins, so a wildcard placed early hides the entries after it.
sk2dCameraResolutionOverride* sk2dCamera::get_CurrentResolutionOverride()
{
    sk2dCamera* settings = get_SettingsRoot();
    Camera* screen = Transil::CheckNull(get_ScreenCamera());
    int32_t w = screen->get_pixelWidth();
    int32_t h = screen->get_pixelHeight();
    // No list gives the same result as no match: null, which the scale and offset methods read as
    // scale 1 and offset 0.
    if (settings->resolutionOverride == nullptr)
        return nullptr;
    for (sk2dCameraResolutionOverride* entry : *settings->resolutionOverride)
        if (Transil::CheckNull(entry)->Match(w, h))
            return entry;
    return nullptr;
}

// Returns the first camera, in order of registration, whose culling mask includes the layer, or
// null if none does.
sk2dCamera* sk2dCamera::CameraForLayer(int32_t layer)
{
    ToolkitCameras* cameras = AllCameras();
    int32_t count = cameras->get_Count();
    // Masking with 31 keeps the shift inside the 32 bits of the mask, so layer 33 is treated as
    // layer 1.
    int32_t mask = 1 << (layer & 31);
    for (int32_t i = 0; i < count; ++i) {
        sk2dCamera* camera = cameras->get_Item(i);
        Camera* engine = camera->get_VexilCamera();
        if (engine != nullptr && (engine->get_cullingMask() & mask) != 0)
            return camera;
    }
    return nullptr;
}

Vector2 sk2dCamera::get_NativeResolution()
{
    return Vector2{float(nativeResolutionWidth), float(nativeResolutionHeight)};
}

// The distance in world units between the lower-left corners of the visible area and the native
// area, as of the last update.
Vector2 sk2dCamera::get_ScreenOffset()
{
    return Vector2{_screenExtents.get_xMin() - _nativeScreenExtents.get_xMin(),
                   _screenExtents.get_yMin() - _nativeScreenExtents.get_yMin()};
}

Vector2 sk2dCamera::get_resolution() { return Vector2{_screenExtents.get_xMax(), _screenExtents.get_yMax()}; }

Vector2 sk2dCamera::get_ScaledResolution() { return Vector2{_screenExtents.get_width(), _screenExtents.get_height()}; }

// The floor of 0.01 keeps the factor positive, since the projection divides by it.
void sk2dCamera::set_ZoomFactor(float value) { zoomFactor = std::max(0.01f, value); }

// Has its own floor because zoomFactor is a serialized field and can hold a value that did not
// pass through the setter.
float sk2dCamera::get_zoomScale() { return 1.0f / std::max(0.001f, zoomFactor); }

// A scale of 4 stores a factor of 0.25. Scales above 100 all end at the setter's floor of 0.01.
void sk2dCamera::set_zoomScale(float value) { set_ZoomFactor(1.0f / std::max(0.001f, value)); }

// Returns the world size of one native pixel, without zoom. In orthographic mode distance plays no
// part: 100 pixels per meter give 0.01, and an orthographic size of 10 over 640 pixels gives 20 /
// 640 = 0.03125. In perspective the size grows in step with distance.
float sk2dCamera::GetSizeAtDistance(float distance)
{
    sk2dCamera* root = get_SettingsRoot();
    sk2dCameraSettings* cs = root->cameraSettings;
    switch (cs->projection) {
    case ProjectionType::Orthographic:
        if (cs->orthographicType == OrthographicType::PixelsPerMeter)
            return 1.0f / cs->orthographicPixelsPerMeter;
        return 2.0f * cs->orthographicSize / float(root->nativeResolutionHeight);
    case ProjectionType::Perspective:
        return std::tan(cameraSettings->fieldOfView * 0.017453292f * 0.5f) * distance * 2.0f /
               float(root->nativeResolutionHeight);
    default:
        return 1.0f;
    }
}

// The argument is not used. The size comes from get_ScreenCamera, so a clipped camera can report
// the screen of the camera it inherits from.
Vector2 sk2dCamera::GetScreenPixelDimensions(sk2dCamera*)
{
    Camera* screen = Transil::CheckNull(get_ScreenCamera());
    return Vector2{float(screen->get_pixelWidth()), float(screen->get_pixelHeight())};
}

// Returns how many screen pixels one native pixel covers on each axis. The native width and height
// must not be 0, because the fitting modes divide by them.
Vector2 sk2dCamera::GetScaleForOverride(sk2dCamera* settings, sk2dCameraResolutionOverride* currentOverride,
                                        float width, float height)
{
    if (currentOverride == nullptr)
        return Vector2{1, 1};
    float nw = float(settings->nativeResolutionWidth);
    float nh = float(settings->nativeResolutionHeight);
    float s = 1.0f;
    switch (currentOverride->autoScaleMode) {
    case AutoScaleMode::FitWidth:
        s = width / nw;
        break;
    case AutoScaleMode::FitHeight:
        s = height / nh;
        break;
    case AutoScaleMode::FitVisible:
    case AutoScaleMode::ClosestMultipleOfTwo:
        // Takes the smaller ratio so that the whole native area stays visible. For 960 x 640 on
        // 1024 x 768, 1.33 is less than 1.5, so the width decides: 1024 / 960 = 1.07, where the
        // height would give 1.2 and cut the sides.
        s = width / height < nw / nh ? width / nw : height / nh;
        if (currentOverride->autoScaleMode == AutoScaleMode::ClosestMultipleOfTwo)
            s = s > 1.0f ? std::floor(s) : std::pow(2.0f, std::floor(std::log2(s)));
        break;
    case AutoScaleMode::StretchToFit:
        // The one mode that can scale the axes differently, so it distorts the picture when the
        // aspect ratios differ.
        return Vector2{width / nw, height / nh};
    case AutoScaleMode::PixelPerfect:
        return Vector2{1, 1};
    case AutoScaleMode::Fill:
        // The opposite choice to FitVisible: the larger ratio leaves no border but cuts one axis.
        // On 1024 x 768 the scale is 1.2, making the native width 1152 pixels, 128 more than fit.
        s = std::max(width / nw, height / nh);
        break;
    default:
        // None lands here, as does any unlisted value, and uses the fixed scale of the entry.
        s = currentOverride->scale;
        break;
    }
    return Vector2{s, s};
}

// Returns where the lower-left corner of the screen lies relative to the native area, in screen
// pixels. It needs the scale from GetScaleForOverride for the same override and size.
Vector2 sk2dCamera::GetOffsetForOverride(sk2dCamera* settings, sk2dCameraResolutionOverride* currentOverride,
                                         Vector2 scale, float width, float height)
{
    if (currentOverride == nullptr)
        return Vector2{0, 0};
    if (currentOverride->fitMode == FitMode::Center) {
        if (settings->cameraSettings->orthographicOrigin == OrthographicOrigin::BottomLeft) {
            float nw = float(settings->nativeResolutionWidth);
            float nh = float(settings->nativeResolutionHeight);
            // Half the difference goes to each side: 640 native rows at scale 1.0667 fill 682.7 of
            // 768 rows, so y is -85.3 / 2, rounded to -43, and the view begins 43 pixels below the
            // content. Rounding keeps the shift on whole pixels.
            return Vector2{std::round((nw * scale.x - width) * 0.5f), std::round((nh * scale.y - height) * 0.5f)};
        }
        // With a centred origin the projection is already symmetric about the middle, so a shift
        // would move it off centre.
        return Vector2{0, 0};
    }
    // Negated because this moves the window, not the content: an offset of 10 pixels to the right
    // moves the window 10 to the left.
    return Vector2{-currentOverride->offsetPixels.x, -currentOverride->offsetPixels.y};
}

// Works in screen pixels until the end: it sets the window edges, narrows them to the clip region
// or centres them, then converts to world units. Besides returning the matrix it fills both
// extents and may set the engine camera's rect.
Matrix4x4 sk2dCamera::GetProjectionMatrixForOverride(sk2dCamera* settings,
                                                     sk2dCameraResolutionOverride* currentOverride, float pixelWidth,
                                                     float pixelHeight, bool, Rect& screenExtents,
                                                     Rect& unscaledScreenExtents)
{
    Vector2 scale = GetScaleForOverride(settings, currentOverride, pixelWidth, pixelHeight);
    Vector2 offset = GetOffsetForOverride(settings, currentOverride, scale, pixelWidth, pixelHeight);
    float left = offset.x, bottom = offset.y, right = offset.x + pixelWidth, top = offset.y + pixelHeight;
    Vector2 nativeOffset{0, 0};
    bool legacyClipping = false;
    Camera* cam = Transil::CheckNull(get_VexilCamera());
    float nw = float(settings->nativeResolutionWidth);
    float nh = float(settings->nativeResolutionHeight);
    bool centred = settings->cameraSettings->orthographicOrigin == OrthographicOrigin::Center;
    // Clipping needs a live parent camera, because the region is placed on the parent's screen.
    // Without one the camera is treated as unclipped.
    if (viewportClippingEnabled && Alive(inheritSettings)) {
        Vector4 sr{std::trunc(viewportRegion.x), std::trunc(viewportRegion.y), std::trunc(viewportRegion.z),
                   std::trunc(viewportRegion.w)};
        // The screen size in native pixels. A 1920 pixel screen at scale 2 is 960 wide, so with no
        // offset a region at x 96 and 480 wide gives rx = 0.1 and rw = 0.5.
        float vw = (right - left) / scale.x;
        float vh = (top - bottom) / scale.y;
        float rx = sr.x / vw - offset.x / pixelWidth;
        float ry = sr.y / vh - offset.y / pixelHeight;
        float rw = sr.z / vw;
        float rh = sr.w / vh;
        if (centred) {
            // The region is measured from the lower left of the native area, which sits in the
            // middle of the screen, so half of the border is added. A 960 pixel area at scale 1 on
            // 1024 pixels adds 32 / 1024 = 0.03125.
            rx += ((pixelWidth - scale.x * nw) / pixelWidth) * 0.5f;
            ry += ((pixelHeight - scale.y * nh) / pixelHeight) * 0.5f;
        }
        Rect r = CameraRect(rx, ry, rw, rh);
        if (CameraRectsDiffer(cam->get_rect(), r))
            cam->set_rect(r);
        // Counts just the part of the region inside the right and top edges: at rx = 0.8 and rw =
        // 0.5, a width of 0.2 remains.
        float maxWidth = std::min(1.0f - rx, rw);
        float maxHeight = std::min(1.0f - ry, rh);
        // The offset taken off here is added back when the edges are set, so the left edge of a
        // region fully on screen, without centring, is scale.x * sr.x: 192 for x 96 at scale 2.
        float rectOffsetX = scale.x * sr.x - offset.x;
        float rectOffsetY = scale.y * sr.y - offset.y;
        if (centred) {
            rectOffsetX -= scale.x * (nw * 0.5f);
            rectOffsetY -= scale.y * (nh * 0.5f);
        }
        // A region that starts left of the screen loses that part: rx = -0.1 and rw = 0.5 leave a
        // width of 0.4, and the left edge moves in by a tenth of the screen. The bottom edge below
        // works the same way.
        if (rx < 0.0f) {
            rectOffsetX -= rx * pixelWidth;
            maxWidth = rx + rw;
        }
        if (ry < 0.0f) {
            rectOffsetY -= ry * pixelHeight;
            maxHeight = ry + rh;
        }
        left = offset.x + rectOffsetX;
        right = rectOffsetX + (offset.x + maxWidth * pixelWidth);
        bottom = offset.y + rectOffsetY;
        top = rectOffsetY + (offset.y + maxHeight * pixelHeight);
        // The edges already describe the region alone, so the correction for the camera rect
        // further down must not be applied as well.
        legacyClipping = true;
    } else {
        // The rect has to be in place before it is read back for the scale correction below.
        if (CameraRectsDiffer(cam->get_rect(), cameraSettings->rect))
            cam->set_rect(cameraSettings->rect);
        // Moves the window so that the origin is in its middle: edges 0 and 960 become -480 and
        // 480. An offset from a constant fit is kept.
        if (centred) {
            float w = (right - left) * 0.5f;
            left -= w;
            right -= w;
            float h = (top - bottom) * 0.5f;
            bottom -= h;
            top -= h;
            nativeOffset = Vector2{-float(nativeResolutionWidth) * 0.5f, -float(nativeResolutionHeight) * 0.5f};
        }
    }
    // A zoom factor of 2 gives 0.5, so half as much of the world is visible on each axis.
    float zoomScale = 1.0f / zoomFactor;
    const float halfTexel = 0.0f;  // only Windows Direct3D 9 class devices shift by half a texel
    sk2dCameraSettings* rootSettings = settings->cameraSettings;
    // Despite its name, for both listed types this ends up as the world size of one native pixel,
    // by the same formulas as in GetSizeAtDistance.
    float orthoSize = rootSettings->orthographicSize;
    if (rootSettings->orthographicType == OrthographicType::PixelsPerMeter)
        orthoSize = 1.0f / rootSettings->orthographicPixelsPerMeter;
    else if (rootSettings->orthographicType == OrthographicType::OrthographicSize)
        orthoSize = 2.0f * rootSettings->orthographicSize / nh;
    // A camera rect smaller than the screen raises the scale in proportion: a width of 0.5 turns
    // scale 1 into 2, which halves the visible width.
    if (!legacyClipping) {
        Rect camRect = cam->get_rect();
        float clipWidth = std::min(camRect.get_width(), 1.0f - camRect.get_x());
        float clipHeight = std::min(camRect.get_height(), 1.0f - camRect.get_y());
        // A rect that lies wholly outside the screen leaves nothing or a negative size, so the
        // scale is then left alone instead of being divided by it.
        if (clipWidth > 0.0f && clipHeight > 0.0f) {
            scale.x /= clipWidth;
            scale.y /= clipHeight;
        }
    }
    float s = zoomScale * orthoSize;
    // This is the area the matrix shows: 1920 pixels at scale 2 and 0.01 units per pixel give 1920
    // * 0.01 / 2 = 9.6 units.
    screenExtents = CameraRect(left * s / scale.x, bottom * s / scale.y, (right - left) * s / scale.x,
                               (top - bottom) * s / scale.y);
    // The native area in world units. It follows the zoom but ignores the scale and offset of the
    // override, which is what anchors to native bounds rely on.
    unscaledScreenExtents = CameraRect(nativeOffset.x * s, nativeOffset.y * s, float(nativeResolutionWidth) * s,
                                       float(nativeResolutionHeight) * s);
    // The edges go in without the scale, which OrthoOffCenter applies itself. Dividing them here
    // too would count it twice.
    return OrthoOffCenter(scale, zoomScale * ((left + halfTexel) * orthoSize),
                          zoomScale * ((right + halfTexel) * orthoSize), zoomScale * ((bottom - halfTexel) * orthoSize),
                          zoomScale * ((top - halfTexel) * orthoSize), cam->get_nearClipPlane(),
                          cam->get_farClipPlane());
}

// Builds an orthographic projection for a window that need not be centred. Opposite edges must
// differ, and so must zNear and zFar, since each difference is a divisor.
Matrix4x4 sk2dCamera::OrthoOffCenter(Vector2 scale, float left, float right, float bottom, float top, float zNear,
                                     float zFar)
{
    Matrix4x4 m = Matrix4x4::get_zero();
    // The scale multiplies this term but not the shift in m03, so the visible range is left /
    // scale.x to right / scale.x, the same range that screenExtents reports.
    m.m00 = 2.0f / (right - left) * scale.x;
    m.m03 = -(right + left) / (right - left);
    m.m11 = 2.0f / (top - bottom) * scale.y;
    m.m13 = -(top + bottom) / (top - bottom);
    // The minus sign is there because the view looks along negative z: a point at -zNear maps to
    // -1 and one at -zFar to 1.
    m.m22 = -2.0f / (zFar - zNear);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

// Runs on enabling and before each cull. Values are compared before most writes to the engine
// camera, so an unchanged frame sets little or nothing.
void sk2dCamera::UpdateCameraMatrix()
{
    // Must come before the rect is compared below. For version 0 data it copies the engine
    // camera's rect into the settings, and without that the old settings rect would overwrite it.
    Upgrade();
    // Clipped cameras draw a part of another camera's screen, so they do not become the current
    // camera.
    if (!viewportClippingEnabled)
        inst = this;
    Camera* cam = Transil::CheckNull(get_VexilCamera());
    sk2dCamera* settings = get_SettingsRoot();
    sk2dCameraSettings* cs = settings->cameraSettings;
    // A clipped update leaves the region's rect on the camera, so the configured rect is put back
    // before the screen is measured.
    if (CameraRectsDiffer(cam->get_rect(), cameraSettings->rect))
        cam->set_rect(cameraSettings->rect);
    _targetResolution = GetScreenPixelDimensions(settings);
    if (cs->projection == ProjectionType::Perspective) {
        if (cam->get_orthographic())
            cam->set_orthographic(false);
        // Zooming in narrows the angle: 60 degrees at zoom 2 become 30. Zooming out is capped,
        // since 60 at zoom 0.25 would ask for 240 and a perspective view has to stay below 180.
        float fov = std::min(179.9f, cs->fieldOfView / std::max(0.001f, zoomFactor));
        if (cam->get_fieldOfView() != fov)
            cam->set_fieldOfView(fov);
        float aspect = cam->get_aspect();
        // In perspective the extents are not world units: the height is fixed at 2 and the width
        // follows the aspect, from -1.5 to 1.5 at 3:2. UpdateTransform therefore does not use them
        // for a perspective camera.
        _screenExtents = CameraRect(-aspect, -1.0f, aspect * 2.0f, 2.0f);
        _nativeScreenExtents = _screenExtents;
        // Drops a matrix set by an earlier orthographic update, so that the field of view decides
        // the projection again.
        cam->ResetProjectionMatrix();
        return;
    }
    if (!cam->get_orthographic())
        cam->set_orthographic(true);
    // The override is asked of the root camera, so it is matched against the root's screen, while
    // the scale is worked out from this camera's target size.
    Matrix4x4 m =
        GetProjectionMatrixForOverride(settings, settings->get_CurrentResolutionOverride(), _targetResolution.x,
                                       _targetResolution.y, true, _screenExtents, _nativeScreenExtents);
    if (Matrix4x4::op_Inequality(cam->get_projectionMatrix(), m))
        cam->set_projectionMatrix(m);
}

// Converts settings saved by an older layout once; a camera at CURRENT_VERSION returns at once,
// which makes it cheap to call on each update.
void sk2dCamera::Upgrade()
{
    if (version == CURRENT_VERSION)
        return;
    int32_t oldVersion = version;
    if (version == 0) {
        // Version 0 data is taken as one pixel per world unit with the origin at the lower left,
        // so these values replace whatever the settings hold.
        cameraSettings->orthographicPixelsPerMeter = 1.0f;
        cameraSettings->orthographicOrigin = OrthographicOrigin::BottomLeft;
        cameraSettings->orthographicType = OrthographicType::PixelsPerMeter;
        cameraSettings->projection = ProjectionType::Orthographic;
        if (resolutionOverride != nullptr)
            for (sk2dCameraResolutionOverride* entry : *resolutionOverride)
                entry->Upgrade(0);
        // Before the upgrade, the viewport and perspective were set on the engine camera itself,
        // so they are read from there.
        if (Camera* engine = GetComponent<Camera>(); Alive(engine)) {
            cameraSettings->rect = engine->get_rect();
            if (!engine->get_orthographic()) {
                cameraSettings->projection = ProjectionType::Perspective;
                // UpdateCameraMatrix divides the angle by the zoom, so it is multiplied first: 60
                // degrees at zoom 2 are stored as 120 and come out as 60 again.
                cameraSettings->fieldOfView = engine->get_fieldOfView() * zoomFactor;
            }
            engine->set_hideFlags(3);
        }
    }
    Debug::Log(Transil::String::Concat(
        Transil::String::Concat(
            Transil::String::Concat(Transil::String::New("sk2dCamera '"), get_gameObject()->get_name()),
            Transil::String::New("' - Upgraded from version ")),
        Transil::String::New(std::to_string(oldVersion))));
    // Set last, after the conversion has finished. Any other version also arrives here and is set
    // to the current one, but only version 0 has its settings changed.
    version = CURRENT_VERSION;
}

// Upgrades first, because the projection tested below may be changed by it.
void sk2dCamera::Awake()
{
    Upgrade();
    ToolkitCameras* cameras = AllCameras();
    // Awake and OnEnable both register the camera, so each looks first to keep it in the list
    // once.
    if (cameras->IndexOf(this) == -1)
        cameras->Add(this);
    sk2dCamera* root = get_SettingsRoot();
    // The sort mode is applied here and not on each update, so a later change in the settings has
    // no effect on an awake camera.
    if (root->cameraSettings->projection == ProjectionType::Perspective)
        Transil::CheckNull(get_VexilCamera())
            ->set_transparencySortMode(static_cast<TransparencySortMode>(root->cameraSettings->transparencySortMode));
}

void sk2dCamera::OnEnable()
{
    // Without an engine camera UpdateCameraMatrix would fail its null check, so enabling stops
    // here, after get_VexilCamera has logged the error.
    if (get_VexilCamera() == nullptr)
        return;
    UpdateCameraMatrix();
    if (!viewportClippingEnabled)
        inst = this;
    ToolkitCameras* cameras = AllCameras();
    if (cameras->IndexOf(this) == -1)
        cameras->Add(this);
}

// Removal happens on destruction and not on disabling, so a disabled camera stays in the list and
// CameraForLayer can still return it.
void sk2dCamera::OnDestroy()
{
    ToolkitCameras* cameras = AllCameras();
    int32_t index = cameras->IndexOf(this);
    if (index != -1)
        cameras->RemoveAt(index);
}

// The flush comes first so that text changed this frame is committed before it is drawn. With
// several cameras the first one empties the queue, and the others find just what was queued since.
void sk2dCamera::OnPreCull()
{
    sk2dUpdateManager::FlushQueues();
    UpdateCameraMatrix();
}

// ---- the anchor ----

void sk2dCameraAnchor::Ctor()
{
    // -1 means there is no value in the old numbering left to convert.
    anchor = -1;
    _anchorPoint = Anchor::UpperLeft;
}

// Converts an old anchor value on first use. The old numbering starts with the top row and the new
// one with the bottom row, so the outer rows swap: 0 becomes 6 and 8 becomes 2, while 3 to 5 stay.
Anchor sk2dCameraAnchor::get_AnchorPoint()
{
    if (anchor != -1) {
        int32_t value = anchor;
        if (value >= 0 && value <= 2)
            value += 6;
        else if (value >= 6 && value <= 8)
            value -= 6;
        _anchorPoint = static_cast<Anchor>(value);
        anchor = -1;
    }
    return _anchorPoint;
}

Camera* sk2dCameraAnchor::get_AnchorCamera()
{
    // Moves a reference in the older form over to _anchorCamera and then clears it, so the
    // conversion runs once and does not undo a later set_AnchorCamera.
    if (sk2dCameraField != nullptr) {
        _anchorCamera = sk2dCameraField->GetComponent<Camera>();
        sk2dCameraField = nullptr;
    }
    return _anchorCamera;
}

void sk2dCameraAnchor::set_AnchorCamera(Camera* value)
{
    _anchorCamera = value;
    _anchorCameraCached = nullptr;
}

// Repeats the component look-up just when the anchor camera has changed, because UpdateTransform
// calls this each frame. A camera without a toolkit camera is remembered too, as null.
sk2dCamera* sk2dCameraAnchor::get_AnchorSk2dCamera()
{
    if (!Object::CompareBaseObjects(_anchorCameraCached, _anchorCamera)) {
        _anchorSk2dCamera = Alive(_anchorCamera) ? _anchorCamera->GetComponent<sk2dCamera>() : nullptr;
        _anchorCameraCached = _anchorCamera;
    }
    return _anchorSk2dCamera;
}

Transform* sk2dCameraAnchor::get_myTransform()
{
    if (_myTransform == nullptr)
        _myTransform = get_transform();
    return _myTransform;
}

// Places the object at one of nine points of the visible area plus an offset. With an orthographic
// toolkit camera it works in world units, otherwise in screen pixels that the engine camera
// converts.
void sk2dCameraAnchor::UpdateTransform()
{
    Camera* camera = get_AnchorCamera();
    if (!Alive(camera))
        return;
    Transform* transform = Transil::CheckNull(get_myTransform());
    float z = transform->get_localPosition().z;
    sk2dCamera* toolkit = get_AnchorSk2dCamera();
    // The extents of a perspective camera are not world units, so it is handled like a plain
    // engine camera.
    if (Alive(toolkit) && toolkit->get_CameraSettings()->projection == ProjectionType::Perspective)
        toolkit = nullptr;
    Rect rect{};
    float pixelSize = 1.0f;
    if (Alive(toolkit)) {
        rect = anchorToNativeBounds ? toolkit->get_NativeScreenExtents() : toolkit->get_ScreenExtents();
        // Turns the offset from native pixels into world units: 10 pixels at 0.01 are 0.1. In the
        // plain camera case pixelSize stays 1 because the rect is in pixels already.
        pixelSize = toolkit->GetSizeAtDistance(1.0f);
    } else {
        rect = CameraRect(0, 0, float(camera->get_pixelWidth()), float(camera->get_pixelHeight()));
    }
    float left = rect.get_xMin(), right = rect.get_xMax(), bottom = rect.get_yMin(), top = rect.get_yMax();
    float centreX = (left + right) * 0.5f, centreY = (bottom + top) * 0.5f;
    Vector3 anchored{0, 0, 0};
    int32_t point = static_cast<int32_t>(get_AnchorPoint());
    // A value outside the nine points leaves the base position at zero, with z 0 as well, so just
    // the offset applies.
    if (point >= 0 && point <= 8) {
        const float xs[3] = {left, centreX, right};
        const float ys[3] = {bottom, centreY, top};
        // The remainder picks the column and the quotient the row: point 7 gives column 1 and row
        // 2, the middle of the top edge. z keeps the object's own depth.
        anchored = Vector3{xs[point % 3], ys[point / 3], z};
    }
    Vector3 target = anchored + Vector3{pixelSize * offset.x, pixelSize * offset.y, 0.0f};
    // ScreenToWorldPoint returns a world position. Toolkit extents are relative to the camera, so
    // that case sets the local position, which fits an object parented to the camera.
    if (!Alive(toolkit)) {
        Vector3 world = camera->ScreenToWorldPoint(target);
        if (Vector3::op_Inequality(transform->get_position(), world))
            transform->set_position(world);
    } else if (Vector3::op_Inequality(transform->get_localPosition(), target)) {
        transform->set_localPosition(target);
    }
}

// ---- the update manager ----

// ---- pixel-perfect helper ----

sk2dPixelPerfectHelper* sk2dPixelPerfectHelper::_inst = nullptr;

void sk2dPixelPerfectHelper::Ctor()
{
    collectionTargetHeight = 640;
    collectionOrthoSize = 1;
    targetResolutionHeight = 640;
}

float sk2dPixelPerfectHelper::CalculateScaleForPerspectiveCamera(float fov, float zdist)
{
    // The absolute value allows a distance of either sign: 60 degrees at -10 gives about 5.77.
    return std::fabs(std::tan(fov * 0.017453292f * 0.5f) * zdist);
}

sk2dPixelPerfectHelper* sk2dPixelPerfectHelper::get_inst()
{
    if (!Alive(_inst)) {
        _inst = Object::FindObjectOfType<sk2dPixelPerfectHelper>();
        if (!Alive(_inst))
            return nullptr;
        // The found helper may not have run Awake yet, so its scales are worked out before it is
        // handed out.
        _inst->Setup();
    }
    return _inst;
}

// Setup comes first, so if it fails for want of a camera this object is not published as the
// instance.
void sk2dPixelPerfectHelper::Awake()
{
    Setup();
    _inst = this;
}

void sk2dPixelPerfectHelper::Setup()
{
    // The ratio of the height the collection was made for to the real one: 640 on a 1280 pixel
    // target gives 0.5. targetResolutionHeight and collectionOrthoSize must not be 0, as both are
    // divisors.
    const float r = float(collectionTargetHeight) / targetResolutionHeight;
    if (Camera* own = GetComponent<Camera>(); Alive(own))
        cam = own;
    // A camera assigned to cam beforehand is kept when the object has none of its own; the main
    // camera is the last choice.
    if (!Alive(cam))
        cam = Camera::get_main();
    Camera* camera = Transil::CheckNull(cam);
    if (camera->get_orthographic()) {
        scaleK = r * camera->get_orthographicSize() / collectionOrthoSize;
        scaleD = 0;
    } else {
        scaleD = r * std::tan(camera->get_fieldOfView() * 0.017453292f * 0.5f) / collectionOrthoSize;
        // Makes the scale zero at the camera's own depth. With a camera at z -10, 60 degrees and a
        // ratio of 1, scaleD is 0.577 and scaleK 5.77, so a sprite at z 0 gets 5.77. A camera that
        // moves later needs Setup again.
        scaleK = -(scaleD * camera->get_transform()->get_position().z);
    }
}

bool sk2dPixelPerfectHelper::get_CameraIsOrtho() { return Transil::CheckNull(cam)->get_orthographic(); }

// ---- update manager ----

sk2dUpdateManager* sk2dUpdateManager::inst = nullptr;

void sk2dUpdateManager::Ctor() { textMeshes = Transil::List<Transil::Object*>::New(64); }

// Uses the cached manager, then one found in the scene, and otherwise creates one, so queueing
// text needs no set-up.
sk2dUpdateManager* sk2dUpdateManager::get_Instance()
{
    if (!Alive(inst)) {
        inst = Object::FindObjectOfType<sk2dUpdateManager>();
        if (!Alive(inst)) {
            auto* go = Transil::New<GameObject>(Transil::String::New("@sk2dUpdateManager"));
            go->set_hideFlags(3);
            inst = go->AddComponent<sk2dUpdateManager>();
            // Keeps the manager, and any text still queued in it, when another scene is loaded.
            Object::DontDestroyOnLoad(go);
        }
    }
    return inst;
}

// Duplicates are not filtered: an object queued twice gets two commit calls in one flush.
void sk2dUpdateManager::QueueCommitInternal(Transil::Object* textMesh) { textMeshes->Add(textMesh); }

void sk2dUpdateManager::FlushQueuesInternal()
{
    // Entries queued while the queue flushes are committed by this flush too, never dropped by the Clear.
    for (int32_t i = 0; i < textMeshes->get_Count(); ++i) {
        Transil::Object* entry = textMeshes->get_Item(i);
        if (entry == nullptr)
            continue;
        // A text mesh can be destroyed between being queued and being flushed, so dead engine
        // objects are passed over.
        if (auto* engineObject = Transil::As<Object>(entry); engineObject != nullptr && !Alive(engineObject))
            continue;
        if (auto* text = Transil::As<sk2dTextMesh>(entry)) {  // the common case, without the method look-up
            text->DoNotUse__CommitInternal();
            continue;
        }
        // Other types are committed through a method found by name, and an object without that
        // method is ignored.
        if (const Transil::Method* commit = entry->m_Class->FindMethod("DoNotUse__CommitInternal", 0))
            Transil::InvokeOrThrow(commit, entry, nullptr);
    }
    // Reached when all commits have returned. If one throws, the list is not cleared and its
    // entries come round again in the next flush.
    textMeshes->Clear();
}

// Contains no wait, so each start performs one flush and ends. The flush on every frame comes from
// LateUpdate.
Transil::Enumerator sk2dUpdateManager::coSuperLateUpdate()
{
    FlushQueuesInternal();
    co_return;
}

void sk2dUpdateManager::OnEnable() { StartCoroutine(coSuperLateUpdate()); }

// ---- records ----

#define SK2D_CAMERA_SERIALIZABLE(T, NAME)                                                               \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_CAMERA_SERIALIZABLE(sk2dCameraSettings, "sk2dCameraSettings") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_CAMERA_SERIALIZABLE(sk2dCameraResolutionOverride, "sk2dCameraResolutionOverride")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_DefaultOverride);
    TRANSIL_METHOD(Match);
    TRANSIL_METHOD(Upgrade);
}

// Methods are recorded under their C++ names, so renaming one also changes the name by which
// scripts and look-ups find it.
TRANSIL_DEFINE_CLASS(sk2dCamera, "", "sk2dCamera", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(get_CameraSettings);
    TRANSIL_METHOD(get_InheritConfig);
    TRANSIL_METHOD(set_InheritConfig);
    TRANSIL_METHOD(get_SettingsRoot);
    TRANSIL_METHOD(get_VexilCamera);
    TRANSIL_METHOD(get_ScreenCamera);
    TRANSIL_METHOD(get_CurrentResolutionOverride);
    TRANSIL_METHOD(CameraForLayer);
    TRANSIL_METHOD(get_ScreenExtents);
    TRANSIL_METHOD(get_NativeScreenExtents);
    TRANSIL_METHOD(get_TargetResolution);
    TRANSIL_METHOD(get_NativeResolution);
    TRANSIL_METHOD(get_ScreenOffset);
    TRANSIL_METHOD(get_resolution);
    // A second name for the same method, so both names return the upper-right corner of the
    // extents.
    TRANSIL_METHOD_AS(get_resolution, "get_ScreenResolution");
    TRANSIL_METHOD(get_ScaledResolution);
    TRANSIL_METHOD(get_ZoomFactor);
    TRANSIL_METHOD(set_ZoomFactor);
    TRANSIL_METHOD(get_zoomScale);
    TRANSIL_METHOD(set_zoomScale);
    TRANSIL_METHOD(GetSizeAtDistance);
    TRANSIL_METHOD(GetScreenPixelDimensions);
    TRANSIL_METHOD(GetScaleForOverride);
    TRANSIL_METHOD(GetOffsetForOverride);
    TRANSIL_METHOD(GetProjectionMatrixForOverride);
    TRANSIL_METHOD(OrthoOffCenter);
    TRANSIL_METHOD(UpdateCameraMatrix);
    TRANSIL_METHOD(Upgrade);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(OnPreCull);
}

TRANSIL_DEFINE_CLASS(sk2dCameraAnchor, "", "sk2dCameraAnchor", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_AnchorPoint);
    TRANSIL_METHOD(set_AnchorPoint);
    TRANSIL_METHOD(get_AnchorOffsetPixels);
    TRANSIL_METHOD(set_AnchorOffsetPixels);
    TRANSIL_METHOD(get_AnchorToNativeBounds);
    TRANSIL_METHOD(set_AnchorToNativeBounds);
    TRANSIL_METHOD(get_AnchorCamera);
    TRANSIL_METHOD(set_AnchorCamera);
    TRANSIL_METHOD(get_AnchorSk2dCamera);
    TRANSIL_METHOD(get_myTransform);
    // UpdateTransform itself is not recorded; scripts reach it through this wrapper.
    TRANSIL_METHOD(ForceUpdateTransform);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
}

TRANSIL_DEFINE_CLASS(sk2dPixelPerfectHelper, "", "sk2dPixelPerfectHelper", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CalculateScaleForPerspectiveCamera);
    TRANSIL_METHOD(get_inst);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Setup);
    TRANSIL_METHOD(get_CameraIsOrtho);
}

TRANSIL_DEFINE_CLASS(sk2dUpdateManager, "", "sk2dUpdateManager", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(QueueCommit);
    TRANSIL_METHOD(FlushQueues);
    TRANSIL_METHOD(QueueCommitInternal);
    TRANSIL_METHOD(FlushQueuesInternal);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(coSuperLateUpdate);
}

}  // namespace SpriteToolkit
