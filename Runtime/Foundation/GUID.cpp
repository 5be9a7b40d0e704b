/*
 * Fills a GUID from libuuid and prints its words as hex.
 */
#include "Runtime/Foundation/GUID.h"

#include <cstring>
#include <uuid/uuid.h>

void GenerateGUID(GUID& out)
{
    uuid_t uuid;
    uuid_generate(uuid);
    static_assert(sizeof(uuid) == sizeof(out.data), "a UUID is 16 bytes");
    // The bytes are copied in memory order, so the value of each word depends on the machine's
    // byte order.
    std::memcpy(out.data, uuid, sizeof(out.data));
}

LabeledString GUIDToString(const GUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    LabeledString text(32, '\0');
    for (int word = 0; word < 4; ++word)
        for (int digit = 0; digit < 8; ++digit)
            text[word * 8 + digit] = kDigits[(guid.data[word] >> (4 * digit)) & 0xF];
    return text;
}
