#pragma once
// A lesson's speaker (the skeleton or the zombie): it slides in from off screen, reveals its line letter by letter
// to a chattering voice (a new touch jumps ahead, never stopping inside a colour tag), holds the read line, and
// slides out again. Its timing is real time, so a slowed game does not slow the lesson.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/String.h"

namespace Game {

struct TutorialSayer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialSayer);
    // The speaker's face: "RoomMob_Skeleton" or "RoomMob_Zombie".
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, characterSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, theMesh, .Flags(Transil::kFieldPublic));
    // Local positions: hidden off screen, and speaking.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, DormantPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, LivePosition, .Flags(Transil::kFieldPublic));
    // The face's local position at rest, taken by Boot; the face bobs about it while letters come.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, SpriteHomePos, .Flags(Transil::kFieldPublic));
    // The line's local place as the prefab sets it (taken by Boot): each line starts from it and is moved only as far
    // as it must to stand whole on the screen.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, TextHomePos, .Flags(Transil::kFieldPublic));
    // From the start of a Say until the end of a TweenOutSayer.
    TRANSIL_DECLARE_FIELD(bool, CurrentlyVisible, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, booted, .Flags(Transil::kFieldPublic));

    // Real seconds a letter takes at least (and one frame at least).
    static constexpr float kSecondsPerLetter = 0.025f;
    // A colour tag: "<#RRGGBB>".
    static constexpr int32_t kTagLength = 9;

    void Start();
    void Update() {}
    // Shows the speaker and reveals the line; ends once the line has been read, the speaker left on screen.
    Transil::Enumerator Say(Transil::String* textToReveal);
    Transil::Enumerator TweenOutSayer();
    void HideMe();
    // Once: in landscape the zombie's positions move by (-1.6, -0.8) and the other's by (1.6, 0.8), and in the run
    // both shrink to 0.8; the face's rest position; the text in front of the face.
    void Boot();
    // In the run: moves the line sideways, from its home place, just far enough that the whole of `line` stands
    // inside the view of the camera that draws it with a small margin (the speaker's line no longer runs past the
    // screen's edge); a line wider than the view wraps inside it and is centred on it. Run before the reveal.
    void FitLineOnScreen(Transil::String* line);
    // Whether no other speaker of the lesson speaks lower down.
    bool IsLowestSpeaker();
    // True when the last "<" comes after the last ">" (a "<" without any ">" is open; neither is not).
    static bool HaveOpenedButNotClosedBrace(Transil::String* text);
    // Whether the face shows the zombie (compared by sprite id).
    bool IsZombie();
    // The seconds a read line stays: 1.4 s for an empty line up to 2.0 s from 30 characters on.
    static float ReadingSeconds(int32_t length);
};

}  // namespace Game
