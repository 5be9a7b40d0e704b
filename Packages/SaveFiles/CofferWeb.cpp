#include "Packages/SaveFiles/CofferWeb.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/Lockmere.h"

#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Exception.h"

#include <cstring>

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferWeb, "Packages", "CofferWeb", "Packages", Transil::Object)
{
    b.Native<&CofferWeb::m_Settings>();
    b.Finalizer<&CofferWeb::Finalize>();
}

namespace {

constexpr const char* kBusy =
    "Coffer Error: This CofferWeb object is already being used. Please create a new "
    "CofferWeb object to perform this upload.";
constexpr const char* kNoData =
    "Coffer Error: No data to load from. Please ensure that you use Download() before "
    "calling Coffer.Load methods, and that an error didn't occur while downloading.";

Transil::Object* StartWWW(Transil::String* url, VexilEngine::WWWForm* form)
{
    return Transil::New<VexilEngine::WWW>(url, form);
}
bool WWWDone(Transil::Object* request) { return Transil::Cast<VexilEngine::WWW>(request)->get_isDone(); }
Transil::Array<uint8_t>* WWWBytes(Transil::Object* request)
{
    return Transil::Cast<VexilEngine::WWW>(request)->get_bytes();
}
Transil::String* WWWError(Transil::Object* request) { return Transil::Cast<VexilEngine::WWW>(request)->get_error(); }
int32_t WWWStatus(Transil::Object* request)
{
    VexilEngine::WWW::Headers* headers = Transil::Cast<VexilEngine::WWW>(request)->get_responseHeaders();
    Transil::String* line = nullptr;
    if (headers == nullptr || !headers->TryGetValue(Transil::String::New("STATUS"), line) || line == nullptr)
        return 0;
    std::string text = line->ToUtf8();  // "HTTP/1.1 200 OK"
    size_t space = text.find(' ');
    return space == std::string::npos ? 0 : std::atoi(text.c_str() + space + 1);
}

const CofferWebService kWWWService = {&StartWWW, &WWWDone, &WWWBytes, &WWWError, &WWWStatus};
CofferWebService g_Service = kWWWService;

const char* CodeMessage(const std::string& code)
{
    if (code == "01")
        return "Could not connect to database. Database or login details are incorrect.";
    if (code == "02")
        return "The user name and password specified in Vexil do not match those set in the server script's file.";
    if (code == "03")
        return "No data was received by the server script.";
    if (code == "04")
        return "Coffer MySQL table could not be found on database.";
    if (code == "05")
        return "The data you are trying to load does not exist.";
    return nullptr;
}

bool IsHttps(const std::string& url)
{
    if (url.size() <= 6)
        return false;
    std::string scheme = url.substr(0, 6);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return scheme == "https:";
}

}  // namespace

void SetCofferWebService(const CofferWebService& service) { g_Service = service; }
void ResetCofferWebService() { g_Service = kWWWService; }

Transil::String* CofferWeb::String(const std::string& text) { return Transil::String::New(text); }

CofferWeb* CofferWeb::New(Transil::String* identifier)
{
    auto* web = static_cast<CofferWeb*>(Transil::NewObject(Transil::ClassOf<CofferWeb>()));
    web->m_Settings = new CofferSettings(identifier);
    web->error = String("");
    web->errorCode = String("");
    return web;
}

CofferWeb* CofferWeb::New(Transil::String* identifier, const CofferSettings& settings)
{
    auto* web = static_cast<CofferWeb*>(Transil::NewObject(Transil::ClassOf<CofferWeb>()));
    web->m_Settings = new CofferSettings(settings.Clone(identifier));
    web->error = String("");
    web->errorCode = String("");
    return web;
}

void CofferWeb::Finalize()
{
    delete m_Settings;
    m_Settings = nullptr;
}

std::string CofferWeb::StringToMD5(const std::string& text)
{
    std::string digest = Lockmere::MD5Core::GetHashString(text);
    for (char& c : digest)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return digest;
}

Transil::Enumerator CofferWeb::Send(Transil::String* url, const char* mode, const char* type,
                                    Transil::Array<uint8_t>* data)
{
    if (m_Busy) {
        CofferLogError(kBusy);
        co_return;
    }
    isError = false;
    error = String("");
    errorCode = String("");
    if (!IsHttps(url->ToUtf8())) {
        isError = true;
        errorCode = String("00");
        error = String("Coffer Error: CofferWeb only sends requests over HTTPS.");
        isDone = true;
        co_return;
    }
    const CofferSettings& settings = *m_Settings;
    auto* form = Transil::New<VexilEngine::WWWForm>();
    form->AddField(String("filename"), String(settings.webFilename));
    form->AddField(String("tag"), String(settings.tag()));
    form->AddField(String("username"), String(settings.webUsername));
    form->AddField(String("password"), String(static_cast<CofferHashType>(hashType) == CofferHashType::MD5
                                                  ? StringToMD5(settings.webPassword)
                                                  : settings.webPassword));
    form->AddField(String("mode"), String(mode));
    if (type != nullptr)
        form->AddField(String("type"), String(type));
    if (data != nullptr)
        form->AddBinaryData(String("data"), data);
    m_Busy = true;
    m_Request = g_Service.start(url, form);
    while (!g_Service.isDone(m_Request))
        co_yield m_Request;
    m_Busy = false;
    CheckResponse();
    isDone = true;
}

void CofferWeb::CheckResponse()
{
    isError = false;
    error = String("");
    errorCode = String("");
    Transil::String* failure = g_Service.error(m_Request);
    int32_t status = g_Service.status(m_Request);
    if (failure != nullptr || (status != 0 && (status < 200 || status > 299))) {
        isError = true;
        error = String("Vexil has reported an upload error: " +
                       (failure != nullptr ? failure->ToUtf8() : "HTTP status " + std::to_string(status)));
        errorCode = String("00");
        return;
    }
    Transil::Array<uint8_t>* bytes = g_Service.bytes(m_Request);
    if (bytes != nullptr && bytes->Length() == 2) {
        std::string code(reinterpret_cast<const char*>(bytes->Data()), 2);
        if (const char* message = CodeMessage(code)) {
            isError = true;
            errorCode = String(code);
            error = String(message);
        }
    }
}

Transil::Enumerator CofferWeb::UploadRaw(Transil::Array<uint8_t>* bytes)
{
    return Send(String(m_Settings->filenameData.fullString), "upload", nullptr, bytes);
}

Transil::Enumerator CofferWeb::UploadRaw(Transil::String* text)
{
    std::string utf8 = CofferUtf8(text);
    auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(utf8.size()));
    if (!utf8.empty())
        std::memcpy(bytes->Data(), utf8.data(), utf8.size());
    return UploadRaw(bytes);
}

Transil::Enumerator CofferWeb::UploadImage(VexilEngine::Texture2D* texture)
{
    Transil::Ref<VexilEngine::Texture2D> image(texture);
    return UploadRaw(image->EncodeToPNG());
}

Transil::Enumerator CofferWeb::DownloadFilenames()
{
    return Send(String(m_Settings->filenameData.fullString), "getfilenames", nullptr, nullptr);
}

Transil::Enumerator CofferWeb::Download()
{
    return Send(String(m_Settings->filenameData.fullString), "download",
                m_Settings->filenameData.HasTag() ? "tag" : "file", nullptr);
}

Transil::Enumerator CofferWeb::Delete()
{
    return Send(String(m_Settings->filenameData.fullString), "delete",
                m_Settings->filenameData.HasTag() ? "tag" : "file", nullptr);
}

Transil::Array<uint8_t>* CofferWeb::get_data()
{
    if (m_Request == nullptr)
        Transil::ThrowNullReference();
    Transil::Array<uint8_t>* bytes = g_Service.bytes(m_Request);
    return bytes != nullptr ? bytes : Transil::Array<uint8_t>::New(0);
}

Transil::String* CofferWeb::get_text()
{
    Transil::Array<uint8_t>* bytes = get_data();
    return Transil::String::New(reinterpret_cast<const char*>(bytes->Data()), static_cast<size_t>(bytes->Length()));
}

std::vector<std::string> CofferWeb::GetFilenames()
{
    std::vector<std::string> names;
    std::string text = get_text()->ToUtf8();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

Transil::Array<uint8_t>* CofferWeb::Downloaded()
{
    if (m_Busy)
        CofferLogError(kBusy);
    Transil::Array<uint8_t>* bytes = get_data();
    if (bytes->Length() == 0)
        CofferLogError(kNoData);
    return bytes;
}

Transil::Array<uint8_t>* CofferWeb::LoadRaw() { return Downloaded(); }

void CofferWeb::SaveToFile(Transil::String* identifier)
{
    Transil::Array<uint8_t>* bytes = Downloaded();
    Coffer::Delete(identifier);
    Coffer::SaveRaw(bytes, identifier);
}

}  // namespace Packages
