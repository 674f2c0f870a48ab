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

// CreateObject's answer when the author cancelled the setup of the new object.
constexpr uint32_t kObjectNotCreated = 1;

// What the module's dialogs end with, which HostDialogBox gives back: the setup dialog on OK,
// the name dialog once a name was entered.
constexpr int32_t kSetupAccepted = -1;
constexpr int32_t kNameEntered = 1;

// ModifyObject's mode when the author resized the object.
constexpr uint32_t kModifySize = 0;

// MakeIcon's answer when it has no icon to give.
constexpr int32_t kNoIcon = -1;

// What the Get...CodeFromMenu entry points answer for a menu item that is no event of theirs.
constexpr uint32_t kNoEventCode = 0xffff;

// The host's buffer for GetDesc's description, whose size the module is not told: room for the
// 1,024 characters that wsprintfA writes at most, and the zero.
constexpr uint32_t kDescriptionBufferBytes = 1025;

// GetInfos' answer to the information code 0.
constexpr uint32_t kInfoQueryAnswer = 512;

// What GetRunObjectInfos tells the host: the flags of every condition's EventInfo entry, the
// object's flags, the word at byte 24 and the identifier by which the host knows the object.
constexpr uint16_t kConditionFlags = 0x0220;
constexpr uint16_t kRunObjectFlags = 0x1204;
constexpr uint16_t kRunObjectValue24 = 97;
constexpr uint32_t kObjectIdentifier = 0x48495343; // H, I, S, C from the most significant byte down

// CreateRunObject's answer when the object cannot be made (it got no font).
constexpr uint32_t kCreateRunObjectFailed = 0xffff;

// HandleRunObject's answers: call again at the next frame, or not again.
constexpr uint32_t kHandleAgain = 2;
constexpr uint32_t kHandleDone = 3;

// Fixed arguments of HostCreateFont and HostDialogBox.
constexpr uint32_t kCreateFontKind = 0x101;
constexpr uint32_t kDialogBoxMode = 3;

// The fixed words of HostCreateFont's request, at bytes 10, 98 and 102.
constexpr uint16_t kFontRequestWord10 = 1;
constexpr uint16_t kFontRequestWord98 = 2;
constexpr uint16_t kFontRequestWord102 = 255;

// HostDrawText's flags for a cell: one line against the left edge, or against the right.
constexpr uint32_t kLeftAligned = 0x20;
constexpr uint32_t kRightAligned = 0x22;

// The score file in the Windows directory, and the storage provider's section.
constexpr const char* kScoreFileName = "zelscore.ini";
constexpr const char* kProviderSection = "hisc";

// The one turn at the score file that every copy of the module in the session takes, in every
// process, around its reads and its writes, and the event by which the copy that has it tells the
// copies of earlier versions, which wait only while it says so, that it is still at work on the
// file. How long a copy waits for the turn at most: at a creation, and at a destruction.
constexpr const char* kScoreFileTurnName = "zelscore.ini turn";
constexpr const char* kScoreFileWorkName = "zelscore.ini turn work";
constexpr uint32_t kScoreFileLoadWaitMs = 2000;
constexpr uint32_t kScoreFileSaveWaitMs = 5000;

// Beside the score file, in the Windows directory, while a save that changes it runs: the file as
// it was before the save, and the save's own writes (the section, then each key and value, every
// text ended by a zero), from which the next copy of the module knows whether the file is still as
// a save that died left it. Each is made under a name of its own and then renamed, so that either
// is whole or not there.
constexpr const char* kScoreFileCopyName = "zelscore.ini.before-save";
constexpr const char* kScoreFileCopyMakingName = "zelscore.ini.before-save.new";
constexpr const char* kScoreFilePlanName = "zelscore.ini.save-writes";
constexpr const char* kScoreFilePlanMakingName = "zelscore.ini.save-writes.new";
constexpr const char* kScoreFileCheckName = "zelscore.ini.save-check";
