#pragma once
// The library (Woodward's): the discovered entries of the content's library list, each laid out by its type
// ("Monster", "DungeonModifier", "Spell", "Item", "Trap", "Enchantment"; another type is logged and leaves the page
// as it was). With new entries it presents
// them one by one ("Next", then "Close"), each marked viewed as it shows; without, it browses from the last entry
// with the paging buttons. Empty, it reads "Nothing available yet". The 77th discovered entry earns the
// "Catapult" monster, captured and saved at once. LibraryNotifier bobs over the station while discovered entries
// outnumber viewed ones.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct Enchant;
struct EventArgs;
struct LibraryTemplate;
struct SimpleButton;

using LibraryEntries = Transil::List<LibraryTemplate*>*;

struct LibraryGui : ClosableGui {
    TRANSIL_CLASS(LibraryGui);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, HeadlineMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, MonsterSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, SupplementalSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FirstMonsterLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SecondMonsterLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ThirdMonsterLine, .Flags(Transil::kFieldPublic));
    // The enchantment effect, active for enchantment entries only.
    TRANSIL_DECLARE_FIELD(Enchant*, EnchantParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SingleLineMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, NumberMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentlyDisplayedIndex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, BackButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, ForwardButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, DiscoveryNotifier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LibraryEntries, AllEntries, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LibraryEntries, NotYetViewedEntries, .Flags(Transil::kFieldPublic));

    static constexpr int32_t kCatapultEntries = 77;

    void Start();
    void Update() {}
    void SyncToNewDiscovery();
    void SynctoEntry(LibraryTemplate* toDisplay);
    // Whether the screen lays out entries of the type.
    static bool KnowsEntryType(Transil::String* type);
    void SyncButtons();
    void close_OnTap(Transil::Object* sender, EventArgs* e);
    void back_OnTap(Transil::Object* sender, EventArgs* e);
    void foward_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { close_OnTap(nullptr, nullptr); }

private:
    void ShowPicture(SpriteToolkit::sk2dSprite* sprite, bool shown, float localY, float scale, Transil::String* name);
    void ShowLines(LibraryTemplate* entry, int32_t lines);
    void SetLabel(const char* label);
};

struct LibraryNotifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(LibraryNotifier);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, StartLocal, .Flags(Transil::kFieldPublic));
    void Start();
    // Hides the marker once discovered entries no longer outnumber viewed ones; never shows it.
    void Sync();
    void Recheck() { Sync(); }
    void Update();
};

}  // namespace Game
