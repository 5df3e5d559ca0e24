/*
 * Moves clipboard contents between processes as WM_COPYDATA messages whose dwData tag says what
 * they carry. HandOverClipboard snapshots this process's clipboard and sends it to the keeper's
 * window, whose message handling passes it to KeepClipboard. KeepClipboard either makes a
 * handed-over snapshot its own clipboard or, for a question, sends its clipboard back to the
 * window id given in wParam. AskKeptClipboard creates a short-lived window of the asker class,
 * points its user data at a Question on its stack and sends the question; AskerProc decodes the
 * answer into that Question.
 */
#include "platform/desktop/clipboard_keeper.h"

#include <unistd.h>

#include "platform/input/clipboard.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"

namespace platform {
namespace {

// What a WM_COPYDATA between the keeper and the others carries.
constexpr uintptr_t kHandOverTag = 0x54564B48;  // "TVKH": a snapshot to keep
constexpr uintptr_t kQuestionTag = 0x54564B51;  // "TVKQ": send back what you keep
constexpr uintptr_t kAnswerTag = 0x54564B41;    // "TVKA": a snapshot, the answer

constexpr const char* kAskerClass = "ClipboardKeeperAsker";

struct Question {
  std::optional<ClipboardSnapshot> answer;
};

LRESULT AskerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProc(hwnd, message, wParam, lParam);
  auto* question = reinterpret_cast<Question*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // Returns 0 for a message that arrives before the Question is attached, or that carries any tag
  // but the answer's.
  if (!question || !data || data->dwData != kAnswerTag) return 0;
  question->answer = DecodeClipboardSnapshot({static_cast<const char*>(data->lpData), data->cbData});
  return question->answer ? 1 : 0;
}

bool RegisterAskerClass() {
  WNDCLASSEX existing;
  if (GetClassInfoEx(nullptr, kAskerClass, &existing)) return true;
  WNDCLASSEX wc;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = AskerProc;
  wc.lpszClassName = kAskerClass;
  return RegisterClassEx(&wc) != 0;
}

}  // namespace

bool HandOverClipboard(ipc::WindowId keeper) {
  // Refuses an unset keeper, a keeper window in this very process, and a clipboard this process
  // does not own.
  if (keeper == 0 || ipc::ProcessOf(keeper) == ::getpid() || !OwnsClipboard()) return false;
  const ClipboardSnapshot snapshot = SnapshotClipboard();
  if (snapshot.empty()) return false;
  return ipc::SendCopyData(keeper, 0, kHandOverTag, EncodeClipboardSnapshot(snapshot)) == 1;
}

LRESULT KeepClipboard(WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!data || (data->cbData > 0 && !data->lpData)) return 0;
  const std::string_view bytes(static_cast<const char*>(data->lpData), data->cbData);
  if (data->dwData == kHandOverTag) {
    const auto snapshot = DecodeClipboardSnapshot(bytes);
    return snapshot && PutClipboardSnapshot(*snapshot) ? 1 : 0;
  }
  // wParam carries the asker's window id; 0 leaves no one to answer, so the question is refused.
  if (data->dwData == kQuestionTag && wParam != 0) {
    const auto asker = static_cast<ipc::WindowId>(wParam);
    return ipc::SendCopyData(asker, 0, kAnswerTag, EncodeClipboardSnapshot(SnapshotClipboard())) == 1 ? 1 : 0;
  }
  return 0;
}

std::optional<ClipboardSnapshot> AskKeptClipboard(ipc::WindowId keeper) {
  if (!IsGuiThread() || !RegisterAskerClass()) return std::nullopt;
  Question question;
  const HWND hwnd = CreateWindowEx(0, kAskerClass, kAskerClass, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return std::nullopt;
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&question));
  const ipc::WindowId self = ipc::RegisterWindow(hwnd, kAskerClass);
  // The answer is read as soon as this send returns, so it counts only if AskerProc got it by
  // then; a window that could not be registered asks nothing and gets nothing.
  if (self != 0) ipc::SendCopyData(keeper, self, kQuestionTag, {});
  if (self != 0) ipc::UnregisterWindow(self);
  // Destroying the window before returning leaves no window holding the address of the stack
  // Question.
  DestroyWindow(hwnd);
  return question.answer;
}

}  // namespace platform
