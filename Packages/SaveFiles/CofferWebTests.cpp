// The web store client on a fake request service: the forms it posts and where, its reading of answers and
// statuses, its refusals (busy, not HTTPS), and the local use of downloaded records.
#include "Packages/SaveFiles/CofferWeb.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

using namespace Packages;
using CofferTest::Arr;
using CofferTest::S;
using CofferTest::Vec;

namespace {

// What the fake service saw and will answer; static data is a root of the collector.
Transil::String* g_WebUrl = nullptr;
VexilEngine::WWWForm* g_WebForm = nullptr;
Transil::Array<uint8_t>* g_WebAnswer = nullptr;
Transil::String* g_WebError = nullptr;
int32_t g_WebStatus = 200;
bool g_WebDone = true;
int g_WebStarts = 0;

Transil::Object* FakeStart(Transil::String* url, VexilEngine::WWWForm* form)
{
    ++g_WebStarts;
    g_WebUrl = url;
    g_WebForm = form;
    return g_WebAnswer;
}
bool FakeDone(Transil::Object*) { return g_WebDone; }
Transil::Array<uint8_t>* FakeBytes(Transil::Object* request) { return static_cast<Transil::Array<uint8_t>*>(request); }
Transil::String* FakeError(Transil::Object*) { return g_WebError; }
int32_t FakeStatus(Transil::Object*) { return g_WebStatus; }

class CofferWebStore : public CofferTest::CofferEngineTest {
protected:
    void SetUp() override
    {
        CofferEngineTest::SetUp();
        g_WebUrl = nullptr;
        g_WebForm = nullptr;
        g_WebAnswer = Arr({'o', 'k', '!'});
        g_WebError = nullptr;
        g_WebStatus = 200;
        g_WebDone = true;
        g_WebStarts = 0;
        SetCofferWebService({&FakeStart, &FakeDone, &FakeBytes, &FakeError, &FakeStatus});
    }
    void TearDown() override
    {
        ResetCofferWebService();
        g_WebForm = nullptr;
        CofferEngineTest::TearDown();
    }
};

void RunRequest(Transil::Enumerator routine)
{
    Transil::Iterator* steps = routine;
    for (int i = 0; i < 100 && steps->MoveNext(); ++i) {}
}

std::map<std::string, std::string> Fields()
{
    std::map<std::string, std::string> fields;
    for (int32_t i = 0; i < g_WebForm->fieldNames->Count(); ++i) {
        Transil::Array<uint8_t>* value = g_WebForm->formData->get_Item(i);
        fields[g_WebForm->fieldNames->get_Item(i)->ToUtf8()] =
            std::string(reinterpret_cast<const char*>(value->Data()), static_cast<size_t>(value->Length()));
    }
    return fields;
}

}  // namespace

TEST_F(CofferWebStore, RequestsPostTheCommonFieldsThenTheirOwn)
{
    CofferWeb* web = CofferWeb::New(S("https://store.example/coffer.php?tag=slot&webusername=ann&webpassword=pw"));
    RunRequest(web->Download());
    ASSERT_NE(g_WebForm, nullptr);
    EXPECT_EQ(g_WebUrl->ToUtf8(), "https://store.example/coffer.php?tag=slot&webusername=ann&webpassword=pw");
    std::map<std::string, std::string> fields = Fields();
    EXPECT_EQ(fields["filename"], "file.coffer");
    EXPECT_EQ(fields["tag"], "slot");
    EXPECT_EQ(fields["username"], "ann");
    EXPECT_EQ(fields["password"], CofferWeb::StringToMD5("pw"));
    EXPECT_EQ(fields["password"].size(), 32u);
    EXPECT_EQ(fields["mode"], "download");
    EXPECT_EQ(fields["type"], "tag");
    EXPECT_TRUE(web->isDone);
    EXPECT_FALSE(web->isError);
    // Without a tag: type "file" and an empty tag; hashType None sends the password as it is.
    CofferWeb* whole = CofferWeb::New(S("https://store.example/coffer.php?webpassword=pw"));
    whole->hashType = static_cast<int32_t>(CofferHashType::None);
    RunRequest(whole->Delete());
    fields = Fields();
    EXPECT_EQ(fields["type"], "file");
    EXPECT_EQ(fields["tag"], "");
    EXPECT_EQ(fields["password"], "pw");
    // An upload of a value posts its record to the URL without the parameters.
    CofferWeb* upload = CofferWeb::New(S("https://store.example/coffer.php?tag=n"));
    RunRequest(upload->Upload(int32_t{1}));
    EXPECT_EQ(g_WebUrl->ToUtf8(), "https://store.example/coffer.php");
    EXPECT_EQ(Fields()["mode"], "upload");
    EXPECT_EQ(CofferTest::Hex(Vec(g_WebForm->formData->get_Item(5))),
              "7E 01 6E 0A 00 00 00 FF 56 08 A8 E2 01 00 00 00 7B");
}

TEST_F(CofferWebStore, AnswersAndStatusesDecideSuccess)
{
    struct Case {
        std::vector<uint8_t> answer;
        const char* transportError;
        int32_t status;
        bool failed;
        const char* code;
    };
    const Case cases[] = {
        {{'0', '5'}, nullptr, 200, true, "05"},    {{'0', '1'}, nullptr, 200, true, "01"},
        {{'9', '9'}, nullptr, 200, false, ""},     {{'0', '5', '\n'}, nullptr, 200, false, ""},
        {{'o', 'k'}, nullptr, 404, true, "00"},    {{'o', 'k'}, nullptr, 503, true, "00"},
        {{}, "connection refused", 0, true, "00"},
    };
    for (const Case& c : cases) {
        g_WebAnswer = Arr(c.answer);
        g_WebError = c.transportError != nullptr ? S(c.transportError) : nullptr;
        g_WebStatus = c.status;
        CofferWeb* web = CofferWeb::New(S("https://store.example/coffer.php"));
        RunRequest(web->Download());
        EXPECT_EQ(web->isError, c.failed) << c.status;
        EXPECT_EQ(web->errorCode->ToUtf8(), c.code) << c.status;
    }
    g_WebError = nullptr;
    g_WebStatus = 200;
    g_WebAnswer = Arr({'a', '.', 's', 'a', 'v', '\n', 'b', '.', 's', 'a', 'v', '\n'});
    CofferWeb* list = CofferWeb::New(S("https://store.example/coffer.php"));
    RunRequest(list->DownloadFilenames());
    EXPECT_EQ(list->GetFilenames(), (std::vector<std::string>{"a.sav", "b.sav"}));
}

TEST_F(CofferWebStore, ABusyObjectAndPlainHttpAreRefused)
{
    g_WebDone = false;
    CofferWeb* web = CofferWeb::New(S("https://store.example/coffer.php"));
    Transil::Iterator* first = web->Download();
    EXPECT_TRUE(first->MoveNext());  // waiting on the request
    LogCapture capture;
    RunRequest(web->Delete());
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "This CofferWeb object is already being used"), 1);
    EXPECT_EQ(g_WebStarts, 1);
    g_WebDone = true;
    EXPECT_FALSE(first->MoveNext());
    EXPECT_TRUE(web->isDone);

    CofferWeb* plain = CofferWeb::New(S("http://store.example/coffer.php"));
    RunRequest(plain->Download());
    EXPECT_EQ(g_WebStarts, 1);
    EXPECT_TRUE(plain->isError);
    EXPECT_EQ(plain->errorCode->ToUtf8(), "00");
}

TEST_F(CofferWebStore, DownloadedRecordsLoadAndReplaceALocalFile)
{
    auto* list = Transil::List<Transil::String*>::New();
    list->Add(S("sword"));
    g_WebAnswer = Arr(CofferTest::MemoryRecords([&](CofferWriter& w) { w.WriteList(list, "items"); }));
    CofferWeb* web = CofferWeb::New(S("https://store.example/coffer.php?tag=items"));
    RunRequest(web->Download());
    EXPECT_EQ(web->LoadList<Transil::String*>("items")->get_Item(0)->ToUtf8(), "sword");
    Coffer::Save(int32_t{3}, S("local.sav?tag=old"));
    web->SaveToFile(S("local.sav"));
    EXPECT_EQ(Coffer::GetTags(S("local.sav")), (std::vector<std::string>{"items"}));
}
