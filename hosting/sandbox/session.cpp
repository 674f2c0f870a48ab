#include "hosting/sandbox/session.h"

#include "hosting/automation/png_file.h"
#include "hosting/paths/build_paths.h"
#include "hosting/standin/hostlib/score_file.h"

Session::Session(const std::string& modulePath, const std::string& picturesFolder, Log& log)
    : log_(log), play_(module_, host_, log), editor_(module_, host_, log),
      pictures_folder_(picturesFolder) {
    if (!module_.Load(modulePath)) {
        log_.Line("cannot load the module %s", ShownPath(modulePath).c_str());
    }
    host_.SetSection(section_.c_str());
    host_.SetPlayers(1, 0);
    if (pictures_folder_.empty()) {
        const std::string probe = PicturePath("probe.png");
        pictures_folder_ = probe.substr(0, probe.find_last_of("\\/"));
    }
    CreateDirectoryA(pictures_folder_.c_str(), nullptr);
}

void Session::SetSection(const std::string& name) {
    section_ = name;
    host_.SetSection(section_.c_str());
}

void Session::SetView(HWND window) {
    view_ = window;
    play_.SetWindow(window);
    editor_.SetWindow(window);
}

std::string Session::PicturePathFor(const std::string& name) const {
    const bool absolute =
        name.find(':') != std::string::npos || name.rfind("\\", 0) == 0 || name.rfind("/", 0) == 0;
    return absolute ? name : pictures_folder_ + "\\" + name;
}

void Session::ShowView() {
    if (view_ == nullptr) {
        return;
    }
    InvalidateRect(view_, nullptr, FALSE);
    UpdateWindow(view_);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Session::SavePicture(HBITMAP bitmap, const std::string& name) {
    const std::string path = PicturePathFor(name);
    if (!SavePng(bitmap, path)) {
        log_.Line("could not write the picture %s", ShownPath(path).c_str());
        return false;
    }
    KeepPicture(path);
    return true;
}

void Session::KeepPicture(const std::string& path) {
    pictures_.push_back(path);
    log_.Line("picture written: %s", ShownPath(path).c_str());
}

void Session::PrintScoreFile() {
    log_.Line("section [%s] of %s:", section_.c_str(), ShownPath(ScoreFilePath()).c_str());
    const std::vector<std::string> lines = ScoreFileSection(section_.c_str());
    if (lines.empty()) {
        log_.Line("  (empty)");
    }
    for (const std::string& line : lines) {
        log_.Text("  " + line);
    }
}

void Session::PrintModule() {
    log_.Line("module %s", ShownPath(module_.Path()).c_str());
    std::string present;
    for (const EntryPointName& entry : module_.Present()) {
        present += std::string(present.empty() ? "" : ", ") + entry.name;
    }
    std::string missing;
    for (const EntryPointName& entry : module_.Missing()) {
        missing += std::string(missing.empty() ? "" : ", ") + entry.name;
    }
    log_.Line("  exports: %s", present.empty() ? "none" : present.c_str());
    log_.Line("  lacks: %s", missing.empty() ? "nothing" : missing.c_str());
}
