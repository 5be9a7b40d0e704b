// Fuzz target of what URL loading reads from outside: the input's first line as a URL (scripts give URLs),
// the rest as response head lines from a server, and the challenge method of the head read.
#include "Platform/iOS/Internal/ResponseHead.h"
#include "Platform/iOS/URL.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t end = input.find('\n');
    iOS::URL url = iOS::URL::WithString(input.substr(0, end));
    if (url.IsValid() && url.AbsoluteString() != input.substr(0, end))
        std::abort();
    if (url.Port() && (*url.Port() < 0 || *url.Port() > 65535))
        std::abort();
    iOS::ResponseHeadReader reader;
    size_t position = end == std::string::npos ? input.size() : end + 1;
    while (position < input.size()) {
        size_t next = input.find('\n', position);
        size_t stop = next == std::string::npos ? input.size() : next + 1;
        reader.ReadLine(input.data() + position, stop - position);
        position = stop;
    }
    if (reader.Status() != 0 && (reader.Status() < 100 || reader.Status() > 999))
        std::abort();
    for (const auto& field : reader.Fields()) {
        if (field.first.empty() || field.first.find(':') != std::string::npos)
            std::abort();
    }
    iOS::AuthenticationMethodForChallenge(reader.Fields());
    return 0;
}
