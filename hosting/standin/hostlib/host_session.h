// The host of the stand-in: its records built in memory at their offsets and the routines it
// keeps in them. The module it runs is loaded apart (loaded_module.h), what the module asked of it
// is kept apart (host_log.h), so is its storage provider (storage_provider.h), and the score
// file is read apart (score_file.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hiscore/host/records.h"
#include "hiscore/win32/owned.h"
#include "hosting/standin/hostlib/guarded_block.h"
#include "hosting/standin/zels32/standin_api.h"

// A display of the stand-in's, for HostDrawText to draw on, and a font table of its own.
using UniqueStandinDisplay = UniqueHandle<uint32_t, StandinDestroyDisplay>;
using UniqueStandinFontServices = UniqueHandle<uint32_t, StandinDestroyFontServices>;

// What the object asked of the host's routines, as a host that shows the object follows it. A
// modal dialog runs its own message loop, so a host runs no frames while one is open.
struct ObjectRoutineCounts {
    int redraws = 0;
    int undraws = 0;
    int modalDepth = 0;     // dialogs open between EnterModal and LeaveModal
    int dialogs = 0;        // every EnterModal
    HWND repaint = nullptr; // painted again when the object asks for a redraw or an undraw
};

// A stored settings record as CreateObject leaves it: the module's defaults, each default name
// the module's own.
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
    // What this session's objects asked of its routines, which find it through the run header.
    ObjectRoutineCounts routines;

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
