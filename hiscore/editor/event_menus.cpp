// What the event editor asks of the object: the menus of its conditions, actions and
// expressions, the codes of their items, their EventInfo entries, the titles under which their
// parameters are asked for and the texts with which events are listed.
#include "hiscore/editor/menu_copy.h"
#include "hiscore/host/numbers.h"
#include "hiscore/module/exports.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/win32/owned.h"
#include "hiscore/resources/resource_ids.h"
#include "hiscore/runtime/event_tables.h"

namespace {

struct EventFamily {
    uint16_t menuId;
    int firstItemId;
    int eventCount;
    uint16_t firstStringId;
    const EventInfo* infos;
};

const EventFamily kConditions = {IDM_CONDITIONS, IDM_FIRST_CONDITION, kConditionCount,
                                 IDS_FIRST_CONDITION, conditionInfos};
const EventFamily kActions = {IDM_ACTIONS, IDM_FIRST_ACTION, kActionCount, IDS_FIRST_ACTION,
                              actionInfos};
const EventFamily kExpressions = {IDM_EXPRESSIONS, IDM_FIRST_EXPRESSION, kExpressionCount,
                                  IDS_FIRST_EXPRESSION, expressionInfos};

// The host passes codes and sizes in the low half of 32-bit arguments.
int CodeOf(uint32_t argument) {
    return static_cast<int16_t>(argument & 0xffff);
}
int SizeOf(uint32_t argument) {
    return static_cast<int>(argument & 0xffff);
}

const EventInfo* InfoOf(const EventFamily& family, uint32_t codeArgument) {
    const int code = CodeOf(codeArgument);
    if (code < 0 || code >= family.eventCount) {
        return nullptr;
    }
    return &family.infos[code];
}

// The answer to a code or parameter that no event has: no text at all.
uint32_t NoText(char* buffer, int size) {
    if (size >= 1) {
        buffer[0] = '\0';
    }
    return 0;
}

HMENU LoadEventMenu(uint16_t menuId) {
    UniqueMenu loaded(LoadMenuA(moduleInstance, MAKEINTRESOURCEA(menuId)));
    if (!loaded) {
        return nullptr;
    }
    HMENU items = GetSubMenu(loaded.get(), 0);
    if (items == nullptr) {
        return nullptr;
    }
    UniqueMenu copy(CreatePopupMenu());
    if (!copy) {
        return nullptr;
    }
    CopyMenuItems(copy.get(), items);
    return copy.release();
}

uint32_t CodeFromMenu(const EventFamily& family, uint32_t idArgument) {
    const int id = CodeOf(idArgument);
    if (id < family.firstItemId || id >= family.firstItemId + family.eventCount) {
        return kNoEventCode;
    }
    return static_cast<uint32_t>(id - family.firstItemId);
}

// A size of 0 leaves no room even for the zero; LoadStringA would then store an address into
// the buffer instead of a text.
uint32_t LoadEventTitle(uint16_t stringId, uint16_t menuId, int itemId, char* buffer, int size) {
    if (size < 1) {
        return 0;
    }
    if (stringId != 0) {
        return static_cast<uint32_t>(LoadStringA(moduleInstance, stringId, buffer, size));
    }
    UniqueMenu menu(LoadMenuA(moduleInstance, MAKEINTRESOURCEA(menuId)));
    if (!menu) {
        return 0;
    }
    // Finds the item in the sub-menus too.
    const int copied =
        GetMenuStringA(menu.get(), static_cast<UINT>(itemId), buffer, size, MF_BYCOMMAND);
    TerminateMenuText(buffer, size, copied);
    return static_cast<uint32_t>(copied);
}

uint32_t EventTitle(const EventFamily& family, uint32_t codeArgument, uint32_t parameter,
                    char* buffer, uint32_t sizeArgument) {
    const int size = SizeOf(sizeArgument);
    const EventInfo* info = InfoOf(family, codeArgument);
    if (info == nullptr || parameter >= kEventParameterCount) {
        return NoText(buffer, size);
    }
    return LoadEventTitle(info->titleIds[parameter], family.menuId,
                          family.firstItemId + CodeOf(codeArgument), buffer, size);
}

uint32_t EventString(const EventFamily& family, uint32_t codeArgument, char* buffer,
                     uint32_t sizeArgument) {
    const int size = SizeOf(sizeArgument);
    if (InfoOf(family, codeArgument) == nullptr || size < 1) {
        return NoText(buffer, size);
    }
    // InfoOf has found the code inside the family's table, so it is not negative.
    const UINT id = static_cast<UINT>(family.firstStringId + CodeOf(codeArgument));
    return static_cast<uint32_t>(LoadStringA(moduleInstance, id, buffer, size));
}

} // namespace

HISCORE_EXPORT HMENU __stdcall GetConditionMenu(uint32_t, uint32_t, uint32_t) {
    return LoadEventMenu(kConditions.menuId);
}
HISCORE_EXPORT HMENU __stdcall GetActionMenu(uint32_t, uint32_t, uint32_t) {
    return LoadEventMenu(kActions.menuId);
}
HISCORE_EXPORT HMENU __stdcall GetExpressionMenu(uint32_t, uint32_t, uint32_t) {
    return LoadEventMenu(kExpressions.menuId);
}

HISCORE_EXPORT uint32_t __stdcall GetConditionCodeFromMenu(uint32_t, uint32_t id) {
    return CodeFromMenu(kConditions, id);
}
HISCORE_EXPORT uint32_t __stdcall GetActionCodeFromMenu(uint32_t, uint32_t id) {
    return CodeFromMenu(kActions, id);
}
HISCORE_EXPORT uint32_t __stdcall GetExpressionCodeFromMenu(uint32_t, uint32_t id) {
    return CodeFromMenu(kExpressions, id);
}

HISCORE_EXPORT const EventInfo* __stdcall GetConditionInfos(uint32_t, uint32_t code) {
    return InfoOf(kConditions, code);
}
HISCORE_EXPORT const EventInfo* __stdcall GetActionInfos(uint32_t, uint32_t code) {
    return InfoOf(kActions, code);
}
HISCORE_EXPORT const EventInfo* __stdcall GetExpressionInfos(uint32_t, uint32_t code) {
    return InfoOf(kExpressions, code);
}

HISCORE_EXPORT uint32_t __stdcall GetConditionTitle(uint32_t, uint32_t code, uint32_t parameter,
                                                    char* buffer, uint32_t size) {
    return EventTitle(kConditions, code, parameter, buffer, size);
}
HISCORE_EXPORT uint32_t __stdcall GetActionTitle(uint32_t, uint32_t code, uint32_t parameter,
                                                 char* buffer, uint32_t size) {
    return EventTitle(kActions, code, parameter, buffer, size);
}
HISCORE_EXPORT uint32_t __stdcall GetExpressionTitle(uint32_t, uint32_t code, char* buffer,
                                                     uint32_t size) {
    return EventTitle(kExpressions, code, 0, buffer, size);
}

HISCORE_EXPORT uint32_t __stdcall GetConditionString(uint32_t, uint32_t code, char* buffer,
                                                     uint32_t size) {
    return EventString(kConditions, code, buffer, size);
}
HISCORE_EXPORT uint32_t __stdcall GetActionString(uint32_t, uint32_t code, char* buffer,
                                                  uint32_t size) {
    return EventString(kActions, code, buffer, size);
}
HISCORE_EXPORT uint32_t __stdcall GetExpressionString(uint32_t, uint32_t code, char* buffer,
                                                      uint32_t size) {
    return EventString(kExpressions, code, buffer, size);
}

// The object's parameters are all of the host's own kinds: there is nothing to set up, edit or
// describe here.
HISCORE_EXPORT uint32_t __stdcall InitParameter(uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT uint32_t __stdcall EditParameter(uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT uint32_t __stdcall GetParameterString(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT uint32_t __stdcall UpdateEditStructure(uint32_t, uint32_t) {
    return 0;
}
