/*
 * Registers every dialog template of the editor in one call by calling each dialog's own
 * registration in turn. Some classes register several templates through RegisterTemplates, others
 * a single one, and some templates are registered by free functions. Nothing here opens a dialog.
 */
#include "editor/shell/dialogs/dialog_catalogue.h"

#include "editor/foundation/ui/cancel_dialog.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "editor/foundation/ui/reload_query_dialog.h"
#include "editor/shell/dialogs/about_dialog.h"
#include "editor/shell/dialogs/compare_dialog.h"
#include "editor/shell/dialogs/ctrl_code_dialog.h"
#include "editor/shell/dialogs/diff_dialog.h"
#include "editor/shell/dialogs/exec_command_dialog.h"
#include "editor/shell/dialogs/file_property_dialog.h"
#include "editor/shell/dialogs/history_dialog.h"
#include "editor/shell/dialogs/input_dialog.h"
#include "editor/shell/dialogs/keyword_set_dialog.h"
#include "editor/shell/dialogs/type_list_dialog.h"
#include "editor/shell/dialogs/window_size_dialog.h"
#include "editor/shell/print/print_preview_view.h"
#include "editor/shell/print/print_setting_dialog.h"
#include "editor/shell/process/resident_process.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/prop_types.h"
#include "editor/view/completion/completion_popup.h"
#include "editor/view/outline/function_list_dialog.h"
#include "editor/view/outline/jump_dialog.h"
#include "editor/view/search/find_dialog.h"
#include "editor/view/search/grep_dialog.h"
#include "editor/view/search/replace_dialog.h"
#include "editor/view/search/tag_jump_list_dialog.h"
#include "editor/view/search/tags_make_dialog.h"

void RegisterEditorDialogTemplates() {
  // These calls register several templates each, unlike the single RegisterTemplate calls that
  // follow.
  CCancelDialog::RegisterTemplates();
  COpenFileDialog::RegisterTemplates();
  CReloadQueryDialog::RegisterTemplate();
  CFindDialog::RegisterTemplate();
  CReplaceDialog::RegisterTemplate();
  CGrepDialog::RegisterTemplate();
  CTagJumpListDialog::RegisterTemplate();
  CTagsMakeDialog::RegisterTemplate();
  CFuncListDialog::RegisterTemplate();
  CJumpDialog::RegisterTemplate();
  CCompletionPopup::RegisterTemplate();
  // The about, compare, control-code and diff dialogs also register inside DoModal through a local
  // once_flag. Calling RegisterTemplate here does not mark that flag, so a later DoModal in the
  // same process registers the template a second time.
  CAboutDialog::RegisterTemplate();
  CCompareDialog::RegisterTemplate();
  CCtrlCodeDialog::RegisterTemplate();
  CDiffDialog::RegisterTemplate();
  CExecCommandDialog::RegisterTemplate();
  CFilePropertyDialog::RegisterTemplate();
  CHistoryDialog::RegisterTemplate();
  CInputDialog::RegisterTemplate();
  CKeywordSetDialog::RegisterTemplate();
  CTypeListDialog::RegisterTemplate();
  CWindowSizeDialog::RegisterTemplate();
  CPrintSettingDialog::RegisterTemplate();
  // These templates are registered by free functions rather than by a dialog class.
  RegisterPreviewBarTemplate();
  RegisterExitingNoticeTemplate();
  // The type-settings pages register in one call; each common-settings page has its own function,
  // called one by one below.
  CPropTypes::RegisterTemplates();
  RegisterPropCommonGeneralTemplate();
  RegisterPropCommonWindowTemplate();
  RegisterPropCommonEditTemplate();
  RegisterPropCommonFileTemplate();
  RegisterPropCommonBackupTemplate();
  RegisterPropCommonFormatTemplate();
  RegisterPropCommonUrlTemplate();
  RegisterPropCommonGrepTemplate();
  RegisterPropCommonKeybindTemplate();
  RegisterPropCommonCustmenuTemplate();
  RegisterPropCommonToolbarTemplate();
  RegisterPropCommonKeywordTemplate();
  RegisterPropCommonHelperTemplate();
  RegisterPropCommonMacroTemplate();
  RegisterPropCommonFileNameTemplate();
}
