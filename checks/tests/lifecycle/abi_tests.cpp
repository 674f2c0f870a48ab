// The module's boundary as the host sees it in the loaded image: the export table, the import
// table, the sections, and every entry point called with as many argument bytes as the host
// pushes. Every name, ordinal and size here is written out as the host knows it.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checks/tests/support/import_table.h"
#include "checks/tests/support/module_fixture.h"

namespace {

// The handle of a loaded module is the address of its image, so offsets from the headers are added
// to it directly, with none of the translation that a file on disk would need. The 32-bit header
// layout is assumed, and both Directory and SectionNames build on it.
const IMAGE_NT_HEADERS32* NtHeaders(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

// A directory that the image lacks comes back as an entry of zeros, not as an error;
// NeedsNoStartUpOfTheRuntime reads absence that way. The reference points into the mapped image
// and is good only while the module stays loaded.
const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
    return NtHeaders(module)->OptionalHeader.DataDirectory[entry];
}

// Builds the map in two passes so that an export without a name is still seen: first each used
// slot is entered as "<no name>", then the name table overwrites the slots it covers. An export
// that lost its name thus shows up as a mismatch instead of vanishing. The module must have an
// export directory.
std::map<uint16_t, std::string> Exports(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const uint32_t*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const uint16_t*>(base + exports->AddressOfNameOrdinals);
    const auto* functions = reinterpret_cast<const uint32_t*>(base + exports->AddressOfFunctions);
    std::map<uint16_t, std::string> result;
    for (uint32_t i = 0; i < exports->NumberOfFunctions; ++i) {
        // Ordinals that are skipped leave zero slots in the address table, as at 24 in the host's
        // list; entering them would report exports that do not exist.
        if (functions[i] != 0) {
            result[static_cast<uint16_t>(exports->Base + i)] = "<no name>";
        }
    }
    for (uint32_t i = 0; i < exports->NumberOfNames; ++i) {
        // The name-ordinal table holds indexes into the address table, without the base. With a
        // Base of 2, an entry of 5 means ordinal 7.
        result[static_cast<uint16_t>(exports->Base + ordinals[i])] =
            reinterpret_cast<const char*>(base + names[i]);
    }
    return result;
}

// What the module takes from one library, split by how the loader finds it: an import goes into
// one of the two sets, not both.
struct ImportedLibrary {
    std::set<uint16_t> ordinals;
    std::set<std::string> names;
};

// Library names are folded to upper case, because an import table may spell them in any case while
// the tests look them up as "ZELS32.DLL" or "KERNEL32.DLL".
std::map<std::string, ImportedLibrary> Imports(HMODULE module) {
    std::map<std::string, ImportedLibrary> result;
    ForEachImport(module, [&](const ImportEntry& entry) {
        std::string library = entry.library;
        std::transform(library.begin(), library.end(), library.begin(), ::toupper);
        ImportedLibrary& imported = result[library];
        // A null name marks an import by ordinal, and the ordinal is taken only in that case.
        if (entry.name == nullptr) {
            imported.ordinals.insert(entry.ordinal);
        } else {
            imported.names.insert(entry.name);
        }
        return true;
    });
    return result;
}

std::vector<std::string> SectionNames(HMODULE module) {
    const IMAGE_NT_HEADERS32* nt = NtHeaders(module);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    std::vector<std::string> names;
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        // A section name that fills all eight bytes has no terminating zero, so the length is
        // bounded by the field; read as a plain string it would run on into the header's next
        // fields.
        names.emplace_back(reinterpret_cast<const char*>(section->Name),
                           strnlen(reinterpret_cast<const char*>(section->Name), 8));
    }
    return names;
}

// The EXPORTS of a .def file: "name[@bytes] @ordinal [NONAME]", with the decoration dropped.
std::map<uint16_t, std::string> DefExports(const std::string& path) {
    // A file that cannot be opened is reported here and then yields an empty map, so the caller's
    // comparison fails as well.
    std::ifstream file(path);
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
        // Nothing ends the list again: each later line that is neither blank nor a comment is read
        // as an export. Other statements of the file, such as LIBRARY, therefore have to stand
        // above EXPORTS.
        if (name == "EXPORTS") {
            inExports = true;
            continue;
        }
        if (!inExports) {
            continue;
        }
        EXPECT_TRUE(words >> ordinal && ordinal.size() > 1 && ordinal[0] == '@') << line;
        const uint16_t number = static_cast<uint16_t>(std::stoi(ordinal.substr(1)));
        // The map would let a second line with the same ordinal replace the first unseen, so a
        // duplicate is reported before it is stored.
        EXPECT_EQ(exports.count(number), 0u) << line;
        // "InitObject@16 @4 NONAME" is stored as 4 and "InitObject". In a name without '@', find
        // gives npos and substr keeps the whole of it.
        exports[number] = name.substr(0, name.find('@'));
    }
    return exports;
}

// The host's list of the object's entry points: name, ordinal and the bytes of arguments that
// the host pushes (four for each 32-bit argument).
struct EntryPointRow {
    const char* name;
    uint16_t ordinal;
    // Has to be a multiple of four, since the calling test divides it by four to get the number of
    // arguments: 28 bytes are 7 arguments.
    uint32_t argumentBytes;
};
// One list serves three checks: the export table, exports.def and the calls in
// EveryEntryPointTakesItsArgumentBytesOffTheStack. That last test goes through the rows from top
// to bottom and needs CreateRunObject to come before DestroyRunObject. A new row also changes the
// count of 53 checked below.
constexpr EntryPointRow kEntryPoints[] = {
    {"GetInfos", 2, 4},
    {"DefaultOI", 3, 8},
    {"InitObject", 4, 16},
    {"ReinitObject", 5, 16},
    {"LoadObject", 6, 16},
    {"UnloadObject", 7, 12},
    {"PutObject", 8, 16},
    {"RemoveObject", 9, 16},
    {"MakeIcon", 10, 20},
    {"GetDesc", 11, 24},
    {"AppendPopup", 12, 20},
    {"SelectPopup", 13, 28},
    {"CreateObject", 14, 12},
    {"ModifyObject", 15, 24},
    {"RebuildExt", 16, 24},
    {"EndModifyObject", 17, 12},
    {"GetObjectCursor", 18, 16},
    {"GetObjectRect", 19, 16},
    {"EditorDisplay", 20, 20},
    {"IsTransparent", 21, 20},
    {"PrepareToWriteObject", 22, 12},
    {"UpdateFileNames", 23, 16},
    {"Initialize", 25, 8},
    {"ExportTexts", 27, 12},
    {"ImportTexts", 28, 12},
    {"CreateRunObject", 50, 12},
    {"DestroyRunObject", 51, 8},
    {"HandleRunObject", 52, 4},
    {"DisplayRunObject", 53, 4},
    {"ReInitRunObject", 56, 4},
    {"PauseRunObject", 57, 4},
    {"ContinueRunObject", 58, 4},
    {"GetRunObjectInfos", 59, 8},
    {"GetConditionMenu", 60, 12},
    {"GetActionMenu", 61, 12},
    {"GetExpressionMenu", 62, 12},
    {"GetConditionCodeFromMenu", 63, 8},
    {"GetActionCodeFromMenu", 64, 8},
    {"GetExpressionCodeFromMenu", 65, 8},
    {"GetConditionString", 66, 16},
    {"GetActionString", 67, 16},
    {"GetExpressionString", 68, 16},
    {"InitParameter", 69, 12},
    {"EditParameter", 70, 12},
    {"GetParameterString", 71, 16},
    {"GetConditionTitle", 72, 20},
    {"GetActionTitle", 73, 20},
    {"GetExpressionTitle", 74, 16},
    {"GetConditionInfos", 75, 8},
    {"GetActionInfos", 76, 8},
    {"GetExpressionInfos", 77, 8},
    {"UpdateEditStructure", 78, 8},
    {"GetRunObjectDataSize", 80, 8},
};

// The host's services library: what each service is at which ordinal.
struct ServiceRow {
    const char* name;
    uint16_t ordinal;
};
// Compared with zels32.def, with the loaded ZELS32.dll and with the module's own imports, so a
// change here has to hold in all three.
constexpr ServiceRow kServices[] = {
    {"HostDialogBox", 12},      {"HostGetMainWindow", 33},  {"HostGetFont", 54},
    {"HostDeleteFont", 60},     {"HostDrawText", 65},       {"HostCreateFont", 98},
    {"HostFontToLogFont", 182}, {"HostLogFontToFont", 183},
};

// Gives the list the shape that Exports and DefExports return, so that whole maps can be compared.
// A repeated ordinal would overwrite the earlier name and leave the map shorter than the list.
std::map<uint16_t, std::string> EntryPointsByOrdinal() {
    std::map<uint16_t, std::string> byOrdinal;
    for (const EntryPointRow& row : kEntryPoints) {
        byOrdinal[row.ordinal] = row.name;
    }
    return byOrdinal;
}

std::map<uint16_t, std::string> ServicesByOrdinal() {
    std::map<uint16_t, std::string> byOrdinal;
    for (const ServiceRow& row : kServices) {
        byOrdinal[row.ordinal] = row.name;
    }
    return byOrdinal;
}

using AbiTest = ModuleTest;

// Equality of the whole maps fails on a missing export, an extra one, a changed ordinal, a changed
// name and a lost name alike.
TEST_F(AbiTest, ExportsExactlyTheHostsNamesAtTheirOrdinals) {
    // A row dropped from the list and from the module together would leave the two maps equal; the
    // fixed count catches that.
    EXPECT_EQ(std::size(kEntryPoints), 53u);
    EXPECT_EQ(Exports(module.Handle()), EntryPointsByOrdinal());
}

TEST_F(AbiTest, TheDefFilesListTheHostsNamesAtTheirOrdinals) {
    const std::string source = HISCORE_SOURCE_DIR;
    EXPECT_EQ(DefExports(source + "/hiscore/module/exports.def"), EntryPointsByOrdinal());
    EXPECT_EQ(DefExports(source + "/hiscore/host/zels32.def"), ServicesByOrdinal());
    // The stand-in library exports each service under its name at the host's ordinal.
    HMODULE standin = GetModuleHandleA("ZELS32.dll");
    // GetModuleHandleA finds only a library that is already loaded and adds no reference to it, so
    // nothing has to be freed afterwards.
    ASSERT_NE(standin, nullptr);
    for (const ServiceRow& service : kServices) {
        FARPROC byOrdinal = GetProcAddress(standin, MAKEINTRESOURCEA(service.ordinal));
        // Needed beside the comparison that follows: if both lookups failed, two null pointers
        // would compare as equal.
        EXPECT_NE(byOrdinal, nullptr) << service.name;
        EXPECT_EQ(byOrdinal, GetProcAddress(standin, service.name)) << service.name;
    }
}

// The system functions that the module may use, by library; COMDLG32 is not among them, since
// the setup dialog loads it for the font chooser alone.
const std::map<std::string, std::set<std::string>> kSystemImports = {
    {"GDI32.DLL", {"DeleteObject"}},
    {"KERNEL32.DLL",
     {"CloseHandle",
      "CreateFileA",
      "CreateMutexA",
      "DeleteFileA",
      "FileTimeToSystemTime",
      "FindClose",
      "FindFirstFileA",
      "FindNextFileA",
      "FindResourceA",
      "FreeLibrary",
      "FreeResource",
      "GetDiskFreeSpaceExA",
      "GetFileAttributesA",
      "GetFileAttributesExA",
      "GetFileSize",
      "GetLastError",
      "GetModuleFileNameA",
      "GetPrivateProfileSectionA",
      "GetPrivateProfileSectionNamesA",
      "GetPrivateProfileStringA",
      "GetProcAddress",
      "GetSystemTimeAsFileTime",
      "GetWindowsDirectoryA",
      "LoadLibraryA",
      "LoadResource",
      "LocalAlloc",
      "LocalFree",
      "LockResource",
      "MoveFileExA",
      "ReadFile",
      "ReleaseMutex",
      "SetFileAttributesA",
      "SetLastError",
      "Sleep",
      "WaitForMultipleObjects",
      "WriteFile",
      "WritePrivateProfileSectionA",
      "WritePrivateProfileStringA",
      "lstrcmpiA"}},
    {"MSVCRT.DLL",
     {"memcmp", "memcpy", "memmove", "memset", "strcat", "strcmp", "strcpy", "strlen", "strncmp"}},
    {"USER32.DLL",
     {"AppendMenuA",        "CheckDlgButton",      "CreatePopupMenu", "DeleteMenu",
      "DestroyMenu",        "EnableWindow",        "EndDialog",       "GetDlgItem",
      "GetDlgItemTextA",    "GetMenuItemCount",    "GetMenuItemID",   "GetMenuState",
      "GetMenuStringA",     "GetSubMenu",          "GetWindowLongA",  "GetWindowTextA",
      "IsDlgButtonChecked", "LoadCursorA",         "LoadMenuA",       "LoadStringA",
      "MessageBoxA",        "SendDlgItemMessageA", "SendMessageA",    "SetDlgItemTextA",
      "SetScrollPos",       "SetScrollRange",      "SetWindowLongA",  "SetWindowTextA",
      "wsprintfA"}},
};

// The two halves differ in strictness. The services must match the host's list in both directions,
// while a system library may be used for fewer functions than kSystemImports lists, but for none
// beyond them and none by ordinal.
TEST_F(AbiTest, ImportsEveryServiceByOrdinalAndOnlyTheListedSystemFunctions) {
    const std::map<std::string, ImportedLibrary> imports = Imports(module.Handle());
    // The loop below checks only libraries that are present, so without this a module that imports
    // no services at all would pass.
    ASSERT_TRUE(imports.count("ZELS32.DLL"));
    std::set<uint16_t> serviceOrdinals;
    for (const ServiceRow& service : kServices) {
        serviceOrdinals.insert(service.ordinal);
    }
    for (const auto& [library, imported] : imports) {
        SCOPED_TRACE(library);
        if (library == "ZELS32.DLL") {
            // The text after << is evaluated only when the expectation fails, which means that the
            // set has a first element to show.
            EXPECT_TRUE(imported.names.empty()) << *imported.names.begin();
            EXPECT_EQ(imported.ordinals, serviceOrdinals);
            continue;
        }
        EXPECT_TRUE(imported.ordinals.empty()) << "by ordinal: " << *imported.ordinals.begin();
        const auto listed = kSystemImports.find(library);
        // Has to be an ASSERT: it leaves the test before the end iterator would be dereferenced in
        // the loop over the names.
        ASSERT_NE(listed, kSystemImports.end()) << "a library beyond the system's";
        for (const std::string& name : imported.names) {
            EXPECT_TRUE(listed->second.count(name)) << name;
        }
    }
}

// The loader enters DllMain without the C runtime's start-up: nothing may wait for it. Static
// TLS in a DLL that the host loads with LoadLibrary is not set up on older Windows, TLS
// callbacks would run at every thread of the game, and constructors' and load-config tables
// would be read by nobody.
TEST_F(AbiTest, NeedsNoStartUpOfTheRuntime) {
    for (const std::string& name : SectionNames(module.Handle())) {
        EXPECT_NE(name, ".ctors");
        EXPECT_NE(name, ".dtors");
        // Only the first four characters are compared, so that grouped sections such as ".CRT$XCU"
        // are caught too.
        EXPECT_NE(name.substr(0, 4), ".CRT") << name;
        EXPECT_NE(name, ".tls");
    }
    // The directories are checked as well as the section names, because the linker can merge a
    // table into a section with another name.
    for (int entry : {IMAGE_DIRECTORY_ENTRY_TLS, IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG}) {
        const IMAGE_DATA_DIRECTORY& directory = Directory(module.Handle(), entry);
        EXPECT_EQ(directory.VirtualAddress, 0u) << "directory " << entry;
        EXPECT_EQ(directory.Size, 0u) << "directory " << entry;
    }
}

// Calls the entry point with the arguments pushed as the host pushes them, and gives the
// number of argument bytes it took off the stack, and its result.
struct CallOutcome {
    // 0 if the callee leaves its arguments to the caller, all of them if it cleans up as stdcall
    // does.
    int32_t bytesPopped;
    uint32_t result;
};

// The compiler's own call would assume a calling convention and hide a wrong one, so the call is
// written out and the stack pointer compared before and after. Arguments are pushed from the last
// to the first, which leaves args[0] nearest the return address, as a 32-bit callee expects.
CallOutcome CallWithArguments(FARPROC entryPoint, const uint32_t* args, uint32_t count) {
    int32_t stackChange;
    uint32_t result;
    // The stack pointer is kept in ebx, which the callee must preserve, and is restored from there
    // at the end, so an entry point that pops too much or too little spoils only its own result.
    // The callee's eax goes to edi first, because eax is then used for the difference.
    __asm__ volatile("movl %%esp, %%ebx\n\t"
                     "movl %[count], %%ecx\n\t"
                     "1:\n\t"
                     "testl %%ecx, %%ecx\n\t"
                     "jz 2f\n\t"
                     "pushl -4(%[args],%%ecx,4)\n\t"
                     "decl %%ecx\n\t"
                     "jmp 1b\n\t"
                     "2:\n\t"
                     "call *%[entry]\n\t"
                     "movl %%eax, %%edi\n\t"
                     "movl %%esp, %%eax\n\t"
                     "subl %%ebx, %%eax\n\t"
                     "movl %%ebx, %%esp\n\t"
                     : "=&a"(stackChange), "=&D"(result)
                     : [entry] "S"(entryPoint), [args] "d"(args), [count] "c"(count)
                     : "ebx", "memory", "cc");
    // The difference is the bytes popped less the bytes pushed. With 4 arguments, a callee that
    // pops all 16 bytes gives 0 + 16 = 16; one that pops 12 gives -4 + 16 = 12.
    return {stackChange + static_cast<int32_t>(4 * count), result};
}

// Loses nothing only because the tests run as a 32-bit process, where a pointer fills exactly one
// argument.
uint32_t Word(const void* address) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

TEST_F(AbiTest, EveryEntryPointTakesItsArgumentBytesOffTheStack) {
    // Arguments on which no entry point fails; the dialogs are answered at once with Cancel.
    StandinSetDialogResult(TRUE, 0);
    static uint8_t scratch[4096];
    // The buffer is static, so a repeated run would otherwise start with what the previous one
    // wrote. The calls use its two halves, from 0 and from 2048, as separate places.
    std::memset(scratch, 0, sizeof scratch);
    reinterpret_cast<EditStructure*>(scratch)->width = 10;
    const uint32_t block = Word(scratch);
    HMENU popup = CreatePopupMenu();
    EditorDrawContext draw{};
    draw.fontServices = host.fontServices;
    draw.displayHandle = host.displayHandle;
    const int32_t place[2] = {0, 0};
    RunObject* live = host.NewObject();
    ASSERT_EQ(Create(live), 0u);
    live->options = 0;
    // Not yet created: the row for ordinal 50 creates it and the row for 51 destroys it. The rows
    // from 52 to 58 come after that and therefore work on the live object.
    RunObject* fresh = host.NewObject();
    const uint32_t object = Word(live);

    // The arguments that matter, by ordinal; the rest of each entry point's are 0. A result is
    // checked where the host relies on it.
    struct Call {
        // May be shorter than the entry point's argument list, but not longer; the missing ones at
        // the end are 0.
        std::vector<uint32_t> args;
        bool checkResult;
        uint32_t result;
    };
    // Entry points without a row here, such as 3 or 60, are called with zeros alone and checked
    // only for the bytes they pop. In rows 63 to 65 the expected code is the menu identifier less
    // 26000, 25000 or 27000: 25009 gives action 9.
    const std::map<uint16_t, Call> calls = {
        {2, {{0}, true, 512}},
        {6, {{}, true, 0}},
        {10, {{0, block}, true, 0}},
        {11, {{0, block, 0, block + 2048}, true, 0}},
        {12, {{0, Word(popup)}, false, 0}},
        {13, {{Word(host.context), 2019, 0, 0, Word(host.settings)}, true, 0}},
        {14, {{Word(host.context), 0, Word(host.settings)}, true, 1}},
        {15, {{0, block, 0, 0, 1, block}, true, 0}},
        {16, {{}, true, 0}},
        {19, {{0, block + 2048, 0, block}, false, 0}},
        {20, {{Word(&draw), 0, 0, Word(host.settings), Word(place)}, false, 0}},
        {21, {{}, true, 0}},
        {25, {{Word(host.context), 0}, true, 0}},
        {27, {{}, true, 0}},
        {28, {{}, true, 0}},
        {50, {{Word(fresh), Word(host.settings), Word(&host.creation)}, true, 0}},
        {51, {{Word(fresh), 0}, true, 0}},
        {52, {{object}, true, 3}},
        {53, {{object}, true, 0}},
        {56, {{object}, true, 0}},
        {57, {{object}, true, 0}},
        {58, {{object}, true, 0}},
        {59, {{0, block}, true, 1}},
        {63, {{0, 26001}, true, 1}},
        {64, {{0, 25009}, true, 9}},
        {65, {{0, 27003}, true, 3}},
        {66, {{0, 0, block, 64}, true, 18}},
        {67, {{0, 3, block, 64}, true, 7}},
        {68, {{0, 0, block, 64}, true, 8}},
        {69, {{}, true, 0}},
        {70, {{}, true, 0}},
        {71, {{}, true, 0}},
        {72, {{0, 1, 0, block, 64}, true, 12}},
        {73, {{0, 3, 0, block, 64}, true, 5}},
        {74, {{0, 0, block, 64}, true, 13}},
        {75, {{0, 1}, false, 0}},
        {76, {{0, 9}, false, 0}},
        {77, {{0, 3}, false, 0}},
        {78, {{}, true, 0}},
        {80, {{0, 0}, true, 1252}},
    };
    for (const EntryPointRow& row : kEntryPoints) {
        SCOPED_TRACE(row.name);
        FARPROC entryPoint = module.Entry(row.ordinal);
        // Stops the test before a null address would be called.
        ASSERT_NE(entryPoint, nullptr);
        std::vector<uint32_t> args(row.argumentBytes / 4, 0);
        const auto call = calls.find(row.ordinal);
        if (call != calls.end()) {
            // Keeps the copy inside args: a row with too many arguments would write past the end
            // of the vector.
            ASSERT_LE(call->second.args.size(), args.size());
            std::copy(call->second.args.begin(), call->second.args.end(), args.begin());
        }
        const CallOutcome outcome =
            CallWithArguments(entryPoint, args.data(), static_cast<uint32_t>(args.size()));
        EXPECT_EQ(outcome.bytesPopped, static_cast<int32_t>(row.argumentBytes));
        if (call != calls.end() && call->second.checkResult) {
            EXPECT_EQ(outcome.result, call->second.result);
        }
        // These three return a menu that the test has to release. That DestroyMenu succeeds also
        // shows that the result was a real menu handle.
        if (row.ordinal >= 60 && row.ordinal <= 62) {
            EXPECT_TRUE(
                DestroyMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(outcome.result))));
        }
    }
    Destroy(live);
    DestroyMenu(popup);
}

} // namespace
