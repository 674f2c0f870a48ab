// The score file shared by every game on the machine: the turn that every instance of the module
// takes at it, the look by which a load sees it change, and the save that replaces it whole.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/core/score_table.h"
#include "hiscore/win32/owned.h"

// The one turn at the score file that every instance of the module on the machine takes, in every
// process and every Windows session, around the reads of a load and around a save. How long an
// instance waits for it at most: at a creation, and at a destruction.
constexpr const char* kScoreFileTurnName = "Global\\zelscore.ini turn";
constexpr uint32_t kScoreFileLoadWaitMs = 2000;
constexpr uint32_t kScoreFileSaveWaitMs = 5000;

// The new file that a save makes beside the score file, under the first of these names that no
// other file or folder has: no longer than the score file's own name, so that it fits wherever
// that does. What a save that died left under such a name is removed by the next save.
constexpr const char* kNewScoreFilePrefix = "zelscore.~";
constexpr int kNewScoreFileNames = 100;

// The turn, held from construction to destruction while Held(). An instance that cannot have it
// within the wait neither trusts what it reads nor writes anything. One left abandoned by an
// instance that ended holding it is taken over: a save that died left the score file whole, the old
// or the new.
class ScoreFileTurn {
  public:
    ScoreFileTurn(bool wanted, uint32_t waitMs);
    ScoreFileTurn(const ScoreFileTurn&) = delete;
    ScoreFileTurn& operator=(const ScoreFileTurn&) = delete;

    bool Held() const { return static_cast<bool>(held_); }

  private:
    UniqueHandle<HANDLE, CloseHandle> mutex_;
    // Released before the handle is closed.
    UniqueHandle<HANDLE, ReleaseMutex> held_;
};

// The score file as one look at it found it: how long, when last written, and for a file written
// just before, the digest of its bytes: a rewrite to the same length within one tick of the file
// system's clock leaves the time as it was. Another program's hold on the file is not looked for
// here: every read that such a hold refuses says so.
struct ScoreFileView {
    // False when the file may be there but cannot be reached, as when its folder cannot be: the
    // profile functions then give every default as if nothing were stored.
    bool readable;
    bool present;
    DWORD sizeHigh;
    DWORD sizeLow;
    DWORD writtenHigh;
    DWORD writtenLow;
    bool recent; // written so shortly before that its time may not show the next write
    uint64_t digest;
    bool operator==(const ScoreFileView&) const = default;
};

// Looks at the score file without opening it, reading it through only when it was written just
// before or when asked to.
ScoreFileView ViewScoreFile(bool digest = false);

// Whether the application's section of the score file holds the shown entries as a save writes
// them, so that a save would write nothing. It needs no turn: a save of any instance swaps a whole
// file in, which one read sees whole, before or after.
bool ScoreFileHolds(const char* section, const ScoreTable& table, int count);

// In the turn: writes the shown entries to the application's section of the score file, all or
// nothing. A save that would leave the file as it is writes nothing at all; any other makes its
// writes on a new file and swaps it in whole. False when the file was left as it was.
bool SaveToScoreFile(const ScoreFileTurn& turn, const char* section, const ScoreTable& table,
                     int count);
