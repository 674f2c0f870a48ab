#include "hosting/standin/hostlib/host_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "hosting/standin/zels32/call_record.h"

namespace {

constexpr uint32_t kApplicationOffset = 1536;
constexpr uint16_t kEditStructureOffset = 64;

void AskForRepaint() {
    if (ObjectRoutines().repaint != nullptr) {
        InvalidateRect(ObjectRoutines().repaint, nullptr, FALSE);
    }
}

uint32_t __stdcall EnterModal(RunObject* object, uint32_t a, uint32_t b) {
    ++ObjectRoutines().modalDepth;
    ++ObjectRoutines().dialogs;
    return RecordObjectCall("EnterModal", object, a, b);
}
uint32_t __stdcall LeaveModal(RunObject* object, uint32_t a, uint32_t b) {
    --ObjectRoutines().modalDepth;
    return RecordObjectCall("LeaveModal", object, a, b);
}
uint32_t __stdcall UndrawObject(RunObject* object, uint32_t a, uint32_t b) {
    ++ObjectRoutines().undraws;
    AskForRepaint();
    return RecordObjectCall("UndrawObject", object, a, b);
}
uint32_t __stdcall RedrawObject(RunObject* object, uint32_t a, uint32_t b) {
    ++ObjectRoutines().redraws;
    AskForRepaint();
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

std::string ProviderKey(const char* section, const char* key) {
    return std::string(section != nullptr ? section : "") + "/" + (key != nullptr ? key : "");
}

uint32_t __stdcall StorageRead(const char* section, const char* key, const char* defaultText,
                               char* buffer, uint32_t size) {
    CallRecord record("StorageRead");
    record.Arg(section).Arg(key).Arg(defaultText).Arg(buffer).Arg(size);
    record.Text(section).Text(key).Text(defaultText);
    if (buffer == nullptr || size == 0) {
        return record.Done(0);
    }
    const auto found = ProviderStore().find(ProviderKey(section, key));
    const char* value = found != ProviderStore().end() ? found->second.c_str()
                        : defaultText != nullptr       ? defaultText
                                                       : "";
    std::strncpy(buffer, value, size - 1);
    buffer[size - 1] = '\0';
    return record.Done(static_cast<uint32_t>(std::strlen(buffer)));
}

uint32_t __stdcall StorageWrite(const char* section, const char* key, const char* value) {
    CallRecord record("StorageWrite");
    record.Arg(section).Arg(key).Arg(value).Text(section).Text(key).Text(value);
    if (value == nullptr) {
        ProviderStore().erase(ProviderKey(section, key));
    } else {
        ProviderStore()[ProviderKey(section, key)] = value;
    }
    return record.Done(1);
}

HostCall ToHostCall(const StandinCall& raw) {
    HostCall call;
    call.name = raw.name;
    call.args.assign(raw.args, raw.args + raw.argCount);
    for (uint32_t i = 0; i < raw.textCount; ++i) {
        const bool isNull = raw.textLengths[i] == 0xffffffffu;
        call.nullTexts.push_back(isNull);
        call.texts.emplace_back(isNull ? "" : raw.texts[i]);
    }
    call.hasRect = raw.hasRect != 0;
    call.rect = raw.rect;
    call.blob.assign(raw.blob, raw.blob + raw.blobSize);
    call.result = raw.result;
    return call;
}

} // namespace

uint32_t RecordObjectCall(const char* name, RunObject* object, uint32_t a, uint32_t b) {
    return CallRecord(name).Arg(object).Arg(a).Arg(b).Done(0);
}

ObjectRoutineCounts& ObjectRoutines() {
    static ObjectRoutineCounts counts;
    return counts;
}

bool LoadedModule::Load(const char* path) {
    // The old module goes first, so that loading the same file again starts it afresh.
    Unload();
    module_.reset(LoadLibraryA(path));
    return Loaded();
}

void LoadedModule::Unload() {
    module_.reset();
}

FARPROC LoadedModule::Entry(uint16_t ordinal) const {
    return module_ ? GetProcAddress(module_.get(), MAKEINTRESOURCEA(ordinal)) : nullptr;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string ModulePath() {
    return ProgramFolder() + "hiscore.dll";
}

std::vector<HostCall> RecordedCalls() {
    std::vector<HostCall> calls;
    const uint32_t count = StandinCallCount();
    // A reader that wants every call since its clear must not be handed the last few thousand
    // as if they were all: it stops the program, so that the test that read them is seen.
    if (count > kStandinKeptCalls) {
        std::fprintf(stderr,
                     "RecordedCalls: %u calls since the last clear, but the stand-in keeps only "
                     "the last %u: clear the record nearer to the calls you read\n",
                     count, kStandinKeptCalls);
        std::abort();
    }
    for (uint32_t i = 0; i < count; ++i) {
        StandinCall raw{};
        if (StandinGetCall(i, &raw)) {
            calls.push_back(ToHostCall(raw));
        }
    }
    return calls;
}

std::vector<HostCall> RecordedCalls(const char* name) {
    std::vector<HostCall> calls;
    for (HostCall& call : RecordedCalls()) {
        if (call.name == name) {
            calls.push_back(std::move(call));
        }
    }
    return calls;
}

void ClearRecordedCalls() {
    StandinClearCalls();
}

std::map<std::string, std::string>& ProviderStore() {
    static std::map<std::string, std::string> store;
    return store;
}

void FillDefaultSettings(EditStructure& settings) {
    settings.count = 10;
    settings.nameLength = 15;
    settings.options = NameFirst | CheckAtStart;
    settings.font.height = 10;
    settings.font.width = 8;
    settings.colour = 0x000000ff;
    settings.width = 200;
    settings.height = 150;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::strcpy(settings.defaultNames[slot], "Empty");
        settings.defaultScores[slot] = 0;
    }
}

// The run header and the application record share one block, the application record last.
HostSession::HostSession(RecordGuard guard)
    : guard_(guard), creation(*NewRecord<CreationRecord>("CreationRecord")) {
    uint8_t* headerBlock =
        NewBlock(kApplicationOffset + sizeof(ApplicationRecord), "RunHeader and ApplicationRecord");
    header = reinterpret_cast<RunHeader*>(headerBlock);
    header->applicationOffset = kApplicationOffset;
    application = reinterpret_cast<ApplicationRecord*>(headerBlock + kApplicationOffset);
    context = NewRecord<HostContext>("HostContext");
    header->hostContext = context;
    header->GetParameter = GetParameter;
    header->EnterModal = EnterModal;
    header->LeaveModal = LeaveModal;
    header->UndrawObject = UndrawObject;
    header->RedrawObject = RedrawObject;
    context->ShowHelp = ShowHelp;
    context->StorageRead = StorageRead;
    context->StorageWrite = StorageWrite;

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
        blocks_.emplace_back(size, uint8_t{0});
        return blocks_.back().data();
    }
    guardedBlocks_.push_back(std::make_unique<GuardedBlock>(size, guard_, what));
    return guardedBlocks_.back()->Data();
}

RunObject* HostSession::NewObject() {
    RunObject* object = NewRecord<RunObject>("RunObject");
    object->runHeader = header;
    object->objectInfo = objectInfo;
    return object;
}

void HostSession::SetSection(const char* section) {
    std::memset(application->sectionText, 0, sizeof application->sectionText);
    std::strncpy(application->sectionText, section, sizeof application->sectionText - 1);
}

void HostSession::SetPlayers(uint8_t count, uint32_t score1, uint32_t score2, uint32_t score3,
                             uint32_t score4) {
    header->playerCount = count;
    application->playerScores[0] = score1;
    application->playerScores[1] = score2;
    application->playerScores[2] = score3;
    application->playerScores[3] = score4;
}

void HostSession::SetDisplay(HDC dc, HWND window) {
    ownedDisplay_.reset(StandinCreateDisplay(dc, window));
    displayHandle = ownedDisplay_.get();
    header->displayHandle = displayHandle;
}

// The score file by the name that players and the host's other modules know it by, written here
// apart from the module's own spelling of it, so that whoever reads it through these helpers
// reads the file that the module must use.
constexpr const char* kSharedScoreFile = "zelscore.ini";

std::string ScoreFilePath() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + kSharedScoreFile;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

std::string ReadScoreFile() {
    std::string text;
    ReadTextFile(ScoreFilePath(), text);
    return text;
}

std::vector<std::string> ScoreFileSection(const char* section) {
    std::vector<std::string> lines;
    std::istringstream text(ReadScoreFile());
    const std::string heading = std::string("[") + section + "]";
    std::string line;
    bool inside = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inside = line == heading;
            continue;
        }
        if (inside && !line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

void RemoveScoreFileSection(const char* section) {
    WritePrivateProfileStringA(section, nullptr, nullptr, kSharedScoreFile);
}
