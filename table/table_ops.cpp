#include "table/table_ops.h"

#include "module/exports.h"
#include "table/host_store.h"

namespace {

// Whether the shared table now holds the stored entries, or the defaults that a score file which
// could not be read gave in their place.
bool storedEntriesUnread = false;

HostTableStore StoreOf(RunObject* object) {
    RunHeader* header = object->runHeader;
    return HostTableStore(header->hostContext, ApplicationOf(header)->sectionText);
}

} // namespace

void RedrawTable(RunObject* object) {
    object->runHeader->RedrawObject(object, 0, 0);
}

void InsertScore(RunObject* object, uint32_t score, const char* name) {
    if (InsertEntry(scoreTable, object->count, score, name) && object->visible == 1) {
        RedrawTable(object);
    }
}

void ResetTable(RunObject* object) {
    ResetEntries(scoreTable, *EditStructureOf(object->objectInfo));
}

void LoadTable(RunObject* object, const EditStructure* settings) {
    HostTableStore store = StoreOf(object);
    // The file is checked on both sides of the reads: a lock held as they begin, or one taken
    // while they run and still held as they end, is seen by one of the two checks.
    const bool unreadableBefore = !store.ProviderPresent() && ScoreFileUnreadable();
    LoadEntries(scoreTable, store, *settings);
    storedEntriesUnread = unreadableBefore || (!store.ProviderPresent() && ScoreFileUnreadable());
}

void SaveTable(RunObject* object) {
    // Writing those defaults would overwrite the stored scores once the file is free again.
    if (storedEntriesUnread) {
        return;
    }
    HostTableStore store = StoreOf(object);
    SaveEntries(scoreTable, store, object->count);
}

HISCORE_EXPORT uint32_t __stdcall Initialize(HostContext* context, uint32_t) {
    if (context->providerPresent != 0) {
        HostTableStore store(context, nullptr);
        ClearEntries(store);
    }
    return 0;
}
