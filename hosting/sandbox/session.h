// One run of the sandbox host: the module, the host's records and both faces, with what the
// host keeps beside them: the application's section, the answers queued for the name dialogs,
// the pictures written (session_pictures.h) and the play window that shows the run, which the
// session hands to both faces.
#pragma once

#include <deque>
#include <string>

#include "hosting/sandbox/editor_face.h"
#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"
#include "hosting/sandbox/play_face.h"
#include "hosting/sandbox/session_pictures.h"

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
    SessionPictures& Pictures() { return pictures_; }
    Log& Out() { return log_; }

    // The application's section of the score file, which the host tells the module.
    const std::string& Section() const { return section_; }
    void SetSection(const std::string& name);

    // The play window, when one shows the session; it is painted after every step
    // (view_pump.h).
    void SetView(HWND window);
    HWND View() const { return view_; }

    // The names that the next name dialogs are answered with, first in first.
    std::deque<std::string>& Answers() { return answers_; }

  private:
    Log& log_;
    ModuleBinding module_;
    HostSession host_;
    PlayFace play_;
    EditorFace editor_;
    SessionPictures pictures_;
    std::deque<std::string> answers_;
    std::string section_ = kDefaultSection;
    HWND view_ = nullptr;
};
