/*
 * Shows amounts of gold, dust, power and thought, both as the player's totals in a bar and as
 * prices on buttons. The bar takes the profile's amounts at its start and compares them every
 * frame; a difference starts a count of about a second towards the new amount, with one flag per
 * currency so that its counts never overlap. A price goes from the button to its display, which
 * first decides what is visible and then lines up the icons that are active. A flash is a
 * component added to a text, which brightens it, restores it and removes itself.
 */
#include "Game/Framework/PlayerBar.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Shakes.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <cmath>

using Packages::HashTween;
using SdfText::SdfTextMesh;
using SdfText::VertexGradient;
using SpriteToolkit::sk2dSprite;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(CurrencyDisplay, "", "CurrencyDisplay", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetValues);
    TRANSIL_METHOD(ArrangeItems);
    TRANSIL_METHOD(DoArrange);
    TRANSIL_METHOD(HideAll);
    TRANSIL_METHOD(SetAlpha);
    TRANSIL_METHOD(FadeElementsTo);
}

TRANSIL_DEFINE_CLASS(CurrencyButton, "", "CurrencyButton", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(ShowCurrency);
    TRANSIL_METHOD(ShowNoCurrency);
    TRANSIL_METHOD(FadeElementsTo);
}

TRANSIL_DEFINE_CLASS(PlayerBar, "", "PlayerBar", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(FlashCurrency);
    TRANSIL_METHOD(FadeIn);
    // FadeIn gives this method's name to its tween as a string, so the name must stay the same in
    // both places.
    TRANSIL_METHOD(FadeElementsTo);
    TRANSIL_METHOD(GradientWithA);
    TRANSIL_METHOD(StepGoldAmount);
    TRANSIL_METHOD(StepDustAmount);
    TRANSIL_METHOD(StepPowerAmount);
    TRANSIL_METHOD(StepThoughtAmount);
}

TRANSIL_DEFINE_CLASS(QuickTextFlash, "", "QuickTextFlash", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoIt);
}

// Filled by the first Get that finds a bar, and looked up again once that bar has been destroyed.
PlayerBar* PlayerBar::instance = nullptr;

namespace {

Color BarWithAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

void BarSpriteAlpha(sk2dSprite* sprite, float a) { sprite->set_color(BarWithAlpha(sprite->get_color(), a)); }

void BarTextAlpha(SdfTextMesh* text, float a) { text->set_color(BarWithAlpha(text->get_color(), a)); }

// Shows one entry's amount and sets its visibility.
void BarShowEntry(CurrencyDisplay* display, int32_t amount, SdfTextMesh* text, sk2dSprite* icon)
{
    // The number is written even if the entry is then hidden.
    ExtensionMethods::SetTextInt(text, amount);
    // An amount of zero or less shows only through one of the two flags. With showZeroWhenSprited
    // an entry that is on screen stays there as 0, while a hidden one stays hidden; this reads the
    // icon's present state, so it must come before the SetActive calls below.
    const bool visible = amount > 0 || display->showZeroItems ||
                         (display->showZeroWhenSprited && icon->get_gameObject()->get_activeInHierarchy());
    // noNumberMode takes away the number but leaves the icon, which still holds its place in the
    // row.
    text->get_gameObject()->SetActive(visible && !display->noNumberMode);
    icon->get_gameObject()->SetActive(visible);
}

}  // namespace

void CurrencyDisplay::Ctor()
{
    horizontalPadding = Vector3{1.1f, 0.0f, 0.0f};
    verticalPadding = Vector3{0.0f, -0.5f, 0.0f};
}

// The order here is gold, thought, power, dust, while CurrencyButton::ShowCurrency takes power
// before thought. All are plain integers, so the compiler would not notice a swap. The entries are
// shown or hidden first because the arranging skips inactive icons.
void CurrencyDisplay::SetValues(int32_t gold, int32_t thought, int32_t power, int32_t dust)
{
    BarShowEntry(this, gold, goldCostTextMesh, goldCostSprite);
    BarShowEntry(this, thought, thoughtCostMesh, thoughtCostSprite);
    BarShowEntry(this, power, powerCostMesh, powerCostSprite);
    BarShowEntry(this, dust, dustCostMesh, dustCostSprite);
    ArrangeItems();
}

void CurrencyDisplay::ArrangeItems()
{
    // With customArrangement the entries stay where they are; DoArrange can still be called
    // directly with another start, padding and gold bonus.
    if (customArrangement)
        return;
    DoArrange(Vector3::get_zero(), horizontalOrientation ? horizontalPadding : verticalPadding, 0.0f);
}

// Puts the visible entries one padding apart and then shifts the row left to centre it roughly.
// With a padding of 1.1, four entries stand at 0, 1.1, 2.2 and 3.3; the shift is 4 * 1.1 / -2.5 =
// -1.76, so they end between -1.76 and 1.54. A vertical padding has no x, so a column is not
// shifted.
void CurrencyDisplay::DoArrange(Vector3 nextItemPosition, Vector3 pad, float goldBonus)
{
    sk2dSprite* order[] = {goldCostSprite, powerCostSprite, thoughtCostSprite, dustCostSprite};
    Vector3 next = nextItemPosition;
    int32_t count = 0;
    for (sk2dSprite* icon : order) {
        // A hidden entry takes no place, so the next visible one moves up without a gap.
        if (!icon->get_gameObject()->get_activeInHierarchy())
            continue;
        // The place is set outright and not added to the old one, so the shift of an earlier call
        // does not pile up on a visible entry.
        icon->get_transform()->get_parent()->set_localPosition(next);
        next = next + pad;
        // The bonus widens only the gap after gold, and only when gold is shown.
        if (icon == goldCostSprite)
            next = next + Vector3{goldBonus, 0.0f, 0.0f};
        ++count;
    }
    float dx = 0.0f;
    if (count == 1 || count == 2)
        dx = float(count) * pad.x / -2.8f;
    else if (count == 3 || count == 4)
        dx = float(count) * pad.x / -2.5f;
    for (sk2dSprite* icon : order)
        icon->get_transform()->get_parent()->Translate(dx, 0.0f, 0.0f);
}

void CurrencyDisplay::HideAll()
{
    // With showZeroWhenSprited still set, the entries now on screen would stay there as zeros.
    // Both flags remain cleared afterwards.
    showZeroWhenSprited = false;
    noNumberMode = false;
    SetValues(0, 0, 0, 0);
}

void CurrencyDisplay::SetAlpha(float alphaMod)
{
    BarTextAlpha(goldCostTextMesh, alphaMod);
    BarSpriteAlpha(goldCostSprite, alphaMod);
    BarTextAlpha(thoughtCostMesh, alphaMod);
    BarSpriteAlpha(thoughtCostSprite, alphaMod);
    BarTextAlpha(powerCostMesh, alphaMod);
    BarSpriteAlpha(powerCostSprite, alphaMod);
    BarTextAlpha(dustCostMesh, alphaMod);
    BarSpriteAlpha(dustCostSprite, alphaMod);
}

// Sets the same eight alphas as SetAlpha and leaves the colours alone; a CurrencyButton passes its
// own fade on to this one.
void CurrencyDisplay::FadeElementsTo(float newFade)
{
    for (sk2dSprite* icon : {goldCostSprite, thoughtCostSprite, powerCostSprite, dustCostSprite})
        BarSpriteAlpha(icon, newFade);
    for (SdfTextMesh* text : {goldCostTextMesh, thoughtCostMesh, powerCostMesh, dustCostMesh})
        BarTextAlpha(text, newFade);
}

namespace {

// The button sprite's middle height in its label's parent's space: the label sits on it alone, or above it over
// the price. A button's sprite may stand on its corner (its middle above the button's place) or on its middle.
float CurrencyButtonMiddleY(CurrencyButton* button)
{
    VexilEngine::Transform* parent = button->ButtonText->get_transform()->get_parent();
    auto* renderer =
        Alive(button->ButtonSprite) ? button->ButtonSprite->GetComponent<VexilEngine::Renderer>() : nullptr;
    // Without a parent or a renderer there is nothing to measure, and the label goes to its
    // parent's own zero height.
    if (!VexilEngine::Object::op_Implicit(parent) || !VexilEngine::Object::op_Implicit(renderer))
        return 0.0f;
    // The bounds are in world space, while SetLocalY sets a height in the parent's space, hence
    // the conversion.
    return parent->InverseTransformPoint(renderer->get_bounds().get_center()).y;
}

}  // namespace

void CurrencyButton::ShowCurrency(int32_t gold, int32_t power, int32_t thought, int32_t dust)
{
    // The label goes 0.14 above the button's middle to leave room for the price below it.
    ExtensionMethods::SetLocalY(ButtonText->get_transform(), CurrencyButtonMiddleY(this) + 0.14f);
    CurrencyDisplay->SetValues(gold, thought, power, dust);
}

void CurrencyButton::ShowNoCurrency(String* p)
{
    ButtonText->set_text(p);
    // Grey marks a button without a price. ShowCurrency sets neither text nor colour, so both last
    // until something else sets them.
    ButtonText->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    ExtensionMethods::SetLocalY(ButtonText->get_transform(), CurrencyButtonMiddleY(this));
    CurrencyDisplay->SetValues(0, 0, 0, 0);
}

void CurrencyButton::FadeElementsTo(float fadeAmount)
{
    BarSpriteAlpha(ButtonSprite, fadeAmount);
    ButtonText->set_color(BarWithAlpha(ButtonSprite->get_color(), fadeAmount));
    CurrencyDisplay->FadeElementsTo(fadeAmount);
}

// Searches the scene only while no living bar is known, and returns null when there is none; each
// further call then searches again.
PlayerBar* PlayerBar::Get()
{
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<PlayerBar>();
    return instance;
}

namespace {

// These four share one signature, so that StepAmount can take any of them as the reader of its
// target amount.
int32_t BarGold(Transil::Object* d) { return ProfileArea().currency(d, CurrencyType::Gold); }
int32_t BarDust(Transil::Object* d) { return ProfileArea().currency(d, CurrencyType::Dust); }
int32_t BarPower(Transil::Object* d) { return ProfileArea().currency(d, CurrencyType::Power); }
int32_t BarThought(Transil::Object* d) { return ProfileArea().currency(d, CurrencyType::Thought); }

// The bar is laid out from its root, which stands at the left edge of its camera's view on the widest screen of
// its orientation (1136 x 640, 320 x 568); a narrower screen (1120 x 700, 560 x 350) shows less of the view across,
// cut evenly off both sides, and the bar moves right by what is cut off the left so that its first icon stays whole.
void BarKeepOnScreen(VexilEngine::Transform* bar)
{
    VexilEngine::Camera* camera = CameraDrawingLayer(bar->get_gameObject()->get_layer(), true);
    if (camera == nullptr)
        return;
    // Half the view's width is the orthographic size times the aspect. With a size of 10 and the
    // camera at x = 0, a 1136 x 640 screen starts at -17.75 and a 1120 x 700 one at -16, so a bar
    // at -17.75 moves 1.75 to the right.
    const float viewLeft =
        camera->get_transform()->get_position().x - camera->get_orthographicSize() * camera->get_aspect();
    Vector3 at = bar->get_position();
    // The bar is only ever moved right; where the view reaches as far left as the bar or further,
    // it keeps its place.
    if (viewLeft > at.x) {
        at.x = viewLeft;
        bar->set_position(at);
    }
}

}  // namespace

void PlayerBar::Start()
{
    BarKeepOnScreen(get_transform());
    PlayerToWatch = ProfileArea().player();
    Transil::Object* data = ProfileArea().recordOf(PlayerToWatch);
    // The amounts are taken over at once, so that the first Update finds no difference and does
    // not count up from zero.
    CurrentGoldAmount = BarGold(data);
    ExtensionMethods::SetTextInt(GoldText, CurrentGoldAmount);
    // The gradient is kept from before any flash, because FlashCurrency needs the plain one to
    // restore.
    GoldGradient = GoldText->get_colorGradient();
    CurrentDustAmount = BarDust(data);
    ExtensionMethods::SetTextInt(DustText, CurrentDustAmount);
    DustGradient = DustText->get_colorGradient();
    CurrentPowerAmount = BarPower(data);
    ExtensionMethods::SetTextInt(PowerText, CurrentPowerAmount);
    PowerGradient = PowerText->get_colorGradient();
    CurrentThoughtAmount = BarThought(data);
    ExtensionMethods::SetTextInt(ThoughtText, CurrentThoughtAmount);
    ThoughtGradient = ThoughtText->get_colorGradient();
}

void PlayerBar::Update()
{
    Transil::Object* data = ProfileArea().recordOf(PlayerToWatch);
    // While a count runs the shown amount differs from the profile's in nearly every frame;
    // without the flag each of those frames would start another count.
    if (CurrentGoldAmount != BarGold(data) && !steppingGold)
        StartCoroutine(StepGoldAmount());
    if (CurrentDustAmount != BarDust(data) && !steppingDust)
        StartCoroutine(StepDustAmount());
    if (CurrentPowerAmount != BarPower(data) && !steppingPower)
        StartCoroutine(StepPowerAmount());
    if (CurrentThoughtAmount != BarThought(data) && !steppingThought)
        StartCoroutine(StepThoughtAmount());
}

// The one count behind all four currencies. It holds pointers to the bar's own fields across its
// yields, so it must not outlive the bar; Update starts it on the bar itself.
Transil::Enumerator PlayerBar::StepAmount(int32_t* shown, SdfTextMesh* text, bool* stepping,
                                          int32_t (*target)(Transil::Object* profile))
{
    *stepping = true;
    const float timeToStep = 1.0f;
    float timeStepping = 0.0f;
    const int32_t startAmount = *shown;
    while (timeStepping < timeToStep) {
        // The target is read anew at each step, so a change during the count bends its course and
        // does not need a second one. The curve runs fast at first and slows down: from 100 to 200
        // it shows about 187 at half time.
        const float value = Curves::easeOutCirc(
            float(startAmount), float(target(ProfileArea().recordOf(PlayerToWatch))), timeStepping / timeToStep);
        *shown = int32_t(std::nearbyint(value));  // halves to even
        ExtensionMethods::SetTextInt(text, *shown);
        timeStepping += VexilEngine::Time::get_deltaTime();
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.016f);
    }
    *shown = target(ProfileArea().recordOf(PlayerToWatch));
    // The loop stops before it draws the curve's end, so the exact amount is written last. The
    // flag falls after that, and a later change then starts a new count.
    ExtensionMethods::SetTextInt(text, *shown);
    *stepping = false;
}

// This and the next three only choose the shown amount, text, flag and reader that StepAmount
// works with.
Transil::Enumerator PlayerBar::StepGoldAmount()
{
    return StepAmount(&CurrentGoldAmount, GoldText, &steppingGold, &BarGold);
}

Transil::Enumerator PlayerBar::StepDustAmount()
{
    return StepAmount(&CurrentDustAmount, DustText, &steppingDust, &BarDust);
}

Transil::Enumerator PlayerBar::StepPowerAmount()
{
    return StepAmount(&CurrentPowerAmount, PowerText, &steppingPower, &BarPower);
}

Transil::Enumerator PlayerBar::StepThoughtAmount()
{
    return StepAmount(&CurrentThoughtAmount, ThoughtText, &steppingThought, &BarThought);
}

void PlayerBar::FlashCurrency(CurrencyType currencyType)
{
    SdfTextMesh* text = nullptr;
    VertexGradient gradient{};
    switch (currencyType) {
    case CurrencyType::Gold:
        text = GoldText, gradient = GoldGradient;
        break;
    case CurrencyType::Dust:
        text = DustText, gradient = DustGradient;
        break;
    case CurrencyType::Power:
        text = PowerText, gradient = PowerGradient;
        break;
    case CurrencyType::Thought:
        text = ThoughtText, gradient = ThoughtGradient;
        break;
    default:
        // Any other currency ends here with an exception, so the text below is never the null it
        // began as.
        Transil::ThrowArgumentOutOfRange("currencyType");
    }
    auto* flash = text->get_gameObject()->AddComponent<QuickTextFlash>();
    flash->PunchToo = true;
    // The stored gradient is handed over and not the text's present one, which an earlier flash
    // may still have brightened. Both fields can be set after AddComponent because the component
    // reads them only from its Start on.
    flash->BaseColor = gradient;
}

// p is the fade's length in seconds; over that time the tween calls FadeElementsTo with values
// from 0 to 1.
void PlayerBar::FadeIn(float p)
{
    HashTween::ValueTo(get_gameObject(),
                       HashTween::HashOf(String::New("from"), BoxValue(0.0f), String::New("to"), BoxValue(1.0f),
                                         String::New("time"), BoxValue(p), String::New("onupdatetarget"),
                                         get_gameObject(), String::New("onupdate"), String::New("FadeElementsTo"),
                                         String::New("easetype"), BoxValue(Packages::EaseType::easeOutSine)));
}

void PlayerBar::FadeElementsTo(float p)
{
    for (sk2dSprite* icon : {GoldIcon, DustIcon, PowerIcon, ThoughtIcon})
        BarSpriteAlpha(icon, p);
    // The texts become white with the given alpha whatever colour they had, while the icons above
    // keep their tint.
    for (SdfTextMesh* text : {GoldText, DustText, PowerText, ThoughtText})
        text->set_color(Color{1.0f, 1.0f, 1.0f, p});
}

// The gradient comes in by value, so the caller's own copy keeps its alphas.
VertexGradient PlayerBar::GradientWithA(VertexGradient input, float a)
{
    input.topLeft.a = a;
    input.topRight.a = a;
    input.bottomLeft.a = a;
    input.bottomRight.a = a;
    return input;
}

void QuickTextFlash::Start() { StartCoroutine(DoIt()); }

Transil::Enumerator QuickTextFlash::DoIt()
{
    SdfTextMesh* text = GetComponent<SdfTextMesh>();
    const Color intensity{1.0f, 1.0f, 1.0f, 1.0f};
    VertexGradient flash = BaseColor;
    // Adding white lifts every channel by one, so a 0.3 becomes 1.3 and each corner is at least
    // fully bright.
    flash.topLeft = Color::op_Addition(flash.topLeft, intensity);
    flash.topRight = Color::op_Addition(flash.topRight, intensity);
    flash.bottomLeft = Color::op_Addition(flash.bottomLeft, intensity);
    flash.bottomRight = Color::op_Addition(flash.bottomRight, intensity);
    text->set_colorGradient(flash);
    if (PunchToo) {
        Shaker* shaker = Shaker::Get();
        // Without a shaker the punch still works in x and y alone; the amount is then (1.2, 1.2,
        // 0).
        const Vector3 xy = shaker != nullptr ? shaker->XY : Vector3{1.0f, 1.0f, 0.0f};
        HashTween::PunchScale(get_gameObject(), HashTween::HashOf(String::New("amount"), BoxValue(xy * 1.2f),
                                                                  String::New("time"), BoxValue(0.6f)));
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.132f);
    text->set_colorGradient(BaseColor);
    // Together with the first wait this makes 0.632 s, just longer than the punch of 0.6 s, so the
    // scale below is set after the punch has ended. It is set to 1, which takes that as the text's
    // normal size.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    // Removes only this component; the text and its object stay, ready for the next flash.
    Object::Destroy(this);
}

}  // namespace Game
