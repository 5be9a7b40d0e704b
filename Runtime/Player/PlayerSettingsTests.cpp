/*
 * Checks the player settings against a second, hand-written statement of their stored form, once
 * as bytes and once as a type tree listing. FillDistinct supplies recognisable values,
 * ExpectedNativeForm and ExpectedTypeTree spell out the layout, and the tests compare these with
 * what Transfer reads, writes and declares. Further tests cover value repairs, data of an older
 * layout, reference remapping, cursor set-up and the small queries. The fixture replaces the
 * texture class and the device query, so no graphics code is needed. A change to the order of
 * fields in Transfer needs the same change in both expected forms.
 */
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/ManagerClassTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"

#include <gtest/gtest.h>

namespace PlayerSettingsTestsFile {

namespace {

using namespace SettingsTest;

// A stand-in of the texture class the cursor names, under the texture's class ID.
OBJECT_TEST_PLAIN_CLASS(CursorTexture, Object)
VEXIL_IMPLEMENT_OBJECT_CLASS(CursorTexture, 28, false)

bool s_DeviceExists = false;
// The hook takes a plain function, so the answer comes from a global that a test can flip midway
// to make the device appear.
bool DeviceExists() { return s_DeviceExists; }

class PlayerSettingsTest : public SettingsTestBase {
protected:
    void SetUp() override
    {
        // The texture class gets its callbacks before the shared set-up runs, so that anything the
        // set-up does with class callbacks can include it.
        SetClassLifecycleCallbacks(CursorTexture::GetClassIDStatic(), &CursorTexture::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SettingsTestBase::SetUp();
        // The flag is a global and keeps its value between tests; clearing it here stops one
        // test's device from leaking into the next.
        s_DeviceExists = false;
        SetPlayerGfxDeviceHooks({.isGfxDevice = &DeviceExists});
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the hooks installed last go first, then the shared state.
        ResetPlayerHooks();
        SettingsTestBase::TearDown();
    }
};

// Every field away from its default, with values the repairs keep.
void FillDistinct(PlayerSettings& s)
{
    s.companyName = "Company";
    // The length is the point: the text has to survive a string that does not fit the inline
    // storage, next to short ones such as the one-letter project ID.
    s.productName = "A product name longer than the inline buffer";
    s.cloudProjectId = "c";
    s.bundleIdentifier = "org.example.game";
    s.bundleVersion = "2.10";
    s.defaultScreenWidth = 1280;
    s.defaultScreenHeight = 720;
    s.defaultScreenWidthWeb = 800;
    s.defaultScreenHeightWeb = 450;
    s.displayResolutionDialog = 2;
    s.defaultIsFullScreen = false;
    s.defaultIsNativeResolution = false;
    // Neighbouring switches differ, so two of them exchanged in Transfer would change the bytes.
    s.m_SupportedAspectRatios = {false, true, false, true, false};
    // 3 is outside the old numbering that Transfer rewrites (1 and 2), so it comes back as it went
    // in.
    s.targetResolution = 3;
    s.use32BitDisplayBuffer = false;
    s.disableDepthAndStencilBuffers = true;
    s.runInBackground = true;
    s.visibleInBackground = true;
    s.captureSingleScreen = true;
    s.resizableWindow = true;
    s.forceSingleInstance = true;
    // Three different numbers in adjacent integers, so a mix-up between the fullscreen modes
    // shows.
    s.macFullscreenMode = 5;
    s.d3d9FullscreenMode = 6;
    s.d3d11FullscreenMode = 7;
    // Differs from the splash screen's 77, which lets the reference walk test tell the two texture
    // fields apart by value.
    s.defaultCursor.instanceID = 4242;
    // Both numbers are exact in binary floating point, so they can be compared for equality; the
    // negative one covers the sign bit.
    s.cursorHotspot = Vector2f(1.5f, -2.25f);
    s.defaultScreenOrientation = 3;
    // The four rotation flags alternate, again so that exchanged neighbours are noticed.
    s.allowedAutorotateToPortrait = false;
    s.allowedAutorotateToPortraitUpsideDown = true;
    s.allowedAutorotateToLandscapeRight = false;
    s.allowedAutorotateToLandscapeLeft = true;
    s.useOSAutorotation = false;
    s.m_RenderingPath = 2;
    s.m_MobileRenderingPath = 3;
    s.m_ActiveColorSpace = 1;
    s.m_MTRendering = false;
    s.m_MobileMTRendering = true;
    s.m_UseDX11 = false;
    s.m_Stereoscopic3D = true;
    s.gpuSkinning = true;
    // Not 0, which Transfer would turn into -1.
    s.targetGlesGraphics = 3;
    s.targetIOSGraphics = 2;
    s.videoMemoryForVertexBuffers = 64;
    s.iosShowActivityIndicatorOnLoading = 1;
    s.iosAppInBackgroundBehavior = 1;
    s.accelerometerFrequency = 30;
    s.overrideIPodMusic = true;
    s.prepareIOSForRecording = true;
    s.targetDevice = 1;
    s.submitAnalytics = false;
    s.usePlayerLog = false;
    s.bakeCollisionMeshes = true;
    // A positive and a negative instance ID, so sign handling is covered as well as the element
    // count.
    s.preloadedAssets = {PPtr<Object>::FromInstanceID(10), PPtr<Object>::FromInstanceID(-12)};
    s.AndroidProfiler = true;
    s.androidShowActivityIndicatorOnLoading = 2;
    s.xboxPIXTextureCapture = true;
    s.xboxEnableAvatar = true;
    s.xboxEnableKinect = true;
    s.xboxEnableKinectAutoTracking = true;
    s.xboxEnableFitness = true;
    // The top and bottom bits are set: a byte order mistake would move them.
    s.xboxSpeechDB = 0x80000001u;
    s.xboxEnableHeadOrientation = true;
    s.xboxEnableGuest = true;
    s.xboxOneResolution = 9;
    s.xboxOneDisableKinectGpuReservation = true;
    s.ps3SplashScreen.instanceID = 77;
    s.psp2PowerMode = 4;
    s.psp2AcquireBGM = false;
    s.metroEnableIndependentInputSource = true;
    s.metroEnableLowLatencyPresentationAPI = true;
}

// The native form, built from the fields in stored order; the reserved bytes hold `reserved`.
std::vector<UInt8> ExpectedNativeForm(const PlayerSettings& s, bool swapped, UInt8 reserved)
{
    // Spells out the fields a second time, independently of Transfer, so an accidental reorder
    // there shows up as different bytes. When swapped is set, the same calls produce the other
    // byte order.
    ByteBuilder b(swapped);
    // Align pads to a multiple of four, as AlignTo4 does in Transfer: this bool occupies four
    // bytes in all.
    b.Bool(s.AndroidProfiler).Align();
    b.Int(s.defaultScreenOrientation).Int(s.targetDevice).Int(s.targetGlesGraphics).Int(s.targetIOSGraphics);
    b.Int(s.targetResolution).Int(s.accelerometerFrequency).Align();
    b.String(s.companyName.c_str()).String(s.productName.c_str()).String(s.cloudProjectId.c_str());
    b.Reference(s.defaultCursor.instanceID).Float(s.cursorHotspot.x).Float(s.cursorHotspot.y);
    // Callers pass 0 for what a write produces, or another value to show that reads ignore it.
    b.Byte(reserved).Align();
    b.Int(s.defaultScreenWidth).Int(s.defaultScreenHeight).Int(s.defaultScreenWidthWeb).Int(s.defaultScreenHeightWeb);
    b.Int(s.m_RenderingPath).Int(s.m_MobileRenderingPath).Int(s.m_ActiveColorSpace);
    b.Bool(s.m_MTRendering).Bool(s.m_MobileMTRendering).Bool(s.m_UseDX11).Bool(s.m_Stereoscopic3D).Align();
    b.Int(s.iosShowActivityIndicatorOnLoading).Int(s.androidShowActivityIndicatorOnLoading);
    b.Int(s.iosAppInBackgroundBehavior).Int(s.displayResolutionDialog);
    b.Bool(s.allowedAutorotateToPortrait).Bool(s.allowedAutorotateToPortraitUpsideDown);
    b.Bool(s.allowedAutorotateToLandscapeRight).Bool(s.allowedAutorotateToLandscapeLeft);
    // Seven bools, then one byte of padding.
    b.Bool(s.useOSAutorotation).Bool(s.use32BitDisplayBuffer).Bool(s.disableDepthAndStencilBuffers).Align();
    b.Bool(s.defaultIsFullScreen).Bool(s.defaultIsNativeResolution).Bool(s.runInBackground);
    b.Bool(s.captureSingleScreen).Bool(s.overrideIPodMusic).Bool(s.prepareIOSForRecording).Bool(s.submitAnalytics);
    b.Bool(s.usePlayerLog).Bool(s.bakeCollisionMeshes).Bool(s.forceSingleInstance).Bool(s.resizableWindow);
    // Unlike the first reserved byte, this one has no Align after it: it is the twelfth byte of
    // its group, and the bools below follow directly.
    b.Byte(reserved);
    b.Bool(s.gpuSkinning).Bool(s.xboxPIXTextureCapture).Bool(s.xboxEnableAvatar).Bool(s.xboxEnableKinect);
    b.Bool(s.xboxEnableKinectAutoTracking).Bool(s.xboxEnableFitness).Bool(s.visibleInBackground).Align();
    b.Int(s.macFullscreenMode).Int(s.d3d9FullscreenMode).Int(s.d3d11FullscreenMode).Align();
    b.UInt(s.xboxSpeechDB).Bool(s.xboxEnableHeadOrientation).Bool(s.xboxEnableGuest).Align();
    b.Int(s.xboxOneResolution).Align();
    b.Reference(s.ps3SplashScreen.instanceID).Int(s.videoMemoryForVertexBuffers).Int(s.psp2PowerMode);
    b.Bool(s.psp2AcquireBGM).Align();
    const AspectRatios& a = s.m_SupportedAspectRatios;
    // The five switches go in the order 4:3, 5:4, 16:10, 16:9, Others; with the padding they take
    // eight bytes.
    b.Bool(a.aspect4by3).Bool(a.aspect5by4).Bool(a.aspect16by10).Bool(a.aspect16by9).Bool(a.others).Align();
    b.String(s.bundleIdentifier.c_str()).String(s.bundleVersion.c_str());
    // The element count comes first, so an empty list is stored as just a 0.
    b.Int(SInt32(s.preloadedAssets.size()));
    for (const PPtr<Object>& asset : s.preloadedAssets)
        b.Reference(asset.GetInstanceID());
    b.Bool(s.metroEnableIndependentInputSource).Bool(s.metroEnableLowLatencyPresentationAPI);
    b.Bool(s.xboxOneDisableKinectGpuReservation).Align();
    return b.Get();
}

std::vector<std::string> ExpectedTypeTree()
{
    // Each line gives depth, type and name, then any marks: version, meta flags, alignment. An
    // alignment mark belongs to the field in front of an AlignTo4 call, even where no padding
    // bytes result.
    std::vector<std::string> t;
    auto add = [&t](const char* line) { t.push_back(line); };
    // A reference is three nodes: the typed parent, then a file ID and a 64-bit path ID one level
    // deeper. For a reference at depth 1 the two parts are at depth 2.
    auto reference = [&t](const char* type, const char* name, int depth) {
        t.push_back(std::to_string(depth) + " " + type + " " + name);
        t.push_back(std::to_string(depth + 1) + " int m_FileID meta=0x1");
        t.push_back(std::to_string(depth + 1) + " SInt64 m_PathID meta=0x1");
    };
    // The version is the one Transfer declares, PlayerSettings::kVersion, so raising that constant
    // changes this line.
    add("0 PlayerSettings Base v6");
    add("1 bool AndroidProfiler align");
    add("1 int defaultScreenOrientation");
    add("1 int targetDevice");
    add("1 int targetGlesGraphics");
    add("1 int targetIOSGraphics");
    add("1 int targetResolution");
    add("1 int accelerometerFrequency align");
    AppendStringNodes(t, 1, "companyName");
    AppendStringNodes(t, 1, "productName");
    AppendStringNodes(t, 1, "cloudProjectId");
    reference("PPtr<Texture2D>", "defaultCursor", 1);
    // The flags given for the hotspot appear on the vector and on both of its floats.
    add("1 Vector2f cursorHotspot meta=0x200000");
    add("2 float x meta=0x200000");
    add("2 float y meta=0x200000");
    // Each reserved byte is a node: a walk by the tree finds the later fields where the bytes put them.
    add("1 UInt8 reserved align");
    for (const char* name :
         {"defaultScreenWidth", "defaultScreenHeight", "defaultScreenWidthWeb", "defaultScreenHeightWeb",
          "m_RenderingPath", "m_MobileRenderingPath", "m_ActiveColorSpace"})
        t.push_back(std::string("1 int ") + name);
    add("1 bool m_MTRendering");
    add("1 bool m_MobileMTRendering");
    add("1 bool m_UseDX11");
    add("1 bool m_Stereoscopic3D align");
    add("1 int iosShowActivityIndicatorOnLoading");
    add("1 int androidShowActivityIndicatorOnLoading");
    add("1 int iosAppInBackgroundBehavior");
    add("1 int displayResolutionDialog");
    for (const char* name :
         {"allowedAutorotateToPortrait", "allowedAutorotateToPortraitUpsideDown", "allowedAutorotateToLandscapeRight",
          "allowedAutorotateToLandscapeLeft", "useOSAutorotation", "use32BitDisplayBuffer"})
        t.push_back(std::string("1 bool ") + name);
    add("1 bool disableDepthAndStencilBuffers align");
    for (const char* name :
         {"defaultIsFullScreen", "defaultIsNativeResolution", "runInBackground", "captureSingleScreen",
          "Override IPod Music", "Prepare IOS For Recording", "submitAnalytics", "usePlayerLog", "bakeCollisionMeshes",
          "forceSingleInstance", "resizableWindow"})
        t.push_back(std::string("1 bool ") + name);
    // No alignment mark here, because Transfer goes straight on to gpuSkinning.
    add("1 UInt8 reserved");
    for (const char* name : {"gpuSkinning", "xboxPIXTextureCapture", "xboxEnableAvatar", "xboxEnableKinect",
                             "xboxEnableKinectAutoTracking", "xboxEnableFitness"})
        t.push_back(std::string("1 bool ") + name);
    add("1 bool visibleInBackground align");
    add("1 int macFullscreenMode");
    add("1 int d3d9FullscreenMode");
    add("1 int d3d11FullscreenMode align");
    add("1 unsigned int xboxSpeechDB");
    add("1 bool xboxEnableHeadOrientation");
    add("1 bool xboxEnableGuest align");
    add("1 int xboxOneResolution align");
    reference("PPtr<Texture2D>", "ps3SplashScreen", 1);
    add("1 int videoMemoryForVertexBuffers");
    add("1 int psp2PowerMode");
    add("1 bool psp2AcquireBGM align");
    // The mark sits on the struct's own node, not on its last switch, because the align call comes
    // after the whole struct.
    add("1 AspectRatios m_SupportedAspectRatios align");
    for (const char* name : {"4:3", "5:4", "16:10", "16:9", "Others"})
        t.push_back(std::string("2 bool ") + name);
    AppendStringNodes(t, 1, "bundleIdentifier");
    AppendStringNodes(t, 1, "bundleVersion");
    // A vector is a node around an Array, which holds the size and one description of an element.
    // The element is at depth 3, so its two ID parts are at depth 4.
    add("1 vector preloadedAssets");
    add("2 Array Array");
    add("3 int size");
    reference("PPtr<Object>", "data", 3);
    add("1 bool metroEnableIndependentInputSource");
    add("1 bool metroEnableLowLatencyPresentationAPI");
    add("1 bool xboxOneDisableKinectGpuReservation align");
    return t;
}

// Covers values from the constructor's list as well as members that start from their own
// initializers: the aspect switches, the cursor reference and the empty asset list.
TEST_F(PlayerSettingsTest, DefaultsOfAFreshObject)
{
    PlayerSettings& s = *Make<PlayerSettings>();
    EXPECT_EQ(s.bundleIdentifier, "com.Company.ProductName");
    EXPECT_EQ(s.bundleVersion, "1.0");
    EXPECT_TRUE(s.companyName.empty());
    EXPECT_EQ(s.defaultScreenWidth, 1024);
    EXPECT_EQ(s.defaultScreenHeight, 768);
    EXPECT_EQ(s.defaultScreenWidthWeb, 960);
    EXPECT_EQ(s.defaultScreenHeightWeb, 600);
    EXPECT_EQ(s.macFullscreenMode, 2);
    EXPECT_EQ(s.defaultScreenOrientation, 4);
    EXPECT_EQ(s.targetGlesGraphics, -1);
    EXPECT_EQ(s.targetIOSGraphics, -1);
    EXPECT_EQ(s.iosShowActivityIndicatorOnLoading, -1);
    EXPECT_EQ(s.androidShowActivityIndicatorOnLoading, -1);
    EXPECT_EQ(s.accelerometerFrequency, 60);
    EXPECT_EQ(s.targetDevice, 2);
    EXPECT_EQ(s.m_RenderingPath, 1);
    EXPECT_EQ(s.m_MobileRenderingPath, 1);
    EXPECT_FALSE(s.submitAnalytics);  // the hardware report is opt-in
    EXPECT_TRUE(s.usePlayerLog && s.psp2AcquireBGM && s.m_MTRendering && s.m_UseDX11);
    EXPECT_TRUE(s.m_SupportedAspectRatios.aspect4by3 && s.m_SupportedAspectRatios.others);
    EXPECT_TRUE(s.useOSAutorotation && s.allowedAutorotateToLandscapeLeft);
    EXPECT_FALSE(s.gpuSkinning || s.overrideIPodMusic || s.prepareIOSForRecording || s.AndroidProfiler);
    EXPECT_EQ(s.defaultCursor.instanceID, 0);
    EXPECT_EQ(s.cursorHotspot, Vector2f(0, 0));
    EXPECT_TRUE(s.preloadedAssets.empty());
}

TEST_F(PlayerSettingsTest, TypeTreeDeclaresEveryFieldInStoredOrder)
{
    PlayerSettings& s = *Make<PlayerSettings>();
    TypeTree tree;
    GenerateObjectTypeTree(s, tree, sizeof(PlayerSettings));
    // Stops the test if the listing fails fatally, so the path lookup below does not run on a tree
    // already known to be wrong.
    ASSERT_NO_FATAL_FAILURE(ExpectTypeTreeListing(tree, ExpectedTypeTree()));
    // The expected offset is the distance between the member's address and the object's. Had the
    // hotspot been declared through its temporary wrapper, the offset would come from an unrelated
    // address and fail here.
    EXPECT_EQ(tree.Root().FindByPath("cursorHotspot").FieldOffset(),
              SInt32(reinterpret_cast<char*>(&s.cursorHotspot) - reinterpret_cast<char*>(&s)));
}

TEST_F(PlayerSettingsTest, NativeFormIsTheStoredLayoutInBothByteOrders)
{
    PlayerSettings& source = *Make<PlayerSettings>();
    FillDistinct(source);
    const std::vector<UInt8> written = WriteObject(source);
    // Settles the write side first, so the loop below can use these bytes as its reference.
    EXPECT_EQ(written, ExpectedNativeForm(source, false, 0));

    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        // Reserved bytes of stored data are read past whatever they hold, and written as 0 again.
        const std::vector<UInt8> stored = ExpectedNativeForm(source, swapped, 0xAB);
        // A new object for each byte order, so nothing read in the first pass can make the second
        // one succeed.
        PlayerSettings& target = *Make<PlayerSettings>();
        // The transfer type is a template argument, so each byte order needs its own call.
        const SInt64 consumed = swapped ? ReadObject<SwappedBinaryReadTransfer>(target, stored)
                                        : ReadObject<BinaryReadTransfer>(target, stored);
        // The read must end exactly at the last byte; a missing or extra field in Transfer would
        // leave the count short or long.
        EXPECT_EQ(consumed, SInt64(stored.size()));
        // Writing the copy gives the source's bytes: every field came across.
        EXPECT_EQ(WriteObject(target), written);
        EXPECT_EQ(target.productName, source.productName);
        EXPECT_EQ(target.xboxSpeechDB, 0x80000001u);
        EXPECT_EQ(target.cursorHotspot, Vector2f(1.5f, -2.25f));
        EXPECT_EQ(target.preloadedAssets, source.preloadedAssets);
        // Read by the class's own type tree, as data of another layout is, the same bytes give the same object:
        // the tree places every field where the native form puts it (the reserved bytes are nodes of it).
        TypeTree tree;
        GenerateObjectTypeTree(target, tree, sizeof(PlayerSettings));
        PlayerSettings& byTree = *Make<PlayerSettings>();
        // The tree is generated from the class, not from the stored bytes; the flag tells the
        // reader that the data is in the other byte order.
        ReadObjectChecked(byTree, stored, tree, swapped ? UInt32(kSwapEndianess) : 0u);
        // Going back to bytes compares all stored fields at once, without listing them again.
        EXPECT_EQ(WriteObject(byTree), written);
    }
}

// Stored data of one "int" field.
struct OneIntField {
    // Value and name are both set at run time, so one struct can imitate a stored record of any
    // single integer field.
    SInt32 value;
    const char* name;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, name);
    }
};

// The repairs run after their field in every kind: reads, writes, the reference walk and the type tree.
TEST_F(PlayerSettingsTest, StoredValuesAreRepairedAfterEveryTransfer)
{
    // The pointer to member lets the same steps run on whichever field the row names.
    struct Case {
        SInt32 PlayerSettings::*field;
        const char* name;
        SInt32 stored;
        SInt32 expected;
    };
    // Each field has rows that are repaired and rows that must pass unchanged: for
    // targetResolution, 2 gives 0 and 1 gives 6, while 3 and 0 stay.
    const Case kCases[] = {
        {&PlayerSettings::targetGlesGraphics, "targetGlesGraphics", 0, -1},
        {&PlayerSettings::targetGlesGraphics, "targetGlesGraphics", 2, 2},
        {&PlayerSettings::targetIOSGraphics, "targetIOSGraphics", 9000, 4},
        {&PlayerSettings::targetIOSGraphics, "targetIOSGraphics", 3, 3},
        {&PlayerSettings::targetResolution, "targetResolution", 2, 0},
        {&PlayerSettings::targetResolution, "targetResolution", 1, 6},
        {&PlayerSettings::targetResolution, "targetResolution", 3, 3},
        {&PlayerSettings::targetResolution, "targetResolution", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        PlayerSettings& source = *Make<PlayerSettings>();
        source.*c.field = c.stored;
        // The source object is never transferred itself, so its field still holds the old value
        // and these bytes carry it unrepaired.
        const std::vector<UInt8> native = ExpectedNativeForm(source, false, 0);
        const std::vector<UInt8> swapped = ExpectedNativeForm(source, true, 0);

        PlayerSettings& nativeRead = *Make<PlayerSettings>();
        ReadObject<BinaryReadTransfer>(nativeRead, native);
        EXPECT_EQ(nativeRead.*c.field, c.expected);
        PlayerSettings& swappedRead = *Make<PlayerSettings>();
        ReadObject<SwappedBinaryReadTransfer>(swappedRead, swapped);
        EXPECT_EQ(swappedRead.*c.field, c.expected);

        // Stored data holding only this field.
        OneIntField record{c.stored, c.name};
        std::vector<UInt8> bytes;
        TypeTree tree;
        // The root is named after the settings class, so the record reads as settings data that
        // holds one field and lacks the rest.
        WriteRecord(record, "PlayerSettings", bytes, tree);
        PlayerSettings& checked = *Make<PlayerSettings>();
        // Here the field is found by its name in the tree, not by position, and the repair has to
        // happen all the same.
        ReadObjectChecked(checked, bytes, tree);
        EXPECT_EQ(checked.*c.field, c.expected);

        // The writer stores the value it found and leaves the repaired one in memory.
        PlayerSettings& written = *Make<PlayerSettings>();
        written.*c.field = c.stored;
        // For 9000 the bytes contain 9000, since the value goes out before the repair; the line
        // below finds 4 in memory.
        EXPECT_EQ(WriteObject(written), native);
        EXPECT_EQ(written.*c.field, c.expected);

        PlayerSettings& declared = *Make<PlayerSettings>();
        declared.*c.field = c.stored;
        TypeTree generated;
        // Generating a tree only describes the fields, yet it runs the same Transfer and so
        // changes the object too.
        GenerateObjectTypeTree(declared, generated, sizeof(PlayerSettings));
        EXPECT_EQ(declared.*c.field, c.expected);

        PlayerSettings& remapped = *Make<PlayerSettings>();
        remapped.*c.field = c.stored;
        PPtrRemapTransfer remap(0, true);
        // The reference walk is about object references, but it passes through the integer repairs
        // on the way.
        remapped.VirtualRedirectTransfer(remap);
        EXPECT_EQ(remapped.*c.field, c.expected);
    }
}

// The layout an older version wrote: renamed fields under their old names, and much of today's layout
// missing.
struct OldPlayerSettings {
    // These numbers differ from each other and from the defaults 960 and 600, so both a missed and
    // a crossed rename would be noticed.
    SInt32 defaultWebScreenWidth = 1111;
    SInt32 defaultWebScreenHeight = 2222;
    LabeledString iPhoneBundleIdentifier = "com.old.identifier";
    LabeledString iPhoneBundleVersion = "0.9";
    bool enableHWStatistics = false;
    SInt32 defaultScreenOrientation = 1;
    // Not renamed since: this checks that fields with unchanged names are still found beside the
    // renamed ones.
    Texture2DReference defaultCursor{31};
    std::vector<PPtr<Object>> preloadedAssets{PPtr<Object>::FromInstanceID(5)};
    AspectRatios m_SupportedAspectRatios{true, false, true, false, true};
    UInt32 xboxSpeechDB = 7;

    // The renames are registered under this type name, so the old record has to carry it for them
    // to apply.
    static const char* GetTypeString() { return "PlayerSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // An older number than the current class declares. The current Transfer does not branch on
        // the version; old data is matched by field name.
        transfer.DeclareVersion(3);
        // This bool now comes first, far from where submitAnalytics stands in today's order, so
        // the read cannot succeed by position.
        transfer.Transfer(enableHWStatistics, "enableHWStatistics");
        transfer.AlignTo4();
        transfer.Transfer(defaultWebScreenWidth, "defaultWebScreenWidth");
        transfer.Transfer(defaultWebScreenHeight, "defaultWebScreenHeight");
        transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
        transfer.Transfer(iPhoneBundleVersion, "iPhoneBundleVersion");
        transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
        transfer.Transfer(defaultCursor, "defaultCursor");
        transfer.Transfer(preloadedAssets, "preloadedAssets");
        transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
        transfer.AlignTo4();
        transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    }
};

TEST_F(PlayerSettingsTest, CheckedReadFindsOldNamesAndKeepsDefaultsOfMissingFields)
{
    OldPlayerSettings old;
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        std::vector<UInt8> bytes;
        TypeTree tree;
        // Produces the bytes and the matching tree together; the tree stays valid for the swapped
        // pass because both forms have the same layout.
        WriteRecord(old, "PlayerSettings", bytes, tree);
        if (swapped) {
            // The same record in the other byte order: every 32-bit value reversed in place.
            ByteBuilder b(true);
            b.Bool(old.enableHWStatistics).Align().Int(old.defaultWebScreenWidth).Int(old.defaultWebScreenHeight);
            b.String(old.iPhoneBundleIdentifier.c_str()).String(old.iPhoneBundleVersion.c_str());
            // Cursor reference 31, then a list with a count of 1 and its single reference 5.
            b.Int(old.defaultScreenOrientation).Reference(31).Int(1).Reference(5);
            // The five switches repeat the record's true, false, true, false, true, followed by
            // padding to eight bytes.
            b.Bool(true).Bool(false).Bool(true).Bool(false).Bool(true).Align().UInt(old.xboxSpeechDB);
            // Catches a field forgotten in the hand-built copy before the read can fail in a less
            // obvious way.
            ASSERT_EQ(b.Get().size(), bytes.size());
            bytes = b.Get();
        }
        PlayerSettings& s = *Make<PlayerSettings>();
        LogCapture log;
        ReadObjectChecked(s, bytes, tree, swapped ? UInt32(kSwapEndianess) : 0u);
        // Old names and absent fields are an expected situation and must not produce any log
        // output.
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(s.defaultScreenWidthWeb, 1111);
        EXPECT_EQ(s.defaultScreenHeightWeb, 2222);
        EXPECT_EQ(s.bundleIdentifier, "com.old.identifier");
        EXPECT_EQ(s.bundleVersion, "0.9");
        EXPECT_FALSE(s.submitAnalytics);
        EXPECT_EQ(s.defaultScreenOrientation, 1);
        EXPECT_EQ(s.defaultCursor.instanceID, 31);
        ASSERT_EQ(s.preloadedAssets.size(), 1u);
        EXPECT_EQ(s.preloadedAssets[0].GetInstanceID(), 5);
        EXPECT_FALSE(s.m_SupportedAspectRatios.aspect5by4);
        EXPECT_TRUE(s.m_SupportedAspectRatios.others);
        EXPECT_EQ(s.xboxSpeechDB, 7u);
        // Not stored: the constructor's values stay.
        EXPECT_EQ(s.accelerometerFrequency, 60);
        // The record holds only the web player's size, so the standalone width has to stay at its
        // default and not pick up 1111.
        EXPECT_EQ(s.defaultScreenWidth, 1024);
        EXPECT_EQ(s.targetDevice, 2);
        EXPECT_TRUE(s.psp2AcquireBGM);
        EXPECT_EQ(s.cursorHotspot, Vector2f(0, 0));
    }
}

TEST_F(PlayerSettingsTest, CheckedReadWithoutRenamesLeavesRenamedFieldsAlone)
{
    // Removes the names that class initialization registered, so enableHWStatistics and the other
    // old names no longer lead to a current field.
    FieldRenameRegistry::Get().Clear();
    OldPlayerSettings old;
    std::vector<UInt8> bytes;
    TypeTree tree;
    WriteRecord(old, "PlayerSettings", bytes, tree);
    PlayerSettings& s = *Make<PlayerSettings>();
    s.submitAnalytics = true;  // unlike the stored old field
    ReadObjectChecked(s, bytes, tree);
    // 1111 is in the data but is not found under the new name, so the constructor's value remains.
    EXPECT_EQ(s.defaultScreenWidthWeb, 960);
    EXPECT_EQ(s.bundleIdentifier, "com.Company.ProductName");
    EXPECT_TRUE(s.submitAnalytics);
    EXPECT_EQ(s.defaultScreenOrientation, 1);  // not renamed: read
}

TEST_F(PlayerSettingsTest, ReferenceWalkVisitsAndRemapsTheThreeReferenceFields)
{
    // Records each ID in the order of the walk and answers with the ID plus 1000, so a remapped
    // reference shows which one it was: -12 becomes 988.
    struct Offset : GenerateIDFunctor {
        std::vector<SInt32> visited;
        SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32) override
        {
            visited.push_back(oldInstanceID);
            return oldInstanceID + 1000;
        }
    };
    PlayerSettings& s = *Make<PlayerSettings>();
    FillDistinct(s);
    Offset functor;
    // The second argument turns write-back on: the functor's answers are stored in the object.
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    s.VirtualRedirectTransfer(remap);
    // The order follows Transfer: the cursor, the splash screen, then the preloaded assets from
    // first to last.
    EXPECT_EQ(functor.visited, (std::vector<SInt32>{4242, 77, 10, -12}));
    EXPECT_EQ(s.defaultCursor.instanceID, 5242);
    EXPECT_EQ(s.ps3SplashScreen.instanceID, 1077);
    EXPECT_EQ(s.preloadedAssets[0].GetInstanceID(), 1010);
    EXPECT_EQ(s.preloadedAssets[1].GetInstanceID(), 988);

    // Without write-back the references stay.
    PPtrRemapTransfer collect(0, false);
    collect.SetGenerateIDFunctor(&functor);
    s.VirtualRedirectTransfer(collect);
    // The ID stays at 5242; with write-back it would have become 6242.
    EXPECT_EQ(s.defaultCursor.instanceID, 5242);
}

TEST_F(PlayerSettingsTest, CheckConsistencyClampsRenderingPathAndColorSpace)
{
    struct Case {
        SInt32 renderingPath, colorSpace, expectedPath, expectedSpace;
    };
    // The rows cover values above both ranges, below both, at the upper ends, at the lower ends,
    // and a path inside its range.
    const Case kCases[] = {{7, 5, 3, 1}, {-2, -1, 0, 0}, {3, 1, 3, 1}, {0, 0, 0, 0}, {2, 1, 2, 1}};
    PlayerSettings& s = *Make<PlayerSettings>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.renderingPath) + "/" + std::to_string(c.colorSpace));
        s.m_RenderingPath = c.renderingPath;
        s.m_ActiveColorSpace = c.colorSpace;
        LogCapture log;
        s.CheckConsistency();
        // Clamping is silent, so a bad stored value leaves no message to search for.
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(s.m_RenderingPath, c.expectedPath);
        EXPECT_EQ(s.m_ActiveColorSpace, c.expectedSpace);
    }
}

TEST_F(PlayerSettingsTest, ColorSpaceIsGammaUntilTheGraphicsLayerSupportsLinear)
{
    // Without settings the engine-wide answer is "uninitialised".
    EXPECT_EQ(GetActiveColorSpace(), kUninitializedColorSpace);
    PlayerSettings& s = *Make<PlayerSettings>();
    // The engine-wide query looks in slot 0, so it sees this object only from here on.
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, &s);
    s.m_ActiveColorSpace = 1;
    // The settings ask for linear, but the capability flag is still clear, so both queries answer
    // gamma.
    EXPECT_EQ(s.GetColorSpace(), 0);
    EXPECT_EQ(GetActiveColorSpace(), 0);
    // Only the flag changes here; the settings object is untouched, yet both answers move to 1.
    SetGraphicsSupportsLinearColorSpace(true);
    EXPECT_EQ(s.GetColorSpace(), 1);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    s.m_ActiveColorSpace = 0;
    // Support alone does not select linear: a stored gamma choice is kept.
    EXPECT_EQ(GetActiveColorSpace(), 0);
}

TEST_F(PlayerSettingsTest, AutoRotationFlagsByOrientationIndex)
{
    PlayerSettings& s = *Make<PlayerSettings>();
    s.allowedAutorotateToPortrait = true;
    s.allowedAutorotateToPortraitUpsideDown = false;
    s.allowedAutorotateToLandscapeRight = false;
    s.allowedAutorotateToLandscapeLeft = true;
    // Ordered by index: portrait, upside down, landscape right, landscape left.
    const bool kExpected[] = {true, false, false, true};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetAutoRotationAllowed(i), kExpected[i]) << i;
    // Indices 1 and 2 were both false above and could have been exchanged unnoticed; raising just
    // this flag tells them apart.
    s.allowedAutorotateToPortraitUpsideDown = true;
    EXPECT_TRUE(s.GetAutoRotationAllowed(1));

    // 4 is the first index past the end, and 0xFFFFFFFF is what -1 becomes when converted to
    // unsigned.
    for (unsigned index : {4u, 100u, 0xFFFFFFFFu}) {
        // A new capture for each index, so the count below means one message per call and not one
        // for the whole loop.
        LogCapture log;
        EXPECT_FALSE(s.GetAutoRotationAllowed(index));
        const std::string text = log.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(text, "orientation out of range"), 1) << index;
    }
}

TEST_F(PlayerSettingsTest, RenderingAPIsAllowedByTargetIOSGraphics)
{
    struct Case {
        SInt32 target;
        bool gles2, gles3, metal;
    };
    // The target acts as an upper limit: 3 admits API numbers 2 and 3 and refuses 4. -1 admits all
    // three.
    const Case kCases[] = {
        {-1, true, true, true}, {2, true, false, false}, {3, true, true, false}, {4, true, true, true}};
    PlayerSettings& s = *Make<PlayerSettings>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.target);
        s.targetIOSGraphics = c.target;
        EXPECT_EQ(s.IsRenderingAPIAllowed(2), c.gles2);
        EXPECT_EQ(s.IsRenderingAPIAllowed(3), c.gles3);
        EXPECT_EQ(s.IsRenderingAPIAllowed(4), c.metal);
    }
}

TEST_F(PlayerSettingsTest, AudioSessionChoice)
{
    struct Case {
        bool overrideMusic, prepareRecording;
        int category;
        bool mixes;
    };
    // All four combinations. The last row shows that the two answers are decided separately:
    // recording wins the category, while overriding the music still turns mixing off.
    const Case kCases[] = {
        {false, false, 1, true}, {true, false, 2, false}, {false, true, 4, true}, {true, true, 4, false}};
    PlayerSettings& s = *Make<PlayerSettings>();
    for (const Case& c : kCases) {
        s.overrideIPodMusic = c.overrideMusic;
        s.prepareIOSForRecording = c.prepareRecording;
        EXPECT_EQ(GetIOSAudioSessionCategory(s), c.category);
        EXPECT_EQ(GetIOSAudioSessionMixesWithOthers(s), c.mixes);
    }
}

TEST_F(PlayerSettingsTest, AwakeSetsTheDefaultCursorOnlyOutsideLoadsAndWithADevice)
{
    CursorTexture* texture = Make<CursorTexture>();
    PlayerSettings& s = *Make<PlayerSettings>();
    s.defaultCursor.instanceID = texture->GetInstanceID();
    s.cursorHotspot = Vector2f(3.f, 4.f);

    s.AwakeFromLoad(1);  // no device yet
    // No record at all means that the cursor code was never reached, which differs from a record
    // that exists without being set.
    EXPECT_EQ(GetDefaultCursorRecord(), nullptr);
    s_DeviceExists = true;
    // The device is present now, so the mode alone keeps the cursor from being set; 3 is the mode
    // of a load from a file.
    for (int mode : {0, 3, 4, 8})
        s.AwakeFromLoad(mode);
    EXPECT_EQ(GetDefaultCursorRecord(), nullptr);

    s.AwakeFromLoad(2);
    const DefaultCursorRecord* record = GetDefaultCursorRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isSet);
    EXPECT_EQ(record->defaults.textureInstanceID, texture->GetInstanceID());
    // One call fills both the default and the current cursor, so the texture must appear in each.
    EXPECT_EQ(record->current.textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(record->defaults.hotSpotX, 3.f);
    EXPECT_EQ(record->current.hotSpotY, 4.f);
}

TEST_F(PlayerSettingsTest, NullOrForeignCursorTextureCreatesTheStateUnchanged)
{
    PlayerSettings& s = *Make<PlayerSettings>();
    s_DeviceExists = true;
    // The reference is still 0. With a device and mode 1 the call goes through, so the record is
    // created but stays unset.
    s.AwakeFromLoad(1);
    const DefaultCursorRecord* record = GetDefaultCursorRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isSet);
    EXPECT_EQ(record->defaults.textureInstanceID, 0);

    // A reference to an object that is not a texture sets nothing either.
    s.defaultCursor.instanceID = Make<PlayerSettings>()->GetInstanceID();
    s.AwakeFromLoad(1);
    EXPECT_FALSE(GetDefaultCursorRecord()->isSet);
}

TEST_F(PlayerSettingsTest, PostInitializeSetsTheCursorWithoutDeviceTestWhenSettingsExist)
{
    RunClassPostInitializeCallbacks();  // no settings: nothing happens
    EXPECT_EQ(GetDefaultCursorRecord(), nullptr);

    CursorTexture* texture = Make<CursorTexture>();
    PlayerSettings& s = *Make<PlayerSettings>();
    s.defaultCursor.instanceID = texture->GetInstanceID();
    // The callback finds the settings through slot 0, so creating the object is not enough; it has
    // to be installed there first.
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, &s);
    // The device flag is still false from the set-up, and the cursor is set nevertheless.
    RunClassPostInitializeCallbacks();
    ASSERT_NE(GetDefaultCursorRecord(), nullptr);
    EXPECT_EQ(GetDefaultCursorRecord()->defaults.textureInstanceID, texture->GetInstanceID());
}

TEST_F(PlayerSettingsTest, ClassRegistrationAndAccessors)
{
    // The number 129 and the class name are what lookups and stored data go by, so a change to
    // either has to fail here.
    ASSERT_NO_FATAL_FAILURE(PlayerTest::ExpectGlobalManagerClass(129, "PlayerSettings"));
    EXPECT_STREQ(ClassIDToName(6), "GlobalGameManager");

    struct Rename {
        const char* oldName;
        const char* newName;
    };
    const Rename kRenames[] = {{"defaultWebScreenWidth", "defaultScreenWidthWeb"},
                               {"defaultWebScreenHeight", "defaultScreenHeightWeb"},
                               {"iPhoneBundleIdentifier", "bundleIdentifier"},
                               {"iPhoneBundleVersion", "bundleVersion"},
                               {"enableHWStatistics", "submitAnalytics"}};
    for (const Rename& r : kRenames) {
        // The registry is asked by the current name and returns the set of old names accepted for
        // it.
        const FieldRenameRegistry::NameSet* names = FieldRenameRegistry::Get().Find("PlayerSettings", r.newName);
        ASSERT_NE(names, nullptr) << r.newName;
        EXPECT_EQ(names->count(r.oldName), 1u) << r.newName;
    }

    // Checked before anything is put into slot 0, where the pointer form must answer null.
    EXPECT_EQ(GetPlayerSettingsPtr(), nullptr);
    PlayerSettings* s = Make<PlayerSettings>();
    EXPECT_EQ(s->GetClassID(), 129);
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, s);
    EXPECT_EQ(GetPlayerSettingsPtr(), s);
    // With the slot filled, the reference form must yield the same object, not a copy.
    EXPECT_EQ(&GetPlayerSettings(), s);
    s->m_MobileRenderingPath = 2;
    // The write above went through the local pointer, so reading 2 through the accessor shows that
    // both see one object.
    EXPECT_EQ(GetPlayerSettings().GetMobileRenderingPath(), 2);
}

}  // namespace

}  // namespace PlayerSettingsTestsFile
