/*
 * Loads a module, tells which of the known entry points it exports and finds its event routines by
 * code. Load forgets what was learned of an earlier module; Routines then fetches the routine
 * tables once and keeps the answer. Count gives 0 until that has succeeded, and the three lookups
 * rest on it, so they return null unless Routines was called first.
 */
#include "sandbox/module_binding.h"

namespace {

// Reads the table as a plain array of pointers, after checking the code against its size: with a
// count of 10, code 9 gives the last routine and code 10 gives null.
void* RoutineAt(const void* table, int code, int count) {
    if (table == nullptr || code < 0 || code >= count) {
        return nullptr;
    }
    return static_cast<void* const*>(table)[code];
}

} // namespace

const std::vector<EntryPointName>& KnownEntryPoints() {
    // Ordinals have gaps (24 and 26, for instance), so a position in this list is not an ordinal.
    // The list is built once and lives until the program ends.
    static const std::vector<EntryPointName> names = {
        {2, "GetInfos"},
        {3, "DefaultOI"},
        {4, "InitObject"},
        {5, "ReinitObject"},
        {6, "LoadObject"},
        {7, "UnloadObject"},
        {8, "PutObject"},
        {9, "RemoveObject"},
        {10, "MakeIcon"},
        {11, "GetDesc"},
        {12, "AppendPopup"},
        {13, "SelectPopup"},
        {14, "CreateObject"},
        {15, "ModifyObject"},
        {16, "RebuildExt"},
        {17, "EndModifyObject"},
        {18, "GetObjectCursor"},
        {19, "GetObjectRect"},
        {20, "EditorDisplay"},
        {21, "IsTransparent"},
        {22, "PrepareToWriteObject"},
        {23, "UpdateFileNames"},
        {25, "Initialize"},
        {27, "ExportTexts"},
        {28, "ImportTexts"},
        {50, "CreateRunObject"},
        {51, "DestroyRunObject"},
        {52, "HandleRunObject"},
        {53, "DisplayRunObject"},
        {56, "ReInitRunObject"},
        {57, "PauseRunObject"},
        {58, "ContinueRunObject"},
        {59, "GetRunObjectInfos"},
        {60, "GetConditionMenu"},
        {61, "GetActionMenu"},
        {62, "GetExpressionMenu"},
        {63, "GetConditionCodeFromMenu"},
        {64, "GetActionCodeFromMenu"},
        {65, "GetExpressionCodeFromMenu"},
        {66, "GetConditionString"},
        {67, "GetActionString"},
        {68, "GetExpressionString"},
        {69, "InitParameter"},
        {70, "EditParameter"},
        {71, "GetParameterString"},
        {72, "GetConditionTitle"},
        {73, "GetActionTitle"},
        {74, "GetExpressionTitle"},
        {75, "GetConditionInfos"},
        {76, "GetActionInfos"},
        {77, "GetExpressionInfos"},
        {78, "UpdateEditStructure"},
        {80, "GetRunObjectDataSize"},
    };
    return names;
}

const char* EntryPointNameOf(uint16_t ordinal) {
    for (const EntryPointName& entry : KnownEntryPoints()) {
        if (entry.ordinal == ordinal) {
            return entry.name;
        }
    }
    // A text instead of null, because MissingText joins the result to a string.
    return "an unknown entry point";
}

bool ModuleBinding::Load(const std::string& path) {
    path_ = path;
    asked_ = false;
    // Cleared before the load is tried, so a failed load does not leave the tables of the previous
    // module in use.
    haveRoutines_ = false;
    infos_ = RunObjectInfos{};
    return module_.Load(path.c_str());
}

std::string ModuleBinding::MissingText(uint16_t ordinal) {
    return std::string("the module does not export ") + EntryPointNameOf(ordinal) + " (ordinal " +
           std::to_string(ordinal) + ")";
}

// Keeps the order of the known list; together with Missing it splits that list in two.
std::vector<EntryPointName> ModuleBinding::Present() const {
    std::vector<EntryPointName> found;
    for (const EntryPointName& entry : KnownEntryPoints()) {
        if (Has(entry.ordinal)) {
            found.push_back(entry);
        }
    }
    return found;
}

std::vector<EntryPointName> ModuleBinding::Missing() const {
    std::vector<EntryPointName> lacking;
    for (const EntryPointName& entry : KnownEntryPoints()) {
        if (!Has(entry.ordinal)) {
            lacking.push_back(entry);
        }
    }
    return lacking;
}

bool ModuleBinding::Routines() {
    if (!asked_) {
        // Set before the call, so a module that lacks the entry point or refuses is not asked
        // again until the next Load.
        asked_ = true;
        const auto infos = Get<call::GetRunObjectInfos>(entry::kGetRunObjectInfos);
        if (infos != nullptr) {
            infos_ = RunObjectInfos{};
            // Only an answer of 1 counts as success; until then Count hides whatever the record
            // holds.
            haveRoutines_ = infos(0, &infos_) == 1;
        }
    }
    return haveRoutines_;
}

int ModuleBinding::Count(Family family) const {
    if (!haveRoutines_) {
        return 0;
    }
    switch (family) {
    case Family::Condition:
        return infos_.conditionCount;
    case Family::Action:
        return infos_.actionCount;
    case Family::Expression:
        return infos_.expressionCount;
    }
    // Reached only by a value that is none of the enumerators.
    return 0;
}

call::Condition ModuleBinding::Condition(int code) const {
    return reinterpret_cast<call::Condition>(
        RoutineAt(infos_.conditionRoutines, code, Count(Family::Condition)));
}

call::Action ModuleBinding::Action(int code) const {
    return reinterpret_cast<call::Action>(
        RoutineAt(infos_.actionRoutines, code, Count(Family::Action)));
}

call::Expression ModuleBinding::Expression(int code) const {
    return reinterpret_cast<call::Expression>(
        RoutineAt(infos_.expressionRoutines, code, Count(Family::Expression)));
}
