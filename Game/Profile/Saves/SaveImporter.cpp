/*
 * Reads a scrambled text from a folder derived from this game's own and turns it into a
 * QuillmarkImportData. Start runs DoDataImport, which has ReadPasteboard fetch the text, undoes
 * the XOR with xorIt and hands the result to ParseImportText, which reads its counts through
 * ParseImportNumber. The parsers report bad input by raising, and DoDataImport turns that into a
 * Failed record. One progress text is passed along and grows with each step, so the report in
 * OutputMessage shows how far an attempt got.
 */
#include "Game/Profile/Saves/SaveImporter.h"

#include "Game/Profile/Saves/QuillmarkImportData.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/String.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#ifndef VEXIL_IMPORT_KEY
// A build may define this and the two values below itself. Ctor copies them into fields, and the
// import reads the fields, so a value set on the instance before an attempt takes effect.
#define VEXIL_IMPORT_KEY "Old sails remember every wind"
#endif
#ifndef VEXIL_IMPORT_PRODUCT_TOKEN
#define VEXIL_IMPORT_PRODUCT_TOKEN "Quillmark"
#endif
#ifndef VEXIL_IMPORT_APP_ID
#define VEXIL_IMPORT_APP_ID "com.quillmark.game"
#endif

namespace Game {

TRANSIL_DEFINE_CLASS(SaveImporter, "", "SaveImporter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DoDataImport);
    TRANSIL_METHOD(xorIt);
}

namespace {

using Transil::String;

// Null becomes an empty text, so callers can pass a String on without a check of their own.
std::u16string ImporterUnits(String* s)
{
    return s == nullptr ? std::u16string() : std::u16string(s->Chars(), s->Length());
}
std::u16string ImporterUnits(const std::string& utf8) { return ImporterUnits(String::New(utf8)); }
String* ImporterString(const std::u16string& units)
{
    // The length is passed explicitly because XOR gives a zero unit wherever text and key agree,
    // and such a unit must not end the text.
    return String::NewUtf16(units.data(), static_cast<int32_t>(units.size()));
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Other
// Unicode spaces do not count, so a number padded with them is refused.
bool ImporterIsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

void SaveImporter::Ctor()
{
    OutputMessage = String::New("");
    progressText = String::New("");
    ImportKey = String::New(VEXIL_IMPORT_KEY);
    ImportProductToken = String::New(VEXIL_IMPORT_PRODUCT_TOKEN);
    ImportAppId = String::New(VEXIL_IMPORT_APP_ID);
}

// The returned record is dropped here; what remains of this attempt is OutputMessage and
// progressText.
void SaveImporter::Start() { DoDataImport(); }

Transil::String* SaveImporter::xorIt(String* text, String* key)
{
    std::u16string units = ImporterUnits(text);
    const std::u16string keyUnits = ImporterUnits(key);
    if (keyUnits.empty())
        return ImporterString(units);
    // Works on UTF-16 units and keeps the length. With a key of 29 units, unit 28 meets the key's
    // last unit and unit 29 its first again.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(units[i] ^ keyUnits[i % keyUnits.size()]);
    return ImporterString(units);
}

int32_t SaveImporter::ParseImportNumber(String* token)
{
    const std::u16string units = ImporterUnits(token);
    size_t begin = 0;
    size_t end = units.size();
    while (begin < end && ImporterIsSpace(units[begin]))
        ++begin;
    while (end > begin && ImporterIsSpace(units[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (units[begin] == u'-' || units[begin] == u'+')) {
        negative = units[begin] == u'-';
        ++begin;
    }
    // Catches blank tokens and a lone sign alike, since the sign has already been stepped over.
    if (begin == end)
        Transil::ThrowFormat("A number of the hand-over is empty.");
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (units[i] < u'0' || units[i] > u'9')
            Transil::ThrowFormat("A number of the hand-over is not a decimal number.");
        value = value * 10 + (units[i] - u'0');
        // Checked after each digit, so value never exceeds 2147483648 before the next
        // multiplication and the int64 cannot overflow, however long the token. The extra 1 admits
        // "-2147483648", which reads as 0, while "-2147483649" still raises.
        if (value > int64_t(INT32_MAX) + (negative ? 1 : 0))
            Transil::ThrowOverflow("Value was either too large or too small for an Int32.");
    }
    // Negative counts mean nothing in this game: they read as 0.
    return negative ? 0 : static_cast<int32_t>(value);
}

QuillmarkImportData* SaveImporter::ParseImportText(String* plain)
{
    std::u16string text = ImporterUnits(plain);
    // The search resumes just after the new "]", so "ZZZZZZ" becomes two separators with an empty
    // token between them, and "ZZZZ" becomes one separator followed by a "Z".
    for (size_t at = text.find(u"ZZZ"); at != std::u16string::npos; at = text.find(u"ZZZ", at + 1))
        text.replace(at, 3, u"]");
    std::vector<String*> tokens;
    size_t start = 0;
    // Runs one step past the end so that the last token, which no separator closes, is stored too.
    // Even an empty text gives one empty token.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u']') {
            tokens.push_back(ImporterString(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (tokens.size() < 12)
        Transil::ThrowFormat(
            ("The hand-over holds " + std::to_string(tokens.size()) + " tokens; 12 are needed.").c_str());
    // A flag is set only by its exact code; any other text, an empty token included, means false
    // and does not fail the import.
    auto flag = [&tokens](size_t index, const char* expected) { return tokens[index]->ToUtf8() == expected; };
    auto* record = Transil::New<QuillmarkImportData>();
    record->BestAllTimeScore = ParseImportNumber(tokens[0]);
    record->BestAceLevel = ParseImportNumber(tokens[1]);
    // Widened before multiplying, so the tick count is formed in 64 bits.
    record->BestTime =
        Transil::TimeSpan::FromTicks(int64_t(ParseImportNumber(tokens[2])) * Transil::TimeSpan::kTicksPerSecond);
    record->DidFarstrider = flag(3, "AR");
    record->DidTheMarlo = flag(4, "TJ");
    record->DidTavernbound = flag(5, "DP");
    record->EndGold = ParseImportNumber(tokens[6]);
    record->EndExperience = ParseImportNumber(tokens[7]);
    record->DidKingsblade = flag(8, "EX");
    record->DidBrightmail = flag(9, "SA");
    record->DidHoldfast = flag(10, "NP");
    record->DidStarmetal = flag(11, "VV");
    // Set only after every number has parsed. A raise above abandons the record, so no caller gets
    // a half-filled one.
    record->Initialised = true;
    record->Failed = false;
    return record;
}

std::string SaveImporter::EarlierGameFolder(const std::string& persistentPath, const std::string& productToken)
{
    std::string lower = productToken;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string capital = lower;
    if (!capital.empty())
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    std::string result;
    bool swapped = false;
    size_t start = 0;
    // The bound includes the size so that a trailing slash yields a last empty piece, and a slash
    // is added only where the path had one. "/a/vexil/" is cut into "", "a", "vexil" and "" and
    // keeps both outer slashes.
    while (start <= persistentPath.size()) {
        size_t slash = persistentPath.find('/', start);
        if (slash == std::string::npos)
            slash = persistentPath.size();
        std::string piece = persistentPath.substr(start, slash - start);
        // Whole pieces are compared, so a folder such as "vexil2" stays as it is.
        if (piece == kProductToken) {
            piece = lower;
            swapped = true;
        } else if (piece == "Vexil") {
            piece = capital;
            swapped = true;
        }
        result += piece;
        if (slash < persistentPath.size())
            result += '/';
        start = slash + 1;
    }
    // An empty token is refused too, because swapping it in would just delete the folder's name
    // from the path.
    if (!swapped || productToken.empty())
        Transil::ThrowIO(("The earlier game's folder cannot be derived from " + persistentPath).c_str());
    return result;
}

Transil::String* SaveImporter::ReadPasteboard(std::u16string& progress)
{
    // Deriving the folder is inside the try as well, so a path that cannot be derived ends like an
    // unreadable file: reason in progress, empty text returned.
    try {
        const std::string folder =
            EarlierGameFolder(VexilEngine::Application::get_persistentDataPath()->ToUtf8(),
                              ImportProductToken == nullptr ? std::string() : ImportProductToken->ToUtf8());
        const std::string path = folder + "/imp.dat";
        progress += ImporterUnits("Reading from file " + path + "\n");
        return Transil::File::ReadAllText(String::New(path));
    } catch (const Transil::ScriptException& e) {
        String* message = static_cast<Transil::Exception*>(e.Get())->get_Message();
        progress += u"Unable to read save file: " + ImporterUnits(message);
        VexilEngine::Debug::Log(ImporterString(progress));
        return String::New("");
    }
}

QuillmarkImportData* SaveImporter::DoDataImport()
{
    std::u16string progress;
    progressText = String::New("");
    VexilEngine::Debug::Log(
        String::Concat(String::New("Reading PB"), VexilEngine::Application::get_persistentDataPath()));
    try {
        String* scrambled = ReadPasteboard(progress);
        progress += u"Imported>>" + ImporterUnits(scrambled) + u"<<\n";
        // Reached both when ReadPasteboard failed and when the file exists but is empty; in the
        // first case progress already holds the reason.
        if (scrambled == nullptr || scrambled->Length() == 0) {
            progress += u"That's an empty string. Something is wrong.";
            progressText = ImporterString(progress);
            auto* failed = Transil::New<QuillmarkImportData>();
            failed->Failed = true;
            OutputMessage = progressText;
            return failed;
        }
        VexilEngine::Debug::Log(String::Concat(String::New("Prexor: "), scrambled));
        String* plain = xorIt(scrambled, ImportKey);
        VexilEngine::Debug::Log(String::Concat(String::New("Decoded text is "), plain));
        std::u16string replaced = ImporterUnits(plain);
        // Separators are counted here, ahead of the parse, so that the report gives the token
        // count even when ParseImportText then raises. One more than the separators matches its
        // own split.
        size_t tokens = 1;
        for (size_t at = replaced.find(u"ZZZ"); at != std::u16string::npos; at = replaced.find(u"ZZZ", at + 1))
            replaced.replace(at, 3, u"]");
        for (char16_t c : replaced)
            tokens += c == u']' ? 1 : 0;
        progress += ImporterUnits("Tokenised to >" + std::to_string(tokens) + "<\n");
        progressText = ImporterString(progress);
        QuillmarkImportData* record = ParseImportText(plain);
        OutputMessage = String::Concat(String::Concat(progressText, String::New("\n")), record->FriendlyPrint());
        return record;
    } catch (const Transil::ScriptException& e) {
        auto* error = static_cast<Transil::Exception*>(e.Get());
        // progress is declared outside the try, so the lines gathered before the raise are still
        // there for the report.
        progressText = ImporterString(progress);
        std::u16string report = u"Unable to read save data: " + ImporterUnits(error->get_Message()) + u"\r\n" +
                                u"\r\nProgress said " + progress;
        OutputMessage = ImporterString(report);
        auto* failed = Transil::New<QuillmarkImportData>();
        failed->Failed = true;
        return failed;
    }
}

}  // namespace Game
