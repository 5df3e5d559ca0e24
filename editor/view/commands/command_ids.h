// Command ids the editor's code names itself: the ones the pane's dispatcher rewrites, routes,
// refuses or whose handler's result it returns, and the ones macros record or run with arguments of
// their own. The command table (command_table.h) has every id with a macro name.
#pragma once

namespace cmd {

constexpr int kFileOpen = 30102;
constexpr int kFileSave = 30103;
constexpr int kFileSaveAsDialog = 30104;
constexpr int kFileSaveAs = 30106;
constexpr int kFileReopenSJIS = 30111;  // the reopen commands in another code run to 30117
constexpr int kFileReopenUTF7 = 30117;
constexpr int kFileReopen = 30119;
constexpr int kFileSaveAll = 30120;
constexpr int kFileSaveQuiet = 30121;
constexpr int kPrintPreview = 30151;
constexpr int kOpenHHpp = 30160;
constexpr int kOpenCCpp = 30161;
constexpr int kOpenHfromtoC = 30162;
constexpr int kChar = 30200;
constexpr int kCharIme = 30201;
constexpr int kUndo = 30210;
constexpr int kRedo = 30211;
constexpr int kDeleteBack = 30222;
constexpr int kIndentTab = 30260;
constexpr int kUnindentTab = 30261;
constexpr int kIndentSpace = 30262;
constexpr int kUnindentSpace = 30263;
constexpr int kGoLineTop = 30332;
constexpr int kInsText = 30606;
constexpr int kAddTail = 30607;
constexpr int kSearchNext = 30902;
constexpr int kSearchPrev = 30903;
constexpr int kReplace = 30906;
constexpr int kReplaceAll = 30907;
constexpr int kGrep = 30911;
constexpr int kReplaceAllLine = 30912;
constexpr int kJump = 30921;
constexpr int kOutline = 30930;
constexpr int kOutlineToggle = 30931;
constexpr int kTagJump = 30940;
constexpr int kKeywordTagJump = 30946;
constexpr int kBookmarkView = 30974;
constexpr int kBookmarkPattern = 30975;
constexpr int kDiff = 30977;
constexpr int kISearchFirst = 30981;  // plain, regular expression, Migemo; each forward then backward
constexpr int kISearchLast = 30986;
constexpr int kEolCrLf = 31081;  // line-end mode shortcuts: CR LF, LF, CR
constexpr int kEolLf = 31082;
constexpr int kEolCr = 31083;
constexpr int kCancelMode = 31099;
constexpr int kExecCommand = 31271;
constexpr int kWindowTopMost = 31334;
constexpr int kComplete = 31430;
constexpr int kExtHtmlHelp = 31451;
constexpr int kCustMenuFirst = 31501;  // CustMenu1-CustMenu24
constexpr int kCustMenuLast = 31524;
constexpr int kMacroSlotFirst = 31600;  // the fifty external macro slots
constexpr int kMacroSlotLast = 31649;
constexpr int kChgmodEOL = 32800;
constexpr int kSetMsgQuoteStr = 32801;

constexpr int kISearchAddChar = 65537;  // what typing becomes while an incremental search runs
constexpr int kISearchAddText = 65538;
constexpr int kISearchBackStep = 65539;

}  // namespace cmd
