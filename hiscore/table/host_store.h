// The Win32 stores of the table: the score file in the Windows directory, or the host's
// storage provider, chosen afresh before every single read and write.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/host/numbers.h"
#include "hiscore/host/records.h"
#include "hiscore/core/score_store.h"
#include "hiscore/win32/owned.h"

// The score file as one look at it found it.
struct ScoreFileView {
    // False when the file may be there but its bytes could not be read, as when another program
    // holds it open or locks part of it, or its folder cannot be reached: the profile functions
    // then give every default as if nothing were stored.
    bool readable;
    bool present;
    uint32_t size;
    uint64_t digest; // of every byte
    bool operator==(const ScoreFileView&) const = default;
};

// Reads every byte of the score file, as the profile functions read it.
ScoreFileView ViewScoreFile();

// The turn at the score file, held from construction to destruction. Every copy of the module in
// the session takes it, in whatever process, around its reads and around its writes of the file:
// each of a save's 40 profile writes rewrites the whole file, so that a copy reading or writing
// between two of them reads, or writes back, a half-written file. The copy that has the turn says
// so at every read and write; a copy waiting for it goes on without it, as if there were no
// turns, once no such word came for a whole wait (the other copy is stuck), or after the longest
// wait. One left abandoned by a copy that ended holding it is taken over.
class ScoreFileTurn {
  public:
    explicit ScoreFileTurn(bool wanted);
    ~ScoreFileTurn();
    ScoreFileTurn(const ScoreFileTurn&) = delete;
    ScoreFileTurn& operator=(const ScoreFileTurn&) = delete;

    // Tells the copies that wait that the one whose turn it is still reads or writes: a load or
    // save of a large file takes seconds under some systems.
    static void SayAtWork();

  private:
    UniqueHandle<HANDLE, CloseHandle> mutex_;
    UniqueHandle<HANDLE, CloseHandle> work_;
    // Released before the handles are closed.
    UniqueHandle<HANDLE, ReleaseMutex> held_;
};

class HostTableStore final : public TableStore {
  public:
    HostTableStore(const HostContext* context, const char* fileSection)
        : context_(context), fileSection_(fileSection) {}

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override;
    void Write(const char* key, const char* value) override;

    bool ProviderPresent() const { return context_ != nullptr && context_->providerPresent != 0; }

    // Whether a read of the file since the last ForgetRefusals could not open the file, held by
    // another handle through a few tries, and gave its default for that reason alone.
    bool ReadRefused() const { return readRefused_; }
    void ForgetRefusals() { readRefused_ = false; }

  private:
    const HostContext* context_;
    const char* fileSection_;
    bool readRefused_ = false;
};
