// The host's editor face: the object's preview at its place and size, its popup menu and setup
// dialog, a new object, its description, icon and cursor, and the event editor's menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hiscore/win32/owned.h"
#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"
#include "hosting/standin/hostlib/host_session.h"

constexpr int kIconBytes = 616;

class EditorFace {
  public:
    EditorFace(ModuleBinding& module, HostSession& host, Log& log);

    // The window that owns the editor's dialogs.
    void SetWindow(HWND window) { host_.context->editorWindow = window; }
    EditStructure& Settings() { return *host_.settings; }

    // The entry points; each gives false (with a notice) when the module does not export it.
    bool NewObject(uint32_t& result);
    bool Setup(uint32_t& result);
    // The host's popup menu for the object after AppendPopup, as "id text" lines.
    bool Popup(std::vector<std::string>& items);
    // That menu itself, for the caller to show; the module must export AppendPopup.
    UniqueMenu ObjectMenu();
    bool ObjectRect(int left, int top, RECT& rect);
    bool Resize(int width, int height);
    // Draws the preview into the device context at the place.
    bool Preview(HDC dc, int left, int top);
    bool Describe(const char* text, std::string& description);
    // The icon as a bitmap that the caller deletes.
    bool Icon(UniqueBitmap& icon);
    bool Cursor(HCURSOR& cursor);
    bool Infos(uint32_t code, uint32_t& result);

    // Every family's menu with each item's code, parameters, titles and display text.
    void PrintMenus();
    void PrintSettings();

  private:
    bool Require(uint16_t ordinal);

    ModuleBinding& module_;
    HostSession& host_;
    Log& log_;
};
