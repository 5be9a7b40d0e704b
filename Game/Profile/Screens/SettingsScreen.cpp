/*
 * Runs the settings screen and the two confirm dialogs that go with it. Start copies the stored
 * settings, hooks up the controls and lays the page out for landscape or portrait; from then on
 * the handlers write to the copy, and it reaches the store through ThePlayer::UpdateSettings on
 * apply or close. Drop-down changes go through SetDirty, which swaps the close button for apply
 * and cancel and remembers whether the screen mode must be set again. Code that reads the copy
 * needs Start to have run first. The quit actions open a dialog and hand it a ConfirmAction, which
 * the dialog invokes when confirmed.
 */
#include "Game/Profile/Screens/SettingsScreen.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Framework/SmallComponents.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/LoadGame.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>

using SpriteToolkit::sk2dUIDropDownMenu;
using SpriteToolkit::sk2dUIScrollbar;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(QuitConfirmer, "", "QuitConfirmer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ConfirmGo_OnTap);
    TRANSIL_METHOD(CancelGo_OnTap);
    TRANSIL_METHOD(SetToNew);
}

TRANSIL_DEFINE_CLASS(StartNewGameConfirmer, "", "StartNewGameConfirmer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ConfirmGo_OnTap);
    TRANSIL_METHOD(CancelGo_OnTap);
}

// The private On...Changed handlers are not in this list; LoadDropdowns binds them by member
// pointer when it builds its delegates.
TRANSIL_DEFINE_CLASS(SettingsScreen, "", "SettingsScreen", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SyncToSettings);
    TRANSIL_METHOD(LoadDropdowns);
    TRANSIL_METHOD(SwitchToPortraitMode);
    TRANSIL_METHOD(SwitchToGameTab_OnTap);
    TRANSIL_METHOD(SwitchToSoundTab_OnTap);
    TRANSIL_METHOD(SwitchToVideoTab_OnTap);
    TRANSIL_METHOD(CollapseDropdownsExcept);
    TRANSIL_METHOD(SetDirty);
    TRANSIL_METHOD(MusicSlider_OnScroll);
    TRANSIL_METHOD(SoundSlider_OnScroll);
    TRANSIL_METHOD(apply_OnTap);
    TRANSIL_METHOD(cancel_OnTap);
    TRANSIL_METHOD(close_OnTap);
    TRANSIL_METHOD(loadTappable_OnTap);
    TRANSIL_METHOD(quitToMenu_OnTap);
    TRANSIL_METHOD(quitToDesktop_OnTap);
    TRANSIL_METHOD(HideGameOptions);
    TRANSIL_METHOD(Close);
}

namespace {

constexpr int32_t kSettingsAndroid = 11;
constexpr int32_t kSettingsEscape = 27;

void SettingsLog(const std::string& line) { VexilEngine::Debug::Log(String::New(line)); }

// True only in the frame where the key goes down, so holding it does not repeat the action.
bool SettingsEscapeOnAndroid()
{
    return int32_t(VexilEngine::Application::get_platform()) == kSettingsAndroid &&
           VexilEngine::Input::GetKeyDownInt(kSettingsEscape);
}

// Switches the whole game object that carries the part, so its children go with it. A part not set
// in the prefab is skipped, which lets layouts leave controls out.
void SettingsShow(VexilEngine::Component* part, bool show)
{
    if (Object::op_Implicit(part))
        part->get_gameObject()->SetActive(show);
}

// The tap event lives on the button's tappable, not on the button. If either is missing nothing is
// hooked up and no error is raised.
void SettingsTap(SimpleButton* button, EventHandler* handler)
{
    if (Object::op_Implicit(button) && Object::op_Implicit(button->tappable))
        button->tappable->add_OnTap(handler);
}

// Pages are hidden by moving them aside, not by deactivating them, so their objects stay active. y
// and z are reset to 0 on each move, so an offset given to a page itself is lost.
void SettingsPage(GameObject* page, float x)
{
    if (Object::op_Implicit(page))
        page->get_transform()->set_localPosition({x, 0.0f, 0.0f});
}

// The chosen tab gets the pressed sprite at full white, the others the plain sprite dimmed to 65
// percent grey.
void SettingsTabLook(SimpleButton* tab, bool chosen)
{
    if (!Object::op_Implicit(tab) || !Object::op_Implicit(tab->ButtonSprite))
        return;
    tab->ButtonSprite->SetSpriteByName(
        String::New(chosen ? "SmallSlightlyWideButton_Down" : "SmallSlightlyWideButton"));
    tab->ButtonSprite->set_color(chosen ? Color::get_white() : Color{0.65f, 0.65f, 0.65f, 1.0f});
}

// This exact format is what SettingsIndexOf compares and SettingsParseResolution splits. Changing
// it means changing the literal "1120 x 700" entry in LoadDropdowns too.
std::string SettingsResolutionText(int32_t width, int32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// "W x H" read back; false when either side is not a whole number.
bool SettingsParseResolution(String* text, int32_t& width, int32_t& height)
{
    if (text == nullptr)
        return false;
    // "1120 x 700" splits into "1120 " and " 700", and the trim removes the spaces before parsing.
    // Width can already be written when the height then fails, so callers must not use either
    // value after a false result.
    Transil::Array<String*>* parts = text->Split(u'x');
    return parts->Length() == 2 && Transil::TryParseInt32(parts->Get(0)->Trim(), width) &&
           Transil::TryParseInt32(parts->Get(1)->Trim(), height);
}

// Exact text match, first hit wins: with a duplicate entry the lower index is returned. -1 when
// nothing matches.
int32_t SettingsIndexOf(SpriteToolkit::StringList* list, const std::string& text)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (String::ToUtf8(list->get_Item(i)) == text)
            return i;
    return -1;
}

// An index out of range is pulled to the nearest entry: with three items, 7 becomes 2 and -1
// becomes 0. The item list must not be empty, because the clamp's upper bound would then be -1,
// below its lower bound.
void SettingsFill(sk2dUIDropDownMenu* dropdown, std::initializer_list<const char*> items, int32_t index)
{
    if (!Object::op_Implicit(dropdown))
        return;
    auto* list = SpriteToolkit::StringList::New();
    for (const char* item : items)
        list->Add(String::New(item));
    dropdown->set_ItemList(list);
    // The index first, so the rows' rebuild reports the entry already chosen, not the one before.
    dropdown->set_Index(std::clamp(index, 0, list->get_Count() - 1));
    dropdown->UpdateList();
}

// A round trip through JSON gives a separate object, so edits to the result do not touch the
// stored settings until they are handed back.
GameSettings* SettingsCopy(GameSettings* stored)
{
    return static_cast<GameSettings*>(Transil::JsonSerializer::Deserialize(Transil::JsonSerializer::Serialize(stored),
                                                                           Transil::ClassOf<GameSettings>()));
}

// Looks at direct children only, not deeper, and returns the first with that name, or null.
VexilEngine::Transform* SettingsChild(VexilEngine::Transform* parent, const char* name)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (VexilEngine::Transform* child = parent->GetChild(i); String::ToUtf8(child->get_name()) == name)
            return child;
    return nullptr;
}

// The upright page is drawn as large as the station screens (the hub scales it up), so it is laid out narrower:
// the panel 5.6 units wide about the middle, each volume slider 4 units long across it with its label above it.
// The font size of the load button's label upright, where it reads "Change Profile": as wide as the button's face
// allows, with a margin each side.
constexpr float kSettingsChangeProfileFontSize = 1.5f;

void SettingsCentreLetters(SdfText::SdfTextMesh* label)
{
    // The bounds read below must belong to the text and font size just set, so the mesh is rebuilt
    // first.
    label->ForceMeshUpdate();
    VexilEngine::Renderer* renderer = label->get_gameObject()->GetComponent<VexilEngine::Renderer>();
    if (!Object::op_Implicit(renderer))
        return;
    VexilEngine::Transform* t = label->get_transform();
    Vector3 at = t->get_position();
    // Moves the label back by the distance its letters' centre lies from its own position. With
    // the label at x 2 and the centre at 3, the label goes to 1 and the letters centre on 2. A
    // second call would shift it again, since the label itself has moved, so call it once per text
    // change.
    at.x -= renderer->get_bounds().get_center().x - at.x;
    t->set_position(at);
}

void SettingsPortraitLayout(VexilEngine::Transform* root, SpriteToolkit::sk2dUIScrollbar* music,
                            SpriteToolkit::sk2dUIScrollbar* sound)
{
    if (VexilEngine::Transform* panel = SettingsChild(root, "Panel"); Object::op_Implicit(panel)) {
        const Vector3 p = panel->get_localPosition();
        const Vector3 scale = panel->get_localScale();
        // The panel grows to the right from its position: starting at -2.8 and 5.6 wide, it ends
        // at 2.8. The scale divides the wanted width by the panel's unscaled width of 2.56, giving
        // about 2.19.
        panel->set_localPosition(Vector3{-2.8f, p.y, p.z});
        panel->set_localScale(Vector3{5.6f / 2.56f, scale.y, scale.z});
    }
    // Heights of the two rows, in the same order as the sliders below: music above, sound under
    // it.
    const float rows[] = {0.9f, -0.3f};
    SpriteToolkit::sk2dUIScrollbar* sliders[] = {music, sound};
    for (int i = 0; i < 2; ++i) {
        if (!Object::op_Implicit(sliders[i]))
            continue;
        VexilEngine::Transform* slider = sliders[i]->get_transform();
        const Vector3 at = slider->get_localPosition();
        // A slider also extends to the right from its position, so 4 units starting at -2 are
        // centred on 0.
        slider->set_localPosition(Vector3{-2.0f, at.y, at.z});
        // The row is the slider's parent and holds the label too, so moving the row carries both.
        // The label is then placed relative to the row.
        VexilEngine::Transform* row = slider->get_parent();
        if (!Object::op_Implicit(row))
            continue;
        const Vector3 r = row->get_localPosition();
        row->set_localPosition(Vector3{r.x, rows[i], r.z});
        if (VexilEngine::Transform* label = SettingsChild(row, "Label"); Object::op_Implicit(label)) {
            const Vector3 l = label->get_localPosition();
            label->set_localPosition(Vector3{0.0f, 0.45f, l.z});
        }
    }
}

}  // namespace

// Adds the whole time since the level was loaded, not the time since the last call. Nothing is
// added when no dungeon is found, for example in the hub with no dungeon select open, or when the
// dungeon has no template or there is no player.
void AddSceneTimeToCurrentDungeon()
{
    Dungeon* dungeon = nullptr;
    if (String::ToUtf8(VexilEngine::Application::get_loadedLevelName()) == "Overworld") {
        if (auto* select = Object::FindObjectOfType<DungeonSelectGui>(); Object::op_Implicit(select))
            dungeon = select->theDungeon;
    } else {
        dungeon = Dungeon::GetCurrentDungeon();
    }
    ThePlayer* player = ThePlayer::Get();
    if (!Object::op_Implicit(dungeon) || dungeon->Template == nullptr || !Object::op_Implicit(player))
        return;
    const int32_t index = dungeon->Template->DungeonIndex;
    if (!player->IsDungeonTimeLocked(index))
        player->AddSceneTime(index, VexilEngine::Time::get_timeSinceLevelLoad());
}

void SettingsScreen::Start()
{
    // The flag is set before any work, so a second call cannot subscribe the handlers twice or
    // replace the working copy.
    if (started)
        return;
    started = true;
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->DisablePan = true;
    // Major, minor and build number joined with dots, such as 1.4.212.
    if (Object::op_Implicit(VersionPrefab) && Object::op_Implicit(VersionText))
        VersionText->set_text(String::New(std::to_string(VersionPrefab->versionMajor) + "." +
                                          std::to_string(VersionPrefab->versionMinor) + "." +
                                          std::to_string(VersionPrefab->BuildNumber)));
    // The backdrop shows only when the screen is opened during a run.
    if (Object::op_Implicit(Blacker))
        Blacker->SetActive(String::ToUtf8(VexilEngine::Application::get_loadedLevelName()) == "DungeonRun");
    settings = SettingsCopy(SaveGameManager::GetGameSettings());
    // The sliders are placed before their handlers are added, and without events, so opening the
    // screen changes no volume and plays no sound.
    SyncToSettings();
    using ScrollHandler = Transil::Action<sk2dUIScrollbar*>;
    if (Object::op_Implicit(MusicSlider))
        MusicSlider->OnScroll.Add(Transil::NewDelegate<ScrollHandler, &SettingsScreen::MusicSlider_OnScroll>(this));
    if (Object::op_Implicit(SoundSlider))
        SoundSlider->OnScroll.Add(Transil::NewDelegate<ScrollHandler, &SettingsScreen::SoundSlider_OnScroll>(this));
    SettingsTap(CloseButton, Transil::NewDelegate<EventHandler, &SettingsScreen::close_OnTap>(this));
    SettingsTap(ApplyButton, Transil::NewDelegate<EventHandler, &SettingsScreen::apply_OnTap>(this));
    SettingsTap(CancelButton, Transil::NewDelegate<EventHandler, &SettingsScreen::cancel_OnTap>(this));
    SettingsTap(LoadButton, Transil::NewDelegate<EventHandler, &SettingsScreen::loadTappable_OnTap>(this));
    SettingsTap(QuitToMenuButton, Transil::NewDelegate<EventHandler, &SettingsScreen::quitToMenu_OnTap>(this));
    SettingsTap(QuitToDesktopButton, Transil::NewDelegate<EventHandler, &SettingsScreen::quitToDesktop_OnTap>(this));
    // Portrait has no tabs and no video page, so it returns before the tab handlers and drop-downs
    // are set up. With no drop-down handlers attached, nothing there marks the screen dirty.
    if (ScreenLayout::Portrait()) {
        SwitchToPortraitMode();
        return;
    }
    SettingsTap(GameTabButton, Transil::NewDelegate<EventHandler, &SettingsScreen::SwitchToGameTab_OnTap>(this));
    SettingsTap(SoundTabButton, Transil::NewDelegate<EventHandler, &SettingsScreen::SwitchToSoundTab_OnTap>(this));
    SettingsTap(VideoTabButton, Transil::NewDelegate<EventHandler, &SettingsScreen::SwitchToVideoTab_OnTap>(this));
    LoadDropdowns();
    SwitchToGameTab_OnTap(nullptr, nullptr);
    SettingsLog("swithed to game tab");
}

void SettingsScreen::Update()
{
    if (SettingsEscapeOnAndroid())
        quitToDesktop_OnTap(nullptr, nullptr);
    // Set again every frame, so other code that restarts time while the screen is open is
    // overruled. close_OnTap puts it back to 1.
    VexilEngine::Time::set_timeScale(0.0f);
}

void SettingsScreen::SyncToSettings()
{
    if (Object::op_Implicit(MusicSlider))
        MusicSlider->SetScrollPercentWithoutEvent(settings->MusicVolume);
    if (Object::op_Implicit(SoundSlider))
        SoundSlider->SetScrollPercentWithoutEvent(settings->SoundVolume);
}

void SettingsScreen::LoadDropdowns()
{
    if (Object::op_Implicit(ResolutionDropdown)) {
        ValidResolutions = VexilEngine::Screen::get_resolutions();
        auto* list = SpriteToolkit::StringList::New();
        // Entry 0 is always present, even when the device reports no resolutions, so the fallback
        // below has a row to select.
        list->Add(String::New("1120 x 700"));
        for (int32_t i = 0; ValidResolutions != nullptr && i < ValidResolutions->Length(); ++i) {
            VexilEngine::Resolution r = ValidResolutions->Get(i);
            list->Add(String::New(SettingsResolutionText(r.get_width(), r.get_height())));
        }
        int32_t index = SettingsIndexOf(list, SettingsResolutionText(settings->HorizontalRes, settings->VerticalRes));
        // The fallback is written to the working copy only; the store sees it at the next apply or
        // close.
        if (index < 0) {
            settings->HorizontalRes = 1120;
            settings->VerticalRes = 700;
            index = 0;
        }
        const int32_t current = SettingsIndexOf(
            list, SettingsResolutionText(VexilEngine::Screen::get_width(), VexilEngine::Screen::get_height()));
        // The real window size wins over the saved one for the row shown. If 1280 x 720 is saved
        // but the window is 1120 x 700, row 0 is selected. A size not in the list leaves the saved
        // row selected.
        if (current >= 0)
            index = current;
        ResolutionDropdown->set_ItemList(list);
        ResolutionDropdown->set_Index(index);
        ResolutionDropdown->UpdateList();
    }
    // Taken from the actual screen state, not from the saved DisplayMode. The order matters:
    // OnDisplayModeChanged stores the row index, so 0 means windowed and 1 fullscreen.
    SettingsFill(DisplayModeDropdown, {"Windowed", "Fullscreen"}, VexilEngine::Screen::get_fullScreen() ? 1 : 0);
    SettingsFill(VSyncDropdown, {"On", "Off"}, settings->VSync ? 0 : 1);
    SettingsFill(ShaderEffectsDropdown, {"On", "Off"}, settings->ShaderEffects ? 0 : 1);
    SettingsFill(ParticleCountDropdown, {"Low", "Medium", "High"}, settings->ParticleCount);
    // This method runs again on each visit to the video tab and on cancel, but the handlers must
    // be added only once. On the first run they are added after the lists are filled, so that
    // first fill cannot mark anything dirty.
    if (RiggedEvents)
        return;
    RiggedEvents = true;
    using SpriteToolkit::UIAction;
    struct Rig {
        sk2dUIDropDownMenu* dropdown;
        UIAction* handler;
    };
    const Rig rigs[] = {
        {ResolutionDropdown, Transil::NewDelegate<UIAction, &SettingsScreen::OnResolutionChanged>(this)},
        {DisplayModeDropdown, Transil::NewDelegate<UIAction, &SettingsScreen::OnDisplayModeChanged>(this)},
        {VSyncDropdown, Transil::NewDelegate<UIAction, &SettingsScreen::OnVSyncChanged>(this)},
        {ShaderEffectsDropdown, Transil::NewDelegate<UIAction, &SettingsScreen::OnShaderEffectsChanged>(this)},
        {ParticleCountDropdown, Transil::NewDelegate<UIAction, &SettingsScreen::OnParticleCountChanged>(this)},
    };
    for (const Rig& rig : rigs) {
        if (!Object::op_Implicit(rig.dropdown))
            continue;
        rig.dropdown->OnSelectedItemChange.Add(rig.handler);
        // The lambda keeps its own copy of this pointer, so each button spares its own drop-down.
        // Pressing one closes the other four, so two lists are not open over each other.
        sk2dUIDropDownMenu* spared = rig.dropdown;
        if (Object::op_Implicit(spared->dropDownButton))
            spared->dropDownButton->OnDown.Add(
                Transil::NewDelegateFromLambda<UIAction>([this, spared] { CollapseDropdownsExcept(spared); }));
    }
    SettingsLog("Rigging proc2");
}

void SettingsScreen::OnResolutionChanged()
{
    int32_t width = 0, height = 0;
    if (!SettingsParseResolution(ResolutionDropdown->get_SelectedItem(), width, height))
        return;
    // A report of the value already held is ignored, so refilling a list with the current choice
    // does not bring up apply and cancel. The other drop-down handlers make the same check.
    if (width == settings->HorizontalRes && height == settings->VerticalRes)
        return;
    SettingsLog("proc1");
    settings->HorizontalRes = width;
    settings->VerticalRes = height;
    SetDirty(true);
}

void SettingsScreen::OnDisplayModeChanged()
{
    if (DisplayModeDropdown->get_Index() == settings->DisplayMode)
        return;
    SettingsLog("Proc2");
    settings->DisplayMode = DisplayModeDropdown->get_Index();
    SetDirty(true);
}

void SettingsScreen::OnVSyncChanged()
{
    // Compares the row's text, so the "On" label in LoadDropdowns and this string must stay the
    // same.
    const bool on = String::ToUtf8(VSyncDropdown->get_SelectedItem()) == "On";
    if (on == settings->VSync)
        return;
    SettingsLog("Proc3");
    settings->VSync = on;
    SetDirty(true);
}

void SettingsScreen::OnShaderEffectsChanged()
{
    const bool on = String::ToUtf8(ShaderEffectsDropdown->get_SelectedItem()) == "On";
    if (on == settings->ShaderEffects)
        return;
    SettingsLog("Proc4");
    settings->ShaderEffects = on;
    // Shader effects and particle count pass false: applying them stores the settings without
    // setting the screen mode again.
    SetDirty(false);
}

void SettingsScreen::OnParticleCountChanged()
{
    if (ParticleCountDropdown->get_Index() == settings->ParticleCount)
        return;
    SettingsLog("Proc5");
    settings->ParticleCount = ParticleCountDropdown->get_Index();
    SetDirty(false);
}

// Close and the apply/cancel pair replace each other: while a change is pending, close is hidden.
void SettingsScreen::ShowApplyCancel(bool show)
{
    SettingsShow(CloseButton, !show);
    SettingsShow(ApplyButton, show);
    SettingsShow(CancelButton, show);
}

void SettingsScreen::SetDirty(bool screen)
{
    // A later change that needs no new screen mode keeps an earlier one that does.
    DirtyScreen = DirtyScreen || screen;
    ShowApplyCancel(true);
}

// No drop-down equals null, so passing null closes all of them.
void SettingsScreen::CollapseDropdownsExcept(sk2dUIDropDownMenu* spared)
{
    for (sk2dUIDropDownMenu* dropdown :
         {ResolutionDropdown, DisplayModeDropdown, VSyncDropdown, ShaderEffectsDropdown, ParticleCountDropdown})
        if (Object::op_Implicit(dropdown) && dropdown != spared)
            dropdown->CollapseList();
}

// The chosen page goes to the middle and the others 500 units to the left, out of view. The page
// and its tab are matched by pointer, so both must be passed as a pair.
void SettingsScreen::ShowTab(GameObject* page, SimpleButton* tab)
{
    for (GameObject* p : {GameParent, SoundParent, VideoParent})
        SettingsPage(p, p == page ? 0.0f : -500.0f);
    for (SimpleButton* t : {GameTabButton, SoundTabButton, VideoTabButton})
        SettingsTabLook(t, t == tab);
}

void SettingsScreen::SwitchToGameTab_OnTap(Transil::Object*, EventArgs*) { ShowTab(GameParent, GameTabButton); }

void SettingsScreen::SwitchToSoundTab_OnTap(Transil::Object*, EventArgs*) { ShowTab(SoundParent, SoundTabButton); }

void SettingsScreen::SwitchToVideoTab_OnTap(Transil::Object*, EventArgs*)
{
    ShowTab(VideoParent, VideoTabButton);
    // The lists are filled again on each visit, since the window size or mode may have changed
    // since the last one.
    LoadDropdowns();
    CollapseDropdownsExcept(nullptr);
}

void SettingsScreen::SwitchToPortraitMode()
{
    SettingsShow(GameTabButton, false);
    SettingsShow(SoundTabButton, false);
    SettingsShow(VideoTabButton, false);
    SettingsPage(VideoParent, -500.0f);
    // Both pages sit at the same place and together form the single portrait page.
    SettingsPage(GameParent, 0.0f);
    SettingsPage(SoundParent, 0.0f);
    SettingsTabLook(GameTabButton, false);
    SettingsTabLook(VideoTabButton, false);
    SettingsTabLook(SoundTabButton, true);
    if (Object::op_Implicit(LoadButton)) {
        // The longer name at the load button's size would run out of the button: it is set smaller to fit, and its
        // letters centred on the label's place (the button's middle), where a text wider than the one it was laid
        // out for first would grow to the right.
        if (SdfText::SdfTextMesh* label = LoadButton->ButtonText; Object::op_Implicit(label)) {
            label->set_text(String::New("Change Profile"));
            label->set_fontSize(kSettingsChangeProfileFontSize);
            SettingsCentreLetters(label);
        }
        VexilEngine::Transform* t = LoadButton->get_transform();
        // The shift is added to the present position, so running this twice would lower the button
        // by 3 units. The started flag in Start keeps it to one run.
        t->set_localPosition(Vector3::op_Addition(t->get_localPosition(), Vector3{0.0f, -1.5f, 0.0f}));
    }
    SettingsShow(QuitToMenuButton, false);
    SettingsShow(QuitToDesktopButton, false);
    SettingsPortraitLayout(get_transform(), MusicSlider, SoundSlider);
}

// Takes effect at once and does not mark the screen dirty. The new volume is stored when the
// screen is closed or the settings are applied.
void SettingsScreen::MusicSlider_OnScroll(sk2dUIScrollbar* scrollbar)
{
    settings->MusicVolume = scrollbar->get_Value();
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->SetMusicVolume(settings->MusicVolume);
}

void SettingsScreen::SoundSlider_OnScroll(sk2dUIScrollbar* scrollbar)
{
    // Distance is measured against the old volume, so it must be read before the volume is
    // overwritten.
    movementSinceLastTick += std::fabs(scrollbar->get_Value() - settings->SoundVolume);
    settings->SoundVolume = scrollbar->get_Value();
    Jukebox* jukebox = Jukebox::Get();
    if (Object::op_Implicit(jukebox))
        jukebox->SetSoundVolume(settings->SoundVolume);
    // Plays a sample once enough movement has built up, not on every scroll event. With steps of
    // 0.025 the sum goes 0.025, 0.05, 0.075, so the third step plays it and the count restarts
    // from 0. Movement back and forth adds up too, and the sample comes after the new volume is
    // set.
    if (movementSinceLastTick > 0.06f) {
        movementSinceLastTick = 0.0f;
        if (Object::op_Implicit(jukebox))
            jukebox->Play(String::New("OrganicNav31"), 1.0f);
    }
}

void SettingsScreen::apply_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer::Get()->UpdateSettings(settings);
    // The store keeps the object it was given: the screen goes on with a copy, so a later cancel has a base.
    settings = SettingsCopy(settings);
    if (DirtyScreen) {
        using VexilEngine::PlayerPrefs;
        int32_t width = 0, height = 0;
        const bool windowed = Object::op_Implicit(DisplayModeDropdown) &&
                              String::ToUtf8(DisplayModeDropdown->get_SelectedItem()) == "Windowed";
        if (windowed && Object::op_Implicit(ResolutionDropdown) &&
            SettingsParseResolution(ResolutionDropdown->get_SelectedItem(), width, height)) {
            VexilEngine::Screen::SetResolution(width, height, false);
        } else {
            // Fullscreen uses the display's current resolution and ignores the row chosen in the
            // resolution list. A missing display mode drop-down leads here as well.
            VexilEngine::Resolution current = VexilEngine::Screen::get_currentResolution();
            width = current.get_width();
            height = current.get_height();
            VexilEngine::Screen::SetResolution(width, height, true);
        }
        // The size saved is the one just requested from the screen, which in fullscreen can differ
        // from the one in the settings.
        PlayerPrefs::SetInt(String::New("Screenmanager Resolution Width"), width);
        PlayerPrefs::SetInt(String::New("Screenmanager Resolution Height"), height);
        PlayerPrefs::SetInt(String::New("Screenmanager Is Fullscreen mode"), windowed ? 0 : 1);
        PlayerPrefs::Save();
        DirtyScreen = false;
    }
    ShowApplyCancel(false);
}

void SettingsScreen::cancel_OnTap(Transil::Object*, EventArgs*)
{
    GameSettings* stored = SaveGameManager::GetGameSettings();
    // Fields are copied one by one because replacing the whole copy would also undo the volumes. A
    // new video option has to be added here, or cancel will leave it changed.
    settings->HorizontalRes = stored->HorizontalRes;
    settings->VerticalRes = stored->VerticalRes;
    settings->DisplayMode = stored->DisplayMode;
    settings->VSync = stored->VSync;
    settings->ShaderEffects = stored->ShaderEffects;
    settings->ParticleCount = stored->ParticleCount;
    SettingsLog("Prereload setting particle count to " + std::to_string(settings->ParticleCount));
    LoadDropdowns();
    // Cleared after LoadDropdowns, so a change reported while the lists are refilled does not
    // leave the screen dirty or the two buttons showing.
    DirtyScreen = false;
    ShowApplyCancel(false);
}

void SettingsScreen::close_OnTap(Transil::Object*, EventArgs*)
{
    // Hands over the whole copy, which is how slider changes get stored without an apply. The copy
    // is null if Start has not run.
    if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player) && settings != nullptr)
        player->UpdateSettings(settings);
    VexilEngine::Time::set_timeScale(1.0f);
    MainInputManager* input = MainInputManager::Get();
    if (Object::op_Implicit(input) && input->inOverworld) {
        const bool inMenu = HubArea().inTitleMenu();
        SettingsLog(std::string("In menu: ") + (inMenu ? "True" : "False"));
        // Panning comes back only in the hub proper. In the title menu or during the finale it
        // stays off, and outside the hub this method leaves the flag alone.
        if (!inMenu && !HubArea().finaleRunning())
            input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

void SettingsScreen::loadTappable_OnTap(Transil::Object*, EventArgs*)
{
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    if (!Object::op_Implicit(prefabs) || !Object::op_Implicit(prefabs->LoadGameGui))
        return;
    LoadScreen = Object::Instantiate<LoadGameGui>(prefabs->LoadGameGui);
    if (GameObject* parent = GameObject::Find(String::New("CameraParent")); Object::op_Implicit(parent))
        LoadScreen->get_transform()->set_parent(parent->get_transform());
    // Set after the parent, so the offset counts from CameraParent. If that object is not found,
    // the same numbers are world coordinates.
    LoadScreen->get_transform()->set_localPosition({0.0f, 0.0f, 40.0f});
}

// The type is written Game::QuitConfirmer because the prefab field of the same name hides it
// inside this class. The dialog becomes a child of the screen, so destroying the screen removes
// the dialog too. Callers set ConfirmAction on the result.
Game::QuitConfirmer* SettingsScreen::OpenQuitConfirmer()
{
    auto* dialog = Object::Instantiate<Game::QuitConfirmer>(QuitConfirmer);
    dialog->get_transform()->set_parent(get_transform());
    dialog->get_transform()->set_localPosition({0.0f, 0.0f, -20.0f});
    return dialog;
}

void SettingsScreen::quitToMenu_OnTap(Transil::Object*, EventArgs*)
{
    Game::QuitConfirmer* dialog = OpenQuitConfirmer();
    ThePlayer::Get()->FlushToDisk();
    // The action uses this screen's resetter, so it relies on the screen still being there; as the
    // dialog's parent, it outlives the dialog's buttons. The scene time is added before the reset,
    // while the level it belongs to is still loaded.
    dialog->ConfirmAction = Transil::NewDelegateFromLambda<Transil::Action<>>([this] {
        AddSceneTimeToCurrentDungeon();
        HubArea().forceTitleMenu();
        resetter->Go();
        SettingsLog("Quitting to menu");
    });
}

void SettingsScreen::quitToDesktop_OnTap(Transil::Object*, EventArgs*)
{
    Game::QuitConfirmer* dialog = OpenQuitConfirmer();
    AddSceneTimeToCurrentDungeon();
    // Comes after the scene time is added, so that time is part of what is flushed.
    ThePlayer::Get()->Flush();
    dialog->ConfirmAction = Transil::NewDelegateFromLambda<Transil::Action<>>([] {
        SettingsLog("Quitting to desktop");
        VexilEngine::Application::Quit();
    });
}

// Start must have run, because switching to the video tab reads the working copy. The two
// remaining tabs move 1 unit left from where they are, so each further call would move them again.
void SettingsScreen::HideGameOptions()
{
    SettingsLog("Set inactive");
    SettingsShow(GameTabButton, false);
    SwitchToVideoTab_OnTap(nullptr, nullptr);
    for (SimpleButton* tab : {VideoTabButton, SoundTabButton}) {
        if (!Object::op_Implicit(tab))
            continue;
        VexilEngine::Transform* t = tab->get_transform();
        t->set_localPosition(Vector3::op_Addition(t->get_localPosition(), Vector3{-1.0f, 0.0f, 0.0f}));
    }
}

void QuitConfirmer::Start()
{
    ConfirmQuit->add_OnTap(Transil::NewDelegate<EventHandler, &QuitConfirmer::ConfirmGo_OnTap>(this));
    CancelQuit->add_OnTap(Transil::NewDelegate<EventHandler, &QuitConfirmer::CancelGo_OnTap>(this));
}

void QuitConfirmer::Update()
{
    if (!VexilEngine::Input::GetKeyDownInt(kSettingsEscape))
        return;
    if (int32_t(VexilEngine::Application::get_platform()) == kSettingsAndroid)
        ConfirmGo_OnTap(nullptr, nullptr);
    else
        Object::Destroy(get_gameObject());
}

void QuitConfirmer::ConfirmGo_OnTap(Transil::Object*, EventArgs*)
{
    // With no action set, confirming does nothing and the dialog stays open. It does not close
    // itself after the action either; that is left to what the action does.
    if (ConfirmAction != nullptr)
        ConfirmAction->Invoke();
}

void QuitConfirmer::CancelGo_OnTap(Transil::Object*, EventArgs*) { Object::Destroy(get_gameObject()); }

// Only the words change; the caller still sets ConfirmAction to decide what confirming does.
void QuitConfirmer::SetToNew()
{
    Header->set_text(String::New("New Game"));
    Words->set_text(String::New("Start New Game?"));
    ConfirmWords->set_text(String::New("Confirm"));
    CancelWords->set_text(String::New("Cancel"));
}

void StartNewGameConfirmer::Start()
{
    ConfirmGo->add_OnTap(Transil::NewDelegate<EventHandler, &StartNewGameConfirmer::ConfirmGo_OnTap>(this));
    CancelGo->add_OnTap(Transil::NewDelegate<EventHandler, &StartNewGameConfirmer::CancelGo_OnTap>(this));
}

void StartNewGameConfirmer::CancelGo_OnTap(Transil::Object*, EventArgs*)
{
    // Cancelling gives panning back to the player. Confirming leaves the flag as it is and starts
    // the departure instead.
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->DisablePan = false;
    Object::Destroy(get_gameObject());
}

void StartNewGameConfirmer::ConfirmGo_OnTap(Transil::Object*, EventArgs*)
{
    HubArea().startPreflight(PreflightPrefab);
    Object::Destroy(get_gameObject());
}

}  // namespace Game
