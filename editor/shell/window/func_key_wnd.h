// The function-key bar: twelve buttons along the top or bottom of the edit window, button k naming
// the command that F(k+1) runs under the Shift, Ctrl and Alt keys held now; a click runs it. A
// 100 ms timer follows the modifier keys and the buttons' enabled states while the edit window is
// the active one. GUI thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/ui/wnd.h"
#include "editor/shell/window/frame_bar.h"
#include "platform/window/timer.h"

class IEditWindow;

constexpr int kFuncKeyCount = 12;
constexpr UINT_PTR kFuncKeyTimer = 1248;
// The virtual-key code of F1; F(k+1) is this plus k.
constexpr int kFuncKeyFirstCode = 0x70;
// The gap between two groups of buttons.
constexpr int kFuncKeyGroupGap = 12;

// The group size the bar uses for a stored one: 1-12, any other value counts as 4.
int FuncKeyGroupSize(int stored);
// The buttons' left edges and their width on a bar that wide, with a size grip that wide (0: none).
struct FuncKeyLayout {
  std::array<int, kFuncKeyCount> left{};
  int width = 0;
};
FuncKeyLayout LayOutFuncKeys(int barWidth, int groupSize, int gripWidth);
// The command F(k+1) runs under the modifiers (bit 0 Shift, bit 1 Ctrl, bit 2 Alt), looked up by
// the key's code among the records in use, whatever their order; 0 for a key no record names.
int FuncKeyCommand(const SharedSettings& settings, int key, int modifiers);

class CFuncKeyWnd final : public CWnd, public IFrameBar {
 public:
  // The modifier keys held now, as GetModifierKeyState tells them.
  using ModifierSource = std::function<int()>;

  CFuncKeyWnd(IEditWindow& owner, SharedSettings* settings);
  ~CFuncKeyWnd() override;

  // Makes the bar inside the parent, one menu-bar row high, with its buttons and running timer.
  HWND CreateBar(HINSTANCE hInstance, HWND hwndParent, bool bSizeGrip);
  // Starts the timer (with new labels at its first tick) or stops it.
  void Open(bool start);
  void SetSizeGrip(bool on) override;
  void Close() override;

  // Tests hold the keys.
  void SetModifierSource(ModifierSource source) { m_modifiers = std::move(source); }

  // What tests read: a button's window, its command and its label.
  HWND Button(int key) const { return m_hwndButtons[static_cast<size_t>(key)]; }
  int Command(int key) const { return m_nFuncCodeArr[static_cast<size_t>(key)]; }
  std::string Label(int key) const;

  // ---- IFrameBar -----------------------------------------------------------------------------
  bool Open(HINSTANCE instance, HWND frame) override { return CreateBar(instance, frame, false) != nullptr; }
  bool IsOpen() const override { return m_hWnd != nullptr; }
  int OnFrameSize(WPARAM sizeType, int width, int height) override;
  void Move(int x, int y, int width, int height) override;
  bool HasSizeGrip() const override { return m_hwndSizeBox != nullptr; }
  void Show(bool show) override;
  void SetTimer(bool on) override { Open(on); }

 protected:
  LRESULT OnCommand(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnTimer(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSize(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDestroy(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateButtons();
  int BarHeight() const;

  IEditWindow& m_owner;
  SharedSettings* m_pShareData;
  ModifierSource m_modifiers;
  int m_nCurrentKeyState = -1;
  std::array<HWND, kFuncKeyCount> m_hwndButtons{};
  std::array<int, kFuncKeyCount> m_nFuncCodeArr{};
  HWND m_hwndSizeBox = nullptr;
  bool m_bSizeBox = false;
  int m_nTimeCount = 0;
  int m_nButtonGroupNum = 4;
};
