/*
 * Finds the module's entry points by ordinal and hands out routines from the tables it reports.
 * After Load, Routines has to succeed before Count gives anything but 0; the three lookups by code
 * take their limit from Count, so until then they give null. The table pointers stay the module's
 * own and are only read here.
 */
#include "hosting/sandbox/module_binding.h"

#include "hosting/sandbox/find_row.h"

namespace {

// Codes run from 0 to count - 1: with a count of 3, code 2 is the last entry and code 3 gives
// null.
void* RoutineAt(const void* table, int code, int count) {
    if (table == nullptr || code < 0 || code >= count) {
        return nullptr;
    }
    return static_cast<void* const*>(table)[code];
}

} // namespace

const std::vector<EntryPointName>& KnownEntryPoints() {
// Turns each row of the entry point list into its ordinal and its name as text, so this table
// follows that list by itself.
#define HOST_ENTRY_NAME(ordinal, result, name, arguments) {entry::k##name, #name},
    static const std::vector<EntryPointName> names = {HOST_ENTRY_POINTS(HOST_ENTRY_NAME)};
#undef HOST_ENTRY_NAME
    return names;
}

const char* EntryPointNameOf(uint16_t ordinal) {
    // The row found lies in a static table, so the name stays valid after the return.
    const EntryPointName* entry = FindRow(KnownEntryPoints(), &EntryPointName::ordinal, ordinal);
    return entry != nullptr ? entry->name : "an unknown entry point";
}

bool ModuleBinding::Load(const std::string& path) {
    path_ = path;
    // Forgets the previous module's answer, even when the new load fails; otherwise Routines would
    // not ask again and the old tables would stay in use.
    asked_ = false;
    haveRoutines_ = false;
    infos_ = RunObjectInfos{};
    return module_.Load(path.c_str());
}

std::string ModuleBinding::MissingText(uint16_t ordinal) {
    return std::string("the module does not export ") + EntryPointNameOf(ordinal) + " (ordinal " +
           std::to_string(ordinal) + ")";
}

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
        // Set before the call, so a missing export or a refusal is remembered too and not tried
        // again.
        asked_ = true;
        const auto infos = Get<entry::GetRunObjectInfos>();
        if (infos != nullptr) {
            infos_ = RunObjectInfos{};
            // Only a result of exactly 1 counts. After any other, whatever was written to infos_
            // is ignored, because Count stays 0.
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
    return 0;
}

entry::Condition ModuleBinding::Condition(int code) const {
    return reinterpret_cast<entry::Condition>(
        RoutineAt(infos_.conditionRoutines, code, Count(Family::Condition)));
}

entry::Action ModuleBinding::Action(int code) const {
    return reinterpret_cast<entry::Action>(
        RoutineAt(infos_.actionRoutines, code, Count(Family::Action)));
}

entry::Expression ModuleBinding::Expression(int code) const {
    return reinterpret_cast<entry::Expression>(
        RoutineAt(infos_.expressionRoutines, code, Count(Family::Expression)));
}
