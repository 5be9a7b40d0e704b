/*
 * Sets up a scene in which hub screens can run and supplies builders for their parts. SetUp
 * extends the profile fixture with a camera rig, an Ark and an input manager, then installs the
 * counting clock and runs one frame. TearDown clears the static instances before the base fixture
 * takes the rest down. The builders rest on Part, which makes a named object under an optional
 * parent, and OpenShop combines them into a whole shop and starts it. The clock hook and
 * TakeWrites share one global counter, so a test that counts writes should call TakeWrites just
 * before the action it measures.
 */
#pragma once
// The screens' test parts: the profile's fixture with the content loaded, a counter of profile writes (every
// write stamps the profile with the time now, so the clock's reads count them), and the pieces the screens are
// built of, each on an object of its own: texts and sprites with renderers, buttons with 2D colliders, a
// currency button with its four-entry price display, and the tile upgrade shop put together as its prefab is.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/String.h"

#include <string>
#include <vector>

namespace ScreenTest {

// A global and not a member, because the clock hook is a plain function with no fixture to reach.
// Being inline, it is one counter for all the sources that include this header.
inline int g_ScreenClockReads = 0;

// It hands back the fixture's own time, so counting does not change what the profile is stamped
// with. A clock read made for another purpose would be counted as well.
inline int64_t ScreenCountingNow() noexcept
{
    ++g_ScreenClockReads;
    return ProfileTest::g_ProfileUtcNowTicks;
}

class ScreenEngineTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before the code below uses what the base prepared.
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Rig = MakeObject("CameraParent");
        // The rig is off the origin on purpose of no default: with the camera's local offset, the
        // camera ends up at (3, 4, -500) in the world.
        m_Rig->get_transform()->set_position(VexilEngine::Vector3{3.0f, 4.0f, 0.0f});
        VexilEngine::GameObject* camera = Part("Main Camera", m_Rig);
        camera->get_transform()->set_localPosition(VexilEngine::Vector3{0.0f, 0.0f, -500.0f});
        camera->AddComponent<VexilEngine::Camera>();
        camera->set_tag(GameDataTest::S("MainCamera"));
        auto* toolkitCamera = camera->AddComponent<SpriteToolkit::sk2dCamera>();
        toolkitCamera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
        toolkitCamera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
        toolkitCamera->UpdateCameraMatrix();
        MakeObject("Ark")->AddComponent<Game::Ark>();
        m_InputManager = MakeObject("Input")->AddComponent<Game::MainInputManager>();
        m_InputManager->CameraParent = m_Rig;
        // The bounds are wide enough that the rig at (3, 4) lies well inside them.
        m_InputManager->minPanBounds = {-1000, -1000, 0};
        m_InputManager->maxPanBounds = {1000, 1000, 0};
        // The fixture's tear-down puts its own clock back.
        Transil::SetDateTimeClockHooks({.utcNowTicks = &ScreenCountingNow});
        Frame();  // the scene's first frame: the frames after it are as long as asked
        // Throws away the clock reads made by the first frame, so that each test starts counting
        // from 0.
        TakeWrites();
    }
    void TearDown() override
    {
        // These statics outlive a single test. Left set, they would hand the next test objects
        // from a scene that has been taken down.
        Game::MainInputManager::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        Game::Ark::instance = nullptr;
        SpriteToolkit::sk2dCamera::ResetStatics();
        Game::Locator::SetPortraitForTests(false);
        ProfileEngineTest::TearDown();
    }

    // The profile writes made since the last call.
    static int TakeWrites()
    {
        // Reading also resets: a second call straight after the first returns 0.
        const int writes = g_ScreenClockReads;
        g_ScreenClockReads = 0;
        return writes;
    }

    VexilEngine::GameObject* Part(const char* name, VexilEngine::GameObject* parent)
    {
        VexilEngine::GameObject* object = MakeObject(name);
        // Without a parent the object stays at the root of the scene.
        if (parent != nullptr)
            object->get_transform()->set_parent(parent->get_transform());
        return object;
    }
    SdfText::SdfTextMesh* Text(const char* name, VexilEngine::GameObject* parent = nullptr)
    {
        VexilEngine::GameObject* object = Part(name, parent);
        // The renderer goes on first, so it is already there when the text component is added.
        // Drawn also needs it on the same object.
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    template <class T = SpriteToolkit::sk2dSprite>
    T* Sprite(const char* name, VexilEngine::GameObject* parent = nullptr)
    {
        VexilEngine::GameObject* object = Part(name, parent);
        // The sprite gets no collection, so shop code that checks for one, such as
        // ShopTapperSprite, leaves the picture alone in these tests.
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<T>();
    }
    Game::FingerTappable* Tappable(VexilEngine::GameObject* object)
    {
        // The collider sits on the same object as the tappable, which is what lets Clickable find
        // it from the tappable.
        object->AddComponent<VexilEngine::BoxCollider2D>();
        return object->AddComponent<Game::FingerTappable>();
    }
    Game::SimpleButton* Button(const char* name, VexilEngine::GameObject* parent = nullptr)
    {
        VexilEngine::GameObject* object = Part(name, parent);
        auto* button = object->AddComponent<Game::SimpleButton>();
        // The tappable is put on the button's own object, with the label and back as its children,
        // so switching that object off hides the whole button and stops its taps.
        button->tappable = Tappable(object);
        button->ButtonText = Text("Label", object);
        button->ButtonSprite = Sprite("Back", object);
        return button;
    }
    Game::CurrencyButton* PriceButton(const char* name, VexilEngine::GameObject* parent = nullptr)
    {
        VexilEngine::GameObject* object = Part(name, parent);
        auto* button = object->AddComponent<Game::CurrencyButton>();
        button->tappable = Tappable(object);
        button->ButtonText = Text("Label", object);
        button->ButtonSprite = Sprite("Back", object);
        auto* display = Part("Price", object)->AddComponent<Game::CurrencyDisplay>();
        // The text and icon are taken as references to pointers, so the lambda writes straight
        // into the display's fields. Each pair hangs under its own holder, and the icon and number
        // can be moved together.
        auto entry = [&](const char* entryName, SdfText::SdfTextMesh*& text, SpriteToolkit::sk2dSprite*& icon) {
            VexilEngine::GameObject* holder = Part(entryName, display->get_gameObject());
            icon = Sprite("Icon", holder);
            text = Text("Number", holder);
        };
        entry("Gold", display->goldCostTextMesh, display->goldCostSprite);
        entry("Thought", display->thoughtCostMesh, display->thoughtCostSprite);
        entry("Power", display->powerCostMesh, display->powerCostSprite);
        entry("Dust", display->dustCostMesh, display->dustCostSprite);
        display->horizontalOrientation = true;
        button->CurrencyDisplay = display;
        return button;
    }

    // The shop of the kind as its prefab holds it, started (its first frame run).
    Game::TileUpgradeShop* OpenShop(Game::TileType kind)
    {
        VexilEngine::GameObject* holder = MakeObject("TileUpgradeShop");
        // Inactive until every field is set, because the shop's Start reads the tappers, buttons
        // and panels at once.
        holder->SetActive(false);
        auto* shop = holder->AddComponent<Game::TileUpgradeShop>();
        shop->ShopType = kind;
        shop->UpgradePosition = VexilEngine::Vector3{0.0f, 1.0f, -2.0f};
        // Addresses of the three named fields, so that the loop can fill them by number. The order
        // matches TapperAt: slot 0 is FirstTapper, slot 2 is ThirdTapper.
        Game::TileTapper** slots[3] = {&shop->FirstTapper, &shop->SecondTapper, &shop->ThirdTapper};
        const char* names[3] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            VexilEngine::GameObject* object = Part(names[i], holder);
            object->AddComponent<VexilEngine::MeshRenderer>();
            auto* tapper = object->AddComponent<Game::TileTapper>();
            // The tappable and the TileTapper have to share one object, since the shop's tap
            // handler looks for the TileTapper on the object that was tapped.
            tapper->tappable = Tappable(object);
            tapper->Sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
            *slots[i] = tapper;
        }
        // The two info panels are plain objects made with New, not components, so they need no
        // scene object of their own; only their texts do.
        auto* panel = Transil::New<Game::InfoPanel>();
        panel->BackgroundSprite = Sprite("PanelBack", holder);
        panel->FirstLine = Text("Line1", holder);
        panel->SecondLine = Text("Line2", holder);
        panel->ThirdLine = Text("Line3", holder);
        panel->FourthLine = Text("Line4", holder);
        panel->WelcomeText = Text("Welcome", holder);
        shop->infoPanel = panel;
        auto* item = Transil::New<Game::CurrentInfoPanel>();
        item->ItemName = Text("ItemName", holder);
        item->FirstProperty = Text("Property1", holder);
        item->SecondProperty = Text("Property2", holder);
        item->ThirdProperty = Text("Property3", holder);
        item->FourthProperty = Text("Property4", holder);
        shop->CurrentItemInfo = item;
        shop->UpgradeButton = PriceButton("Upgrade", holder);
        shop->GlowBackSprite = Sprite("Glow", holder);
        VexilEngine::GameObject* bar = Part("Bar", holder);
        shop->ProgressBar = bar->AddComponent<SpriteToolkit::sk2dUIProgressBar>();
        shop->ProgressBar->BackgroundSprite = Sprite("BarBack", bar);
        // No filling: a clipped sprite needs a collection to build (the prefab's has one).
        shop->CloseButton = Button("Close", holder);
        shop->HeaderText = Text("Header", holder);
        // Waking the holder and running a frame lets Start choose the offers and lay out the
        // tiles, so the caller gets a shop that is ready to tap.
        holder->SetActive(true);
        Frame();
        return shop;
    }

    static std::string Of(SdfText::SdfTextMesh* text)
    {
        // A text that was never set reads as an empty string, so tests can compare without a null
        // check.
        Transil::String* shown = text->get_text();
        return shown == nullptr ? std::string() : shown->ToUtf8();
    }
    // As a vector, all four channels are compared in one expectation, and a failure prints them.
    static std::vector<float> Rgba(VexilEngine::Color c) { return {c.r, c.g, c.b, c.a}; }
    static bool Drawn(VexilEngine::Component* part)
    {
        // A part without a renderer counts as not drawn and does not crash the test; Clickable
        // treats a missing collider the same way.
        auto* renderer = part->GetComponent<VexilEngine::Renderer>();
        return VexilEngine::Object::op_Implicit(renderer) && renderer->get_enabled();
    }
    static bool Clickable(VexilEngine::Component* part)
    {
        auto* collider = part->GetComponent<VexilEngine::Collider2D>();
        return VexilEngine::Object::op_Implicit(collider) && collider->get_enabled();
    }

    // Filled by SetUp, and still null if the base fixture failed before that.
    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    VexilEngine::GameObject* m_Rig = nullptr;
    Game::MainInputManager* m_InputManager = nullptr;
};

}  // namespace ScreenTest
