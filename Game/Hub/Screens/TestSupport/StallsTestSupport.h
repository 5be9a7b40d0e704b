#pragma once
// The stall screens' fixture: the profile's fixture with a loaded repository and its live profile, the screens'
// parts (texts with a renderer, buttons with a tap target and label, sprites on an atlas of named unit quads),
// a screen opened the way the station dispatch opens one (built inactive, its parts set, then woken and given
// a frame), and the profile's writes counted by the clock reads each write makes.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/String.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace StallsTest {

inline int g_StallsClockReads = 0;

inline int64_t StallsCountingNow() noexcept
{
    ++g_StallsClockReads;
    return ProfileTest::g_ProfileUtcNowTicks;
}

inline Transil::Array<VexilEngine::Vector3>* StallsVectors(std::initializer_list<VexilEngine::Vector3> values)
{
    auto* a = Transil::Array<VexilEngine::Vector3>::New(int32_t(values.size()));
    int32_t i = 0;
    for (VexilEngine::Vector3 v : values)
        a->Set(i++, v);
    return a;
}

inline SpriteToolkit::sk2dSpriteDefinition* StallsQuad(const std::string& name)
{
    auto* d = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
    d->name = Transil::String::New(name);
    d->positions = StallsVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    d->uvs = Transil::Array<VexilEngine::Vector2>::New(4);
    d->normals = Transil::Array<VexilEngine::Vector3>::New(0);
    d->tangents = Transil::Array<VexilEngine::Vector4>::New(0);
    d->boundsData = StallsVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->untrimmedBoundsData = StallsVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->texelSize = VexilEngine::Vector2{1, 1};
    d->colliderVertices = StallsVectors({{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
    return d;
}

class StallsEngineTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        Transil::SetDateTimeClockHooks({.utcNowTicks = &StallsCountingNow});
    }

    // The writes of the profile the call made.
    static int WritesOf(const std::function<void()>& call)
    {
        g_StallsClockReads = 0;
        call();
        return g_StallsClockReads;
    }

    SdfText::SdfTextMesh* Text(const char* name)
    {
        VexilEngine::GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }

    // A button whose tap target has a box collider.
    template <class Button = Game::SimpleButton>
    Button* MakeButton(const char* name)
    {
        auto* button = MakeObject(name)->AddComponent<Button>();
        VexilEngine::GameObject* tap = MakeObject(name);
        tap->AddComponent<VexilEngine::BoxCollider2D>();
        button->tappable = tap->AddComponent<Game::FingerTappable>();
        button->ButtonText = Text(name);
        return button;
    }

    // A drawn sprite showing the first of the names, on an atlas holding them all.
    SpriteToolkit::sk2dSprite* Sprite(VexilEngine::GameObject* object, std::initializer_list<std::string> names)
    {
        object->AddComponent<VexilEngine::MeshFilter>();
        object->AddComponent<VexilEngine::MeshRenderer>();
        auto* atlas = object->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
        atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
        atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(int32_t(names.size()));
        int32_t i = 0;
        for (const std::string& name : names)
            atlas->spriteDefinitions->Set(i++, StallsQuad(name));
        atlas->spriteCollectionName = Transil::String::New("StallsAtlas");
        auto* sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
        sprite->collection = sprite->collectionInst = atlas;
        return sprite;
    }

    static std::string Of(SdfText::SdfTextMesh* mesh)
    {
        return mesh->get_text() == nullptr ? std::string() : mesh->get_text()->ToUtf8();
    }
    static bool ActiveSelf(VexilEngine::Component* part) { return part->get_gameObject()->get_activeSelf(); }
    static bool ColliderOn(VexilEngine::Component* part)
    {
        return part->GetComponent<VexilEngine::Collider2D>()->get_enabled();
    }
    static bool Drawn(VexilEngine::Component* part)
    {
        return part->GetComponent<VexilEngine::Renderer>()->get_enabled();
    }
    static std::string SpriteName(SpriteToolkit::sk2dBaseSprite* sprite)
    {
        return sprite->get_CurrentSprite()->name->ToUtf8();
    }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
};

}  // namespace StallsTest
