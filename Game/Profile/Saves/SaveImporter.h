#pragma once
// The import of the earlier game's results: a scrambled text in the file "imp.dat" of the earlier game's folder
// (this game's persistent folder with its product token swapped for ImportProductToken), unscrambled by XOR with
// ImportKey and read as twelve tokens into a QuillmarkImportData. The text is untrusted: a number below 0 reads as
// 0, one past int32 fails the attempt, and so does anything malformed, with a report of why.

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include <string>

namespace Game {

struct QuillmarkImportData;

struct SaveImporter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SaveImporter);
    // The report of the last attempt.
    TRANSIL_DECLARE_FIELD(Transil::String*, OutputMessage, .Flags(Transil::kFieldPublic));
    // The running log of the attempt in progress.
    TRANSIL_DECLARE_FIELD(Transil::String*, progressText, .Flags(Transil::kFieldPublic));
    // Settings (defaults from the build configuration): the 29-character scrambling key, the earlier game's
    // product token (its folder's name) and its application identifier (the folder on Android).
    TRANSIL_DECLARE_FIELD(Transil::String*, ImportKey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, ImportProductToken, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, ImportAppId, .Flags(Transil::kFieldPublic));

    // This game's product token in its persistent folder's path.
    static constexpr const char* kProductToken = "vexil";

    void Ctor();
    void Start();
    void Update() {}
    // A new record, never null: the hand-over read in full (Initialised), or Failed with no data; the report in
    // OutputMessage.
    QuillmarkImportData* DoDataImport();
    // The scrambled text of "imp.dat" in the earlier game's folder; empty (and logged) when it cannot be read.
    Transil::String* ReadPasteboard(std::u16string& progress);
    // The earlier game's folder for this game's persistent folder: every path piece that is this game's token
    // ("vexil" or "Vexil") becomes the earlier game's in the same spelling. Raises IOException when no piece is.
    static std::string EarlierGameFolder(const std::string& persistentPath, const std::string& productToken);
    // text[i] XOR key[i mod key length]; its own inverse. An empty key leaves the text as it is.
    static Transil::String* xorIt(Transil::String* text, Transil::String* key);
    // The record of a plain text: "ZZZ" and "]" separate tokens, the first twelve count. Raises FormatException
    // for fewer than twelve tokens or a number that is not decimal, OverflowException past int32.
    static QuillmarkImportData* ParseImportText(Transil::String* plain);
    // A decimal int32 (white space around it allowed), below 0 read as 0.
    static int32_t ParseImportNumber(Transil::String* token);
};

}  // namespace Game
