#include "hiscore/table/shared_table.h"

#include "hiscore/table/host_store.h"
#include "hiscore/table/score_file.h"

constinit SharedTable sharedTable{};

namespace {

// A load that found the file changed or refused is tried again after a pause, this many times in
// all: another program's brief hold on the file is over by then.
constexpr int kLoadAttempts = 5;
constexpr DWORD kLoadRetryPauseMs = 10;

HostTableStore StoreOf(RunObject* object) {
    RunHeader* header = object->runHeader;
    return HostTableStore(header->hostContext, ApplicationOf(header)->sectionText);
}

// The file is looked at on both sides of the reads and must be reachable at both, and the same: a
// writer that changed the file while they ran is seen there. A hold as the reads begin or end, or
// between, is seen by the reads it refused. A side at which the provider serves the reads has no
// file to look at.
bool LoadOnce(ScoreTable& table, HostTableStore& store, const EditStructure& settings) {
    ScoreFileView before{};
    before.readable = true;
    const bool fileBefore = !store.ProviderPresent();
    if (fileBefore) {
        before = ViewScoreFile();
    }
    store.ForgetRefusals();
    LoadEntries(table, store, settings);
    ScoreFileView after{};
    after.readable = true;
    const bool fileAfter = !store.ProviderPresent();
    if (fileAfter) {
        // A file whose time could not show a change is read through at both looks.
        after = ViewScoreFile(before.recent);
        after.recent = before.recent;
    }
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

} // namespace

void SharedTable::Load(RunObject* object, const EditStructure& settings) {
    HostTableStore store = StoreOf(object);
    const bool file = !store.ProviderPresent();
    const ScoreFileTurn turn(file, kScoreFileLoadWaitMs);
    ForgetChanges();
    if (file && !turn.Held()) {
        // Whatever the file holds now may be half written: the defaults, in doubt.
        ResetEntries(entries_, settings);
        loadInDoubt_ = true;
        EntriesChanged();
        return;
    }
    loadInDoubt_ = !LoadStoredEntries(entries_, store, settings);
    if (loadInDoubt_) {
        // The reads in doubt may have given some stored entries and some defaults.
        ResetEntries(entries_, settings);
    }
    EntriesChanged();
}

bool SharedTable::Save(RunObject* object) {
    HostTableStore store = StoreOf(object);
    const bool file = !store.ProviderPresent();
    const int count = ShownCountOf(object);
    // A life that leaves the stored table as it was has nothing to write, and waits for no turn.
    if (file && !loadInDoubt_ && ScoreFileHolds(store.Section(), entries_, count)) {
        return false;
    }
    const ScoreFileTurn turn(file, kScoreFileSaveWaitMs);
    // Without the turn another copy may be writing the file: this life's scores are lost, the
    // others' tables are not.
    if (file && !turn.Held()) {
        return false;
    }
    // A table loaded in doubt is never written as it is: its defaults would overwrite the stored
    // scores once the file is free again.
    const bool takenBack = loadInDoubt_;
    if (loadInDoubt_ && !TakeBackStoredTable(object, store)) {
        return false;
    }
    if (file) {
        SaveToScoreFile(turn, store.Section(), entries_, count);
    } else {
        SaveEntries(entries_, store, count);
    }
    return takenBack;
}

// The stored table read again, now that it can be, with the scores inserted since the load in
// doubt put into it by the table's own rule; it becomes the shared table. False, and the shared
// table left as it was, when it still cannot be read.
bool SharedTable::TakeBackStoredTable(RunObject* object, HostTableStore& store) {
    ScoreTable stored;
    if (!LoadStoredEntries(stored, store, *EditStructureOf(object->objectInfo))) {
        return false;
    }
    ChangeAgain(stored, changesSinceLoad_);
    entries_ = stored;
    EntriesChanged();
    loadInDoubt_ = false;
    ForgetChanges();
    return true;
}

bool SharedTable::Insert(const RunObject* object, uint32_t score, const char* name) {
    const int count = ShownCountOf(object);
    if (loadInDoubt_) {
        RememberInsert(changesSinceLoad_, score, name, count);
    }
    if (!InsertEntry(entries_, count, score, name)) {
        return false;
    }
    EntriesChanged();
    return true;
}

bool SharedTable::SetName(const RunObject* object, int32_t position, const char* name) {
    const int count = ShownCountOf(object);
    if (!SetEntryName(entries_, position, count, name)) {
        return false;
    }
    EntriesChanged();
    if (loadInDoubt_ && name != nullptr) {
        RememberSetName(changesSinceLoad_, position, count, name);
    }
    return true;
}

bool SharedTable::SetScore(const RunObject* object, int32_t position, uint32_t value) {
    const int count = ShownCountOf(object);
    if (!SetEntryScore(entries_, position, count, value)) {
        return false;
    }
    EntriesChanged();
    if (loadInDoubt_) {
        RememberSetScore(changesSinceLoad_, position, count, value);
    }
    return true;
}

void SharedTable::Reset(const RunObject* object) {
    ResetEntries(entries_, *EditStructureOf(object->objectInfo));
    EntriesChanged();
    loadInDoubt_ = false;
    ForgetChanges();
}

void SharedTable::ForgetChanges() {
    changesSinceLoad_.count = 0;
}

void SharedTable::WriteTexts(int nameLength) {
    WriteCellTexts(texts_, entries_.names, entries_.scores, kTableSize, nameLength);
    textsNameLength_ = nameLength;
}

void ClearProviderTable(const HostContext* context) {
    if (context->providerPresent != 0) {
        HostTableStore store(context, nullptr);
        ClearEntries(store);
    }
}
