// The pane's run of a user's command: the output window as the place its output goes, the
// editor's current folder as where it starts.
#include <string_view>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/tools/external_command.h"
#include "platform/core/local_time.h"

namespace {

// Sends a captured run's text to the shared data's debug print and raises the output window. With
// a null share, both methods do nothing.
class OutputWindow final : public ICommandOutput {
 public:
  explicit OutputWindow(CShareData* share) : m_share(share) {}
  void Print(std::string_view text) override {
    // The view need not end in NUL, so it is copied into a std::string before "%s" reads it.
    const std::string piece(text);
    // The text is an argument to "%s", not the format, so percent signs in a command's output
    // print as they are.
    if (m_share) m_share->DebugPrint("%s", piece.c_str());
  }
  void ActivateOutput() override {
    // Both the share and its record are needed to reach hwndOutput; without either, nothing is
    // activated.
    if (m_share && m_share->GetShareData()) ActivateEditWindow(m_share->GetShareData()->hwndOutput);
  }

 private:
  CShareData* m_share;
};

}  // namespace

void CEditView::RunExternalCommand(const std::vector<std::string>& arguments, bool bGetStdout) {
  platform::OutsidePrograms* programs = GetOutsidePrograms();
  // With no program runner there is nothing to start, so the command is dropped without a message.
  if (!programs) return;
  CShareData* share = CShareData::GetInstance();
  ExternalCommandRequest request;
  request.arguments = arguments;
  request.capture = bGetStdout;
  request.folder = EditorCurrentFolder();
  request.owner = m_hWnd;
  // Only a captured run writes the header, so the date and time are formatted only then.
  if (bGetStdout) {
    SYSTEMTIME now{};
    platform::LocalSystemTimeOf(platform::WallClockNs(), &now);
    char text[256];
    // Without a share instance the static formatter is used with its plain arguments. request.date
    // is a std::string, so the same buffer can be reused for the time.
    request.date = share ? share->FormatDate(now, text, sizeof text) : CShareData::FormatDateWith(now, text, sizeof text, 0, nullptr);
    request.time = share ? share->FormatTime(now, text, sizeof text) : CShareData::FormatTimeWith(now, text, sizeof text, 0, nullptr);
  }
  // RunExternalCommandWith returns only after the run ends, so a stack object is enough.
  OutputWindow output(share);
  RunExternalCommandWith(request, *programs, output);
}
