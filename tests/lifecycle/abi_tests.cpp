// The module's export and import tables, read from the loaded image as the loader sees them.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "host/entry_points.h"
#include "host/services.h"
#include "tests/support/import_table.h"
#include "tests/support/module_fixture.h"

namespace {

// A module handle is the address at which the image is mapped, and e_lfanew is the offset from
// there to the headers. The 32-bit structures are used throughout, so the module must be a 32-bit
// one; nothing here checks the signatures.
const IMAGE_NT_HEADERS32* NtHeaders(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

// Works in two passes: the address table gives every used ordinal a placeholder, then the name
// table replaces the placeholder wherever a name exists. An export by ordinal alone thus stays in
// the result and shows up in a comparison.
std::map<uint16_t, std::string> Exports(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const IMAGE_DATA_DIRECTORY& directory =
        NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // The directory holds offsets from the image base, not file offsets, so each one is added to
    // the base of the mapped module.
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const uint32_t*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const uint16_t*>(base + exports->AddressOfNameOrdinals);
    const auto* functions = reinterpret_cast<const uint32_t*>(base + exports->AddressOfFunctions);
    std::map<uint16_t, std::string> result;
    for (uint32_t i = 0; i < exports->NumberOfFunctions; ++i) {
        // A zero address is a gap in the ordinal range, not an export.
        if (functions[i] != 0) {
            result[static_cast<uint16_t>(exports->Base + i)] = "<no name>";
        }
    }
    for (uint32_t i = 0; i < exports->NumberOfNames; ++i) {
        // The name and ordinal tables run in parallel, and an entry of the latter is an index that
        // still lacks the base: with base 1 and index 4 the export's ordinal is 5.
        result[static_cast<uint16_t>(exports->Base + ordinals[i])] =
            reinterpret_cast<const char*>(base + names[i]);
    }
    return result;
}

// What one library supplies, kept apart by the way it is asked for: by number or by name.
struct ImportedLibrary {
    std::set<uint16_t> ordinals;
    std::set<std::string> names;
};

std::map<std::string, ImportedLibrary> Imports(HMODULE module) {
    std::map<std::string, ImportedLibrary> result;
    ForEachImport(module, [&](const ImportEntry& entry) {
        std::string library = entry.library;
        // The loader ignores case in library names, so they are brought to one spelling before
        // they serve as keys.
        std::transform(library.begin(), library.end(), library.begin(), ::toupper);
        ImportedLibrary& imported = result[library];
        // An import without a name is one by ordinal.
        if (entry.name == nullptr) {
            imported.ordinals.insert(entry.ordinal);
        } else {
            imported.names.insert(entry.name);
        }
        return true;
    });
    return result;
}

using AbiTest = ModuleTest;

// The host's entry points and services, as ordinal to name.
#define HOST_NAME_AT(ordinal, result, name, arguments) {ordinal, #name},
// The list macro applies HOST_NAME_AT to each of its entries, which keeps the ordinal and the name
// as text and drops the other arguments.
const std::map<uint16_t, std::string> kHostEntryPoints = {HOST_ENTRY_POINTS(HOST_NAME_AT)};
const std::map<uint16_t, std::string> kHostServices = {HOST_SERVICES(HOST_NAME_AT)};
#undef HOST_NAME_AT

// The EXPORTS of a .def file: "name[@bytes] @ordinal [NONAME]", with the decoration dropped.
std::map<uint16_t, std::string> DefExports(const std::string& path) {
    std::ifstream file(path);
    // EXPECT is used and not ASSERT, because ASSERT returns without a value and this function has
    // one to return.
    EXPECT_TRUE(file.is_open()) << path;
    std::map<uint16_t, std::string> exports;
    std::string line;
    bool inExports = false;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name;
        std::string ordinal;
        if (!(words >> name) || name[0] == ';') {
            continue;
        }
        if (name == "EXPORTS") {
            inExports = true;
            continue;
        }
        // Statements ahead of the EXPORTS line are passed over.
        if (!inExports) {
            continue;
        }
        EXPECT_TRUE(words >> ordinal && ordinal.size() > 1 && ordinal[0] == '@') << line;
        const uint16_t number = static_cast<uint16_t>(std::stoi(ordinal.substr(1)));
        // Checked before the assignment, which would silently replace the first name at a repeated
        // ordinal.
        EXPECT_EQ(exports.count(number), 0u) << line;
        // A line "Draw@12 @5 NONAME" gives the name "Draw" at 5. A name without decoration has no
        // @ and is kept whole.
        exports[number] = name.substr(0, name.find('@'));
    }
    return exports;
}

TEST_F(AbiTest, ExportsExactlyTheHostsNamesAtTheirOrdinals) {
    // A map keeps just one entry for a repeated ordinal, so a repeat in the host's list would make
    // this count too small.
    EXPECT_EQ(kHostEntryPoints.size(), 53u);
    EXPECT_EQ(Exports(module.Handle()), kHostEntryPoints);
}

TEST_F(AbiTest, TheDefFilesListWhatTheHostHeadersDeclare) {
    const std::string source = HISCORE_SOURCE_DIR;
    EXPECT_EQ(DefExports(source + "/module/exports.def"), kHostEntryPoints);
    EXPECT_EQ(DefExports(source + "/host/zels32.def"), kHostServices);
    // The stand-in library exports each service under its name at the host's ordinal.
    HMODULE standin = GetModuleHandleA("ZELS32.dll");
    // The lookup does not load the library: it must already be in the process. It takes no
    // reference either, so nothing is freed afterwards.
    ASSERT_NE(standin, nullptr);
    for (const auto& [ordinal, name] : kHostServices) {
        FARPROC byOrdinal = GetProcAddress(standin, MAKEINTRESOURCEA(ordinal));
        EXPECT_NE(byOrdinal, nullptr) << name;
        // Both lookups must give the same address, or a name would stand at another service's
        // ordinal.
        EXPECT_EQ(byOrdinal, GetProcAddress(standin, name.c_str())) << name;
    }
}

// COMDLG32 is not among them: the setup dialog loads it for the font chooser alone.
TEST_F(AbiTest, ImportsTheServicesByOrdinalAndOtherwiseSystemLibrariesOnly) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    const std::map<std::string, ImportedLibrary> imports = Imports(module.Handle());
    // Asked first, since the loop below would also pass for a module that imports no service at
    // all.
    ASSERT_TRUE(imports.count("ZELS32.DLL"));
    for (const auto& [library, imported] : imports) {
        if (library == "ZELS32.DLL") {
            // The message is evaluated only when the check fails, and then the set has a first
            // element.
            EXPECT_TRUE(imported.names.empty()) << *imported.names.begin();
            EXPECT_FALSE(imported.ordinals.empty());
            for (uint16_t ordinal : imported.ordinals) {
                EXPECT_TRUE(kHostServices.count(ordinal)) << ordinal;
            }
        } else {
            EXPECT_TRUE(system.count(library)) << library;
        }
    }
}

// Static TLS in a DLL that the host loads with LoadLibrary is not set up on older Windows, and
// TLS callbacks would run at every thread of the game.
TEST_F(AbiTest, HasNoThreadLocalStorage) {
    const IMAGE_DATA_DIRECTORY& directory =
        NtHeaders(module.Handle())->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    // An image without thread-local storage has an empty directory entry, address and size both
    // zero.
    EXPECT_EQ(directory.VirtualAddress, 0u);
    EXPECT_EQ(directory.Size, 0u);
}

} // namespace
