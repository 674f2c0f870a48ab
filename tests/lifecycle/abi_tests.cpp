// The module's export and import tables, read from the loaded image as the loader sees them.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tests/support/module_fixture.h"

namespace {

const IMAGE_NT_HEADERS32* NtHeaders(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

std::map<uint16_t, std::string> Exports(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const IMAGE_DATA_DIRECTORY& directory =
        NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const uint32_t*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const uint16_t*>(base + exports->AddressOfNameOrdinals);
    const auto* functions = reinterpret_cast<const uint32_t*>(base + exports->AddressOfFunctions);
    std::map<uint16_t, std::string> result;
    for (uint32_t i = 0; i < exports->NumberOfFunctions; ++i) {
        if (functions[i] != 0) {
            result[static_cast<uint16_t>(exports->Base + i)] = "<no name>";
        }
    }
    for (uint32_t i = 0; i < exports->NumberOfNames; ++i) {
        result[static_cast<uint16_t>(exports->Base + ordinals[i])] =
            reinterpret_cast<const char*>(base + names[i]);
    }
    return result;
}

struct ImportedLibrary {
    std::set<uint16_t> ordinals;
    std::set<std::string> names;
};

std::map<std::string, ImportedLibrary> Imports(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const IMAGE_DATA_DIRECTORY& directory =
        NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::map<std::string, ImportedLibrary> result;
    for (const auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        std::string library = reinterpret_cast<const char*>(base + entry->Name);
        std::transform(library.begin(), library.end(), library.begin(), ::toupper);
        ImportedLibrary& imported = result[library];
        const auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(
            base +
            (entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk));
        for (; thunk->u1.AddressOfData != 0; ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) {
                imported.ordinals.insert(static_cast<uint16_t>(IMAGE_ORDINAL32(thunk->u1.Ordinal)));
            } else {
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
                imported.names.insert(reinterpret_cast<const char*>(byName->Name));
            }
        }
    }
    return result;
}

using AbiTest = ModuleTest;

TEST_F(AbiTest, ExportsExactlyTheHostsNamesAtTheirOrdinals) {
    const std::map<uint16_t, std::string> expected = {
        {25, "Initialize"},
        {50, "CreateRunObject"},
        {51, "DestroyRunObject"},
        {56, "ReInitRunObject"},
        {57, "PauseRunObject"},
        {58, "ContinueRunObject"},
        {80, "GetRunObjectDataSize"},
        // The editor's entry points.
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
        {21, "IsTransparent"},
        {22, "PrepareToWriteObject"},
        {23, "UpdateFileNames"},
        {27, "ExportTexts"},
        {28, "ImportTexts"},
        // The event editor's entry points.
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
        // The run-time entry points that draw, ask and answer events.
        {20, "EditorDisplay"},
        {52, "HandleRunObject"},
        {53, "DisplayRunObject"},
        {59, "GetRunObjectInfos"},
    };
    EXPECT_EQ(Exports(module.Handle()), expected);
}

TEST_F(AbiTest, ImportsTheServicesByOrdinalAndOtherwiseSystemLibrariesOnly) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "COMDLG32.DLL",
                                          "MSVCRT.DLL"};
    const std::set<uint16_t> services = {12, 33, 54, 60, 65, 98, 182, 183};
    const std::map<std::string, ImportedLibrary> imports = Imports(module.Handle());
    ASSERT_TRUE(imports.count("ZELS32.DLL"));
    for (const auto& [library, imported] : imports) {
        if (library == "ZELS32.DLL") {
            EXPECT_TRUE(imported.names.empty()) << *imported.names.begin();
            EXPECT_FALSE(imported.ordinals.empty());
            for (uint16_t ordinal : imported.ordinals) {
                EXPECT_TRUE(services.count(ordinal)) << ordinal;
            }
        } else {
            EXPECT_TRUE(system.count(library)) << library;
        }
    }
}

} // namespace
