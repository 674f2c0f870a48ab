// The host side of the stand-in: the host's records built in memory at their offsets, the
// routines it keeps in them, an in-memory storage provider, and the module loaded and bound by
// ordinal as the host binds it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hiscore/host/entry_points.h"
#include "hiscore/host/records.h"
#include "hiscore/win32/owned.h"
#include "hosting/standin/hostlib/guarded_block.h"
#include "hosting/standin/zels32/standin_api.h"

// A display of the stand-in's, for HostDrawText to draw on, and a font table of its own.
using UniqueStandinDisplay = UniqueHandle<uint32_t, StandinDestroyDisplay>;
using UniqueStandinFontServices = UniqueHandle<uint32_t, StandinDestroyFontServices>;

// The module DLL, its entry points found by ordinal.
class LoadedModule {
  public:
    LoadedModule() = default;
    explicit LoadedModule(const char* path) { Load(path); }

    bool Load(const char* path);
    void Unload();
    HMODULE Handle() const { return module_.get(); }
    bool Loaded() const { return static_cast<bool>(module_); }

    // The entry point at an ordinal, or null.
    FARPROC Entry(uint16_t ordinal) const;
    template <typename Signature> Signature Get(uint16_t ordinal) const {
        return reinterpret_cast<Signature>(reinterpret_cast<void*>(Entry(ordinal)));
    }
    // The entry point that a tag of hiscore/host/entry_points.h names, with its type:
    // Get<entry::Name>().
    template <typename Entry> typename Entry::Type Get() const {
        return Get<typename Entry::Type>(Entry::kOrdinal);
    }

  private:
    UniqueModule module_;
};

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();
// The module's file, beside the program that runs it.
std::string ModulePath();

// A copy of one recorded call, easier to read than the raw record.
struct HostCall {
    std::string name;
    std::vector<uint32_t> args;
    std::vector<std::string> texts;
    std::vector<bool> nullTexts;
    bool hasRect = false;
    RECT rect{};
    std::vector<uint8_t> blob;
    uint32_t result = 0;
};

// Records a call to one of the host's object routines (the object and two arguments) for the
// tests to read back; 0, what those routines answer.
uint32_t RecordObjectCall(const char* name, RunObject* object, uint32_t a, uint32_t b);

// What the object asked of the host's routines, as a host that shows the object follows it. A
// modal dialog runs its own message loop, so a host runs no frames while one is open.
struct ObjectRoutineCounts {
    int redraws = 0;
    int undraws = 0;
    int modalDepth = 0;     // dialogs open between EnterModal and LeaveModal
    int dialogs = 0;        // every EnterModal
    HWND repaint = nullptr; // painted again when the object asks for a redraw or an undraw
};
ObjectRoutineCounts& ObjectRoutines();

std::vector<HostCall> RecordedCalls();
std::vector<HostCall> RecordedCalls(const char* name);
void ClearRecordedCalls();

// The storage provider's keys, "section/key" -> value.
std::map<std::string, std::string>& ProviderStore();

// A stored settings record as CreateObject leaves it.
void FillDefaultSettings(EditStructure& settings);

// One host with its records, ready to run objects of the module. With a guard, every record
// (and every block taken with NewBlock) sits against a no-access page of its own.
class HostSession {
  private:
    RecordGuard guard_;
    std::vector<std::vector<uint8_t>> blocks_;
    std::vector<std::unique_ptr<GuardedBlock>> guardedBlocks_;
    UniqueStandinFontServices ownedFontServices_;
    UniqueStandinDisplay ownedDisplay_;

  public:
    explicit HostSession(RecordGuard guard = RecordGuard::None);
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    RunHeader* header;
    ApplicationRecord* application;
    HostContext* context;
    ObjectInfoRecord* objectInfo;
    EditStructure* settings; // inside the object info block, where the host keeps it
    CreationRecord& creation;
    uint32_t fontServices; // lent by the session, which owns them
    uint32_t displayHandle;

    // A zero-filled run-time record whose header points at this session's records.
    RunObject* NewObject();
    // Zero-filled memory that lives as long as the session, guarded as its records are.
    uint8_t* NewBlock(size_t size, const char* what = "block");
    template <typename Record> Record* NewRecord(const char* what) {
        return reinterpret_cast<Record*>(NewBlock(sizeof(Record), what));
    }

    void SetSection(const char* section);
    void SetPlayers(uint8_t count, uint32_t score1, uint32_t score2 = 0, uint32_t score3 = 0,
                    uint32_t score4 = 0);
    void UseProvider(bool present) { context->providerPresent = present ? 1 : 0; }
    // Where HostDrawText draws and which window owns the run-time dialogs.
    void SetDisplay(HDC dc, HWND window);
};

// The whole of a file as it is stored; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);
// The score file in the Windows directory, and its raw text (empty when there is none).
std::string ScoreFilePath();
std::string ReadScoreFile();
// The lines of one section of the score file, "key=value" each, in file order.
std::vector<std::string> ScoreFileSection(const char* section);
void RemoveScoreFileSection(const char* section);
