/*
 * Writes a hash as hex text and zeroes it, both over its 16 bytes.
 */
#include "Runtime/Foundation/Hash128.h"

#include "Runtime/Foundation/StringUtilities.h"

#include <cstring>

LabeledString Hash128ToString(const Hash128& hash) { return BytesToHexString(hash.bytes, sizeof hash.bytes); }

void ClearHash128(Hash128& hash) { std::memset(hash.bytes, 0, sizeof hash.bytes); }
