/*
 * Answers the query functions that script engines ask of a pane, through a table that pairs each
 * function id with how many arguments it takes and the query that answers it.
 * EvaluateMacroFunction checks the pane, document and result pointers, finds the id in the table,
 * refuses a wrong argument count, and hands the query the first argument or null. Every query
 * writes *result only when it returns true, so a failed query leaves the caller's value as it was.
 * Most queries only read the pane or its document; ChangeTabWidth also changes the document's tab
 * width and answers the width it replaced.
 */
#include "editor/view/macros/macro_function.h"

#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/memory.h"
#include "editor/view/pane/edit_view.h"

namespace {

constexpr int kExpandedSize = 2048;  // ExpandParameter's result: at most 2047 bytes

// How many arguments a function takes: any (they are ignored) or exactly one.
enum class Takes { kAny, kOne };

using Query = bool (*)(CEditView& view, const MacroValue* arg, MacroValue* result);

// One row of the lookup table: a kOne query always receives a non-null argument, because the count
// is checked first; a kAny query receives the first argument or null and ignores it.
struct MacroFunction {
  int nFuncID;
  Takes takes;
  Query query;
};

// Stores the number and answers true, so a query can end in a single return.
bool IntResult(int32_t value, MacroValue* result) {
  *result = MacroValue(value);
  return true;
}

bool GetFilename(CEditView& view, const MacroValue*, MacroValue* result) {
  *result = MacroValue(view.m_pcEditDoc->m_szFilePath);
  return true;
}

bool GetSelectedString(CEditView& view, const MacroValue*, MacroValue* result) {
  if (!view.IsTextSelected()) {
    *result = MacroValue("");
    return true;
  }
  CMemory text;
  // The copy command's add-line-end setting applies here too; with no shared data it is off.
  const bool addLineEnd = view.m_pShareData && view.m_pShareData->Common.bAddCRLFWhenCopy;
  // A failed read answers false before *result is touched.
  if (!view.GetSelectedText(&text, false, "", false, addLineEnd)) return false;
  *result = MacroValue(std::string(text.View()));
  return true;
}

// A number argument is expanded as its decimal text, so 12 becomes the format "12".
bool ExpandParameter(CEditView& view, const MacroValue* arg, MacroValue* result) {
  const std::string format = arg->ToText();
  // Zero-filled, so an expansion that writes nothing still yields an empty text.
  char expanded[kExpandedSize] = {};
  view.m_pcEditDoc->ExpandCaptionFormat(format.c_str(), expanded, kExpandedSize);
  *result = MacroValue(expanded);
  return true;
}

bool GetLineStr(CEditView& view, const MacroValue* arg, MacroValue* result) {
  const std::optional<int32_t> n = arg->ToInt();
  if (!n || *n < 0) return false;
  // Lines count from 1, and 0 means the caret's document line: an argument of 5 reads line index
  // 4. A line past the end is not an error; its text is empty.
  const int line = *n == 0 ? view.m_nCaretPosY_PHY : *n - 1;
  const CDocLine* docLine = view.m_pcEditDoc->m_cDocLineMgr.GetLine(line);
  int length = 0;
  const char* text = docLine ? docLine->GetText(&length) : nullptr;
  *result = MacroValue(text ? std::string(text, static_cast<size_t>(length)) : std::string());
  return true;
}

bool GetLineCount(CEditView& view, const MacroValue* arg, MacroValue* result) {
  const std::optional<int32_t> n = arg->ToInt();
  // The only argument accepted is 0; any other number, or a text that is not a number, fails.
  if (!n || *n != 0) return false;
  return IntResult(view.m_pcEditDoc->m_cDocLineMgr.GetLineCount(), result);
}

bool ChangeTabWidth(CEditView& view, const MacroValue* arg, MacroValue* result) {
  const std::optional<int32_t> width = arg->ToInt();
  if (!width) return false;
  CEditDoc& doc = *view.m_pcEditDoc;
  // Read before the change, because the answer is the width being replaced.
  const int previous = doc.m_cLayoutMgr.GetTabWidth();
  doc.ChangeWrapWidth(false, *width, doc.m_cLayoutMgr.GetWrapWidth());
  return IntResult(previous, result);
}

bool IsTextSelected(CEditView& view, const MacroValue*, MacroValue* result) {
  if (!view.IsTextSelected()) return IntResult(0, result);
  // 0 when nothing is selected, 2 for a box selection, 1 for any other selection.
  return IntResult(view.m_bBeginBoxSelect ? 2 : 1, result);
}

// The selection's corners, 1-based in display lines and columns.
bool GetSelectLineFrom(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_sSelect.nLineFrom + 1, result);
}
bool GetSelectColmFrom(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_sSelect.nColumnFrom + 1, result);
}
bool GetSelectLineTo(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_sSelect.nLineTo + 1, result);
}
bool GetSelectColmTo(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_sSelect.nColumnTo + 1, result);
}

bool IsInsMode(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_pcEditDoc->m_bInsMode ? 1 : 0, result);
}

bool GetCharCode(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_pcEditDoc->m_nCharCode, result);
}

// The input line end as scripts number it: 0 CR LF, 1 CR, 2 LF.
bool GetLineCode(CEditView& view, const MacroValue*, MacroValue* result) {
  // Every other line end, CR LF included, answers 0.
  switch (view.m_pcEditDoc->m_nNewLineType) {
    case CLineEnd::CR:
      return IntResult(1, result);
    case CLineEnd::LF:
      return IntResult(2, result);
    default:
      return IntResult(0, result);
  }
}

bool IsPossibleUndo(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_pcEditDoc->CanUndo() ? 1 : 0, result);
}

bool IsPossibleRedo(CEditView& view, const MacroValue*, MacroValue* result) {
  return IntResult(view.m_pcEditDoc->CanRedo() ? 1 : 0, result);
}

// The lookup scans this table in order and the first matching id wins, so each id must appear only
// once.
constexpr MacroFunction kFunctions[] = {
    {40001, Takes::kAny, &GetFilename},       {40002, Takes::kAny, &GetSelectedString},
    {40003, Takes::kOne, &ExpandParameter},   {40004, Takes::kOne, &GetLineStr},
    {40005, Takes::kOne, &GetLineCount},      {40006, Takes::kOne, &ChangeTabWidth},
    {40007, Takes::kAny, &IsTextSelected},    {40008, Takes::kAny, &GetSelectLineFrom},
    {40009, Takes::kAny, &GetSelectColmFrom}, {40010, Takes::kAny, &GetSelectLineTo},
    {40011, Takes::kAny, &GetSelectColmTo},   {40012, Takes::kAny, &IsInsMode},
    {40013, Takes::kAny, &GetCharCode},       {40014, Takes::kAny, &GetLineCode},
    {40015, Takes::kAny, &IsPossibleUndo},    {40016, Takes::kAny, &IsPossibleRedo},
};

}  // namespace

bool EvaluateMacroFunction(CEditView* pcEditView, int nFuncID, std::span<const MacroValue> args,
                           MacroValue* result) {
  // Any of these pointers being null fails before the lookup.
  if (!pcEditView || !pcEditView->m_pcEditDoc || !result) return false;
  for (const MacroFunction& function : kFunctions) {
    if (function.nFuncID != nFuncID) continue;
    // A kOne function called with no arguments or with two is refused; a kAny function takes any
    // count.
    if (function.takes == Takes::kOne && args.size() != 1) return false;
    return function.query(*pcEditView, args.empty() ? nullptr : &args[0], result);
  }
  // An id that is not in the table.
  return false;
}
