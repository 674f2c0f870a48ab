// The Win32 stores of the table: the score file in the Windows directory, or the host's
// storage provider, chosen afresh before every single read and write.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/host/numbers.h"
#include "hiscore/host/records.h"
#include "hiscore/core/score_store.h"
#include "hiscore/win32/owned.h"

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

// The turn at the score file, held from construction to destruction while Held(). Every copy of
// the module in the session takes it, in whatever process, around its reads and around its writes
// of the file: each profile write rewrites the whole file, so that a copy reading or writing
// between two of them reads, or writes back, a half-written file. A copy that cannot have it
// within the wait neither trusts what it reads nor writes anything. One left abandoned by a copy
// that ended holding it is taken over; the file is mended then as at every turn.
class ScoreFileTurn {
  public:
    ScoreFileTurn(bool wanted, uint32_t waitMs);
    ~ScoreFileTurn();
    ScoreFileTurn(const ScoreFileTurn&) = delete;
    ScoreFileTurn& operator=(const ScoreFileTurn&) = delete;

    bool Held() const { return static_cast<bool>(held_); }

    // Tells copies of earlier versions that wait for the turn, which give up on a copy that says
    // nothing for a while, that the one whose turn it is still reads or writes. Said now and then
    // only: each saying costs a call to the system's server.
    static void SayAtWork();

  private:
    UniqueHandle<HANDLE, CloseHandle> mutex_;
    // Released before the handle is closed.
    UniqueHandle<HANDLE, ReleaseMutex> held_;
};

// Under the turn: where a save that died left its copy of the file beside it, puts the copy back
// while the file is still as that save left it (its bytes are those, or the start of those, of the
// file after one of that save's writes but its last), and lets the copy go where the save was
// whole or another program has written the file since. Then the file is as before a save or as
// after it.
void MendScoreFile();

// Room for the section's name as the host hands it: its record holds 304 bytes, which may lack
// the zero that ends the text.
constexpr int kSectionBytes = 304;

class HostTableStore final : public TableStore {
  public:
    // Takes the section's name, read within its 304 bytes.
    HostTableStore(const HostContext* context, const char* sectionText);

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override;
    // A write that the file refuses is tried again a few times; once one is refused through the
    // tries, the writes after it are not made.
    void Write(const char* key, const char* value) override;

    bool ProviderPresent() const { return context_ != nullptr && context_->providerPresent != 0; }
    const char* Section() const { return section_; }

    // Whether a read of the file since the last ForgetRefusals could not open the file, held by
    // another handle through a few tries, and gave its default for that reason alone.
    bool ReadRefused() const { return readRefused_; }
    void ForgetRefusals() { readRefused_ = false; }
    bool WriteRefused() const { return writeRefused_; }

  private:
    const HostContext* context_;
    char section_[kSectionBytes];
    bool readRefused_ = false;
    bool writeRefused_ = false;
};

// Under the turn: writes the shown entries to the score file, all or nothing. A save that would
// leave the file as it is makes no write at all (each would open the file and may rewrite it); one
// that would change the file first keeps a copy of it beside it, and puts the copy back when a
// write is refused through its tries; when the copy cannot be made, or the disk has no room for the
// file to grow, nothing is written. False when the file was left as it was for such a reason.
bool SaveEntriesWhole(const ScoreTable& table, HostTableStore& store, int count);
