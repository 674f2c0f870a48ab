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
