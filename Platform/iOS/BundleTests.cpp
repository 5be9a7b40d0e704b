/*
 * Tests the main bundle against real files in a temporary folder, then images, the assertion
 * handler and transactions. The bundle reads Info.json at the first lookup and keeps the result,
 * so a test writes the file first and sets the bundle path again whenever it needs a fresh read.
 * Messages are checked through a log recorder, which has to exist before the lookup that causes
 * them.
 */
#include "Platform/iOS/Bundle.h"

#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/Image.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/Transaction.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <limits>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace iOS {
namespace {

// Bundle::Main is one object for the whole process, so each test points it at a folder of its own
// and puts the former path back afterwards.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folderTemplate[] = "/tmp/vexil-bundle-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        m_Folder = folderTemplate;
        // A copy, taken before the path is replaced; BundlePath returns a reference to the member
        // that the next line overwrites.
        m_Saved = Bundle::Main().BundlePath();
        Bundle::Main().SetBundlePath(m_Folder);
    }
    void TearDown() override
    {
        Bundle::Main().SetBundlePath(m_Saved);
        // Cleaning up is best effort: with an error code a failed removal neither throws nor fails
        // the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    void WriteFile(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. Binary mode keeps the image bytes unchanged.
        std::ofstream(m_Folder + "/" + name, std::ios::binary) << bytes;
    }
    std::string m_Folder;
    std::string m_Saved;
};

TEST_F(BundleTest, TheInfoDictionaryComesFromInfoJsonWithThePlatformsConversions)
{
    WriteFile("Info.json", R"({"UIStatusBarHidden": false, "Vexil_LoadingActivityIndicatorStyle": "2",
        "UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait", 3, "UIInterfaceOrientationLandscapeLeft"],
        "Count": 7.9, "Flag": "YES", "Zero": "0", "Name": "Vexil"})");
    // Created before the first lookup, because that is when the file is parsed and the warning
    // about the list is logged.
    Testing::LogRecorder log;
    const Bundle& bundle = Bundle::Main();
    ASSERT_NE(bundle.ObjectForInfoDictionaryKey("UIStatusBarHidden"), nullptr);
    EXPECT_FALSE(bundle.ObjectForInfoDictionaryKey("UIStatusBarHidden")->BoolValue());
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Vexil_LoadingActivityIndicatorStyle")->IntValue(), 2);
    const InfoValue* orientations = bundle.ObjectForInfoDictionaryKey("UISupportedInterfaceOrientations");
    ASSERT_NE(orientations, nullptr);
    EXPECT_EQ(orientations->kind, InfoValue::Kind::Array);
    // The number in the list is skipped, with a warning.
    EXPECT_EQ(orientations->strings,
              (std::vector<std::string>{"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}));
    EXPECT_TRUE(log.Contains("UISupportedInterfaceOrientations"));
    // The number 7.9 is cut to 7, not rounded to 8.
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Count")->IntValue(), 7);
    EXPECT_TRUE(bundle.ObjectForInfoDictionaryKey("Flag")->BoolValue());
    // The string "0" is false for its content: once its zeros are skipped no character is left to
    // judge.
    EXPECT_FALSE(bundle.ObjectForInfoDictionaryKey("Zero")->BoolValue());
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Name")->string, "Vexil");
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Absent"), nullptr);
}

TEST_F(BundleTest, AMissingOrMalformedInfoJsonIsAnEmptyDictionary)
{
    // This lookup finds no file and marks the empty dictionary as loaded. Writing the file alone
    // would therefore change nothing until the path is set again below.
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Name"), nullptr);
    Testing::LogRecorder log;
    // The object breaks off after a comma, so even the complete Name member before it must not be
    // kept.
    WriteFile("Info.json", R"({"Name": "Vexil",)");
    Bundle::Main().SetBundlePath(m_Folder);
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Name"), nullptr);
    EXPECT_TRUE(log.Contains("Info.json"));
}

// Numbers beyond int's range clamp instead of overflowing the conversion.
TEST_F(BundleTest, IntegerValuesClampToTheRangeOfInt)
{
    // The first three values take the numeric conversion and Text takes the one for strings. Long
    // shows that an ordinary integer needs the clamp too: 99999999999 is far above 2147483647.
    WriteFile("Info.json", R"({"Huge": 1e300, "Tiny": -1e300, "Long": 99999999999, "Text": "-99999999999"})");
    Bundle::Main().SetBundlePath(m_Folder);
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Huge")->IntValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Tiny")->IntValue(), std::numeric_limits<int>::min());
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Long")->IntValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Text")->IntValue(), std::numeric_limits<int>::min());
}

// An Info.json that is not a regular file, or too large, is refused without blocking or growing.
TEST_F(BundleTest, InfoJsonMustBeARegularFileOfBoundedSize)
{
    const std::string path = m_Folder + "/Info.json";
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // read would hang the test.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    Bundle::Main().SetBundlePath(m_Folder);
    {
        Testing::LogRecorder log;
        EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Name"), nullptr);
        EXPECT_TRUE(log.Contains("not a regular file"));
    }
    // The pipe has to go first, or WriteFile would open it instead of creating a regular file.
    unlink(path.c_str());
    // The value alone fills the limit of 1048576 bytes and the 12 characters around it push the
    // file past it. The JSON is well formed, so only the size can be the reason for the refusal.
    WriteFile("Info.json", "{\"Name\": \"" + std::string(Bundle::kMaxInfoBytes, 'x') + "\"}");
    Bundle::Main().SetBundlePath(m_Folder);
    Testing::LogRecorder log;
    EXPECT_EQ(Bundle::Main().ObjectForInfoDictionaryKey("Name"), nullptr);
    EXPECT_TRUE(log.Contains("too large"));
}

TEST_F(BundleTest, ResourcesAreFilesInTheBundleOnly)
{
    // The content is no image, which doesn't matter here: a resource lookup checks that the file
    // exists and never opens it.
    WriteFile("LaunchImage.png", "x");
    EXPECT_EQ(Bundle::Main().PathForResource("LaunchImage", "png"), m_Folder + "/LaunchImage.png");
    EXPECT_EQ(Bundle::Main().PathForResource("LaunchImage", "jpg"), "");
    EXPECT_EQ(Bundle::Main().PathForResource("", "png"), "");
    // An empty type adds no dot, so this name is tried as it stands and refused for its two dots;
    // the next one is refused for its leading slash.
    EXPECT_EQ(Bundle::Main().PathForResource("../etc/passwd", ""), "");
    EXPECT_EQ(Bundle::Main().PathForResource("/etc/passwd", ""), "");
}

TEST_F(BundleTest, ImagesReadTheirSizeAndRefuseWhatIsNotAPng)
{
    // A 1 x 1 RGBA PNG.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                                 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                                 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    WriteFile("one.png", std::string(reinterpret_cast<const char*>(png), sizeof(png)));
    std::string damaged(reinterpret_cast<const char*>(png), sizeof(png));
    damaged[20] ^= 0x40;  // the header's checksum no longer matches
    WriteFile("damaged.png", damaged);
    WriteFile("text.png", "not an image at all");

    std::shared_ptr<Image> image = Image::ImageWithContentsOfFile(m_Folder + "/one.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize().width, 1);
    EXPECT_EQ(image->GetSize().height, 1);
    // The view is given no frame and takes its size from the image.
    ImageView view(image);
    EXPECT_EQ(view.Frame().size.width, 1);

    Testing::LogRecorder log;
    for (const char* name : {"damaged.png", "text.png", "missing.png"}) {
        // Cleared for each file, so an error logged for one can't satisfy the check for the next.
        log.Clear();
        EXPECT_EQ(Image::ImageWithContentsOfFile(m_Folder + "/" + name), nullptr) << name;
        EXPECT_FALSE(log.Errors().empty()) << name;
    }
    log.Clear();
    // An empty path also gives null but logs nothing, unlike the missing file above.
    EXPECT_EQ(Image::ImageWithContentsOfFile(""), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// The handler is a plain function pointer and can't capture anything, so what it hears goes into a
// global, cleared at the start of the test.
std::vector<std::string> g_Raised;
void Record(const char* text) { g_Raised.push_back(text); }

TEST(AssertionHandler, AnInstalledHandlerHearsTheTextAndTheDefaultLogsAndReturns)
{
    g_Raised.clear();
    SetAssertionHandler(Record);
    RaiseAssertion("bad UIInterfaceOrientation provided");
    // A null text arrives as an empty string, so a handler such as Record may build a string from
    // it without a check.
    RaiseAssertion(nullptr);
    EXPECT_EQ(g_Raised, (std::vector<std::string>{"bad UIInterfaceOrientation provided", ""}));
    // Null brings the default handler back, which the rest of this test needs and which keeps
    // Record from staying installed for later tests.
    SetAssertionHandler(nullptr);
    // The callers go on after the call: the default must not end the process.
    Testing::LogRecorder log;
    RaiseAssertion("_window should be inited at this point");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Assertion failure: _window should be inited at this point"});
}

TEST(Transaction, CommitsPairWithBeginsAndASpareCommitIsIgnored)
{
    Transaction::Begin();
    Transaction::Begin();
    EXPECT_EQ(Transaction::Depth(), 2);
    Transaction::Commit();
    Transaction::Commit();
    // One commit more than there were begins: the depth stays at 0 and doesn't drop to -1, which
    // would throw off the next pair.
    Transaction::Commit();
    EXPECT_EQ(Transaction::Depth(), 0);
}

}  // namespace
}  // namespace iOS
