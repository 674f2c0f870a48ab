// The host's runtime face: one frame of the game in which the object lives, drawn into a bitmap
// by DisplayRunObject, HandleRunObject called once a frame, the players' scores and number, the
// object's events fired and read as the game's events would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/automation/picture.h"
#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"
#include "hosting/sandbox/parameters.h"
#include "hosting/standin/hostlib/host_session.h"

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr COLORREF kFrameBackground = RGB(252, 250, 240);

class PlayFace {
  public:
    PlayFace(ModuleBinding& module, HostSession& host, Log& log);
    ~PlayFace();
    PlayFace(const PlayFace&) = delete;
    PlayFace& operator=(const PlayFace&) = delete;

    // The window that owns the run-time dialogs (null: none); the display draws into the frame.
    void SetWindow(HWND window);

    bool Create();
    bool Destroy();
    bool Live() const { return live_; }
    RunObject* Object() const { return live_ ? object_ : nullptr; }

    // One frame: HandleRunObject while the object still asks for it, the conditions tested as a
    // game's events would test them, and the frame drawn again. Gives HandleRunObject's result,
    // or 0 when it was not called.
    uint32_t Frame();
    uint32_t Frames() const { return frames_; }
    // Whether the game's frames are paused: the frame timer runs none, and the status says so.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    bool HandleWanted() const { return handleWanted_; }
    // Draws the frame: the background, then DisplayRunObject.
    void Render();
    HDC FrameDc() const { return frame_.dc; }
    HBITMAP FrameBitmap() const { return frame_.bitmap; }
    COLORREF PixelAt(int x, int y) const;

    void SetPlayerCount(int count);
    void SetScore(int player, uint32_t score);
    int PlayerCount() const;
    uint32_t Score(int player) const;

    // Fires an action routine; false (with a notice) when there is no such routine or no object.
    bool FireAction(int code, const EventArgument& first, const EventArgument& second);
    // The routines' values; false when there is no routine or no object.
    bool TestCondition(int code, uint32_t parameter, uint32_t& result);
    bool ReadExpression(int code, uint32_t parameter, uint32_t& result);
    bool ReadName(uint32_t position, std::string& name);

    // Last results of the conditions tested in Frame(), for the status panel.
    struct ConditionState {
        uint32_t hasHiscore[4] = {};
        int heldAtFrame[4] = {-1, -1, -1, -1};
        uint32_t visible = 0;
        bool known = false;
    };
    const ConditionState& Conditions() const { return conditions_; }

    void PrintTable();
    void PrintConditions();
    void PrintExpressions();
    std::vector<std::string> StatusLines();

  private:
    void TestConditions();
    // The status panel's parts: the frame, players and routines; the conditions; the
    // expressions (the last two for a live object whose module lists its routines).
    void AddFrameStatus(std::vector<std::string>& lines) const;
    void AddConditionStatus(std::vector<std::string>& lines);
    void AddExpressionStatus(std::vector<std::string>& lines);
    // The window that shows the frame paints it again.
    void AskForPaint() const;

    ModuleBinding& module_;
    HostSession& host_;
    Log& log_;
    DrawingSurface frame_{kFrameWidth, kFrameHeight, kFrameBackground};
    HWND window_ = nullptr;
    RunObject* object_ = nullptr;
    bool live_ = false;
    bool handleWanted_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    uint32_t frames_ = 0;
    uint32_t lastHandle_ = 0;
    ConditionState conditions_;
};
