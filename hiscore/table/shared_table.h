// The module's one hi-score table, shared by every run-time object of the loaded module, and the
// only way to it: the run-time object loads and saves it, the events and the name entry change
// and read it, the drawing reads it. Each change says whether it changed what is drawn, so that
// its caller only decides when the host is to draw the object again.
#pragma once

#include <cstdint>

#include "hiscore/host/records.h"
#include "hiscore/core/score_table.h"
#include "hiscore/core/table_layout.h"

class HostTableStore;

// The object's count as every reader takes it: the run-time record is plain memory that a host
// fault or another extension may overwrite after creation, and the table has 20 entries.
inline int ShownCountOf(const RunObject* object) {
    return ShownCount(object->count);
}

class SharedTable {
  public:
    // Reads the stored table, in the score file's turn, again after a pause while the read is in
    // doubt. A load that stays in doubt shows the object's defaults, and is remembered so that the
    // save does not write them over the stored scores. Every entry is replaced either way.
    void Load(RunObject* object, const EditStructure& settings);

    // Writes the entries the object shows, in the score file's turn. After a load in doubt the
    // stored table is read again first, the scores inserted and the entries set since the load
    // are made again in it, and it becomes the shared table; while it still cannot be read
    // nothing is written. True when the stored table so taken back replaced the entries.
    bool Save(RunObject* object);

    // Whether the score would take a place among the entries the object shows.
    bool Qualifies(const RunObject* object, uint32_t score) const {
        return ::Qualifies(entries_, score, ShownCountOf(object));
    }

    // Ranks a qualifying score into the table. True when it took a place; a score that did not
    // qualify changes nothing, but is remembered all the same after a load in doubt.
    bool Insert(const RunObject* object, uint32_t score, const char* name);

    // True when the position is one the object shows: its entry is set then, except that a null
    // name leaves the name there (the object is drawn again all the same).
    bool SetName(const RunObject* object, int32_t position, const char* name);
    bool SetScore(const RunObject* object, int32_t position, uint32_t value);

    // Takes the object's default entries, every one replaced, so the object is drawn again. The
    // table is then this life's own, and no longer in doubt.
    void Reset(const RunObject* object);

    // 0, and null, for a position the object does not show.
    uint32_t Score(const RunObject* object, int32_t position) const {
        return EntryScore(entries_, position, ShownCountOf(object));
    }
    const char* Name(const RunObject* object, int32_t position) const {
        return EntryName(entries_, position, ShownCountOf(object));
    }

    // All 20 entries, best first, as they are drawn.
    const ScoreTable& Entries() const { return entries_; }

    // The texts of all 20 entries as their cells show them with names of nameLength characters
    // (1..40). A frame draws the same table far more often than the table changes, so the texts
    // are written again only once the entries or the length have changed.
    const CellTexts& Texts(int nameLength) {
        if (textsNameLength_ != nameLength) {
            WriteTexts(nameLength);
        }
        return texts_;
    }

  private:
    bool TakeBackStoredTable(RunObject* object, HostTableStore& store);
    void ForgetChanges();
    // Every change of the entries ends here, so that the next frame writes their texts anew.
    void EntriesChanged() { textsNameLength_ = 0; }
    void WriteTexts(int nameLength);

    // Empty names and zero scores at load.
    ScoreTable entries_;
    // Whether the entries are what the store holds, or the defaults that a load in doubt shows:
    // the file could not be read, or changed while it was read.
    bool loadInDoubt_;
    // After a load in doubt, the changes made since, to be made again in the stored table: a
    // table loaded in doubt is not saved as it is.
    ChangesSinceLoad changesSinceLoad_;
    // The entries' texts, and the name length they were written for: 0 while none are written
    // for the entries as they stand.
    CellTexts texts_;
    int textsNameLength_;
};

// Everything starts at zero when the module is loaded; nothing is built at load time.
extern constinit SharedTable sharedTable;

// Removes the table that the host's storage provider holds, when there is one; the score file is
// left as it is.
void ClearProviderTable(const HostContext* context);
