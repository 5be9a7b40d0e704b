// Web requests behind script WWW objects: the engine's reference-counted request (Runtime/Objects/WWW.h), made
// through the platform's request maker, one reference held by the script object until it is destroyed.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/ScriptingAPI/WebRequestAPI.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"

#include <cstring>

namespace VexilEngine::Bindings {

namespace {

::WWW& Request(VexilEngine::WWW* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    if (self->m_Ptr == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return *static_cast<::WWW*>(self->m_Ptr);
}

// Whether scripts may read the request's data: a cached request's is its asset bundle's alone (logged), and one
// without a valid cross-domain policy raises SecurityException.
bool DataAccessible(::WWW& request)
{
    VEXIL_FAIL_IF_V(request.IsCachedRequest(), false,
                    "WWWCached data can only be accessed using the assetBundle property!");
    if (!request.HasValidCrossDomainPolicy())
        Transil::Raise<Transil::SecurityException>("No valid crossdomain policy available to allow access");
    return true;
}

}  // namespace

// Headers pair up from the start; an odd last element is dropped and a repeated name keeps its last value.
void WWW_InitWWW(VexilEngine::WWW* self, Transil::String* url, Transil::ArrayBase* postData,
                 Transil::ArrayBase* headers)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    ::WWW::WWWHeaders fields;
    if (headers != nullptr) {
        auto* texts = static_cast<Transil::Array<Transil::String*>*>(headers);
        for (int32_t i = 0; i + 1 < texts->Length(); i += 2)
            fields[ToUtf8(texts->Data()[i])] = ToUtf8(texts->Data()[i + 1]);
    }
    const std::string address = ToUtf8(url);
    auto* body = static_cast<Transil::Array<uint8_t>*>(postData);
    ::WWW* request = CreateWWW(address.c_str(), body != nullptr ? body->Data() : nullptr,
                               body != nullptr ? body->Length() : -1, fields, false, false, 0, 0, 0);
    // A script object that already had a request (a constructor run twice) gives the older one up.
    if (auto* older = static_cast<::WWW*>(self->m_Ptr))
        older->Release();
    self->m_Ptr = request;
}

// The pointer is taken out of the handle first, so a second destroy finds nothing.
void WWW_DestroyWWW(VexilEngine::WWW* self, int32_t cancel)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    auto* request = static_cast<::WWW*>(self->m_Ptr);
    self->m_Ptr = nullptr;
    if (request == nullptr)
        return;
    if (cancel != 0)
        request->Cancel();
    request->Release();
}

int32_t WWW_get_isDone(VexilEngine::WWW* self) { return Request(self).IsDone() ? 1 : 0; }

Transil::ArrayBase* WWW_get_bytes(VexilEngine::WWW* self)
{
    ::WWW& request = Request(self);
    if (!DataAccessible(request))
        return nullptr;
    if (request.GetError() == nullptr && !request.IsDone())
        return Transil::Array<uint8_t>::New(0);
    request.LockPartialData();
    const UInt8* data = request.GetPartialData();
    const SInt32 size = data != nullptr ? request.GetPartialSize() : 0;
    auto* bytes = Transil::Array<uint8_t>::New(size > 0 ? size : 0);
    if (size > 0)
        std::memcpy(bytes->Data(), data, size_t(size));
    request.UnlockPartialData();
    return bytes;
}

VexilEngine::AudioClip* WWW_GetAudioClipInternal(VexilEngine::WWW* self, int32_t threeD, int32_t stream,
                                                 int32_t compressed, int32_t audioType)
{
    ::WWW& request = Request(self);
    if (!DataAccessible(request))
        return nullptr;
    AudioModule* audio = GetAudioModuleInterface();
    if (audio == nullptr)
        return nullptr;
    (void)threeD;  // clips have no 3D flag of their own: a source's pan level decides
    return WrapperOf<VexilEngine::AudioClip>(
        audio->CreateAudioClipFromWWW(request, stream != 0, compressed != 0, audioType));
}

Transil::String* WWW_get_error(VexilEngine::WWW* self)
{
    const char* error = Request(self).GetError();
    return error != nullptr ? ToScriptString(error) : nullptr;
}

float WWW_get_progress(VexilEngine::WWW* self) { return Request(self).GetProgress(); }

Transil::String* WWW_get_responseHeadersString(VexilEngine::WWW* self)
{
    return ToScriptString(Request(self).GetResponseHeaders().c_str());
}

}  // namespace VexilEngine::Bindings
