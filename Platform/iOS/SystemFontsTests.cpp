/*
 * Checks the two memory outcomes: a real font yields its one face, while null data and a forged
 * collection are refused, logged and leave no faces.
 */
#include "Platform/iOS/SystemFonts.h"

#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace iOS {
namespace {

TEST(SystemFonts, FacesReadFromMemoryAsFromTheFileAndDamageIsRefused)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::vector<FontFaceInfo> faces;
    ASSERT_TRUE(ReadFontFacesFromMemory(bytes.data(), bytes.size(), faces));
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].family, "DejaVu Sans");
    EXPECT_EQ(faces[0].styleFlags, 1);

    Testing::LogRecorder log;
    // The vector still holds the face read above, so the emptiness check at the end shows that a
    // refusal clears old results.
    EXPECT_FALSE(ReadFontFacesFromMemory(nullptr, 0, faces));
    // A collection header claiming a million faces.
    const uint8_t collection[] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0x0F, 0x42, 0x40, 0, 0, 0, 0};
    // The count bytes 00 0F 42 40 read big-endian as 1,000,000, against a limit of 256.
    EXPECT_FALSE(ReadFontFacesFromMemory(collection, sizeof(collection), faces));
    EXPECT_TRUE(faces.empty());
    EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
}  // namespace iOS
