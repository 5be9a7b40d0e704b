#pragma once
// The closing roll's balloons and the monster teams that attack them. CreditBaloon: one credit (a header and up to
// three lines, or one text) beside its picture, crossing the screen right to left in 10 s with a noisy bob; a
// blow flashes it white and bumps it 0.1 higher for good; the killing blow pops it (gone 2 s later) and counts one
// thirteenth of the flight's progress; a balloon at the end of its path escapes. Either way the flight may go on.
// TeamAttacker: the attack on one balloon by the recruited monsters of one team of the content, spaced over the
// team's size; the last of them pops the balloon only when the team is complete in the player's collection. A
// team with no recruit shows nothing and releases the next credit after 4 s.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct MobTeamTemplate;

#define CREDIT_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

struct CreditBaloon : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CreditBaloon);
    CREDIT_FIELD(SdfText::SdfTextMesh*, HeaderText);
    CREDIT_FIELD(SdfText::SdfTextMesh*, FirstLine);
    CREDIT_FIELD(SdfText::SdfTextMesh*, SecondLine);
    CREDIT_FIELD(SdfText::SdfTextMesh*, ThirdLine);
    CREDIT_FIELD(SdfText::SdfTextMesh*, SingleLine);
    CREDIT_FIELD(SpriteToolkit::sk2dSprite*, PayloadSprite);
    CREDIT_FIELD(SpriteToolkit::sk2dSprite*, MainSprite);
    CREDIT_FIELD(VexilEngine::Material*, MobFlashMaterial);
    CREDIT_FIELD(float, PerlinSeed);
    CREDIT_FIELD(VexilEngine::Vector3, StartPos);
    CREDIT_FIELD(VexilEngine::Vector3, endPos);
    CREDIT_FIELD(float, TimeAlive);
    CREDIT_FIELD(float, TimeToLive);
    // Path progress 0 to 1 onto the share of the way from StartPos to endPos; none is the straight line.
    CREDIT_FIELD(VexilEngine::AnimationCurve*, PositionCurve);
    CREDIT_FIELD(float, hitPosition);
    CREDIT_FIELD(bool, AssumeDirectControl);

    void Ctor() { TimeToLive = 10.0f; }
    void Go(Transil::String* header, Transil::String* first, Transil::String* second, Transil::String* third,
            Transil::String* payload);
    void GoSingleLine(Transil::String* text, Transil::String* payload);
    void CommonGo();
    void SetPosition(float progress);
    // A blow; the killing one pops the balloon.
    void Hit(bool kill);
    Transil::Enumerator DoPositioning();
    Transil::Enumerator DoWhiteFlash();
};

using MobSlots = Transil::Array<SpriteToolkit::sk2dSprite*>*;
using MobPositions = Transil::Array<VexilEngine::Vector3>*;

struct TeamAttacker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TeamAttacker);
    CREDIT_FIELD(MobSlots, MobSprites);
    CREDIT_FIELD(MobPositions, MobStartPositions);
    CREDIT_FIELD(SdfText::SdfTextMesh*, TauntText);
    CREDIT_FIELD(SpriteToolkit::sk2dSprite*, TextBack);

    void Start();
    // A team the content lacks (null) attacks with nobody.
    void GoAgainst(MobTeamTemplate* team, Transil::String* taunt, CreditBaloon* target);
    Transil::Enumerator GoAgainstBaloon(MobTeamTemplate* team, Transil::String* taunt, CreditBaloon* target);
    Transil::Enumerator GoMob(int32_t slot, CreditBaloon* target, bool last);
};

#undef CREDIT_FIELD

}  // namespace Game
