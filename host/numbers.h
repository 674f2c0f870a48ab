// The host's fixed numbers: values that the host and the module agree on, named here once.
#pragma once

#include <cstdint>

// Parameter kinds of an EventInfo entry: what the event editor asks the author for.
constexpr uint16_t kPlayerParameter = 12;
constexpr uint16_t kPlaceParameter = 16;
constexpr uint16_t kNumberParameter = 22;
constexpr uint16_t kTextParameter = 45;

// Commands of the object's popup menu in the editor.
constexpr uint32_t kHostEditCommand = 2006; // the host's own "Edit", which this object removes
constexpr uint32_t kSetupCommand = 2020;    // the module's setup dialog
constexpr uint32_t kHostDeleteCommand = 2030;

// SelectPopup's answer when the setup dialog changed the object.
constexpr uint32_t kSetupChanged = 4;

// GetInfos' answer to the information code 0.
constexpr uint32_t kInfoQueryAnswer = 512;

// HandleRunObject's answers: call again at the next frame, or not again.
constexpr uint32_t kHandleAgain = 2;
constexpr uint32_t kHandleDone = 3;

// Fixed arguments of HostCreateFont and HostDialogBox.
constexpr uint32_t kCreateFontKind = 0x101;
constexpr uint32_t kDialogBoxMode = 3;

// The score file in the Windows directory, and the storage provider's section.
constexpr const char* kScoreFileName = "zelscore.ini";
constexpr const char* kProviderSection = "hisc";

// The one turn at the score file that every copy of the module in the session takes, in every
// process, around its reads and its writes, and the event by which the copy that has it tells the
// others that it is still at work on the file; how long a copy waits for the turn without a sign
// of that work, and how long at most.
constexpr const char* kScoreFileTurnName = "zelscore.ini turn";
constexpr const char* kScoreFileWorkName = "zelscore.ini turn work";
constexpr uint32_t kScoreFileTurnWaitMs = 1500;
constexpr uint32_t kScoreFileTurnLongestWaitMs = 30000;
