/*
 * Keeps the table of actions and looks a row up in it by name or by code.
 */
#include "hosting/sandbox/actions.h"

#include "hosting/sandbox/find_row.h"

const std::vector<ActionName>& ActionNames() {
    // Built on the first call and kept until the program ends, so pointers to its rows stay good.
    // A kind of 0 means no parameter there: "hide" has none, "position" one, "set-score" two.
    static const std::vector<ActionName> names = {
        {"ask", 0, {kPlayerParameter, 0}},
        {"hide", 1, {0, 0}},
        {"show", 2, {0, 0}},
        {"reset", 3, {0, 0}},
        {"set-name", 4, {kNumberParameter, kTextParameter}},
        {"set-score", 5, {kNumberParameter, kNumberParameter}},
        {"position", 6, {kPlaceParameter, 0}},
        {"set-x", 7, {kNumberParameter, 0}},
        {"set-y", 8, {kNumberParameter, 0}},
        {"insert", 9, {kNumberParameter, kTextParameter}},
    };
    return names;
}

const ActionName* FindAction(const std::string& name) {
    return FindRow(ActionNames(), &ActionName::name, name);
}

const ActionName* FindAction(int code) {
    return FindRow(ActionNames(), &ActionName::code, code);
}
