/*
 * Builds the records that the module's objects run on, links them by offsets and pointers, and
 * supplies the routines that objects call back through the run header. The constructor takes every
 * record from NewBlock, which keeps it alive until the session ends. The routines are free
 * functions that receive only an object, so the header block also carries a pointer to the
 * session's counts, which leads them to the right session.
 */
#include "hosting/standin/hostlib/host_session.h"

#include <cstring>
#include <string>

#include "hiscore/core/default_settings.h"
#include "hiscore/resources/dialog_ids.h"
#include "hosting/paths/build_paths.h"
#include "hosting/standin/hostlib/host_log.h"
#include "hosting/standin/hostlib/storage_provider.h"
#include "hosting/standin/zels32/call_record.h"

namespace {

constexpr uint32_t kApplicationOffset = 1536;
constexpr uint16_t kEditStructureOffset = 64;
// The host's own bytes between the run header and the application record: where the routines
// that an object calls find the counts of the session that built its header.
constexpr uint32_t kRoutineCountsOffset = 1152;
// The pointer to the counts must fit between the two records: it sits at 1152, past the end of
// RunHeader, and has to end by 1536, where the application record begins.
static_assert(sizeof(RunHeader) <= kRoutineCountsOffset);
static_assert(kRoutineCountsOffset + sizeof(ObjectRoutineCounts*) <= kApplicationOffset);

// Works only for an object whose run header a HostSession built; in another header these bytes
// would not hold a pointer to counts.
ObjectRoutineCounts& CountsOf(const RunObject* object) {
    ObjectRoutineCounts* counts = nullptr;
    std::memcpy(&counts, reinterpret_cast<const uint8_t*>(object->runHeader) + kRoutineCountsOffset,
                sizeof counts);
    return *counts;
}

void AskForRepaint(const ObjectRoutineCounts& counts) {
    if (counts.repaint != nullptr) {
        InvalidateRect(counts.repaint, nullptr, FALSE);
    }
}

uint32_t __stdcall EnterModal(RunObject* object, uint32_t a, uint32_t b) {
    ObjectRoutineCounts& counts = CountsOf(object);
    // LeaveModal lowers the depth again but not the dialog count: two dialogs opened and closed in
    // turn leave 0 and 2.
    ++counts.modalDepth;
    ++counts.dialogs;
    return RecordObjectCall("EnterModal", object, a, b);
}
uint32_t __stdcall LeaveModal(RunObject* object, uint32_t a, uint32_t b) {
    --CountsOf(object).modalDepth;
    return RecordObjectCall("LeaveModal", object, a, b);
}
uint32_t __stdcall UndrawObject(RunObject* object, uint32_t a, uint32_t b) {
    ObjectRoutineCounts& counts = CountsOf(object);
    ++counts.undraws;
    AskForRepaint(counts);
    return RecordObjectCall("UndrawObject", object, a, b);
}
uint32_t __stdcall RedrawObject(RunObject* object, uint32_t a, uint32_t b) {
    ObjectRoutineCounts& counts = CountsOf(object);
    ++counts.redraws;
    AskForRepaint(counts);
    return RecordObjectCall("RedrawObject", object, a, b);
}

// The stand-in's parameters are their own values: the token that an expression routine passes
// on is the number the event gave.
int32_t __stdcall GetParameter(RunObject* object, uint32_t a, uint32_t value) {
    RecordObjectCall("GetParameter", object, a, value);
    return static_cast<int32_t>(value);
}

uint32_t __stdcall ShowHelp(const char* fileName, uint32_t a, uint32_t b) {
    return CallRecord("ShowHelp").Arg(fileName).Arg(a).Arg(b).Text(fileName).Done(0);
}

// The module's default name as CreateObject loads it, string 20115 of the module beside the
// program, read once from the file as data, so that none of the module's code runs for it; empty
// without a module there.
const std::string& ModuleDefaultName() {
    static const std::string name = [] {
        constexpr int kNameBytes = 128;
        char text[kNameBytes] = {};
        const UniqueModule file(
            LoadLibraryExA(ModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        if (file) {
            // A missing string leaves the name empty, and a longer one is cut to 127 characters
            // and the terminator.
            LoadStringA(file.get(), IDS_DEFAULT_NAME, text, kNameBytes);
        }
        return std::string(text);
    }();
    return name;
}

} // namespace

void FillDefaultSettings(EditStructure& settings) {
    WriteDefaultSettings(settings, ModuleDefaultName().c_str());
}

// The run header and the application record share one block, the application record last.
HostSession::HostSession(RecordGuard guard)
    : guard_(guard), creation(*NewRecord<CreationRecord>("CreationRecord")) {
    // The initialiser list has already taken creation through NewBlock, which works because guard_
    // and the block lists are declared before it.
    uint8_t* headerBlock =
        NewBlock(kApplicationOffset + sizeof(ApplicationRecord), "RunHeader and ApplicationRecord");
    header = reinterpret_cast<RunHeader*>(headerBlock);
    header->applicationOffset = kApplicationOffset;
    ObjectRoutineCounts* counts = &routines;
    // The block stores the address of a member, so it holds only while the session stays where it
    // was built.
    std::memcpy(headerBlock + kRoutineCountsOffset, &counts, sizeof counts);
    application = reinterpret_cast<ApplicationRecord*>(headerBlock + kApplicationOffset);
    context = NewRecord<HostContext>("HostContext");
    header->hostContext = context;
    header->GetParameter = GetParameter;
    header->EnterModal = EnterModal;
    header->LeaveModal = LeaveModal;
    header->UndrawObject = UndrawObject;
    header->RedrawObject = RedrawObject;
    context->ShowHelp = ShowHelp;
    context->StorageRead = ProviderRead;
    context->StorageWrite = ProviderWrite;

    uint8_t* infoBlock = NewBlock(kEditStructureOffset + sizeof(EditStructure),
                                  "ObjectInfoRecord and EditStructure");
    objectInfo = reinterpret_cast<ObjectInfoRecord*>(infoBlock);
    objectInfo->editStructureOffset = kEditStructureOffset;
    settings = EditStructureOf(objectInfo);
    FillDefaultSettings(*settings);

    ownedFontServices_.reset(StandinCreateFontServices());
    fontServices = ownedFontServices_.get();
    header->fontServices = fontServices;
    ownedDisplay_.reset(StandinCreateDisplay(nullptr, nullptr));
    displayHandle = ownedDisplay_.get();
    header->displayHandle = displayHandle;
    SetSection("Test");
    SetPlayers(1, 0);
}

uint8_t* HostSession::NewBlock(size_t size, const char* what) {
    if (guard_ == RecordGuard::None) {
        // Growing blocks_ moves the inner vectors but not their heap buffers, so pointers handed
        // out earlier stay valid.
        blocks_.emplace_back(size, uint8_t{0});
        return blocks_.back().data();
    }
    guardedBlocks_.push_back(std::make_unique<GuardedBlock>(size, guard_, what));
    return guardedBlocks_.back()->Data();
}

RunObject* HostSession::NewObject() {
    RunObject* object = NewRecord<RunObject>("RunObject");
    // All objects of a session share one header and one object info block, so a change to settings
    // reaches each of them.
    object->runHeader = header;
    object->objectInfo = objectInfo;
    return object;
}

void HostSession::SetSection(const char* section) {
    // strncpy pads a short name with zeros but here never writes the last byte; clearing the field
    // first makes that byte the terminator when a long name is cut.
    std::memset(application->sectionText, 0, sizeof application->sectionText);
    std::strncpy(application->sectionText, section, sizeof application->sectionText - 1);
}

void HostSession::SetPlayers(uint8_t count, uint32_t score1, uint32_t score2, uint32_t score3,
                             uint32_t score4) {
    header->playerCount = count;
    // All four scores are written whatever the count, so SetPlayers(2, 50) leaves 50, 0, 0, 0 and
    // nothing of earlier scores.
    application->playerScores[0] = score1;
    application->playerScores[1] = score2;
    application->playerScores[2] = score3;
    application->playerScores[3] = score4;
}

void HostSession::SetDisplay(HDC dc, HWND window) {
    ownedDisplay_.reset(StandinCreateDisplay(dc, window));
    // The header holds a plain copy of the handle, so both copies are renewed whenever the owner
    // takes another display.
    displayHandle = ownedDisplay_.get();
    header->displayHandle = displayHandle;
}
