// libFuzzer target of the import of the earlier game's hand-over (Tools/RunFuzzer.sh ImportTextFuzzer builds and
// runs it). The input is a plain hand-over text: it is read into a record, which either succeeds with every number
// at or above 0 or raises FormatException or OverflowException; and scrambling it twice with the key gives it back.
// Anything else stops the run.
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveImporter.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        return true;
    }();
    (void)started;
    Transil::String* text = Transil::String::New(reinterpret_cast<const char*>(data), size);
    try {
        Game::QuillmarkImportData* record = Game::SaveImporter::ParseImportText(text);
        if (!record->Initialised || record->Failed || record->BestAllTimeScore < 0 || record->BestAceLevel < 0 ||
            record->BestTime.m_Ticks < 0 || record->EndGold < 0 || record->EndExperience < 0)
            __builtin_trap();
        record->FriendlyPrint();
    } catch (const Transil::ScriptException& e) {
        Transil::Class* raised = e.Get()->m_Class;
        if (raised != Transil::ClassOf<Transil::FormatException>() &&
            raised != Transil::ClassOf<Transil::OverflowException>())
            __builtin_trap();
    }
    Transil::String* key = Transil::String::New("Old sails remember every wind");
    Transil::String* back = Game::SaveImporter::xorIt(Game::SaveImporter::xorIt(text, key), key);
    if (back->Length() != text->Length() || !back->Equals(text))
        __builtin_trap();
    return 0;
}
