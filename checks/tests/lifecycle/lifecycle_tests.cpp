// The run-time object's life on the real score file and on the host's storage provider.
#include <vector>

#include "checks/tests/support/font_request_bytes.h"
#include "checks/tests/support/module_fixture.h"

namespace {

using LifecycleTest = ModuleTest;

// Keeps the order in which the calls were recorded, so that a test can check what came first.
std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const HostCall& call : RecordedCalls()) {
        names.push_back(call.name);
    }
    return names;
}

// Recorded arguments are 32-bit words, so a pointer is brought to the same form before it is
// compared with one.
uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

TEST_F(LifecycleTest, FixedResultEntryPointsChangeNothing) {
    EXPECT_EQ(module.Get<entry::GetRunObjectDataSize>()(0, 0), 1252u);
    // The size is the same whatever the arguments are, even for values that could not be valid
    // pointers.
    EXPECT_EQ(module.Get<entry::GetRunObjectDataSize>()(~0u, 7), 1252u);
    RunObject* object = host.NewObject();
    // Everything from byte 248 on gets a pattern that is not zero, so that a routine which clears
    // a field is noticed as well as one which sets it.
    std::memset(reinterpret_cast<uint8_t*>(object) + 248, 0x5a, sizeof(RunObject) - 248);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(object),
                                reinterpret_cast<uint8_t*>(object) + sizeof(RunObject));
    for (uint16_t ordinal :
         {entry::kReInitRunObject, entry::kPauseRunObject, entry::kContinueRunObject}) {
        EXPECT_EQ(module.Get<entry::ObjectOnly>(ordinal)(object), 0u) << ordinal;
    }
    EXPECT_EQ(std::memcmp(before.data(), object, sizeof(RunObject)), 0);
    // The three calls leave no trace on the host's side either.
    EXPECT_TRUE(RecordedCalls().empty());
}

// The settings all get values of their own, so that a field copied to the wrong place shows up.
// The negative height and x also show that signed values pass through unchanged, neither clamped
// nor widened wrongly.
TEST_F(LifecycleTest, CreationCopiesTheSettingsAndMakesTheFont) {
    EditStructure& settings = *host.settings;
    settings.count = 7;
    settings.nameLength = 12;
    settings.options = NameFirst | NamesOnly;
    settings.font.weight = 700;
    std::strcpy(settings.font.faceName, "Arial");
    settings.colour = 0x00123456;
    std::strcpy(settings.styleText, "Bold");
    settings.width = 321;
    settings.height = -5;
    host.creation.x = -40;
    host.creation.y = 300;
    RunObject* object = host.NewObject();
    object->x = 999; // the place comes from the creation record only

    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(object->x, -40);
    EXPECT_EQ(object->y, 300);
    EXPECT_EQ(object->width, 321);
    EXPECT_EQ(object->height, -5);
    EXPECT_EQ(object->visible, 1);
    EXPECT_EQ(object->count, 7);
    EXPECT_EQ(object->nameLength, 12);
    EXPECT_EQ(object->options, NameFirst | NamesOnly);
    EXPECT_EQ(std::memcmp(&object->font, &settings.font, sizeof(HostFont)), 0);
    EXPECT_EQ(object->colour, 0x00123456u);
    EXPECT_STREQ(object->styleText, "Bold");
    EXPECT_NE(object->fontHandle, 0);
    // One font entry is alive while the object lives; DestructionUndrawsReleasesTheFontThenSaves
    // expects the count to return to 0.
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 1u);

    const std::vector<HostCall> creates = RecordedCalls("HostCreateFont");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args[0], host.fontServices);
    EXPECT_EQ(creates[0].args[1], 0x101u);
    EXPECT_EQ(creates[0].args[3], 0u);
    EXPECT_EQ(creates[0].args[4], 0u);
    EXPECT_EQ(creates[0].blob, FontRequestBytes(&settings.font, "Bold"));
    // The font was made before the table was read.
    const std::vector<std::string> names = CallNames();
    EXPECT_EQ(names.front(), "HostCreateFont");
}

TEST_F(LifecycleTest, HideAtStartGivesAHiddenObjectThatIsNotUndrawn) {
    host.settings->options = HideAtStart;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(object->visible, 0);
    // Drops the calls made by the creation, so that what follows belongs to the destruction alone.
    ClearRecordedCalls();
    EXPECT_EQ(Destroy(object), 0u);
    // An object that is not visible has nothing on the display to undraw, but it owns a font all
    // the same, which must still be released.
    EXPECT_TRUE(RecordedCalls("UndrawObject").empty());
    EXPECT_EQ(RecordedCalls("HostDeleteFont").size(), 1u);
}

TEST_F(LifecycleTest, DestructionUndrawsReleasesTheFontThenSaves) {
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    // Taken before the destruction, so that the check below does not depend on what is left in the
    // object.
    const uint16_t handle = object->fontHandle;
    ClearRecordedCalls();
    EXPECT_EQ(Destroy(object), 0u);
    const std::vector<HostCall> calls = RecordedCalls();
    ASSERT_EQ(calls.size(), 2u); // the score file is not a host call
    EXPECT_EQ(calls[0].name, "UndrawObject");
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Address(object), 0, 0}));
    EXPECT_EQ(calls[1].name, "HostDeleteFont");
    EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{host.fontServices, handle}));
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 0u);
    // Slot 9 is written and slot 10 is not: the object saves its own 10 entries, numbered from 0.
    EXPECT_EQ(ReadStored("N9"), "Empty");
    EXPECT_EQ(ReadStored("S9"), "0");
    EXPECT_EQ(ReadStored("N10"), "<none>");
}

// A style text longer than the request's room is cut there, and the request's fixed tail stays;
// a record whose style text lacks its zero still gives the object a terminated text.
TEST_F(LifecycleTest, LongStyleTextsAreCutToTheirPlaces) {
    // Fills the whole field and leaves no room for a terminating zero, so the copy has to stop by
    // length.
    std::memset(host.settings->styleText, 'S', sizeof host.settings->styleText);
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(std::string(object->styleText), std::string(39, 'S'));
    const std::vector<HostCall> creates = RecordedCalls("HostCreateFont");
    ASSERT_EQ(creates.size(), 1u);
    const uint8_t* request = creates[0].blob.data();
    // The request's text starts at byte 64 and has 32 bytes of room: 31 letters and a zero at byte
    // 95. The tail checked next begins at 64 + 32 = 96.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request + 64)), std::string(31, 'S'));
    const uint8_t tail[8] = {0, 0, 2, 0, 0, 0, 255, 0};
    EXPECT_EQ(std::memcmp(request + 96, tail, sizeof tail), 0);
}

TEST_F(LifecycleTest, FirstRunTakesTheDefaultsAndTheFileKeepsCountEntries) {
    host.settings->count = 3;
    // The largest unsigned 32-bit score has to be written as 4294967295 and not as -1.
    host.settings->defaultScores[1] = 4294967295u;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    ASSERT_EQ(Destroy(object), 0u);
    const std::vector<std::string> expected = {"N0=Empty",      "S0=0",     "N1=Empty",
                                               "S1=4294967295", "N2=Empty", "S2=0"};
    // Comparing the section as a whole also shows that no fourth entry was written and that each
    // name stands directly before its score.
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
}

// Each stored text goes through load and save, so the file shows how it was read. A name is cut to
// 40 characters, "-1" wraps to 4294967295, and "  12abc" reads as 12, since leading spaces are
// skipped and the number ends at the first letter. Slot 2 has a score but no name, and only the
// name falls back to its default.
TEST_F(LifecycleTest, StoredEntriesComeBackAndKeysBeyondCountStay) {
    WriteStored("N0", "Ann");
    WriteStored("S0", "5000");
    WriteStored("N1", std::string(50, 'b').c_str());
    WriteStored("S1", "-1");
    WriteStored("S2", "  12abc");
    WriteStored("N3", "Dan");
    WriteStored("S3", "40");
    host.settings->count = 3;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    ASSERT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ReadStored("N0"), "Ann");
    EXPECT_EQ(ReadStored("S0"), "5000");
    EXPECT_EQ(ReadStored("N1"), std::string(40, 'b'));
    EXPECT_EQ(ReadStored("S1"), "4294967295");
    EXPECT_EQ(ReadStored("N2"), "Empty");
    EXPECT_EQ(ReadStored("S2"), "12");
    EXPECT_EQ(ReadStored("N3"), "Dan");
    EXPECT_EQ(ReadStored("S3"), "40");

    // A later object with a larger count reads the untouched slot 3 again.
    host.settings->count = 4;
    RunObject* second = host.NewObject();
    ASSERT_EQ(Create(second), 0u);
    // The key is changed after the table was loaded, so "Dan" can come back only from the table in
    // memory.
    WriteStored("N3", nullptr);
    ASSERT_EQ(Destroy(second), 0u);
    EXPECT_EQ(ReadStored("N3"), "Dan");
}

// A failed creation neither reloads the shared table nor, when the host destroys the object all
// the same, releases a font or overwrites what is stored.
TEST_F(LifecycleTest, FailedCreationCostsNoStoredScores) {
    WriteStored("N0", "Ann");
    WriteStored("S0", "5000");
    host.settings->count = 1;
    RunObject* live = host.NewObject();
    ASSERT_EQ(Create(live), 0u);

    // From here on the file and the table in memory differ, which makes visible any load or save
    // that should not happen: "Bob" is the file's name, "Ann" the table's.
    WriteStored("N0", "Bob");
    WriteStored("S0", "7000");
    StandinFailCreateFont(TRUE);
    RunObject* failed = host.NewObject();
    // Leaves a font handle that looks valid in the object. The failed creation must reset it to 0,
    // because destruction could not otherwise tell that there is no font to release.
    std::memset(reinterpret_cast<uint8_t*>(failed) + 248, 0xab, sizeof(RunObject) - 248);
    EXPECT_EQ(Create(failed), 0xffffu);
    StandinFailCreateFont(FALSE);
    EXPECT_EQ(failed->fontHandle, 0);
    ClearRecordedCalls();
    EXPECT_EQ(Destroy(failed), 0u);
    EXPECT_TRUE(RecordedCalls("HostDeleteFont").empty());
    // Still the file's own values: destroying the failed object did not save the table over them.
    EXPECT_EQ(ReadStored("N0"), "Bob");
    EXPECT_EQ(ReadStored("S0"), "7000");

    // The live object's table was not reloaded by the failed creation.
    ASSERT_EQ(Destroy(live), 0u);
    // The live object saves what it loaded at first. Had the failed creation read the file again,
    // "Bob" would stand here.
    EXPECT_EQ(ReadStored("N0"), "Ann");
    EXPECT_EQ(ReadStored("S0"), "5000");
}

// Both objects share one table, and each saves only as many slots as its own count. The second
// loads "Late" for both and on destruction writes slots 0 and 1, so N4 keeps "Other"; the first
// then writes slots 0 to 4 and replaces it with "Empty".
TEST_F(LifecycleTest, TwoObjectsEachWriteTheirOwnCountLastOneLast) {
    host.settings->count = 5;
    RunObject* first = host.NewObject();
    ASSERT_EQ(Create(first), 0u);
    WriteStored("N0", "Late");
    host.settings->count = 2;
    RunObject* second = host.NewObject();
    ASSERT_EQ(Create(second), 0u); // reloads the table for both
    WriteStored("N0", "Other");
    WriteStored("N4", "Other");
    ASSERT_EQ(Destroy(second), 0u);
    EXPECT_EQ(ReadStored("N0"), "Late");
    EXPECT_EQ(ReadStored("N4"), "Other");
    ASSERT_EQ(Destroy(first), 0u);
    EXPECT_EQ(ReadStored("N4"), "Empty");
}

TEST_F(LifecycleTest, ProviderTakesTheTableUnderItsOwnSection) {
    host.UseProvider(true);
    ProviderStore()["hisc/N0"] = "Prov";
    ProviderStore()["hisc/S0"] = "77";
    host.settings->count = 2;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    const std::vector<HostCall> reads = RecordedCalls("StorageRead");
    // Loading takes all 20 slots, a name and a score each, whatever the count is; saving takes
    // only the count, so 2 entries give the 4 writes below.
    ASSERT_EQ(reads.size(), 40u);
    EXPECT_EQ(reads[0].texts, (std::vector<std::string>{"hisc", "N0", "Empty"}));
    // Room for the 40 characters of a name and the terminating zero.
    EXPECT_EQ(reads[0].args[4], 41u);
    EXPECT_EQ(reads[1].texts, (std::vector<std::string>{"hisc", "S0", "0"}));
    EXPECT_EQ(reads[1].args[4], 33u);
    EXPECT_EQ(reads[39].texts[1], "S19");
    ClearRecordedCalls();
    ASSERT_EQ(Destroy(object), 0u);
    const std::vector<HostCall> writes = RecordedCalls("StorageWrite");
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].texts, (std::vector<std::string>{"hisc", "N0", "Prov"}));
    EXPECT_EQ(writes[1].texts, (std::vector<std::string>{"hisc", "S0", "77"}));
    EXPECT_EQ(writes[3].texts, (std::vector<std::string>{"hisc", "S1", "0"}));
    // With a provider present nothing may reach the score file, neither under the file's own
    // section nor under the provider's.
    EXPECT_TRUE(ScoreFileSection(section.c_str()).empty());
    EXPECT_TRUE(ScoreFileSection("hisc").empty());
}

// The provider is asked for afresh before every single read and write.
HostContext* switchingContext;
// The replacement is a plain function pointer and can carry no state, so the test shares these two
// globals with it and has to set both before it creates an object.
int switchingReads;
uint32_t __stdcall ReadThenWithdraw(const char* section, const char* key, const char* def,
                                    char* buffer, uint32_t size) {
    // The second read is still answered, but the provider is gone from the context before the
    // third.
    if (++switchingReads == 2) {
        switchingContext->providerPresent = 0;
    }
    // The answer names its key, as "PN0" for N0, which tells it apart from what the file holds. It
    // is far shorter than the buffer, and strncpy fills the rest with zeros, so the text is
    // terminated.
    std::strncpy(buffer, std::string("P").append(key).c_str(), size - 1);
    (void)section;
    (void)def;
    return 0;
}

TEST_F(LifecycleTest, ProviderPresenceIsTestedBeforeEveryRead) {
    WriteStored("N1", "FromFile");
    WriteStored("S1", "11");
    host.UseProvider(true);
    host.context->StorageRead = ReadThenWithdraw;
    switchingContext = host.context;
    switchingReads = 0;
    host.settings->count = 2;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    // N0 and S0 came from the provider, and the reads from N1 on went to the file. A presence
    // tested only once would have led to 40 calls here.
    EXPECT_EQ(switchingReads, 2);
    // Sends the save to the score file, where ReadStored can see what both sources supplied.
    host.UseProvider(false);
    ASSERT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ReadStored("N0"), "PN0");
    EXPECT_EQ(ReadStored("S0"), "0"); // "PS0" reads as 0
    EXPECT_EQ(ReadStored("N1"), "FromFile");
    EXPECT_EQ(ReadStored("S1"), "11");
}

// A name is outside input: one with line ends may not add a key or section to the file.
TEST_F(LifecycleTest, NamesWithLineEndsCannotAddKeysToTheFile) {
    host.UseProvider(true);
    ProviderStore()["hisc/N0"] = "Eve\r\n[Evil]\r\nS1=999";
    ProviderStore()["hisc/S0"] = "5";
    host.settings->count = 1;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    // The name is loaded from the provider but saved to the file, the place where line ends would
    // have a meaning.
    host.UseProvider(false);
    ASSERT_EQ(Destroy(object), 0u);
    // Each carriage return and each line feed becomes one space, hence the two spaces at each
    // break; the rest of the name is kept.
    const std::vector<std::string> expected = {"N0=Eve  [Evil]  S1=999", "S0=5"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
    EXPECT_TRUE(ScoreFileSection("Evil").empty());
}

TEST_F(LifecycleTest, InitializeClearsTheProvidersKeysOnly) {
    auto initialize = module.Get<entry::Initialize>();
    WriteStored("N0", "Keep");
    EXPECT_EQ(initialize(host.context, 0), 0u);
    // Without a provider there is nothing to clear, and the score file must not be touched in its
    // place.
    EXPECT_TRUE(RecordedCalls().empty());
    EXPECT_EQ(ReadStored("N0"), "Keep");

    host.UseProvider(true);
    ProviderStore()["hisc/N0"] = "Gone";
    EXPECT_EQ(initialize(host.context, 12345), 0u);
    const std::vector<HostCall> writes = RecordedCalls("StorageWrite");
    ASSERT_EQ(writes.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        // Names and scores alternate, slot by slot: i = 5 is odd and 5 / 2 is 2, so the key is S2.
        const std::string key = std::string(i % 2 == 0 ? "N" : "S") + std::to_string(i / 2);
        EXPECT_EQ(writes[i].texts[0], "hisc");
        EXPECT_EQ(writes[i].texts[1], key);
        // The value must be a null pointer, which removes the key; an empty text would leave the
        // key in the store with nothing in it.
        EXPECT_TRUE(writes[i].nullTexts[2]) << key;
    }
    EXPECT_TRUE(ProviderStore().empty());
    EXPECT_EQ(ReadStored("N0"), "Keep");
}

} // namespace
