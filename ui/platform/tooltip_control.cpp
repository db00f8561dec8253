/*
 * Implements the tooltip control's window procedure. Each tooltip window keeps its tools, width
 * limit and delays in a TooltipState held by its window record and created on first message. Tools
 * are found by owner window and id. ShowTool and HideTool keep the shown tool, the WS_VISIBLE
 * style and the backend's native tooltip in step, and changes to the shown tool re-show it with
 * the new text or position.
 */
#include "ui/platform/tooltip_control.h"

#include <string>
#include <vector>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Pixels the tip is placed below the cursor point.
constexpr int kPointerHeight = 20;

struct Tool {
  TOOLINFOW info;
  std::wstring text;
};

struct TooltipState {
  std::vector<Tool> tools;
  int maxWidth = -1;
  bool active = true;
  // Points into tools, so it must be cleared before anything that can move the vector's elements.
  const Tool* shown = nullptr;
  POINT trackPosition;
  bool hasTrackPosition = false;
  // TTM_SETDELAYTIME values by TTDT_* index; the defaults follow the double-click time.
  int delays[4] = {500, 100, 5000, 500};
};

TooltipState& StateOf(WindowRecord& record) {
  if (!record.controlState) record.controlState = std::make_shared<TooltipState>();
  return *static_cast<TooltipState*>(record.controlState.get());
}

// Tool texts may be resource ids (small integers) or callbacks; only real texts count.
std::wstring TextOf(const TOOLINFOW& info) {
  // Values up to 0xFFFF, such as a resource id of 101, give empty text; larger values are read as
  // a terminated string and copied.
  const auto value = reinterpret_cast<uintptr_t>(info.lpszText);
  return value > 0xFFFF ? std::wstring(info.lpszText) : std::wstring();
}

Tool* FindTool(TooltipState& state, const TOOLINFOW* key) {
  if (!key) return nullptr;
  for (Tool& tool : state.tools) {
    // Matches by owner window and id only; with duplicates, the first one added wins.
    if (tool.info.hwnd == key->hwnd && tool.info.uId == key->uId) return &tool;
  }
  return nullptr;
}

void ShowTool(WindowRecord& record, TooltipState& state, const Tool& tool) {
  state.shown = &tool;
  record.style |= WS_VISIBLE;
  if (!record.tooltip) return;
  POINT anchor;
  // The track position is used only for TTF_TRACK tools, and only after TTM_TRACKPOSITION has set
  // one.
  if (state.hasTrackPosition && (tool.info.uFlags & TTF_TRACK)) {
    anchor = state.trackPosition;
  } else {
    // Below the pointer, as the system places tips that follow the cursor.
    GetCursorPos(&anchor);
    anchor.y += kPointerHeight;
  }
  record.tooltip->Show(tool.text, anchor, state.maxWidth);
}

void HideTool(WindowRecord& record, TooltipState& state) {
  state.shown = nullptr;
  record.style &= ~WS_VISIBLE;
  if (record.tooltip) record.tooltip->Hide();
}

void RefreshShown(WindowRecord& record, TooltipState& state, const Tool* changed) {
  // Does nothing when changed is null or another tool is shown.
  if (state.shown && state.shown == changed) ShowTool(record, state, *changed);
}

}  // namespace

LRESULT TooltipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto record = FindWindow(window);
  if (!record) return 0;
  TooltipState& state = StateOf(*record);
  auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
  switch (message) {
    case WM_NCCREATE:
      record->role = NativeRole::Tooltip;
      record->tooltip = Backend().CreateNativeTooltip(window, record->owner);
      return DefWindowProcW(window, message, wParam, lParam);
    case TTM_ADDTOOLW:
      if (!info) return 0;
      state.shown = nullptr;  // the vector may move its elements
      state.tools.push_back(Tool{*info, TextOf(*info)});
      return 1;
    case TTM_DELTOOLW:
      if (Tool* tool = FindTool(state, info)) {
        if (state.shown) HideTool(*record, state);
        // The index comes from the pointer difference. Hiding first clears shown, which would
        // otherwise be left pointing at an element that erase moved.
        state.tools.erase(state.tools.begin() + (tool - state.tools.data()));
      }
      return 0;
    case TTM_SETTOOLINFOW:
      if (Tool* tool = FindTool(state, info)) {
        tool->info = *info;
        tool->text = TextOf(*info);
        RefreshShown(*record, state, tool);
      }
      return 0;
    case TTM_UPDATETIPTEXTW:
      if (Tool* tool = FindTool(state, info)) {
        tool->text = TextOf(*info);
        RefreshShown(*record, state, tool);
      }
      return 0;
    case TTM_NEWTOOLRECTW:
      if (Tool* tool = FindTool(state, info)) tool->info.rect = info->rect;
      return 0;
    case TTM_GETTOOLINFOW:
      if (Tool* tool = FindTool(state, info)) {
        // The caller's cbSize is kept. lpszText points into the stored string and is valid only
        // until the tool list or this tool's text next changes.
        const UINT size = info->cbSize;
        *info = tool->info;
        info->cbSize = size;
        info->lpszText = const_cast<wchar_t*>(tool->text.c_str());
        return 1;
      }
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      const int old = state.maxWidth;
      state.maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return state.maxWidth;
    case TTM_SETDELAYTIME:
      // The low word is taken as signed, so 0xFFFF stores -1; larger indexes are ignored.
      if (wParam <= TTDT_INITIAL) state.delays[wParam] = static_cast<int16_t>(LOWORD(lParam));
      return 0;
    case TTM_GETDELAYTIME:
      return wParam <= TTDT_INITIAL ? state.delays[wParam] : 0;
    case TTM_TRACKPOSITION:
      // Coordinates are signed 16-bit values: a low word of 0xFFF6 gives x = -10.
      state.trackPosition = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      state.hasTrackPosition = true;
      // Re-shows the tip that is up, if any, so a tracking tip follows the new point.
      RefreshShown(*record, state, state.shown);
      return 0;
    case TTM_TRACKACTIVATE:
      // Zero hides whatever is shown without looking at the tool. Non-zero shows the named tool
      // only while the control is active.
      if (!wParam) {
        HideTool(*record, state);
      } else if (const Tool* tool = FindTool(state, info); tool && state.active) {
        ShowTool(*record, state, *tool);
      }
      return 0;
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) HideTool(*record, state);
      return 0;
    case TTM_POP:
      HideTool(*record, state);
      return 0;
    case WM_NCDESTROY:
      // Releases the native tooltip and returns without default processing.
      record->tooltip.reset();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace Nimbo
