// One run of the sandbox host: the module, the host's records, both faces, and the script
// runner that drives them step by step. The steps (steps.cpp) use only what is public here.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "hosting/sandbox/editor_face.h"
#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"
#include "hosting/sandbox/play_face.h"
#include "hosting/sandbox/script.h"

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

    // Runs the steps in order and stops at the first that fails: false then, and StoppedAt()
    // gives its line. Steps that need an entry point the module lacks are reported and skipped.
    bool Run(const Script& script);
    int StoppedAt() const { return stoppedAt_; }
    bool RunStep(const Step& step);

    // What a step reports: a failure with its line (false, for the step to give), or a notice
    // that the step, or part of it, could not run (true: the script goes on).
    bool Fail(const Step& step, const std::string& message);
    bool Skip(const std::string& notice);
    // Runs a step body while the queued names answer the module's name dialogs.
    bool WithNameAnswers(const Step& step, const std::function<bool()>& body);
    // Runs a setup entry point while its dialog's button is pressed as the step says; the step
    // fails unless the dialog closed through that button.
    bool WithSetupDialog(const Step& step, const std::function<bool(uint32_t&)>& body);
    bool SavePicture(HBITMAP bitmap, const std::string& name);
    // Counts a picture written at the path among the session's and says so.
    void KeepPicture(const std::string& path);

    void PrintScoreFile();
    void PrintModule();
    std::string PicturePathFor(const std::string& name) const;
    const std::vector<std::string>& Pictures() const { return pictures_; }
    int Skipped() const { return skipped_; }
    int Failures() const { return failures_; }
    std::deque<std::string>& Answers() { return answers_; }

    // How the setup steps press the dialog's button: by default the pointer is put on it and it
    // is clicked, as a person would. True once the dialog's thread has handled the press; false
    // when it was refused.
    using ButtonPress = std::function<bool(HWND button)>;
    void PressButtonsWith(ButtonPress press) { press_ = std::move(press); }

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
    ButtonPress press_;
    int skipped_ = 0;
    int failures_ = 0;
    int stoppedAt_ = 0;
};

std::string DefaultScriptPath();
