/*
 * Fills in the quest card and deals the current run's quests out to the landscape screen's slots.
 * ShowQuestStats finds the row of kPanelLooks for the quest's type and writes its icon, word and
 * colours into the card's parts; the fade and sync methods then alter the colours of those same
 * parts. FadeElementsTo sets an alpha at once, so a caller animates by calling it each frame,
 * while FadeAway gives each part a fade component that runs by itself. FadeAway also sets dying,
 * which stops Update from bringing the close button back.
 */
#include "Game/Profile/Screens/QuestPanels.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/Quest.h"
#include "Game/Profile/Screens/DungeonSelect.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

using SdfText::SdfTextMesh;
using SdfText::VertexGradient;
using SpriteToolkit::sk2dSprite;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(SingleQuestPanel, "", "SingleQuestPanel", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ShowQuestStats);
    TRANSIL_METHOD(FadeElementsTo);
    TRANSIL_METHOD(SyncToSuccess);
    TRANSIL_METHOD(SyncToFail);
    TRANSIL_METHOD(FadeAway);
    TRANSIL_METHOD(CloseButton_OnTap);
}

TRANSIL_DEFINE_CLASS(LandscapeQuestReminder, "", "LandscapeQuestReminder", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

// One row per quest type. The icon name is looked up in the collection of one of two sprites:
// fromMobCollection picks MobSpriteForCollectionLookup, otherwise
// CharacterSpriteForCollectionLookup. With whiteIcon false the icon keeps the dark 0.1 tint.
struct PanelLook {
    QuestType type;
    const char* icon;  // null: the quest's RewardSprite
    bool fromMobCollection;
    float scale;
    bool whiteIcon;
    const char* word;
    Color top, bottom;
};

// The row order matters: ShowQuestStats uses a row's index to pick the icon's position, so a row
// added or moved here needs the same change in its positions array.
const PanelLook kPanelLooks[] = {
    {QuestType::Capture,
     "MobRevealerBase",
     true,
     2.0f,
     true,
     "Capture",
     {0.28f, 1.0f, 0.0f, 1.0f},
     {0.28f, 0.76f, 0.1f, 1.0f}},
    {QuestType::Rescue, nullptr, false, 2.0f, false, "Rescue", {0.03f, 1.0f, 1.0f, 1.0f}, {0.03f, 0.85f, 0.95f, 1.0f}},
    {QuestType::Artifact,
     "DoodadIndicator",
     false,
     4.0f,
     true,
     "Artifact",
     {1.0f, 0.16f, 0.9f, 1.0f},
     {0.85f, 0.09f, 0.85f, 1.0f}},
    {QuestType::Treasure,
     "LargeChest_Closed",
     true,
     3.0f,
     true,
     "Treasure",
     {1.0f, 1.0f, 0.2f, 1.0f},
     {0.92f, 0.71f, 0.03f, 1.0f}},
};

// A text carries alpha in its own colour and again in the four corners of its gradient, so both
// are written. Red, green and blue stay as they were, which keeps the title's type colours through
// a fade.
void PanelTextAlpha(SdfTextMesh* text, float alpha)
{
    Color c = text->get_color();
    c.a = alpha;
    text->set_color(c);
    VertexGradient g = text->get_colorGradient();
    g.topLeft.a = g.topRight.a = g.bottomLeft.a = g.bottomRight.a = alpha;
    text->set_colorGradient(g);
}

void PanelSpriteAlpha(sk2dSprite* sprite, float alpha)
{
    Color c = sprite->get_color();
    c.a = alpha;
    sprite->set_color(c);
}

// The fade starts from alpha 1 whatever the text's present alpha is, so a card that is half faded
// jumps to full before it goes.
void PanelFadeText(SdfTextMesh* text, float duration)
{
    auto* fade = text->get_gameObject()->AddComponent<FadeText>();
    fade->textToFade = text;
    fade->SetParams(1.0f, 0.0f, duration, 0.0f);
}

void PanelFadeSprite(sk2dSprite* sprite, float duration)
{
    auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = sprite;
    fade->SetParams(1.0f, 0.0f, duration);
}

}  // namespace

void SingleQuestPanel::Ctor()
{
    Closable = true;
    CaptureSpritePos = {-2.34f, 0.0f, -0.1f};
    RescueSpritePos = {-2.3f, -0.4f, -0.1f};
    ArtifactSpritePos = {-2.3f, 0.08f, -0.1f};
    TreasureSpritePos = {-2.2f, -0.25f, -0.1f};
}

// The button starts hidden and Update shows it on hover. A card built without a close button is
// left as it is.
void SingleQuestPanel::Start()
{
    if (!Object::op_Implicit(CloseButton))
        return;
    CloseButton->add_OnTap(Transil::NewDelegate<EventHandler, &SingleQuestPanel::CloseButton_OnTap>(this));
    CloseButton->get_gameObject()->SetActive(false);
}

void SingleQuestPanel::Update()
{
    // A dying card must stop here: FadeAway has hidden the button, and a pointer still over the
    // card would show it again.
    if (dying || VexilEngine::Application::get_isMobilePlatform())
        return;
    if (!Object::op_Implicit(CloseButton) || !Object::op_Implicit(BackgroundSprite))
        return;
    if (String::ToUtf8(VexilEngine::Application::get_loadedLevelName()) != "Overworld")
        return;
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    auto* renderer = BackgroundSprite->GetComponent<VexilEngine::Renderer>();
    if (!Object::op_Implicit(camera) || !Object::op_Implicit(renderer))
        return;
    Vector3 mouse = VexilEngine::Input::get_mousePosition();
    mouse.z = -500.0f;
    const Vector3 world = camera->ScreenToWorldPoint(mouse);
    VexilEngine::Bounds bounds = renderer->get_bounds();
    // The tested point takes its x and y from the pointer and its z from the card, so depth should
    // not decide the result. The added unit gives flat bounds some thickness for Contains.
    bounds.ExpandVector({0.0f, 0.0f, 1.0f});
    const Vector3 point{world.x, world.y, BackgroundSprite->get_transform()->get_position().z};
    auto* collider = GetComponent<VexilEngine::Collider>();
    // A card whose collider is missing or disabled counts as not hovered, so disabling the
    // collider also hides the button on the next Update.
    const bool hover = Object::op_Implicit(collider) && collider->get_enabled() && bounds.Contains(point);
    CloseButton->get_gameObject()->SetActive(hover);
}

void SingleQuestPanel::ShowQuestStats(Quest* quest)
{
    underlyingQuest = quest;
    QuestTitle->set_text(quest->Title);
    questDescriptionMesh->set_text(quest->CompletionDescription);
    // The dark tint is set for every type first and replaced by white further down where the row
    // asks for it, so a card reused after a white icon gets its silhouette back.
    questIcon->set_color({0.1f, 0.1f, 0.1f, 1.0f});
    const PanelLook* look = nullptr;
    for (const PanelLook& l : kPanelLooks)
        if (l.type == quest->questType)
            look = &l;
    if (look == nullptr)
        Transil::ThrowArgumentOutOfRange("questType");
    sk2dSprite* lookup = look->fromMobCollection ? MobSpriteForCollectionLookup : CharacterSpriteForCollectionLookup;
    questIcon->SetSpriteInCollectionByName(lookup->get_Collection(),
                                           look->icon != nullptr ? String::New(look->icon) : quest->RewardSprite);
    questIcon->set_scale({look->scale, look->scale, look->scale});
    if (look->whiteIcon)
        questIcon->set_color(Color::get_white());
    const Vector3 positions[] = {CaptureSpritePos, RescueSpritePos, ArtifactSpritePos, TreasureSpritePos};
    // The pointer difference is the row's index: for Artifact it is 2, which picks
    // ArtifactSpritePos.
    questIcon->get_transform()->set_localPosition(positions[look - kPanelLooks]);
    questTypeMesh->set_text(String::New(look->word));
    VertexGradient gradient{};
    gradient.topLeft = gradient.topRight = look->top;
    gradient.bottomLeft = gradient.bottomRight = look->bottom;
    QuestTitle->set_colorGradient(gradient);
}

// Touches the five drawn parts but not the close button, and expects all five to be set.
void SingleQuestPanel::FadeElementsTo(float alpha)
{
    PanelTextAlpha(QuestTitle, alpha);
    PanelSpriteAlpha(questIcon, alpha);
    PanelSpriteAlpha(BackgroundSprite, alpha);
    PanelTextAlpha(questTypeMesh, alpha);
    PanelTextAlpha(questDescriptionMesh, alpha);
}

void SingleQuestPanel::SyncToSuccess()
{
    questDescriptionMesh->set_color(Color::get_green());
    Helpers::SwellText(questTypeMesh, false, false, false);
    Helpers::SwellText(questDescriptionMesh, false, false, false);
}

void SingleQuestPanel::SyncToFail()
{
    // Writes through underlyingQuest, so ShowQuestStats must have run first. The quest object
    // itself is changed, not a copy held by the card.
    underlyingQuest->Register1 = 0;
    questDescriptionMesh->set_color(kFailedColour);
}

void SingleQuestPanel::FadeAway(bool quiet, float duration)
{
    if (!quiet)
        if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
            jukebox->Play(String::New("SwishOut"), 1.0f);
    if (Object::op_Implicit(CloseButton))
        CloseButton->get_gameObject()->SetActive(false);
    // Set in the same call that hides the button, before another Update can run.
    dying = true;
    PanelFadeText(QuestTitle, duration);
    PanelFadeText(questTypeMesh, duration);
    PanelFadeText(questDescriptionMesh, duration);
    PanelFadeSprite(questIcon, duration);
    PanelFadeSprite(BackgroundSprite, duration);
}

void SingleQuestPanel::CloseButton_OnTap(Transil::Object*, EventArgs*)
{
    // The card does not remove itself; the dungeon select takes it off its display. Where no
    // DungeonSelectGui exists, a tap does nothing.
    if (auto* select = Object::FindObjectOfType<DungeonSelectGui>(); Object::op_Implicit(select))
        select->RemoveQuestFromDisplay(this, false, false);
}

void LandscapeQuestReminder::Start()
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // A missing dungeon or a missing list counts as zero quests, which hides the slots instead of
    // stopping here.
    Transil::List<Quest*>* quests = dungeon != nullptr ? dungeon->CurrentlyIncludedQuests : nullptr;
    const int32_t n = quests != nullptr ? quests->get_Count() : 0;
    // Must come before the table is read: kSlots has rows for 0 to 3 only.
    if (n > 3)
        return;
    // The slot of each quest by the count; -1 hides the slot.
    static const int kSlots[4][3] = {{-1, -1, -1}, {-1, 0, -1}, {0, 1, -1}, {0, 1, 2}};
    // The panel array may hold fewer than three; the slots beyond its length are skipped. With two
    // quests, row {0, 1, -1} shows quests 0 and 1 and hides slot 2.
    for (int32_t slot = 0; slot < 3 && slot < panels->Length(); ++slot) {
        SingleQuestPanel* panel = panels->Get(slot);
        const int quest = kSlots[n][slot];
        panel->get_gameObject()->SetActive(quest >= 0);
        if (quest >= 0)
            panel->ShowQuestStats(quests->get_Item(quest));
    }
}

}  // namespace Game
