#pragma once
// CofferWeb stores and fetches save data on a web store: each request is an HTTPS POST of a form (the file name,
// tag, user name and password digest, then the operation's fields) run as a coroutine the caller starts. One
// object serves one request at a time: a request started while another runs is refused (logged, nothing sent).
// A transport error or a status outside 200-299 fails with the code "00"; a two-character answer "01" to "05" is
// the store's own failure; anything else is success. Requests go through CofferWebService, the engine's WWW by
// default (tests fill a fake).
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/CofferSettings.h"
#include "Packages/SaveFiles/CofferWriter.h"

#include "Runtime/ScriptingAPI/WebRequestAPI.h"

#include "Platform/Transil/Coroutine.h"

#include <string>
#include <vector>

namespace VexilEngine {
struct Texture2D;
}

namespace Packages {

// How CofferWeb reaches the network: start a POST and give back what the coroutine yields while it runs, then
// read its state. The default uses WWW.
struct CofferWebService {
    Transil::Object* (*start)(Transil::String* url, VexilEngine::WWWForm* form);
    bool (*isDone)(Transil::Object* request);
    Transil::Array<uint8_t>* (*bytes)(Transil::Object* request);
    Transil::String* (*error)(Transil::Object* request);  // null when there is none
    int32_t (*status)(Transil::Object* request);          // the HTTP status; 0 when unknown
};
void SetCofferWebService(const CofferWebService& service);
void ResetCofferWebService();

enum class CofferHashType : int32_t { MD5 = 0, None = 1 };

struct CofferWeb : Transil::Object {
    TRANSIL_CLASS(CofferWeb);
    TRANSIL_DECLARE_FIELD(bool, isDone);
    TRANSIL_DECLARE_FIELD(bool, isError);
    TRANSIL_DECLARE_FIELD(Transil::String*, error);
    TRANSIL_DECLARE_FIELD(Transil::String*, errorCode);
    TRANSIL_DECLARE_FIELD(int32_t, hashType);
    TRANSIL_DECLARE_FIELD(Transil::Object*, m_Request);
    TRANSIL_DECLARE_FIELD(Transil::Array<uint8_t>*, m_Data);
    TRANSIL_DECLARE_FIELD(bool, m_Busy);
    CofferSettings* m_Settings;  // native: holds no script references; freed by the finalizer

    static CofferWeb* New(Transil::String* identifier);
    static CofferWeb* New(Transil::String* identifier, const CofferSettings& settings);
    void Finalize();

    Transil::Enumerator UploadRaw(Transil::Array<uint8_t>* bytes);
    Transil::Enumerator UploadRaw(Transil::String* text);
    Transil::Enumerator UploadImage(VexilEngine::Texture2D* texture);
    // The bytes of a record holding the value under the settings' tag (written into memory).
    template <class F>
    Transil::Enumerator UploadRecord(F&& write)
    {
        CofferSettings settings = m_Settings->Clone();
        settings.saveLocation = SaveLocation::Memory;
        CofferWriter writer(settings);
        write(writer);
        writer.Save(false);
        return Send(String(m_Settings->filenameData.filePath), "upload", nullptr, writer.stream.storedBytes);
    }
    template <class T>
    Transil::Enumerator Upload(const T& value)
    {
        return UploadRecord([&](CofferWriter& w) { w.WriteValue(value, w.settings.tag()); });
    }
    Transil::Enumerator DownloadFilenames();
    Transil::Enumerator Download();
    Transil::Enumerator Delete();

    Transil::Array<uint8_t>* get_data();
    Transil::String* get_text();
    std::vector<std::string> GetFilenames();
    Transil::Array<uint8_t>* LoadRaw();
    template <class T>
    T Load(const std::string& tag)
    {
        CofferReader reader(Downloaded(), *m_Settings);
        return reader.Read<T>(tag);
    }
    template <class T>
    Transil::List<T>* LoadList(const std::string& tag)
    {
        CofferReader reader(Downloaded(), *m_Settings);
        return reader.ReadList<T>(tag);
    }
    // Replaces the local file with the downloaded bytes.
    void SaveToFile(Transil::String* identifier);

    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static std::string StringToMD5(const std::string& text);

private:
    static Transil::String* String(const std::string& text);
    Transil::Enumerator Send(Transil::String* url, const char* mode, const char* type, Transil::Array<uint8_t>* data);
    void CheckResponse();
    // The downloaded bytes, after the busy and no-data checks.
    Transil::Array<uint8_t>* Downloaded();
};

}  // namespace Packages
