// The records that the host and the module share, laid out byte for byte as the host reads them.
// Every field sits at a fixed offset; the checks below keep the compiler from moving any of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hiscore/host/stored_settings.h"

#if !defined(_WIN32) || !defined(_M_IX86) && !defined(__i386__)
#error "the host records describe a 32-bit Windows process"
#endif

#include <windows.h>

// Describes memory that the module and the host share through pointers. A RunObject leads to its
// RunHeader; from there a stored byte distance leads to the ApplicationRecord and a pointer to the
// HostContext, while the object's objectInfo leads by another distance to the EditStructure.
// One-byte packing lets fields lie where the compiler would not put them, such as the pointer at
// offset 6 of RunObject, and the unused arrays fill the gaps between named fields. Resizing one of
// them shifts the fields after it in that record.
static_assert(sizeof(void*) == 4, "the host passes 32-bit addresses");

// Declared ahead because the routine types need RunObject, and RunHeader and HostContext are
// pointed at before they are defined.
struct RunObject;
struct RunHeader;
struct HostContext;

// Routines whose addresses the host keeps in its records.
using ObjectRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t zero1, uint32_t zero2);
using GetParameterRoutine = int32_t(__stdcall*)(RunObject* object, uint32_t zero, uint32_t value);
using ShowHelpRoutine = uint32_t(__stdcall*)(const char* moduleFileName, uint32_t one1,
                                             uint32_t one2);
using StorageReadRoutine = uint32_t(__stdcall*)(const char* section, const char* key,
                                                const char* defaultText, char* buffer,
                                                uint32_t bufferSize);
using StorageWriteRoutine = uint32_t(__stdcall*)(const char* section, const char* key,
                                                 const char* value);

#pragma pack(push, 1)

// What the host builds for HostCreateFont.
struct FontRequest {
    uint8_t zero0[6];
    uint32_t zero6;
    uint16_t one; // kFontRequestWord10
    uint16_t zero12;
    HostFont font;
    // Eight bytes shorter than the styleText of RunObject and EditStructure, so a text from either
    // may have to be cut to fit.
    char styleText[32];
    uint16_t zero96;
    uint16_t two; // kFontRequestWord98
    uint16_t zero100;
    uint16_t last; // kFontRequestWord102
};
static_assert(offsetof(FontRequest, zero0) == 0);
static_assert(offsetof(FontRequest, zero6) == 6);
static_assert(offsetof(FontRequest, one) == 10);
static_assert(offsetof(FontRequest, zero12) == 12);
static_assert(offsetof(FontRequest, font) == 14);
static_assert(offsetof(FontRequest, styleText) == 64);
static_assert(offsetof(FontRequest, zero96) == 96);
static_assert(offsetof(FontRequest, two) == 98);
static_assert(offsetof(FontRequest, zero100) == 100);
static_assert(offsetof(FontRequest, last) == 102);
static_assert(sizeof(FontRequest) == 104);

struct RunHeader {
    uint32_t displayHandle;
    uint8_t unused4[4];
    uint32_t fontServices;
    uint8_t unused12[4];
    uint32_t applicationOffset;
    uint8_t unused20[8];
    // AskPlayerName compares a zero-based slot with this count: with 2 here, slots 0 and 1 may be
    // asked and slots 2 and 3 are passed over.
    uint8_t playerCount;
    uint8_t unused29[123];
    // Subtracted from the object's position to get the place on the display: an object at x 300
    // with an origin of 100 is drawn at 200.
    int16_t originX;
    int16_t originY;
    uint8_t unused156[644];
    // Turns the raw parameter of an expression into its value; HiscoreValue and HiscoreName call
    // it to get the position asked for.
    GetParameterRoutine GetParameter;
    uint8_t unused804[8];
    // Paired with LeaveModal around the name dialog in AskPlayerName. A path that leaves between
    // the two calls would skip the second one.
    ObjectRoutine EnterModal;
    ObjectRoutine LeaveModal;
    ObjectRoutine UndrawObject;
    uint8_t unused824[8];
    ObjectRoutine RedrawObject;
    uint8_t unused836[262];
    HostContext* hostContext;
};
static_assert(offsetof(RunHeader, displayHandle) == 0);
static_assert(offsetof(RunHeader, fontServices) == 8);
static_assert(offsetof(RunHeader, applicationOffset) == 16);
static_assert(offsetof(RunHeader, playerCount) == 28);
static_assert(offsetof(RunHeader, originX) == 152);
static_assert(offsetof(RunHeader, originY) == 154);
static_assert(offsetof(RunHeader, GetParameter) == 800);
static_assert(offsetof(RunHeader, EnterModal) == 812);
static_assert(offsetof(RunHeader, LeaveModal) == 816);
static_assert(offsetof(RunHeader, UndrawObject) == 820);
static_assert(offsetof(RunHeader, RedrawObject) == 832);
static_assert(offsetof(RunHeader, hostContext) == 1098);
static_assert(sizeof(RunHeader) == 1102);

// The players who have a score slot in the application's record.
constexpr int kPlayerScoreSlots = 4;

struct ApplicationRecord {
    uint8_t unused0[706];
    char sectionText[304];
    // Indexed from zero, so player 1 is slot 0. HandleRunObject passes the array by reference as
    // one of kPlayerCount elements, so the two constants must stay equal for that call to compile.
    // The host's values are read in place and can change while a dialog is open, which is why
    // AskPlayerName reads its slot again afterwards.
    uint32_t playerScores[kPlayerScoreSlots];
};
static_assert(offsetof(ApplicationRecord, sectionText) == 706);
static_assert(offsetof(ApplicationRecord, playerScores) == 1010);
static_assert(sizeof(ApplicationRecord) == 1026);

struct HostContext {
    uint8_t unused0[20];
    HWND editorWindow;
    uint8_t unused24[556];
    ShowHelpRoutine ShowHelp;
    uint32_t providerPresent;
    uint8_t unused588[20];
    StorageReadRoutine StorageRead;
    uint8_t unused612[4];
    StorageWriteRoutine StorageWrite;
};
static_assert(offsetof(HostContext, editorWindow) == 20);
static_assert(offsetof(HostContext, ShowHelp) == 580);
static_assert(offsetof(HostContext, providerPresent) == 584);
static_assert(offsetof(HostContext, StorageRead) == 608);
static_assert(offsetof(HostContext, StorageWrite) == 616);
static_assert(sizeof(HostContext) == 620);

struct ObjectInfoRecord {
    uint8_t unused0[36];
    // Counted in bytes from the start of this record, not from this field; 16 bits limit the
    // distance to 65535.
    uint16_t editStructureOffset;
};
static_assert(offsetof(ObjectInfoRecord, editStructureOffset) == 36);
static_assert(sizeof(ObjectInfoRecord) == 38);

struct CreationRecord {
    uint8_t unused0[8];
    int16_t x;
    int16_t y;
};
static_assert(offsetof(CreationRecord, x) == 8);
static_assert(offsetof(CreationRecord, y) == 10);
static_assert(sizeof(CreationRecord) == 12);

// The same two handles as in RunHeader but in the opposite order. Both are plain 32-bit numbers,
// so the compiler would not notice if they were swapped.
struct EditorDrawContext {
    uint8_t unused0[4];
    uint32_t fontServices;
    uint8_t unused8[4];
    uint32_t displayHandle;
};
static_assert(offsetof(EditorDrawContext, fontServices) == 4);
static_assert(offsetof(EditorDrawContext, displayHandle) == 12);
static_assert(sizeof(EditorDrawContext) == 16);

// What the editor hands to ModifyObject when the author resizes the object.
struct ObjectSizeRecord {
    uint8_t unused0[4];
    int16_t width;
    int16_t height;
};
static_assert(offsetof(ObjectSizeRecord, width) == 4);
static_assert(offsetof(ObjectSizeRecord, height) == 6);
static_assert(sizeof(ObjectSizeRecord) == 8);

// The run-time record: the host's 248-byte header, then the module's own fields.
struct RunObject {
    uint8_t unused0[6];
    RunHeader* runHeader;
    uint8_t unused10[46];
    ObjectInfoRecord* objectInfo;
    uint8_t unused60[2];
    // Signed, in the same coordinates as the header's origin. SetTablePosition takes it from the
    // high half of the packed place and y from the low half: 0x00640032 gives x 100 and y 50.
    int16_t x;
    uint8_t unused64[2];
    int16_t y;
    uint8_t unused68[4];
    int16_t width;
    int16_t height;
    uint8_t unused76[22];
    // Shared with the host, so the module sets its bit with OR and leaves the others as they are.
    uint16_t hostFlags;
    uint8_t unused100[148];
    // Only the value 1 counts as shown: DisplayRunObject and IsTableVisible both compare with 1,
    // so any other nonzero value is hidden too.
    uint16_t visible;
    // From here to the end of reserved the layout repeats EditStructure from its count up to its
    // width, 242 bytes further on: count lies at 8 there and at 250 here, colour at 64 and 306.
    // Moving a field in one record breaks the match.
    int16_t count;
    int16_t nameLength;
    // A set of OptionBits: 5 means HideAtStart and CheckAtStart together. HandleRunObject tests
    // CheckAtStart here.
    uint16_t options;
    HostFont font;
    uint32_t colour;
    char styleText[40];
    // As long as the default names and scores of EditStructure: 20 names of 41 bytes and 20 scores
    // of 4 bytes make 900.
    uint8_t reserved[900];
    // A handle of the host's font services, not a Windows HFONT. DisplayRunObject exchanges it for
    // one through HostGetFont at each visible draw, and draws nothing if that gives no font.
    uint16_t fontHandle;
};
static_assert(offsetof(RunObject, runHeader) == 6);
static_assert(offsetof(RunObject, objectInfo) == 56);
static_assert(offsetof(RunObject, x) == 62);
static_assert(offsetof(RunObject, y) == 66);
static_assert(offsetof(RunObject, width) == 72);
static_assert(offsetof(RunObject, height) == 74);
static_assert(offsetof(RunObject, hostFlags) == 98);
static_assert(offsetof(RunObject, visible) == 248);
static_assert(offsetof(RunObject, count) == 250);
static_assert(offsetof(RunObject, nameLength) == 252);
static_assert(offsetof(RunObject, options) == 254);
static_assert(offsetof(RunObject, font) == 256);
static_assert(offsetof(RunObject, colour) == 306);
static_assert(offsetof(RunObject, styleText) == 310);
static_assert(offsetof(RunObject, reserved) == 350);
static_assert(offsetof(RunObject, fontHandle) == 1250);
static_assert(sizeof(RunObject) == 1252);

constexpr uint32_t kRunObjectSize = sizeof(RunObject);
// Set in hostFlags by HiscoreName, whose 32-bit result is the address of a text; HiscoreValue,
// which gives a number, does not set it.
constexpr uint16_t kTextResultFlag = 0x8000;

// The parameters that an EventInfo entry has room for.
constexpr int kEventParameterCount = 2;

// One condition, action or expression as the event editor sees it.
struct EventInfo {
    // Equals the entry's index in its family's table, and so the index of its routine; infos and
    // routines must be reordered together.
    uint16_t code;
    uint16_t flags;
    // Unused places hold 0. An expression uses the first word only to say whether it takes a
    // parameter.
    uint16_t parameterKinds[kEventParameterCount];
    uint16_t titleIds[kEventParameterCount];
};
static_assert(offsetof(EventInfo, code) == 0);
static_assert(offsetof(EventInfo, flags) == 2);
static_assert(offsetof(EventInfo, parameterKinds) == 4);
static_assert(offsetof(EventInfo, titleIds) == 8);
static_assert(sizeof(EventInfo) == 12);

// Filled by GetRunObjectInfos, which writes each field except hostOwned22. The three tables have
// different routine types and so are passed as untyped addresses; the host has only the counts to
// tell it where each one ends.
struct RunObjectInfos {
    const void* conditionRoutines;
    const void* actionRoutines;
    const void* expressionRoutines;
    uint16_t conditionCount;
    uint16_t actionCount;
    uint16_t expressionCount;
    uint16_t editStructureSize;
    uint16_t objectFlags;
    uint16_t hostOwned22;
    uint16_t value24;
    uint32_t identifier;
    uint16_t value30;
};
static_assert(offsetof(RunObjectInfos, conditionRoutines) == 0);
static_assert(offsetof(RunObjectInfos, actionRoutines) == 4);
static_assert(offsetof(RunObjectInfos, expressionRoutines) == 8);
static_assert(offsetof(RunObjectInfos, conditionCount) == 12);
static_assert(offsetof(RunObjectInfos, actionCount) == 14);
static_assert(offsetof(RunObjectInfos, expressionCount) == 16);
static_assert(offsetof(RunObjectInfos, editStructureSize) == 18);
static_assert(offsetof(RunObjectInfos, objectFlags) == 20);
static_assert(offsetof(RunObjectInfos, hostOwned22) == 22);
static_assert(offsetof(RunObjectInfos, value24) == 24);
static_assert(offsetof(RunObjectInfos, identifier) == 26);
static_assert(offsetof(RunObjectInfos, value30) == 30);
static_assert(sizeof(RunObjectInfos) == 32);

#pragma pack(pop)

// The records reached through other records, at the distances that the host stores.
inline ApplicationRecord* ApplicationOf(RunHeader* header) {
    // The cast to bytes matters: added to a RunHeader pointer, the offset would be multiplied by
    // 1102. With the header at 0x500000 and an offset of 0x600, the record is at 0x500600.
    return reinterpret_cast<ApplicationRecord*>(reinterpret_cast<uint8_t*>(header) +
                                                header->applicationOffset);
}

inline EditStructure* EditStructureOf(ObjectInfoRecord* info) {
    // The result points into the host's own memory, so a write through it changes the stored
    // settings themselves.
    return reinterpret_cast<EditStructure*>(reinterpret_cast<uint8_t*>(info) +
                                            info->editStructureOffset);
}
