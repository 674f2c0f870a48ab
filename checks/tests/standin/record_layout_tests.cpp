// The host's records as the host lays them out. The stand-in builds them from the module's own
// declarations, so a field moved there would move in the stand-in too and every other test would
// still pass: here each field's offset and width and each record's size are stated apart from
// those declarations, and checked against the bytes the stand-in and the module write.
#include <cstdint>
#include <cstring>
#include <vector>

#include "checks/tests/support/module_fixture.h"

namespace {

struct FieldPlace {
    const char* record;
    const char* field;
    size_t offset;
    size_t width;
    size_t recordSize;
    void (*mark)(uint8_t* record); // sets every byte of the field, reached by its name
};

#define FIELD(Record, name, offset, width)                                                         \
    FieldPlace {                                                                                   \
#Record, #name, offset, width, sizeof(Record), [](uint8_t* record) {                       \
            auto& field = reinterpret_cast<Record*>(record)->name;                                 \
            std::memset(&field, 0xff, sizeof field);                                               \
        }       \
    }

const FieldPlace kFields[] = {
    FIELD(RunHeader, displayHandle, 0, 4),
    FIELD(RunHeader, fontServices, 8, 4),
    FIELD(RunHeader, applicationOffset, 16, 4),
    FIELD(RunHeader, playerCount, 28, 1),
    FIELD(RunHeader, originX, 152, 2),
    FIELD(RunHeader, originY, 154, 2),
    FIELD(RunHeader, GetParameter, 800, 4),
    FIELD(RunHeader, EnterModal, 812, 4),
    FIELD(RunHeader, LeaveModal, 816, 4),
    FIELD(RunHeader, UndrawObject, 820, 4),
    FIELD(RunHeader, RedrawObject, 832, 4),
    FIELD(RunHeader, hostContext, 1098, 4),
    FIELD(ApplicationRecord, sectionText, 706, 304),
    FIELD(ApplicationRecord, playerScores, 1010, 16),
    FIELD(HostContext, editorWindow, 20, 4),
    FIELD(HostContext, ShowHelp, 580, 4),
    FIELD(HostContext, providerPresent, 584, 4),
    FIELD(HostContext, StorageRead, 608, 4),
    FIELD(HostContext, StorageWrite, 616, 4),
    FIELD(ObjectInfoRecord, editStructureOffset, 36, 2),
    FIELD(CreationRecord, x, 8, 2),
    FIELD(CreationRecord, y, 10, 2),
    FIELD(EditorDrawContext, fontServices, 4, 4),
    FIELD(EditorDrawContext, displayHandle, 12, 4),
    FIELD(ObjectSizeRecord, width, 4, 2),
    FIELD(ObjectSizeRecord, height, 6, 2),
    FIELD(RunObject, runHeader, 6, 4),
    FIELD(RunObject, objectInfo, 56, 4),
    FIELD(RunObject, x, 62, 2),
    FIELD(RunObject, y, 66, 2),
    FIELD(RunObject, width, 72, 2),
    FIELD(RunObject, height, 74, 2),
    FIELD(RunObject, hostFlags, 98, 2),
    FIELD(RunObject, visible, 248, 2),
    FIELD(RunObject, count, 250, 2),
    FIELD(RunObject, nameLength, 252, 2),
    FIELD(RunObject, options, 254, 2),
    FIELD(RunObject, font, 256, 50),
    FIELD(RunObject, colour, 306, 4),
    FIELD(RunObject, styleText, 310, 40),
    FIELD(RunObject, reserved, 350, 900),
    FIELD(RunObject, fontHandle, 1250, 2),
    FIELD(FontRequest, one, 10, 2),
    FIELD(FontRequest, font, 14, 50),
    FIELD(FontRequest, styleText, 64, 32),
    FIELD(FontRequest, two, 98, 2),
    FIELD(FontRequest, last, 102, 2),
    FIELD(EventInfo, code, 0, 2),
    FIELD(EventInfo, flags, 2, 2),
    FIELD(EventInfo, parameterKinds, 4, 4),
    FIELD(EventInfo, titleIds, 8, 4),
    FIELD(RunObjectInfos, conditionRoutines, 0, 4),
    FIELD(RunObjectInfos, actionRoutines, 4, 4),
    FIELD(RunObjectInfos, expressionRoutines, 8, 4),
    FIELD(RunObjectInfos, conditionCount, 12, 2),
    FIELD(RunObjectInfos, actionCount, 14, 2),
    FIELD(RunObjectInfos, expressionCount, 16, 2),
    FIELD(RunObjectInfos, editStructureSize, 18, 2),
    FIELD(RunObjectInfos, objectFlags, 20, 2),
    FIELD(RunObjectInfos, hostOwned22, 22, 2),
    FIELD(RunObjectInfos, value24, 24, 2),
    FIELD(RunObjectInfos, identifier, 26, 4),
    FIELD(RunObjectInfos, value30, 30, 2),
    FIELD(HostFont, height, 0, 2),
    FIELD(HostFont, width, 2, 2),
    FIELD(HostFont, weight, 8, 2),
    FIELD(HostFont, italic, 10, 1),
    FIELD(HostFont, charSet, 13, 1),
    FIELD(HostFont, pitchAndFamily, 17, 1),
    FIELD(HostFont, faceName, 18, 32),
    FIELD(EditStructure, hostHeader, 0, 8),
    FIELD(EditStructure, count, 8, 2),
    FIELD(EditStructure, nameLength, 10, 2),
    FIELD(EditStructure, options, 12, 2),
    FIELD(EditStructure, font, 14, 50),
    FIELD(EditStructure, colour, 64, 4),
    FIELD(EditStructure, styleText, 68, 40),
    FIELD(EditStructure, defaultNames, 108, 820),
    FIELD(EditStructure, defaultScores, 928, 80),
    FIELD(EditStructure, width, 1008, 2),
    FIELD(EditStructure, height, 1010, 2),
    FIELD(EditStructure, reserved, 1012, 8),
};

#undef FIELD

struct RecordSize {
    const char* record;
    size_t declared;
    size_t host;
};

const RecordSize kSizes[] = {
    {"RunHeader", sizeof(RunHeader), 1102},
    {"ApplicationRecord", sizeof(ApplicationRecord), 1026},
    {"HostContext", sizeof(HostContext), 620},
    {"ObjectInfoRecord", sizeof(ObjectInfoRecord), 38},
    {"CreationRecord", sizeof(CreationRecord), 12},
    {"EditorDrawContext", sizeof(EditorDrawContext), 16},
    {"ObjectSizeRecord", sizeof(ObjectSizeRecord), 8},
    {"RunObject", sizeof(RunObject), 1252},
    {"FontRequest", sizeof(FontRequest), 104},
    {"EventInfo", sizeof(EventInfo), 12},
    {"RunObjectInfos", sizeof(RunObjectInfos), 32},
    {"HostFont", sizeof(HostFont), 50},
    {"EditStructure", sizeof(EditStructure), 1020},
};

TEST(RecordLayoutTest, EveryRecordHasTheHostsSize) {
    for (const RecordSize& size : kSizes) {
        EXPECT_EQ(size.declared, size.host) << size.record;
    }
}

// Each field, written by its name into a record of zeros, covers exactly its bytes.
TEST(RecordLayoutTest, EveryFieldSitsAtTheHostsOffsetWithTheHostsWidth) {
    for (const FieldPlace& place : kFields) {
        std::vector<uint8_t> record(place.recordSize, 0);
        place.mark(record.data());
        size_t first = record.size();
        size_t marked = 0;
        for (size_t i = 0; i < record.size(); ++i) {
            if (record[i] != 0) {
                first = std::min(first, i);
                ++marked;
            }
        }
        EXPECT_EQ(first, place.offset) << place.record << "::" << place.field;
        EXPECT_EQ(marked, place.width) << place.record << "::" << place.field;
    }
}

uint32_t Read32(const void* record, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}
uint16_t Read16(const void* record, size_t offset) {
    uint16_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

class BuiltRecordTest : public ModuleTest {};

// What the stand-in's host puts into its records, read back at the host's offsets.
TEST_F(BuiltRecordTest, TheStandInsRecordsHoldItsValuesAtTheHostsOffsets) {
    host.SetPlayers(3, 0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u);
    host.SetSection("Layout");
    const uint8_t* header = reinterpret_cast<const uint8_t*>(host.header);
    EXPECT_EQ(Read32(header, 0), host.displayHandle);
    EXPECT_EQ(Read32(header, 8), host.fontServices);
    EXPECT_EQ(header[28], 3u);
    const uint8_t* application = header + Read32(header, 16);
    EXPECT_EQ(reinterpret_cast<const void*>(application), static_cast<void*>(host.application));
    EXPECT_STREQ(reinterpret_cast<const char*>(application + 706), "Layout");
    EXPECT_EQ(Read32(application, 1010), 0x11111111u);
    EXPECT_EQ(Read32(application, 1014), 0x22222222u);
    EXPECT_EQ(Read32(application, 1018), 0x33333333u);
    EXPECT_EQ(Read32(application, 1022), 0x44444444u);
    for (const size_t routine : {800u, 812u, 816u, 820u, 832u}) {
        EXPECT_NE(Read32(header, routine), 0u) << "the header's routine at " << routine;
    }
    const uint8_t* context = reinterpret_cast<const uint8_t*>(Read32(header, 1098));
    EXPECT_EQ(reinterpret_cast<const void*>(context), static_cast<void*>(host.context));
    for (const size_t routine : {580u, 608u, 616u}) {
        EXPECT_NE(Read32(context, routine), 0u) << "the context's routine at " << routine;
    }
    const uint8_t* info = reinterpret_cast<const uint8_t*>(host.objectInfo);
    EXPECT_EQ(reinterpret_cast<const void*>(info + Read16(info, 36)),
              static_cast<void*>(host.settings));

    RunObject* object = host.NewObject();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(object);
    EXPECT_EQ(Read32(bytes, 6), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(header)));
    EXPECT_EQ(Read32(bytes, 56), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info)));
}

// What CreateRunObject copies from the settings into the module's part of the run-time record,
// read at the host's offsets of both.
TEST_F(BuiltRecordTest, CreateRunObjectCopiesTheSettingsToTheHostsOffsets) {
    uint8_t* settings = reinterpret_cast<uint8_t*>(host.settings);
    const int16_t count = 7, nameLength = 12;
    std::memcpy(settings + 8, &count, 2);
    std::memcpy(settings + 10, &nameLength, 2);
    const uint32_t colour = 0x00123456u;
    std::memcpy(settings + 64, &colour, 4);
    const int16_t width = 321, height = 123;
    std::memcpy(settings + 1008, &width, 2);
    std::memcpy(settings + 1010, &height, 2);
    uint8_t* creation = reinterpret_cast<uint8_t*>(&host.creation);
    const int16_t x = 40, y = 60;
    std::memcpy(creation + 8, &x, 2);
    std::memcpy(creation + 10, &y, 2);
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(object);
    EXPECT_EQ(Read16(bytes, 250), 7u);
    EXPECT_EQ(Read16(bytes, 252), 12u);
    EXPECT_EQ(Read32(bytes, 306), 0x00123456u);
    EXPECT_EQ(Read16(bytes, 72), 321u);
    EXPECT_EQ(Read16(bytes, 74), 123u);
    EXPECT_EQ(Read16(bytes, 62), 40u);
    EXPECT_EQ(Read16(bytes, 66), 60u);
    EXPECT_EQ(Destroy(object), 0u);
}

} // namespace
