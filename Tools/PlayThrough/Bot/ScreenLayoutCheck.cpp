// The screen's layout as a player reads it (PlayBot.h, FindLayoutFaults): the shown texts against the screen, their
// buttons and panels, and each other, and their colours against the faces they are drawn on; the player bar's icons
// against the screen and the buttons' icons against their buttons' faces.
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/ScriptShortcuts.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/BaseSprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"
#include "Packages/SpriteToolkit/Text/TextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace Game::PlayBot {

namespace {

using VexilEngine::Camera;
using VexilEngine::GameObject;
using VexilEngine::Transform;
using VexilEngine::Vector3;

// Below this alpha a text or sprite is faded out: a player sees nothing of it.
constexpr float kLayoutShownAlpha = 0.05f;
// Two texts' boxes may cross by this many times the slack before their letters do (each box's padding).
constexpr float kLayoutOverlapSlack = 3.0f;
// A picture is framed by a band this fraction of its shorter side wide: the art's panels (a picture named "*Panel*"
// or "*_Back") by the rim, the gold border and the face's margin out to the thin line drawn round it at 1.6 borders,
// any other picture (a map, a bar) by its rim alone; a text laid out on it lies within the band, off the frame.
constexpr float kLayoutPanelFrame = 0.08f;
constexpr float kLayoutPictureFrame = 0.05f;
// A label reads against the face it is drawn on when their relative luminances stand at least this far apart (the
// contrast ratio asked of large text on screen): below it, a label's thin letters melt into the face.
constexpr float kLayoutLeastContrast = 3.0f;
// The face under a label is sampled on a grid this many points across and up over the label's letters.
constexpr int kLayoutFaceSamplesAcross = 7;
constexpr int kLayoutFaceSamplesUp = 3;

struct LayoutText {
    GameObject* object = nullptr;
    Camera* camera = nullptr;
    LayoutRect rect;
    std::string words;
};

// A shown sprite: an icon when it stands on the player bar or on a button.
struct LayoutIcon {
    GameObject* object = nullptr;
    Camera* camera = nullptr;
    LayoutRect rect;
};

// A rectangle grown from nothing by the points it is given.
struct LayoutGrowth {
    LayoutRect rect{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool behind = false;  // a point lay behind the camera
    bool Empty() const { return rect.left > rect.right; }
    void Add(Camera* camera, Vector3 world)
    {
        const Vector3 v = camera->WorldToViewportPoint(world);
        behind = behind || v.z < 0;
        const float x = v.x * float(camera->get_pixelWidth());
        const float y = v.y * float(camera->get_pixelHeight());
        rect.left = std::min(rect.left, x);
        rect.right = std::max(rect.right, x);
        rect.bottom = std::min(rect.bottom, y);
        rect.top = std::max(rect.top, y);
    }
    void Join(const LayoutRect& other)
    {
        rect.left = std::min(rect.left, other.left);
        rect.right = std::max(rect.right, other.right);
        rect.bottom = std::min(rect.bottom, other.bottom);
        rect.top = std::max(rect.top, other.top);
    }
    void AddBounds(Camera* camera, VexilEngine::Bounds bounds)
    {
        const Vector3 low = bounds.get_min();
        const Vector3 high = bounds.get_max();
        for (int corner = 0; corner < 8; ++corner)
            Add(camera, Vector3{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
    }
};

float LayoutArea(const LayoutRect& r) { return std::max(0.0f, r.right - r.left) * std::max(0.0f, r.top - r.bottom); }

bool LayoutHolds(const LayoutRect& r, float x, float y)
{
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

bool LayoutInside(const LayoutRect& inner, const LayoutRect& outer, float slack)
{
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
           inner.bottom >= outer.bottom - slack && inner.top <= outer.top + slack;
}

// The enabled camera of the highest depth whose culling mask holds the layer (as the bot's taps pick it).
Camera* LayoutCameraOfLayer(int32_t layer)
{
    const int32_t count = Camera::get_allCamerasCount();
    if (count <= 0)
        return nullptr;
    Transil::Array<Camera*>* cameras = Transil::Array<Camera*>::New(count);
    Camera::GetAllCameras(cameras);
    Camera* best = nullptr;
    for (Camera* camera : *cameras)
        if (Alive(camera) && camera->get_isActiveAndEnabled() && (camera->get_cullingMask() & (1 << layer)) != 0 &&
            (best == nullptr || camera->get_depth() > best->get_depth()))
            best = camera;
    return best;
}

bool LayoutRendererShown(VexilEngine::Renderer* renderer)
{
    return Alive(renderer) && renderer->get_enabled() && renderer->get_gameObject()->get_activeInHierarchy();
}

// The screen a text belongs to: the nearest spawned prefab above it ("Tavern(Clone)"), else its root.
Transform* LayoutScreenObject(Transform* transform)
{
    Transform* screen = transform;
    for (Transform* t = transform; Alive(t); t = t->get_parent()) {
        screen = t;
        const std::string name = Transil::String::ToUtf8(t->get_gameObject()->get_name());
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "(Clone)") == 0)
            break;
    }
    return screen;
}

std::string LayoutScreenOf(Transform* transform)
{
    return SceneName() + ": " + Transil::String::ToUtf8(LayoutScreenObject(transform)->get_gameObject()->get_name());
}

std::string LayoutWords(Transil::String* text)
{
    std::string words = text == nullptr ? std::string() : Transil::String::ToUtf8(text);
    std::string flat;
    for (char c : words)
        flat += c == '\n' ? std::string(" / ") : std::string(1, c);
    return flat;
}

bool LayoutHasLetters(const std::string& words)
{
    return std::any_of(words.begin(), words.end(), [](char c) { return c != ' ' && c != '/'; });
}

// The shown sprite of the object (a toolkit sprite not faded out, its renderer on) as the camera draws it.
bool LayoutSpriteRect(GameObject* object, Camera* camera, LayoutRect& rect)
{
    auto* sprite = object->GetComponent<SpriteToolkit::sk2dBaseSprite>();
    if (!Alive(sprite) || !sprite->get_enabled() || sprite->get_color().a < kLayoutShownAlpha)
        return false;
    auto* renderer = object->GetComponent<VexilEngine::Renderer>();
    if (!LayoutRendererShown(renderer))
        return false;
    LayoutGrowth growth;
    growth.AddBounds(camera, renderer->get_bounds());
    if (growth.Empty() || growth.behind)
        return false;
    rect = growth.rect;
    return true;
}

bool LayoutIsText(GameObject* object)
{
    return Alive(object->GetComponent<SdfText::SdfTextMesh>()) ||
           Alive(object->GetComponent<SpriteToolkit::sk2dTextMesh>());
}

// Whether the object is a tap target, on or off: a collider with what answers its taps (a button greyed out while
// its price is out of reach has its collider off and is still a button). A panel's collider alone only keeps the
// touches from the boat behind it.
bool LayoutIsTapTarget(GameObject* object)
{
    const bool collider =
        Alive(object->GetComponent<VexilEngine::Collider>()) || Alive(object->GetComponent<VexilEngine::Collider2D>());
    return collider && (Alive(object->GetComponent<Game::FingerTappable>()) ||
                        Alive(object->GetComponent<SpriteToolkit::sk2dUIItem>()));
}

bool LayoutColliderOn(GameObject* object)
{
    auto* collider = object->GetComponent<VexilEngine::Collider>();
    auto* collider2D = object->GetComponent<VexilEngine::Collider2D>();
    return (Alive(collider) && collider->get_enabled()) || (Alive(collider2D) && collider2D->get_enabled());
}

bool LayoutHoldsText(Transform* transform)
{
    auto* sdfTexts = transform->GetComponentsInChildren<SdfText::SdfTextMesh>(true);
    auto* kitTexts = transform->GetComponentsInChildren<SpriteToolkit::sk2dTextMesh>(true);
    return (sdfTexts != nullptr && sdfTexts->Length() > 0) || (kitTexts != nullptr && kitTexts->Length() > 0);
}

// Whether the object, or one of its own children that holds no text, takes taps now (a button's tap target).
bool LayoutTakesTaps(Transform* candidate)
{
    bool tappable = LayoutColliderOn(candidate->get_gameObject());
    for (int32_t i = 0; i < candidate->get_childCount() && !tappable; ++i)
        if (Transform* child = candidate->GetChild(i); Alive(child) && !LayoutIsText(child->get_gameObject()))
            tappable = child->get_gameObject()->get_activeInHierarchy() && LayoutColliderOn(child->get_gameObject()) &&
                       !LayoutHoldsText(child);
    return tappable;
}

// The button a text is the label of: its parent or grandparent below its screen with a collider on, on itself or on
// a child of its own that holds no text (its tap target, "Tap"), whose sprites together (texts aside) hold the
// text's middle: their rectangle. A child that holds a text of its own is a button beside the text (a screen's Close
// beside its blurb), not the text's tap target; the screen itself, whose panel takes the touches its buttons do not,
// is no button.
bool LayoutButtonOf(const LayoutText& text, Transform*& button, LayoutRect& rect)
{
    Transform* screen = LayoutScreenObject(text.object->get_transform());
    Transform* candidate = text.object->get_transform()->get_parent();
    for (int level = 0; level < 2 && Alive(candidate) && candidate != screen;
         ++level, candidate = candidate->get_parent()) {
        if (!LayoutTakesTaps(candidate))
            continue;
        LayoutGrowth growth;
        if (auto* parts = candidate->GetComponentsInChildren<Transform>(); parts != nullptr)
            for (Transform* part : *parts)
                if (LayoutRect sprite; Alive(part) && !LayoutIsText(part->get_gameObject()) &&
                                       LayoutSpriteRect(part->get_gameObject(), text.camera, sprite))
                    growth.Join(sprite);
        // A tap target that does not hold the text's middle is a panel that takes touches, not its button.
        if (growth.Empty() ||
            !LayoutHolds(growth.rect, (text.rect.left + text.rect.right) / 2, (text.rect.bottom + text.rect.top) / 2))
            continue;
        button = candidate;
        rect = growth.rect;
        return true;
    }
    return false;
}

// Whether the picture is one of the art's framed panels (a screen's panel, a card, a button's back: "*Panel*",
// "*_Back"), as opposed to a picture of the world (a sky, a map, a bar).
bool LayoutFramedPicture(SpriteToolkit::sk2dSpriteDefinition* definition)
{
    const std::string name =
        definition != nullptr && definition->name != nullptr ? Transil::String::ToUtf8(definition->name) : "";
    return name.find("Panel") != std::string::npos ||
           (name.size() >= 5 && name.compare(name.size() - 5, 5, "_Back") == 0);
}

// The panel's inner area: its drawn rectangle less the frame round its picture, the band measured on the sprite's
// own picture (its untrimmed size) so that a panel stretched more one way than the other keeps its frame's width.
// A button's face (its object or its parent takes taps, or does when the button is not greyed out: a price laid out
// on it, deeper than its label) has no frame.
LayoutRect LayoutPanelInner(Transform* panel, const LayoutRect& drawn)
{
    Transform* holder = panel->get_parent();
    if (LayoutIsTapTarget(panel->get_gameObject()) || (Alive(holder) && LayoutIsTapTarget(holder->get_gameObject())))
        return drawn;
    auto* sprite = panel->get_gameObject()->GetComponent<SpriteToolkit::sk2dBaseSprite>();
    SpriteToolkit::sk2dSpriteDefinition* definition = Alive(sprite) ? sprite->GetCurrentSpriteDef() : nullptr;
    if (definition == nullptr || definition->untrimmedBoundsData == nullptr ||
        definition->untrimmedBoundsData->Length() < 2)
        return drawn;
    const Vector3 size = (*definition->untrimmedBoundsData)[1];
    const float across = std::abs(size.x), up = std::abs(size.y);
    if (across <= 0 || up <= 0)
        return drawn;
    const bool framed = LayoutFramedPicture(definition);
    const float band = (framed ? kLayoutPanelFrame : kLayoutPictureFrame) * std::min(across, up);
    const float insetX = (drawn.right - drawn.left) * band / across;
    const float insetY = (drawn.top - drawn.bottom) * band / up;
    return {drawn.left + insetX, drawn.bottom + insetY, drawn.right - insetX, drawn.top - insetY};
}

// The panel a text is laid out on: the smallest shown sprite of its ancestors and their own children that holds
// the text's middle and is larger than the text; `rect` is its inner area (LayoutPanelInner).
bool LayoutPanelOf(const LayoutText& text, Transform*& panel, LayoutRect& rect)
{
    const float x = (text.rect.left + text.rect.right) / 2;
    const float y = (text.rect.bottom + text.rect.top) / 2;
    const float least = LayoutArea(text.rect);
    float best = std::numeric_limits<float>::max();
    panel = nullptr;
    auto consider = [&](Transform* candidate) {
        LayoutRect sprite;
        if (!LayoutSpriteRect(candidate->get_gameObject(), text.camera, sprite) || !LayoutHolds(sprite, x, y))
            return;
        const float area = LayoutArea(sprite);
        if (area > least && area < best) {
            best = area;
            panel = candidate;
            rect = sprite;
        }
    };
    // Within the text's own screen: a notice that rises from a monster on the lane is not laid out on the lane.
    Transform* screen = LayoutScreenObject(text.object->get_transform());
    for (Transform* up = text.object->get_transform()->get_parent(); Alive(up); up = up->get_parent()) {
        consider(up);
        for (int32_t i = 0; i < up->get_childCount(); ++i)
            if (Transform* child = up->GetChild(i); Alive(child) && child->get_gameObject()->get_activeInHierarchy())
                consider(child);
        if (up == screen)
            break;
    }
    if (panel == nullptr)
        return false;
    rect = LayoutPanelInner(panel, rect);
    return true;
}

bool LayoutAbove(Transform* upper, Transform* lower)
{
    for (Transform* t = lower; Alive(t); t = t->get_parent())
        if (t == upper)
            return true;
    return false;
}

void LayoutAddText(std::vector<LayoutText>& texts, GameObject* object, Camera* camera, Transil::String* words,
                   float alpha, const LayoutGrowth& growth)
{
    LayoutText text{object, camera, growth.rect, LayoutWords(words)};
    // A text not laid out yet (or revealing none of its letters) measures as a point or a line: nothing shows.
    if (LayoutHasLetters(text.words) && alpha >= kLayoutShownAlpha && !growth.Empty() && !growth.behind &&
        growth.rect.right - growth.rect.left >= 1.0f && growth.rect.top - growth.rect.bottom >= 1.0f)
        texts.push_back(text);
}

std::vector<LayoutText> LayoutShownTexts()
{
    std::vector<LayoutText> texts;
    if (auto* sdfTexts = VexilEngine::Object::FindObjectsOfType<SdfText::SdfTextMesh>(); sdfTexts != nullptr)
        for (SdfText::SdfTextMesh* text : *sdfTexts) {
            if (!Alive(text) || !text->get_enabled() || !LayoutRendererShown(text->m_renderer))
                continue;
            GameObject* object = text->get_gameObject();
            Camera* camera = LayoutCameraOfLayer(object->get_layer());
            if (camera == nullptr)
                continue;
            // Laid out as the frame's drawing lays it out (a headless run draws nothing, so its mesh may be stale).
            text->OnWillRenderObject();
            LayoutGrowth growth;
            growth.AddBounds(camera, text->m_renderer->get_bounds());
            LayoutAddText(texts, object, camera, text->get_text(), text->get_color().a, growth);
        }
    if (auto* kitTexts = VexilEngine::Object::FindObjectsOfType<SpriteToolkit::sk2dTextMesh>(); kitTexts != nullptr)
        for (SpriteToolkit::sk2dTextMesh* text : *kitTexts) {
            if (!Alive(text) || !text->get_enabled())
                continue;
            GameObject* object = text->get_gameObject();
            auto* renderer = object->GetComponent<VexilEngine::Renderer>();
            Camera* camera = LayoutCameraOfLayer(object->get_layer());
            if (!LayoutRendererShown(renderer) || camera == nullptr)
                continue;
            LayoutGrowth growth;
            growth.AddBounds(camera, renderer->get_bounds());
            LayoutAddText(texts, object, camera, text->get_text(), text->get_color().a, growth);
        }
    return texts;
}

LayoutRect LayoutScreen(const LayoutText& text)
{
    return {0, 0, float(text.camera->get_pixelWidth()), float(text.camera->get_pixelHeight())};
}

// Whether the text shows on the screen: its letters' box reaches more than `slack` pixels into it each way (a box
// no deeper than that shows only the letters' padding).
bool LayoutOnScreen(const LayoutText& text, float slack)
{
    const LayoutRect screen = LayoutScreen(text);
    const LayoutRect& r = text.rect;
    return r.right > screen.left + slack && r.left < screen.right - slack && r.top > screen.bottom + slack &&
           r.bottom < screen.top - slack;
}

bool LayoutInPlayerBar(Transform* transform)
{
    for (Transform* t = transform; Alive(t); t = t->get_parent())
        if (Alive(t->get_gameObject()->GetComponent<Game::PlayerBar>()))
            return true;
    return false;
}

std::vector<LayoutIcon> LayoutShownIcons()
{
    std::vector<LayoutIcon> icons;
    if (auto* sprites = VexilEngine::Object::FindObjectsOfType<SpriteToolkit::sk2dBaseSprite>(); sprites != nullptr)
        for (SpriteToolkit::sk2dBaseSprite* sprite : *sprites) {
            if (!Alive(sprite))
                continue;
            GameObject* object = sprite->get_gameObject();
            Camera* camera = LayoutCameraOfLayer(object->get_layer());
            LayoutIcon icon{object, camera, {}};
            if (camera != nullptr && !LayoutIsText(object) && LayoutSpriteRect(object, camera, icon.rect) &&
                LayoutArea(icon.rect) >= 1.0f)
                icons.push_back(icon);
        }
    return icons;
}

// The button an icon stands on: the nearest of its parent, grandparent and great-grandparent below its screen (a
// price's coin sits in its display inside the button) that takes taps, holds a label (a text) and shows a larger
// sprite than the icon, crossing it; `face` is that larger sprite, the largest of the button's parts. An icon that
// is its button's only sprite (a slider's thumb) is the face of its own button and stands on none; a tap target
// with no words (the party on the lane) is no button its sprites (a shield's bubble) are laid out on.
bool LayoutButtonOfIcon(const LayoutIcon& icon, Transform*& button, LayoutRect& face)
{
    Transform* screen = LayoutScreenObject(icon.object->get_transform());
    Transform* candidate = icon.object->get_transform()->get_parent();
    for (int level = 0; level < 3 && Alive(candidate) && candidate != screen;
         ++level, candidate = candidate->get_parent()) {
        if (LayoutTakesTaps(candidate) && LayoutHoldsText(candidate)) {
            float best = LayoutArea(icon.rect);
            bool found = false;
            if (auto* parts = candidate->GetComponentsInChildren<Transform>(); parts != nullptr)
                for (Transform* part : *parts)
                    if (LayoutRect sprite;
                        Alive(part) && part->get_gameObject() != icon.object && !LayoutIsText(part->get_gameObject()) &&
                        LayoutSpriteRect(part->get_gameObject(), icon.camera, sprite) && LayoutArea(sprite) > best) {
                        best = LayoutArea(sprite);
                        face = sprite;
                        found = true;
                    }
            if (!found)
                return false;
            const bool crossing = face.left < icon.rect.right && icon.rect.left < face.right &&
                                  face.bottom < icon.rect.top && icon.rect.bottom < face.top;
            if (crossing) {
                button = candidate;
                return true;
            }
        }
    }
    return false;
}

std::string LayoutIconName(GameObject* object)
{
    auto* sprite = object->GetComponent<SpriteToolkit::sk2dBaseSprite>();
    SpriteToolkit::sk2dSpriteDefinition* definition = Alive(sprite) ? sprite->GetCurrentSpriteDef() : nullptr;
    const std::string name =
        definition != nullptr && definition->name != nullptr ? Transil::String::ToUtf8(definition->name) : "";
    return "(sprite " + (name.empty() ? std::string("?") : name) + ")";
}

// The icons' faults: a player bar's icon partly off the screen, a button's icon reaching `slack` past its face.
void LayoutIconFaults(float slack, std::vector<LayoutFault>& faults)
{
    for (const LayoutIcon& icon : LayoutShownIcons()) {
        Transform* transform = icon.object->get_transform();
        const LayoutRect screen{0, 0, float(icon.camera->get_pixelWidth()), float(icon.camera->get_pixelHeight())};
        const LayoutRect& r = icon.rect;
        // Parked off the screen (a screen left beside the boat): not shown.
        if (r.right <= screen.left + slack || r.left >= screen.right - slack || r.top <= screen.bottom + slack ||
            r.bottom >= screen.top - slack)
            continue;
        auto fault = [&](const std::string& problem, const LayoutRect& frame) {
            faults.push_back(
                {LayoutScreenOf(transform), ObjectPath(transform), LayoutIconName(icon.object), problem, r, frame});
        };
        if (LayoutInPlayerBar(transform)) {
            if (!LayoutInside(r, screen, slack))
                fault("leaves the screen", screen);
            continue;
        }
        Transform* button = nullptr;
        LayoutRect face;
        if (LayoutButtonOfIcon(icon, button, face) && !LayoutInside(r, face, slack))
            fault("leaves its button " + ObjectPath(button), face);
    }
}

// The toolkit's cameras set their projection (their zoom, their native size) as the frame is drawn, just before
// culling; a headless run draws nothing, so each is brought up to date here as a frame's drawing would.
void LayoutCamerasUpToDate()
{
    if (auto* cameras = VexilEngine::Object::FindObjectsOfType<SpriteToolkit::sk2dCamera>(); cameras != nullptr)
        for (SpriteToolkit::sk2dCamera* camera : *cameras)
            if (Alive(camera) && camera->get_isActiveAndEnabled())
                camera->OnPreCull();
}

// The relative luminance of a colour in the screen's sRGB.
float LayoutLuminance(VexilEngine::Color c)
{
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float LayoutContrast(VexilEngine::Color a, VexilEngine::Color b)
{
    const float la = LayoutLuminance(a), lb = LayoutLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour a text's letters are drawn in: its colour, or the mean of its gradient's corners, over the face by its
// alpha.
VexilEngine::Color LayoutTextColour(GameObject* object, VexilEngine::Color face)
{
    VexilEngine::Color colour{1, 1, 1, 1};
    if (auto* sdf = object->GetComponent<SdfText::SdfTextMesh>(); Alive(sdf)) {
        colour = sdf->get_color();
        if (sdf->get_enableVertexGradient()) {
            const SdfText::VertexGradient g = sdf->get_colorGradient();
            colour.r = (g.topLeft.r + g.topRight.r + g.bottomLeft.r + g.bottomRight.r) / 4 * colour.r;
            colour.g = (g.topLeft.g + g.topRight.g + g.bottomLeft.g + g.bottomRight.g) / 4 * colour.g;
            colour.b = (g.topLeft.b + g.topRight.b + g.bottomLeft.b + g.bottomRight.b) / 4 * colour.b;
        }
    } else if (auto* kit = object->GetComponent<SpriteToolkit::sk2dTextMesh>(); Alive(kit)) {
        colour = kit->get_color();
    }
    const float a = std::clamp(colour.a, 0.0f, 1.0f);
    return {face.r + (colour.r - face.r) * a, face.g + (colour.g - face.g) * a, face.b + (colour.b - face.b) * a, 1};
}

// The face a text is drawn on, as the sprite's picture paints it under the text's letters: the atlas's pixels (the
// game's own art, read from its texture) under a grid over the letters, tinted by the sprite's colour, their mean.
// False when the picture's pixels can't be read (a texture without them) or no point of the grid falls on it.
bool LayoutFaceColour(GameObject* sprite, const LayoutRect& drawn, const LayoutRect& letters, VexilEngine::Color& face)
{
    auto* base = sprite->GetComponent<SpriteToolkit::sk2dBaseSprite>();
    SpriteToolkit::sk2dSpriteDefinition* definition = Alive(base) ? base->GetCurrentSpriteDef() : nullptr;
    if (definition == nullptr || definition->positions == nullptr || definition->uvs == nullptr ||
        definition->positions->Length() < 4 || definition->uvs->Length() < 4)
        return false;
    VexilEngine::Material* material =
        definition->materialInst != nullptr ? definition->materialInst : definition->material;
    auto* texture = material != nullptr ? Transil::Cast<VexilEngine::Texture2D>(material->get_mainTexture()) : nullptr;
    if (!Alive(texture) || drawn.right <= drawn.left || drawn.top <= drawn.bottom)
        return false;
    // The picture's four corners by where they stand in its quad (a picture turned in the atlas runs its u upward).
    Vector3 low = (*definition->positions)[0], high = low;
    for (int32_t i = 1; i < 4; ++i) {
        const Vector3 p = (*definition->positions)[i];
        low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
    }
    if (high.x <= low.x || high.y <= low.y)
        return false;
    VexilEngine::Vector2 corner[2][2] = {};
    for (int32_t i = 0; i < 4; ++i) {
        const Vector3 p = (*definition->positions)[i];
        corner[p.x > (low.x + high.x) / 2][p.y > (low.y + high.y) / 2] = (*definition->uvs)[i];
    }
    float r = 0, g = 0, b = 0;
    int samples = 0;
    for (int i = 0; i < kLayoutFaceSamplesAcross; ++i)
        for (int j = 0; j < kLayoutFaceSamplesUp; ++j) {
            const float x =
                letters.left + (letters.right - letters.left) * (float(i) + 0.5f) / kLayoutFaceSamplesAcross;
            const float y = letters.bottom + (letters.top - letters.bottom) * (float(j) + 0.5f) / kLayoutFaceSamplesUp;
            const float fx = (x - drawn.left) / (drawn.right - drawn.left);
            const float fy = (y - drawn.bottom) / (drawn.top - drawn.bottom);
            if (fx < 0 || fx > 1 || fy < 0 || fy > 1)
                continue;
            auto mix = [](VexilEngine::Vector2 p, VexilEngine::Vector2 q, float t) {
                return VexilEngine::Vector2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            };
            const VexilEngine::Vector2 uv =
                mix(mix(corner[0][0], corner[1][0], fx), mix(corner[0][1], corner[1][1], fx), fy);
            const VexilEngine::Color texel = texture->GetPixelBilinear(uv.x, uv.y);
            r += texel.r;
            g += texel.g;
            b += texel.b;
            ++samples;
        }
    if (samples == 0)
        return false;
    const VexilEngine::Color tint = base->get_color();
    face = {r / float(samples) * tint.r, g / float(samples) * tint.g, b / float(samples) * tint.b, 1};
    return true;
}

// The sprite a text is drawn on among the parts of its button or its panel's holder: the smallest shown one, no
// text, larger than the text and holding its middle.
GameObject* LayoutFaceUnder(const LayoutText& text, Transform* holder, LayoutRect& drawn)
{
    const float x = (text.rect.left + text.rect.right) / 2, y = (text.rect.bottom + text.rect.top) / 2;
    GameObject* best = nullptr;
    float bestArea = std::numeric_limits<float>::max();
    auto* parts = holder->GetComponentsInChildren<Transform>();
    if (parts == nullptr)
        return nullptr;
    for (Transform* part : *parts) {
        LayoutRect sprite;
        if (!Alive(part) || LayoutIsText(part->get_gameObject()) ||
            !LayoutSpriteRect(part->get_gameObject(), text.camera, sprite) || !LayoutHolds(sprite, x, y))
            continue;
        const float area = LayoutArea(sprite);
        if (area > LayoutArea(text.rect) && area < bestArea) {
            bestArea = area;
            best = part->get_gameObject();
            drawn = sprite;
        }
    }
    return best;
}

std::string LayoutRatio(float ratio)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f:1", double(ratio));
    return text;
}

// The player bar's icons and numbers against the framed panels of the screens under it. The bar is drawn over every
// screen, so a coin or a number that reaches into a panel's frame (its drawn rectangle, not within its inner area)
// covers the frame's gold: a fault when it reaches `slack` pixels into the panel. A button's face is no framed panel
// (LayoutPanelInner keeps its whole rectangle), and a bar's item wholly on a panel's face is laid out on it.
void LayoutPlayerBarFaults(const std::vector<LayoutText>& texts, float slack, std::vector<LayoutFault>& faults)
{
    struct BarItem {
        GameObject* object;
        Camera* camera;
        LayoutRect rect;
        std::string words;
    };
    std::vector<BarItem> items;
    struct FramedPanel {
        Transform* panel;
        LayoutRect drawn;
        LayoutRect inner;
    };
    std::vector<FramedPanel> panels;
    for (const LayoutIcon& icon : LayoutShownIcons()) {
        Transform* transform = icon.object->get_transform();
        if (LayoutInPlayerBar(transform)) {
            items.push_back({icon.object, icon.camera, icon.rect, LayoutIconName(icon.object)});
            continue;
        }
        auto* sprite = icon.object->GetComponent<SpriteToolkit::sk2dBaseSprite>();
        if (!LayoutFramedPicture(sprite->GetCurrentSpriteDef()))
            continue;
        const LayoutRect inner = LayoutPanelInner(transform, icon.rect);
        if (inner.left != icon.rect.left || inner.top != icon.rect.top)
            panels.push_back({transform, icon.rect, inner});
    }
    for (const LayoutText& text : texts)
        if (LayoutInPlayerBar(text.object->get_transform()) && LayoutOnScreen(text, slack))
            items.push_back({text.object, text.camera, text.rect, text.words});
    for (const BarItem& item : items)
        for (const FramedPanel& panel : panels) {
            const LayoutRect& r = item.rect;
            const LayoutRect& d = panel.drawn;
            const bool into = r.right > d.left + slack && r.left < d.right - slack && r.top > d.bottom + slack &&
                              r.bottom < d.top - slack;
            if (!into || LayoutInside(r, panel.inner, slack))
                continue;
            faults.push_back({LayoutScreenOf(panel.panel), ObjectPath(item.object->get_transform()), item.words,
                              "crosses the frame of the panel " + ObjectPath(panel.panel), r, d});
        }
}

}  // namespace

std::string ObjectPath(Transform* transform)
{
    std::string path;
    for (Transform* t = transform; Alive(t); t = t->get_parent())
        path = Transil::String::ToUtf8(t->get_gameObject()->get_name()) + (path.empty() ? "" : "/" + path);
    return path;
}

bool ShownTextRect(GameObject* object, LayoutRect& rect)
{
    if (!Alive(object))
        return false;
    LayoutCamerasUpToDate();
    auto* text = object->GetComponent<SdfText::SdfTextMesh>();
    if (!Alive(text) || !text->get_enabled() || !LayoutRendererShown(text->m_renderer))
        return false;
    Camera* camera = LayoutCameraOfLayer(object->get_layer());
    if (camera == nullptr)
        return false;
    text->OnWillRenderObject();
    LayoutGrowth growth;
    growth.AddBounds(camera, text->m_renderer->get_bounds());
    std::vector<LayoutText> shown;
    LayoutAddText(shown, object, camera, text->get_text(), text->get_color().a, growth);
    if (shown.empty())
        return false;
    rect = shown.front().rect;
    return true;
}

std::vector<LayoutFault> FindLayoutFaults(float slack)
{
    LayoutCamerasUpToDate();
    std::vector<LayoutFault> faults;
    std::vector<LayoutText> texts = LayoutShownTexts();
    for (const LayoutText& text : texts) {
        if (!LayoutOnScreen(text, slack))
            continue;
        const LayoutRect screen = LayoutScreen(text);
        const LayoutRect& r = text.rect;
        Transform* transform = text.object->get_transform();
        auto fault = [&](const std::string& problem, const LayoutRect& frame) {
            faults.push_back({LayoutScreenOf(transform), ObjectPath(transform), text.words, problem, r, frame});
        };
        if (!LayoutInside(r, screen, slack))
            fault("leaves the screen", screen);
        Transform* frame = nullptr;
        LayoutRect frameRect;
        GameObject* face = nullptr;
        LayoutRect faceRect;
        if (LayoutButtonOf(text, frame, frameRect)) {
            if (!LayoutInside(r, frameRect, slack))
                fault("leaves its button " + ObjectPath(frame), frameRect);
            face = LayoutFaceUnder(text, frame, faceRect);
        } else if (LayoutPanelOf(text, frame, frameRect)) {
            if (!LayoutInside(r, frameRect, slack))
                fault("crosses the frame of its panel " + ObjectPath(frame), frameRect);
            // A text laid out on a picture of the world (a title over the sky) is the scene's, not a label on a
            // face: only the art's framed panels and buttons (a greyed button, its collider off, is no tap target)
            // are checked.
            auto* sprite = frame->get_gameObject()->GetComponent<SpriteToolkit::sk2dBaseSprite>();
            SpriteToolkit::sk2dSpriteDefinition* definition = Alive(sprite) ? sprite->GetCurrentSpriteDef() : nullptr;
            const std::string picture =
                definition != nullptr && definition->name != nullptr ? Transil::String::ToUtf8(definition->name) : "";
            if (LayoutFramedPicture(definition) || picture.find("Button") != std::string::npos) {
                face = frame->get_gameObject();
                LayoutSpriteRect(face, text.camera, faceRect);
            }
        }
        // The letters against the face they are drawn on, as the art paints it.
        if (VexilEngine::Color faceColour; face != nullptr && LayoutFaceColour(face, faceRect, r, faceColour)) {
            const float ratio = LayoutContrast(LayoutTextColour(text.object, faceColour), faceColour);
            if (ratio < kLayoutLeastContrast)
                fault("reads " + LayoutRatio(ratio) + " against its face " + ObjectPath(face->get_transform()),
                      faceRect);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const LayoutText& a = texts[i];
            const LayoutText& b = texts[j];
            if (a.camera != b.camera || a.words == b.words || !LayoutOnScreen(a, slack) || !LayoutOnScreen(b, slack))
                continue;
            Transform* at = a.object->get_transform();
            Transform* bt = b.object->get_transform();
            // A text of another screen (another notice of the same kind too) stands on its own: under this one it
            // is covered by its panel, not crossed.
            if (LayoutAbove(at, bt) || LayoutAbove(bt, at) || LayoutScreenObject(at) != LayoutScreenObject(bt))
                continue;
            const float across = std::min(a.rect.right, b.rect.right) - std::max(a.rect.left, b.rect.left);
            const float up = std::min(a.rect.top, b.rect.top) - std::max(a.rect.bottom, b.rect.bottom);
            // Each box holds its letters' padding too: two lines that only touch cross by that much.
            if (across > kLayoutOverlapSlack * slack && up > kLayoutOverlapSlack * slack)
                faults.push_back({LayoutScreenOf(at), ObjectPath(at), a.words,
                                  "overlaps " + ObjectPath(bt) + " \"" + b.words + "\"", a.rect, b.rect});
        }
    LayoutIconFaults(slack, faults);
    LayoutPlayerBarFaults(texts, slack, faults);
    return faults;
}

}  // namespace Game::PlayBot
