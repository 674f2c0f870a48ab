#include "hosting/sandbox/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include <windows.h>

namespace {

// Wine's own export, which names the Unix file of a Windows path whose folder exists.
std::string UnixName(const std::string& path) {
    using Convert = char*(__cdecl*)(const wchar_t*);
    static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return "";
    }
    const int wide = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (wide <= 0) {
        return "";
    }
    std::vector<wchar_t> text(static_cast<size_t>(wide));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, text.data(), wide);
    char* name = convert(text.data());
    if (name == nullptr) {
        return "";
    }
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

} // namespace

std::string ShownPath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const std::string named = UnixName(path);
    if (!named.empty()) {
        return named;
    }
    // A file in a folder that is not there: the folder's name, then the rest as it stands.
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0 ||
        path.find_first_not_of("\\/:", slash) == std::string::npos) {
        return path;
    }
    const std::string folder = ShownPath(path.substr(0, slash));
    if (folder == path.substr(0, slash)) {
        return path;
    }
    return folder + (folder.back() == '/' ? "" : "/") + path.substr(slash + 1);
}

void Log::Line(const char* format, ...) {
    // As long as the line is: a module's description alone may be 1,024 characters.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    Text(line);
}

void Log::Text(const std::string& line) {
    kept_ += line;
    kept_ += '\n';
    if (echo_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}
