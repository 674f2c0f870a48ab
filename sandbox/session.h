// One run of the sandbox host: the module, the host's records, both faces, and the script
// runner that drives them step by step.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/editor_face.h"
#include "sandbox/log.h"
#include "sandbox/module_binding.h"
#include "sandbox/play_face.h"
#include "sandbox/script.h"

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

    // The play window, when one shows the session; it is painted after every step.
    void SetView(HWND window);

    // Runs every step in order; false when a step failed. Steps that need an entry point the
    // module lacks are reported and skipped.
    bool Run(const Script& script);
    bool RunStep(const Step& step);

    void PrintScoreFile();
    void PrintModule();
    std::string PicturePathFor(const std::string& name) const;
    const std::vector<std::string>& Pictures() const { return pictures_; }
    int Skipped() const { return skipped_; }
    int Failures() const { return failures_; }
    std::deque<std::string>& Answers() { return answers_; }

  private:
    bool Fail(const Step& step, const std::string& message);
    bool Skip(const std::string& notice);
    // Runs a step body while the queued names answer the module's name dialogs.
    bool WithNameAnswers(const Step& step, const std::function<bool()>& body);
    bool WithSetupDialog(const Step& step, const std::function<bool(uint32_t&)>& body);
    bool SavePicture(HBITMAP bitmap, const std::string& name);
    void ShowView();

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
    int skipped_ = 0;
    int failures_ = 0;
};

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();
std::string DefaultScriptPath();
bool ReadTextFile(const std::string& path, std::string& text);
