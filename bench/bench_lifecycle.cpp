// CreateRunObject + DestroyRunObject on the real score file, beside the bare profile calls they
// make (20 name and 20 score reads, a name and a score write per shown entry); once with a
// score file of one section and once with 1,000 other applications' sections in it.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_timing.h"
#include "standin/hostlib/host_session.h"

namespace {

const char kSection[] = "BenchLifecycle";

void BareCreateDestroy(int count) {
    char key[16];
    char value[41];
    char score[33];
    for (int slot = 0; slot < 20; ++slot) {
        wsprintfA(key, "%s%d", "N", slot);
        GetPrivateProfileStringA(kSection, key, "Empty", value, sizeof value, kScoreFileName);
        wsprintfA(key, "%s%d", "S", slot);
        GetPrivateProfileStringA(kSection, key, "0", score, sizeof score, kScoreFileName);
    }
    for (int slot = 0; slot < count; ++slot) {
        wsprintfA(key, "%s%d", "N", slot);
        WritePrivateProfileStringA(kSection, key, "Empty", kScoreFileName);
        wsprintfA(key, "%s%d", "S", slot);
        WritePrivateProfileStringA(kSection, key, "0", kScoreFileName);
    }
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

} // namespace

int main() {
    LoadedModule module(ModulePath().c_str());
    if (!module.Loaded()) {
        std::printf("no module at %s\n", ModulePath().c_str());
        return 1;
    }
    // The score file is the prefix's own; what it held is put back at the end.
    const std::string path = ScoreFilePath();
    const std::string saved = ReadScoreFile();

    HostSession host;
    host.SetSection(kSection);
    const int count = host.settings->count; // 10: 40 reads, 20 writes
    const auto create = module.Get<entry::CreateRunObject>(entry::kCreateRunObject);
    const auto destroy = module.Get<entry::DestroyRunObject>(entry::kDestroyRunObject);
    RunObject* object = host.NewObject();
    const auto moduleLife = [&] {
        create(object, host.settings, &host.creation);
        destroy(object, 0);
        ClearRecordedCalls();
    };
    const auto bareLife = [&] { BareCreateDestroy(count); };

    std::ostringstream others;
    for (int app = 0; app < 1000; ++app) {
        others << "[Other game " << app << "]\r\n";
        for (int slot = 0; slot < 20; ++slot) {
            others << "N" << slot << "=Someone " << slot << "\r\nS" << slot << "="
                   << 1000 * (20 - slot) << "\r\n";
        }
    }
    struct Setting {
        const char* what;
        std::string file;
    };
    for (const Setting& setting : {Setting{"create+destroy, one-section score file", ""},
                                   Setting{"create+destroy, 1,000 other sections", others.str()}}) {
        WriteFile(path, setting.file);
        moduleLife(); // the section exists from here on, for both sides
        for (int pass = 0; pass < 2; ++pass) {
            const double bare = BestMicroseconds(3, 20, bareLife);
            const double mod = BestMicroseconds(3, 20, moduleLife);
            Report(setting.what, mod, bare);
        }
    }
    WriteFile(path, saved);
    return 0;
}
