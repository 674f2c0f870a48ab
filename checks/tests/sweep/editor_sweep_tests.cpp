// Every editor entry point with codes, menu ids, parameter numbers and buffer sizes out of
// range, into buffers and records that end against a no-access page.
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "checks/tests/support/editor_support.h"
#include "checks/tests/sweep/sweep_support.h"

namespace {

using namespace entry;
using EditorSweepTest = SweepTest;
SWEEP_PLACEMENTS(EditorSweepTest);

// One row drives every check for one kind of event. The uint16_t values are handed to module.Get,
// which is given the matching signature at each call. Menu ids run from firstItemId to firstItemId
// + eventCount - 1 and stand for codes 0 to eventCount - 1, so with the actions' 25000 and 10 the
// id 25009 means code 9 and 25010 means nothing.
struct Family {
    const char* name;
    uint16_t menu, codeFromMenu, infos, title, string;
    int firstItemId, eventCount;
};
// eventCount decides which codes the test calls known, so it must grow with the module's own
// events: a code at or above it is expected to have no infos and no text.
const Family kFamilies[] = {
    {"condition", kGetConditionMenu, kGetConditionCodeFromMenu, kGetConditionInfos,
     kGetConditionTitle, kGetConditionString, 26000, 2},
    {"action", kGetActionMenu, kGetActionCodeFromMenu, kGetActionInfos, kGetActionTitle,
     kGetActionString, 25000, 10},
    {"expression", kGetExpressionMenu, kGetExpressionCodeFromMenu, kGetExpressionInfos,
     kGetExpressionTitle, kGetExpressionString, 27000, 4},
};

// Judged by their low halves, INT_MIN and 0x10000 both mean code 0 and count as known, while
// 0xffffffff, 0xffff and 0x7fffffff all mean -1. The values around eventCount probe the last code
// and the first two beyond it.
std::vector<uint32_t> Codes(int eventCount) {
    return {static_cast<uint32_t>(INT_MIN),
            0xffffffffu,
            0,
            static_cast<uint32_t>(eventCount - 1),
            static_cast<uint32_t>(eventCount),
            static_cast<uint32_t>(eventCount + 1),
            0x7fff,
            0xffff,
            0x10000,
            0x7fffffffu};
}

// The code that the host's argument stands for: its low half, signed.
int CodeIn(uint32_t argument) {
    // For example 0x10000 gives 0, and 0x7fffffff keeps 0xffff, which reads as -1.
    return static_cast<int16_t>(argument & 0xffff);
}

// Buffer sizes as the host passes them, and the room the buffer really has: only the low half
// of the argument counts.
struct BufferCase {
    // Passed to the entry point as it stands; the test itself fills and scans by room, since
    // 0x10005 taken whole would run far past a block of 5 bytes.
    uint32_t sizeArgument;
    size_t room;
};
// The last two rows have high bits that must be ignored: 0x10005 means 5 bytes and 0xffff0000
// means none. The sizes 1 and 2 leave room for the zero alone and for one character with it.
const BufferCase kBuffers[] = {{0, 0},   {1, 1},       {2, 2},          {5, 5},
                               {80, 80}, {0x10005, 5}, {0xffff0000u, 0}};

TEST_P(EditorSweepTest, EventEditorEntryPointsTakeCodesOutOfRange) {
    std::vector<char*> buffers;
    for (const BufferCase& buffer : kBuffers) {
        // buffers[i] belongs to kBuffers[i], and the loops and checkText use one index for both,
        // so the order must stay the same.
        buffers.push_back(reinterpret_cast<char*>(host.NewBlock(buffer.room, "text buffer")));
    }
    // Whatever came back lies within the buffer and ends there.
    const auto checkText = [&](const std::string& what, size_t index, uint32_t result) {
        const size_t room = kBuffers[index].room;
        // Without room not even the zero can be stored, so there is no text to scan and the count
        // returned must be 0.
        if (room == 0) {
            EXPECT_EQ(result, 0u) << what;
            return;
        }
        // The scan is bounded by room, so the check itself cannot run past the block; a length
        // equal to room means that no zero was found.
        const size_t length = strnlen(buffers[index], room);
        EXPECT_LT(length, room) << what << ": no zero within the buffer";
        // The count must leave space for the zero: at most 4 in a buffer of 5, and 0 in a buffer
        // of 1.
        EXPECT_LT(result, room) << what;
    };

    for (const Family& family : kFamilies) {
        const std::string name = family.name;
        HMENU menu = nullptr;
        Call(name + " menu", [&] {
            menu = module.Get<entry::EventMenu>(family.menu)(0xffffffffu, 0xffffffffu, 0xffffffffu);
        });
        EXPECT_NE(menu, nullptr) << name;
        // The menu belongs to the test once it is returned, and each family makes a new one.
        DestroyMenu(menu);

        // The ids lie at and just outside both ends of the family's range, then at values whose
        // high half must not matter: 0x10000 + firstItemId has the low half firstItemId and so
        // must give code 0.
        for (const uint32_t id : {0u, 0xffffffffu, static_cast<uint32_t>(family.firstItemId - 1),
                                  static_cast<uint32_t>(family.firstItemId),
                                  static_cast<uint32_t>(family.firstItemId + family.eventCount - 1),
                                  static_cast<uint32_t>(family.firstItemId + family.eventCount),
                                  0xffffu, 0x10000u + family.firstItemId,
                                  static_cast<uint32_t>(INT_MAX), static_cast<uint32_t>(INT_MIN)}) {
            const std::string what = name + " code from menu " + Hex(id);
            uint32_t code = 0;
            Call(what, [&] { code = module.Get<entry::CodeFromMenu>(family.codeFromMenu)(0, id); });
            // For the actions, id 25010 gives offset 10, which is not below 10, so the answer must
            // be 0xffff; INT_MIN has the low half 0, gives -25000 and is refused in the same way.
            const int offset = CodeIn(id) - family.firstItemId;
            EXPECT_EQ(code, offset >= 0 && offset < family.eventCount ? offset : 0xffffu) << what;
        }

        for (const uint32_t code : Codes(family.eventCount)) {
            // The same rule as for menu ids: for the two conditions 0x10000 is known as code 0,
            // while 2 and 0xffff are not.
            const bool known = CodeIn(code) >= 0 && CodeIn(code) < family.eventCount;
            const std::string infosWhat = name + " infos " + Hex(code);
            const EventInfo* info = nullptr;
            Call(infosWhat, [&] { info = module.Get<entry::EventInfos>(family.infos)(0, code); });
            if (known) {
                ASSERT_NE(info, nullptr) << infosWhat;
                // The entry carries the narrowed code and not the argument: asking for 0x10000
                // must bring back the entry of code 0.
                EXPECT_EQ(info->code, CodeIn(code)) << infosWhat;
            } else {
                EXPECT_EQ(info, nullptr) << infosWhat;
            }

            for (size_t b = 0; b < std::size(kBuffers); ++b) {
                const std::string size = " size " + Hex(kBuffers[b].sizeArgument);
                // The filler holds no zero byte, so a zero found later was written by this call
                // and is not left over from the one before.
                std::memset(buffers[b], 0xcd, kBuffers[b].room);
                uint32_t copied = 0;
                const std::string stringWhat = name + " string " + Hex(code) + size;
                Call(stringWhat, [&] {
                    copied = module.Get<entry::EventString>(family.string)(
                        0, code, buffers[b], kBuffers[b].sizeArgument);
                });
                checkText(stringWhat, b, copied);
                // Only an unknown code has a fixed count here. For a known one the count depends
                // on the text and the buffer size, so checkText judges it by its bounds alone.
                if (!known) {
                    EXPECT_EQ(copied, 0u) << stringWhat;
                }

                std::memset(buffers[b], 0xcd, kBuffers[b].room);
                // Expression titles are asked for without a parameter number, so they need their
                // own signature and a single call for each code and buffer.
                if (family.title == kGetExpressionTitle) {
                    const std::string what = name + " title " + Hex(code) + size;
                    Call(what, [&] {
                        copied = module.Get<entry::ExpressionTitle>(family.title)(
                            0, code, buffers[b], kBuffers[b].sizeArgument);
                    });
                    checkText(what, b, copied);
                    continue;
                }
                // Events have at most the parameters 0 and 1; the other three numbers must bring
                // no title, even for a known code.
                for (const uint32_t parameter : {0xffffffffu, 0u, 1u, 2u, 0xffffu}) {
                    const std::string what =
                        name + " title " + Hex(code) + " parameter " + Hex(parameter) + size;
                    // Filled again for every parameter, because the previous title may have left
                    // its zero in the buffer.
                    std::memset(buffers[b], 0xcd, kBuffers[b].room);
                    Call(what, [&] {
                        copied = module.Get<entry::EventTitle>(family.title)(
                            0, code, parameter, buffers[b], kBuffers[b].sizeArgument);
                    });
                    checkText(what, b, copied);
                    // The comparison is unsigned, so 0xffffffff counts as above 1 and not as -1.
                    if (!known || parameter > 1) {
                        EXPECT_EQ(copied, 0u) << what;
                    }
                }
            }
        }
    }
}

// An entry point called with every argument all ones; its result, when it gives one.
template <typename Result, typename... Arguments>
std::optional<uint32_t> CallWithOnes(Result(__stdcall* entry)(Arguments...)) {
    // The void case needs its own branch, since a call without a result cannot be cast to
    // uint32_t. The argument types are deduced from the entry point's signature; static_cast does
    // not turn a number into a pointer, so an entry point with a pointer parameter does not
    // compile here.
    if constexpr (std::is_void_v<Result>) {
        entry(static_cast<Arguments>(0xffffffffu)...);
        return std::nullopt;
    } else {
        return static_cast<uint32_t>(entry(static_cast<Arguments>(0xffffffffu)...));
    }
}

TEST_P(EditorSweepTest, ObjectEntryPointsStayWithinTheHostsRecords) {
    EditStructure* settings = host.NewRecord<EditStructure>("EditStructure");
    FillDefaultSettings(*settings);

    // Places at the ends of the 32-bit range wrap as the host's own sums do.
    const struct {
        // The right edge is left + width and the bottom is top + height, with negative sizes kept:
        // -100 - 32768 = -32868 and 7 - 32768 = -32761. Past the range the sum wraps by 2^32:
        // 2147483647 + 200 becomes -2147483449, and -2147483648 - 200 becomes 2147483448.
        int16_t width, height;
        RECT given, expected;
    } rects[] = {
        {-32768, -32768, {-100, 7, 0, 0}, {-100, 7, -32868, -32761}},
        {-1, -1, {-100, 7, 0, 0}, {-100, 7, -101, 6}},
        {0, 0, {-100, 7, 0, 0}, {-100, 7, -100, 7}},
        {32767, 32767, {-100, 7, 0, 0}, {-100, 7, 32667, 32774}},
        {200,
         32767,
         {2147483647, 2147483600, 0, 0},
         {2147483647, 2147483600, -2147483449, -2147450929}},
        {-200,
         -1,
         {-2147483647 - 1, -2147483647, 0, 0},
         {-2147483647 - 1, -2147483647, 2147483448, -2147483647 - 1}},
    };
    RECT* rect = host.NewRecord<RECT>("RECT");
    for (const auto& r : rects) {
        settings->width = r.width;
        settings->height = r.height;
        *rect = r.given;
        const std::string what =
            "GetObjectRect " + std::to_string(r.given.left) + " + " + std::to_string(r.width);
        Call(what, [&] { module.Get<entry::GetObjectRect>()(0, rect, 0, settings); });
        // Left and top must come back as given. Right and bottom go in as 0 and no expected value
        // is 0, so they show that the call filled them in.
        EXPECT_EQ(rect->left, r.expected.left) << what;
        EXPECT_EQ(rect->top, r.expected.top) << what;
        EXPECT_EQ(rect->right, r.expected.right) << what;
        EXPECT_EQ(rect->bottom, r.expected.bottom) << what;
    }

    ObjectSizeRecord* sizeRecord = host.NewRecord<ObjectSizeRecord>("ObjectSizeRecord");
    sizeRecord->width = -5;
    sizeRecord->height = 32767;
    for (const uint32_t mode : {1u, 0xffffffffu, 0u}) {
        // Starts at 1, so that the expected 0 can only come from the call.
        uint32_t result = 1;
        Call("ModifyObject mode " + Hex(mode), [&] {
            result = module.Get<entry::ModifyObject>()(0, settings, 0, 0, mode, sizeRecord);
        });
        EXPECT_EQ(result, 0u);
    }
    // The last rectangle left -200 and -1 in the settings, so these values must have come from
    // sizeRecord, and without being limited to sensible sizes.
    EXPECT_EQ(settings->width, -5);
    EXPECT_EQ(settings->height, 32767);

    // The icon fills a buffer of exactly its size.
    uint8_t* icon = host.NewBlock(616, "icon buffer");
    int32_t made = -1;
    Call("MakeIcon", [&] { made = module.Get<entry::MakeIcon>()(0, icon, 0, 0, 0); });
    EXPECT_EQ(made, 0);

    // wsprintfA never writes more than 1024 characters and the zero.
    char* description = reinterpret_cast<char*>(host.NewBlock(1025, "description"));
    for (const char* text :
         {static_cast<const char*>(nullptr), Text(0), Text(40), Text(10 * 1024)}) {
        // strlen must not be given the null text, so that case gets -1, converted to size_t, as
        // its label.
        Call("GetDesc " + std::to_string(text != nullptr ? std::strlen(text) : -1),
             [&] { module.Get<entry::GetDesc>()(0xffffffffu, description, 0, text, 0, 0); });
        EXPECT_LT(strnlen(description, 1025), 1025u);
    }

    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 2005, "Kept");
    // The same menu goes in twice and must still hold just the "Kept" item, so nothing is added on
    // a first or a repeated call; the null menu must be survived.
    for (const HMENU menu : {popup, popup, static_cast<HMENU>(nullptr)}) {
        Call("AppendPopup", [&] { module.Get<entry::AppendPopup>()(0, menu, 0, 0, 0); });
    }
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    DestroyMenu(popup);

    Call("GetObjectCursor",
         [&] { module.Get<entry::GetObjectCursor>()(0xffffffffu, 0xffffffffu, 0, 0); });
    for (const uint32_t code : {0xffffffffu, 0x80000000u, 1u, 0x10000u}) {
        uint32_t answer = 1;
        Call("GetInfos " + Hex(code), [&] { answer = module.Get<entry::GetInfos>()(code); });
        EXPECT_EQ(answer, 0u);
    }

    // The fixed-result entry points: those that give a result give 0.
    const auto callWithOnes = [&](const char* name, auto entryPoint) {
        // Stays empty for an entry point that returns void, so only those with a result are
        // compared with 0.
        std::optional<uint32_t> result;
        Call(name, [&] { result = CallWithOnes(entryPoint); });
        if (result) {
            EXPECT_EQ(*result, 0u) << name;
        }
    };
// A macro, because the one name is needed both as the text of the label and as the type that
// module.Get looks up.
#define CALL_WITH_ONES(name) callWithOnes(#name, module.Get<entry::name>())
    CALL_WITH_ONES(DefaultOI);
    CALL_WITH_ONES(InitObject);
    CALL_WITH_ONES(ReinitObject);
    CALL_WITH_ONES(LoadObject);
    CALL_WITH_ONES(UnloadObject);
    CALL_WITH_ONES(PutObject);
    CALL_WITH_ONES(RemoveObject);
    CALL_WITH_ONES(RebuildExt);
    CALL_WITH_ONES(EndModifyObject);
    CALL_WITH_ONES(IsTransparent);
    CALL_WITH_ONES(PrepareToWriteObject);
    CALL_WITH_ONES(UpdateFileNames);
    CALL_WITH_ONES(ExportTexts);
    CALL_WITH_ONES(ImportTexts);
    CALL_WITH_ONES(InitParameter);
    CALL_WITH_ONES(EditParameter);
    CALL_WITH_ONES(GetParameterString);
    CALL_WITH_ONES(UpdateEditStructure);
#undef CALL_WITH_ONES
}

// The entry points that run the setup dialog, with the stand-in answering the dialog at once:
// the defaults go into a record that ends against a no-access page, the host's bytes stay.
TEST_P(EditorSweepTest, SetupEntryPointsStayWithinTheRecord) {
    EditStructure* settings = host.NewRecord<EditStructure>("EditStructure");
    // A known pattern in every byte shows afterwards which parts of the record were written and
    // which were left alone.
    std::memset(settings, 0x5a, sizeof *settings);
    const EditStructure before = *settings;
    // CreateObject must give 1 for the answer 0 and 0 for both other answers, so -1 is treated
    // like 1. The record is not refilled between rounds, and the checks after the loop judge what
    // all of them left.
    for (const int32_t answer : {0, -1, 1}) {
        StandinSetDialogResult(TRUE, answer);
        uint32_t result = 7;
        Call("CreateObject answered " + std::to_string(answer), [&] {
            result = module.Get<entry::CreateObject>()(host.context, 0xffffffffu, settings);
        });
        EXPECT_EQ(result, answer == 0 ? 1u : 0u);
        // Only 2020 may react to the dialog's answer, giving 4 unless the answer is 0; its
        // neighbours 2019 and 2021 and the two extremes must give 0 whatever the answer.
        for (const uint32_t command : {0u, 2019u, 2021u, 0xffffffffu, 2020u}) {
            Call("SelectPopup " + std::to_string(command) + " answered " + std::to_string(answer),
                 [&] {
                     result = module.Get<entry::SelectPopup>()(host.context, command, ~0u, ~0u,
                                                               settings, ~0u, ~0u);
                 });
            EXPECT_EQ(result, command == 2020u && answer != 0 ? 4u : 0u) << command;
        }
    }
    EXPECT_EQ(std::memcmp(settings->hostHeader, before.hostHeader, sizeof before.hostHeader), 0);
    EXPECT_EQ(std::memcmp(settings->reserved, before.reserved, sizeof before.reserved), 0);
    // Slot 19 is the last of the table, so the defaults must reach all twenty names although count
    // is only 10.
    EXPECT_EQ(std::string(settings->defaultNames[19]), "Empty");
    EXPECT_EQ(settings->count, 10);
}

} // namespace
