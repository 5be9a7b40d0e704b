#include "Game/Run/Lane/DungeonUpdater.h"

namespace Game {

TRANSIL_DEFINE_CLASS(DungeonUpdater, "", "DungeonUpdater", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(RollNewSegment);
}

DungeonUpdater* DungeonUpdater::instance = nullptr;

DungeonUpdater* DungeonUpdater::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<DungeonUpdater>();
    return instance;
}

void DungeonUpdater::RollNewSegment(int32_t) {}
void DungeonUpdater::SetHeaderText(Dungeon*, int32_t) {}
void DungeonUpdater::SetModifierMesh(SdfText::SdfTextMesh*, DungeonModifierTemplate*) {}
Transil::Enumerator DungeonUpdater::DoSegementRoll(Dungeon*) { co_return; }
Transil::String* DungeonUpdater::SegmentNumeral(int32_t) { return nullptr; }
ModifierCandidates* DungeonUpdater::Candidates(Dungeon*, int32_t) { return nullptr; }
DungeonModifierTemplate* DungeonUpdater::DrawDifferent(ModifierCandidates*, Transil::String*) { return nullptr; }

}  // namespace Game
