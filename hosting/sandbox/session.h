// One run of the sandbox host: the module, the host's records and both faces, with what the
// host keeps beside them: the application's section, the answers queued for the name dialogs,
// the pictures written and the play window that shows the run.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "hosting/sandbox/editor_face.h"
#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"
#include "hosting/sandbox/play_face.h"

constexpr const char* kDefaultSection = "Sandbox game";

class Session {
  public:
    // picturesFolder empty: build/pictures beside the program's folder.
    Session(const std::string& modulePath, const std::string& picturesFolder, Log& log);
    bool Ready() const { return module_.Loaded(); }

    ModuleBinding& Module() { return module_; }
    HostSession& Host() { return host_; }
    PlayFace& Play() { return play_; }
    EditorFace& Editor() { return editor_; }
    Log& Out() { return log_; }

    // The application's section of the score file, which the host tells the module.
    const std::string& Section() const { return section_; }
    void SetSection(const std::string& name);

    // The play window, when one shows the session; it is painted after every step.
    void SetView(HWND window);
    HWND View() const { return view_; }
    // Paints the play window and lets it handle what it was sent.
    void ShowView();

    // The names that the next name dialogs are answered with, first in first.
    std::deque<std::string>& Answers() { return answers_; }

    bool SavePicture(HBITMAP bitmap, const std::string& name);
    // Counts a picture written at the path among the session's and says so.
    void KeepPicture(const std::string& path);
    std::string PicturePathFor(const std::string& name) const;
    const std::vector<std::string>& Pictures() const { return pictures_; }

    void PrintScoreFile();
    void PrintModule();

  private:
    Log& log_;
    ModuleBinding module_;
    HostSession host_;
    PlayFace play_;
    EditorFace editor_;
    std::string pictures_folder_;
    std::vector<std::string> pictures_;
    std::deque<std::string> answers_;
    std::string section_ = kDefaultSection;
    HWND view_ = nullptr;
};
