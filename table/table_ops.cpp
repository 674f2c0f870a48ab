#include "table/table_ops.h"

#include "module/exports.h"
#include "table/host_store.h"

namespace {

// A load that found the file changed or refused is tried again after a pause, this many times in
// all: another program's brief hold on the file is over by then.
constexpr int kLoadAttempts = 5;
constexpr DWORD kLoadRetryPauseMs = 10;

// Whether the shared table holds what the store holds, or what a load in doubt gave: defaults
// from a file that could not be read, or a mixture read while the file changed.
bool loadInDoubt = false;
// The scores inserted since the table was loaded: a table loaded in doubt is not saved as it is,
// and these are put into the stored table instead.
InsertedEntries insertedSinceLoad;

HostTableStore StoreOf(RunObject* object) {
    RunHeader* header = object->runHeader;
    return HostTableStore(header->hostContext, ApplicationOf(header)->sectionText);
}

// The file is read whole on both sides of the reads and must be readable at both, and the same:
// a lock held as the reads begin or end, or a writer that changed the file while they ran, is
// seen there. A hold that refused one of the reads themselves is seen by that read. A side at
// which the provider serves the reads has no file to look at.
bool LoadOnce(ScoreTable& table, HostTableStore& store, const EditStructure& settings) {
    const bool fileBefore = !store.ProviderPresent();
    const ScoreFileView before = fileBefore ? ViewScoreFile() : ScoreFileView{true, false, 0, 0};
    store.ForgetRefusals();
    LoadEntries(table, store, settings);
    const bool fileAfter = !store.ProviderPresent();
    const ScoreFileView after = fileAfter ? ViewScoreFile() : ScoreFileView{true, false, 0, 0};
    const bool unchanged = !fileBefore || !fileAfter || before == after;
    return before.readable && after.readable && unchanged && !store.ReadRefused();
}

// False when every attempt was in doubt.
bool LoadStoredEntries(ScoreTable& table, HostTableStore& store, const EditStructure& settings) {
    for (int attempt = 1;; ++attempt) {
        if (LoadOnce(table, store, settings)) {
            return true;
        }
        if (attempt == kLoadAttempts) {
            return false;
        }
        Sleep(kLoadRetryPauseMs);
    }
}

// The stored table read again, now that it can be, with the scores inserted since the load in
// doubt put into it by the table's own rule; it becomes the shared table. False, and the shared
// table left as it was, when it still cannot be read.
bool TakeBackStoredTable(RunObject* object, HostTableStore& store) {
    ScoreTable stored;
    if (!LoadStoredEntries(stored, store, *EditStructureOf(object->objectInfo))) {
        return false;
    }
    InsertAgain(stored, insertedSinceLoad, ShownCountOf(object));
    scoreTable = stored;
    loadInDoubt = false;
    insertedSinceLoad = {};
    return true;
}

} // namespace

void RedrawTable(RunObject* object) {
    object->runHeader->RedrawObject(object, 0, 0);
}

void InsertScore(RunObject* object, uint32_t score, const char* name) {
    if (!InsertEntry(scoreTable, ShownCountOf(object), score, name)) {
        return;
    }
    RememberInserted(insertedSinceLoad, score, name);
    if (object->visible == 1) {
        RedrawTable(object);
    }
}

void ResetTable(RunObject* object) {
    ResetEntries(scoreTable, *EditStructureOf(object->objectInfo));
}

void LoadTable(RunObject* object, const EditStructure* settings) {
    HostTableStore store = StoreOf(object);
    const ScoreFileTurn turn(!store.ProviderPresent());
    loadInDoubt = !LoadStoredEntries(scoreTable, store, *settings);
    insertedSinceLoad = {};
}

void SaveTable(RunObject* object) {
    HostTableStore store = StoreOf(object);
    const ScoreFileTurn turn(!store.ProviderPresent());
    // A table loaded in doubt is never written as it is: its defaults would overwrite the stored
    // scores once the file is free again.
    if (loadInDoubt && !TakeBackStoredTable(object, store)) {
        return;
    }
    SaveEntries(scoreTable, store, ShownCountOf(object));
}

HISCORE_EXPORT uint32_t __stdcall Initialize(HostContext* context, uint32_t) {
    if (context->providerPresent != 0) {
        HostTableStore store(context, nullptr);
        ClearEntries(store);
    }
    return 0;
}
