// Display lines: the pieces into which each document line is cut so that none is wider than the
// wrap width. The view works in display positions; every edit enters here, is turned into a
// document position for the document lines' primitives, and the touched lines are cut again.
// Each piece records the comment or string state at its start, so that a line can be coloured
// without scanning from the top of the file.
//
// Three kinds of position are in use: a document position (byte column, document line); a display
// position in bytes (byte offset within the piece, display line); a display position in cells
// (cell column from the left edge, counting the piece's indent, display line), where a one-byte
// character is one cell, a double-byte character two, a tab reaches the next multiple of the tab
// width and a line end counts as one character.
//
// Pieces do not store the index of their document line: it follows from the walk that reaches
// them (a piece whose document line differs from its neighbour's starts the next one), so an edit
// that adds or removes document lines renumbers nothing after it. The index goes with the piece
// wherever a lookup hands one out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/foundation/settings/comment_delimiters.h"
#include "editor/foundation/text/cache_line.h"
#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/object_blocks.h"

class CDocLine;
class CDocLineMgr;
class CHelperThreads;
class CJobProgressBar;
class CMemory;
class CRegexpDll;
struct ReplaceDataArg;
struct TypeSettings;

class CWrapLine {
 public:
  CWrapLine* m_pPrev = nullptr;
  CWrapLine* m_pNext = nullptr;
  CDocLine* m_pDocLine = nullptr;  // the document line this piece belongs to (not owned)
  int32_t m_nOffset = 0;           // bytes into the document line
  int32_t m_nLength = 0;           // bytes of the piece; the piece that ends a line holds one line-end byte
  int16_t m_nIndent = 0;           // cells left blank before the piece (less than the wrap width)
  uint8_t m_nColorState = 0;       // comment or string state at the piece's start
  CLineEnd m_cLineEnd;             // the line's line end on the piece that holds it; else none

  // The piece's bytes.
  const char* GetText() const;
};

// A manager's pieces come from blocks (object_blocks.h), all of them dropped at once when the whole
// list goes: a document has about as many pieces as lines, and cutting it all again must not cost
// an allocation each. A piece is never destroyed, only its place given back. Millions of them are
// made at once: the fields are as narrow as their values allow.
static_assert(std::is_trivially_destructible_v<CWrapLine>);
static_assert(sizeof(CWrapLine) == 40);

// The record of CWrapLineMgr::ReplaceText: a range in display positions (cells), the text to put
// there, and what the call did.
struct WrapReplaceArg {
  int32_t nDelLineFrom = 0;         // in: first display line of the range
  int32_t nDelColFrom = 0;          // in: its cell column
  int32_t nDelLineTo = 0;           // in: last display line of the range
  int32_t nDelColTo = 0;            // in: its cell column (end, exclusive)
  CMemory* pDeletedText = nullptr;  // out: the deleted bytes (may be null when not wanted)
  const char* pInsText = nullptr;   // in: text to insert
  int32_t nInsLen = 0;              // in: its length in bytes
  int32_t nAddLineNum = 0;          // out: display lines before minus after; when equal, removed minus
                                    //      created after the edit position
  int32_t nModLineFrom = 0;         // out: first display line to repaint
  int32_t nModLineTo = 0;           // out: last display line to repaint
  int32_t nNewLine = 0;             // out: display line of the end of the inserted text
  int32_t nNewPos = 0;              // out: its cell column
  int32_t nNewDocLine = 0;          // out: document line of the end of the inserted text
  int32_t nNewDocCol = 0;           // out: its byte column
};

class CWrapLineMgr {
 public:
  // Comment and string states.
  enum : int32_t {
    COLOR_NORMAL = 0,
    COLOR_LINE_COMMENT = 25,
    COLOR_SINGLE_QUOTE = 26,
    COLOR_DOUBLE_QUOTE = 27,
    COLOR_BLOCK_COMMENT1 = 45,
    COLOR_BLOCK_COMMENT2 = 46,
  };
  // The widths SetTabAndWrapWidth accepts.
  static constexpr int kMinTabWidth = 1;
  static constexpr int kMaxTabWidth = 64;
  static constexpr int kMinWrapWidth = 10;
  static constexpr int kMaxWrapWidth = 10240;

  CWrapLineMgr();
  ~CWrapLineMgr();
  CWrapLineMgr(const CWrapLineMgr&) = delete;
  CWrapLineMgr& operator=(const CWrapLineMgr&) = delete;

  // ---- Setup -----------------------------------------------------------------------------------

  // Empties the list and binds the document lines.
  void Attach(CDocLineMgr* pDocLineMgr);
  // Takes the wrapping, colouring and indent settings of the type (a wrap width outside 1-10240 or
  // a tab width outside 1-64 is brought to the nearer end); with bRewrap, then re-wraps everything
  // (the result of RewrapAll), else true.
  bool SetWrapSettings(bool bRewrap, CJobProgressBar* pBar, const TypeSettings& type);
  // False, with nothing changed, for a tab width outside 1-64 or a wrap width outside 10-10240;
  // else both are stored and everything is re-wrapped (the result of RewrapAll).
  bool SetTabAndWrapWidth(CJobProgressBar* pBar, int nTabWidth, int nWrapWidth);

  // Rebuilds every display line. With a bar it shows progress and lets pending messages through
  // every 1024 document lines; false when a quit request was met (the list is then incomplete).
  bool RewrapAll(CJobProgressBar* pBar);
  // What the next RewrapAll calls, with a bar, where it first lets messages through after cutting
  // began: the display lines of the first 1024 document lines are then in place and stay as they
  // are (a window can show its first screen while the rest is cut). That RewrapAll lets it go,
  // called or not (a shorter text, no bar). Null for nothing.
  void SetFirstLinesHook(std::function<void()> hook) { m_firstLinesHook = std::move(hook); }
  // Cuts nDocLines document lines from nFirstDocLine on, starting in the colour state given, and
  // links their pieces after pAfter (display line nAfterIndex; null and -1 for the front). Goes on
  // over the following lines, without cutting them again, while the colour state at their start
  // differs from what their pieces recorded, and rewrites those records; *pnUpdated counts them.
  // Returns the number of created pieces that end after the edit position.
  int RewrapRange(CWrapLine* pAfter, int nAfterIndex, int nFirstDocLine, int nDocLines, int nEditLine,
                  int nEditCol, int nColorState, int* pnUpdated);

  // ---- List and access -------------------------------------------------------------------------

  // Empties the list without deleting the pieces (after FreeAllLines).
  void ResetList();
  // Deletes every piece.
  void FreeAllLines();
  // A new piece; its line end is set when it reaches past the document line's text. The list
  // deletes it once linked.
  CWrapLine* CreateLine(CDocLine* pDocLine, int nOffset, int nLength, int nColorState, int nIndent);
  void AppendLine(CWrapLine* pLine);
  // Links pLine after pAfter (null: at the front).
  void InsertLineAfter(CWrapLine* pAfter, CWrapLine* pLine);

  int GetLineCount() const { return m_nLines; }
  // Null outside 0..count-1. The piece found becomes the lookup cursor; *pnDocLine gets the index
  // of its document line.
  CWrapLine* GetLine(int nIndex, int* pnDocLine = nullptr);
  // The piece's bytes in its document line and their count; null and 0 for a missing line.
  const char* GetLineText(int nIndex, int* pnLength);
  const char* GetLineTextAndNode(int nIndex, int* pnLength, CWrapLine** ppLine);
  // The document line of display line nIndex; -1 for a missing line.
  int GetDocLineIndex(int nIndex);
  // True at the end of a piece that goes on in the next display line.
  bool IsWrapPoint(int nIndex, int nOffset);

  // ---- Position conversion ---------------------------------------------------------------------

  // A byte column on a trail byte means its character; a column beyond the line's last piece
  // gives the cell after it; a document line without pieces gives (0, count).
  void DocToWrapPos(int nDocCol, int nDocLine, int* pnX, int* pnY);
  // A cell inside a character or a tab gives its byte column; a cell beyond the piece gives the
  // piece's end. One past the last display line is the start of a new line after a final line
  // end, else the end of the last line.
  void WrapToDocPos(int nX, int nY, int* pnDocCol, int* pnDocLine);
  // The piece of document line nDocLine whose bytes hold nDocCol (offset <= column <= offset +
  // length), searched from display line nFromIndex backward or forward towards it; the first one
  // met wins. When none does, the index after the last one tried and 0.
  void DocToWrapPosFrom(int nFromIndex, int nDocLine, int nDocCol, int* pnLine, int* pnOffset);

  // ---- Edits -----------------------------------------------------------------------------------
  // Each converts the display position, edits through the document lines' primitive and cuts the
  // touched lines again; false, with the outputs zero and nothing changed, when the primitive
  // refused.

  // Deletes nDelLen bytes at byte offset nOffset of display line nLine (a deletion that reaches
  // the line end joins the next line). Outputs: display lines removed that started after the edit
  // position, display lines created that end after it, and the further lines affected (lines
  // whose colour state changed beyond the touched ones, plus the net number of lines gone).
  bool DeleteData(int nLine, int nOffset, int nDelLen, int* pnRemovedAfter, int* pnCreatedAfter, int* pnAffected,
                  CMemory* pcmemDeleted);
  // Inserts at byte offset nOffset of display line nLine; a line past the last appends to the
  // text. Outputs: display lines removed that started after the edit position, lines affected (new
  // count plus colour changes minus old count), and the end of the inserted text as display line
  // and byte offset.
  bool InsertData(int nLine, int nOffset, const char* pData, int nDataLen, int* pnRemovedAfter, int* pnAffected,
                  int* pnNewLine, int* pnNewOffset);
  // Replaces a range given in cells by the text; nNewDocLine and nNewDocCol get the end of the
  // inserted text in document terms.
  bool ReplaceText(WrapReplaceArg* pArg);
  // The same with the range's ends already turned into document positions by WrapToDocPos (a
  // caller that needs them too converts them once).
  bool ReplaceConvertedText(WrapReplaceArg* pArg, int nDocColFrom, int nDocLineFrom, int nDocColTo, int nDocLineTo);
  // The same for a range given as document positions (the document lines' record, whose outputs
  // it fills): what undo and redo replay, with no display position in between. Outputs: display
  // lines removed that started after the edit position, and created that end after it.
  bool ReplaceDocText(ReplaceDataArg* pArg, int* pnRemovedAfter = nullptr, int* pnCreatedAfter = nullptr);
  // Several of them in order (each record's outputs filled), except that a run of replacements
  // inside one line (none takes or puts in a line end, the line stays) cuts that line once, after
  // the run: a step of a replace-all puts back two edits a line on every line it touched. False
  // when the document lines refused one; the others are made all the same.
  // afterEdits, when given, runs once on this thread as soon as every edit is made, while helpers
  // may still cut the edited lines: it must touch neither the document lines nor the display
  // lines (nor args), and may prepare what the caller makes next meanwhile.
  bool ReplaceDocTexts(std::span<ReplaceDataArg> args, const std::function<void()>& afterEdits = {});
  // After the last ReplaceDocTexts of a change made in several (RewrapAll does it itself): the
  // threads that shared the cutting of its lines, which wait awake for a while after each, sleep
  // at once.
  void EndOfChange();

  // ---- Words and search in display terms ------------------------------------------------------
  // The document lines' word and search rules at a display position (display line and byte offset
  // within it); false, with the outputs untouched, when they find nothing.

  // The word around the position, its start and end as display line and byte offset: a word that
  // starts or ends where a display line breaks starts on the later line and ends on the earlier.
  bool GetWordRange(int nLine, int nOffset, int* pnLineFrom, int* pnOffsetFrom, int* pnLineTo, int* pnOffsetTo,
                    CMemory* pcmemWord, CMemory* pcmemWordLeft);
  // The next or previous word start in the position's document line.
  bool GetNextWordPos(int nLine, int nOffset, int* pnLineNew, int* pnOffsetNew, bool bBackward, bool bStopAtBlanks);
  // The match found from the position on (or backward before it), its start and end in cells.
  bool FindText(int nLine, int nOffset, const char* pszPattern, bool bForward, bool bRegexp, bool bCaseSensitive,
                bool bWholeWord, int* pnXFrom, int* pnYFrom, int* pnXTo, int* pnYTo, CRegexpDll* pRegexp);

  // ---- Wrapping ---------------------------------------------------------------------------------

  // Moves the colour state over offset nOffset of a line; *pnEnd is where the open string or
  // comment ends (-1 while not looked for). True when one closed exactly here, so that another may
  // open at the same offset.
  bool AdvanceColorState(int* pnState, int* pnEnd, int nOffset, int nLineLen, const char* pLine) const;
  // The offset after the quote that closes a string opened before nFrom, or the line length.
  int FindQuoteEnd(char cQuote, int nFrom, int nLineLen, const char* pLine) const;
  // True when a character of a cells still fits in r cells left but it and the next of b cells
  // do not.
  static bool CheckBreakRule(int r, int a, int b);
  // Membership of a character (its bytes and size, 1 or 2) in the line-head list, the line-end
  // list, the punctuation that may hang, and the fixed punctuation set.
  bool InUserCharSetA(const char* pChar, int nSize) const;
  bool InUserCharSetB(const char* pChar, int nSize) const;
  bool InPunctuationSubset(const char* pChar, int nSize) const;
  static bool IsFixedPunctuation(const char* pChar, int nSize);
  // Indent rules: the indent, in cells, of the display line that follows the one just made.
  int IndentNone(const CWrapLine* pLine) const;
  int IndentAfterTab(const CWrapLine* pLine) const;
  int IndentAfterLeadingChars(const CWrapLine* pLine) const;

  int GetWrapWidth() const { return m_nWrapWidth; }
  int GetTabWidth() const { return m_nTabWidth; }
  int GetEndColorState() const { return m_nEndColorState; }

 private:
  struct ColorRun;
  using IndentRule = int (CWrapLineMgr::*)(const CWrapLine*) const;

  // Cuts one document line; emit(offset, length, indent, state) makes a piece and returns it (the
  // indent rule reads it). state runs on into the next line.
  template <class Emit>
  void WrapDocLine(const CDocLine* pDocLine, int32_t& state, Emit&& emit) const;
  void RebuildCharLists(const char* pszHead, int nHeadSize, const char* pszTail, int nTailSize);
  void RebuildByteClasses();
  // Whether a character starts at s[nPos], knowing that one starts at s[nFrom] (nFrom <= nPos).
  bool CharStartsAt(const unsigned char* s, int nFrom, int nPos) const;

  // Lookups that keep the cursor and the document index of the piece they find.
  CWrapLine* Seek(int nIndex, int* pnDocLine);
  // The first piece of a document line, with its index; null when the line has none.
  CWrapLine* FindFirstPiece(int nDocLine, int* pnIndex);
  // A piece with its display line and document line.
  struct PieceAt {
    CWrapLine* pLine;
    int nIndex;
    int nDoc;
  };
  // The walk of FindFirstPiece from a known piece, touching no cursor (helpers walk with it while
  // the list stands still): the first piece of the document line, or the piece where the walk
  // stopped when the line has none (its document line then differs).
  PieceAt WalkToFirstPiece(PieceAt from, int nDocLine) const;
  int HeadDocIndex() const;
  int TailDocIndex() const;
  void SetCache(CWrapLine* pLine, int nIndex, int nDocLine);
  void ClearCache();
  // Links without touching the cursor (the caller keeps it right).
  void LinkAfter(CWrapLine* pAfter, CWrapLine* pLine);
  // Unlinks and deletes a piece; returns the one that followed it.
  CWrapLine* RemoveLine(CWrapLine* pLine);

  // Whether the replacement stays inside its line as the document lines stand: it takes no line
  // end, puts in none, and leaves the line in place.
  bool StaysInsideLine(const ReplaceDataArg& arg) const;

  // Where an edit of a document line starts: the piece before the line's first piece (null at the
  // front) with its index and document line, and the colour state at the line's start.
  struct EditAnchor {
    CWrapLine* pAfter = nullptr;
    int nAfterIndex = -1;
    int nAfterDoc = -1;
    int32_t nState = COLOR_NORMAL;
  };
  EditAnchor FindEditAnchor(int nDocLine);
  // The anchor of document line nDocLine whose first piece, display line nIndex, is pFirst (null:
  // the line has none).
  EditAnchor AnchorBefore(CWrapLine* pFirst, int nIndex, int nDocLine) const;
  // Deletes the pieces of nDocLines document lines after the anchor, the first of which was
  // document line nFirstDocLine (their document lines may be gone already: only the pieces are
  // read); *pnAfterEdit counts those that started after the edit position. Returns how many went.
  // The cursor is left at the anchor.
  int RemoveDocLines(const EditAnchor& anchor, int nFirstDocLine, int nDocLines, int nEditLine, int nEditCol,
                     int* pnAfterEdit);
  // The pieces of nOldLines document lines from nDocLine on, after the anchor, replaced by those of
  // the nNewLines lines there now, for an edit at byte nEditCol of nDocLine: RemoveDocLines, then
  // RewrapRange. Returns the created pieces that end after the edit position; *pnRemovedAfter and
  // *pnUpdated get what those two count.
  int CutDocLinesAgain(const EditAnchor& anchor, int nDocLine, int nOldLines, int nNewLines, int nEditCol,
                       int* pnRemovedAfter, int* pnUpdated);
  // Goes on from document line `line`, whose pieces follow `at`, in the colour state given, as
  // RewrapRange does after the lines it cut. Returns the pieces whose records it rewrote.
  int CarryColorState(CDocLine* line, CWrapLine* at, int32_t state);
  // The cuts of a document line of a few pieces, as WrapDocLine makes them from a colour state:
  // worked out apart from the list, so that the lines of a large change can be cut at once.
  static constexpr int kMostPieces = 8;
  struct LineCuts {
    struct Cut {
      int32_t offset, length, indent, state;
    };
    Cut cuts[kMostPieces];
    int32_t count = 0;                 // pieces the line makes (beyond kMostPieces only counted)
    int32_t fromState = COLOR_NORMAL;  // the state the line was cut from
    int32_t endState = COLOR_NORMAL;   // the state the next line starts in
    // Whether these are the cuts of the line when it starts in state nState: a line comment ends
    // with its line, so a line starts in it as in the normal state.
    bool StartIn(int32_t nState) const { return AtLineStart(nState) == AtLineStart(fromState); }
    static int32_t AtLineStart(int32_t nState) { return nState == COLOR_LINE_COMMENT ? COLOR_NORMAL : nState; }
  };
  // Reads the line only (the pointer is what a piece holds).
  LineCuts CutLine(CDocLine* pDocLine, int32_t nState) const;
  // After an edit inside document line pDocLine (the same line object, its pieces still after the
  // anchor): the pieces take the new cuts in place (pieces added or removed when the line now makes
  // more or fewer), the colour state is carried on as RewrapRange does and the cursor is left at
  // the anchor. The counts are those RemoveDocLines and RewrapRange would give for the edit at byte
  // nEditCol. False, with nothing changed, when the line has no pieces after the anchor or makes
  // more than kMostPieces: it is then cut the long way. ApplyCuts takes cuts made from the
  // anchor's state.
  bool RecutInPlace(const EditAnchor& anchor, CDocLine* pDocLine, int nEditCol, int* pnRemovedAfter,
                    int* pnCreatedAfter);
  bool ApplyCuts(const EditAnchor& anchor, CDocLine* pDocLine, int nEditCol, const LineCuts& cuts,
                 int* pnRemovedAfter, int* pnCreatedAfter);
  // A document line edited inside itself (no line end taken or put in) whose pieces wait to be cut.
  struct EditedLine {
    int32_t nLine;
    int32_t nCol;  // where its first edit started
    CDocLine* pDocLine;
  };
  // Cuts the lines in the order given, each as RecutInPlace does (a line of more pieces than
  // kMostPieces removed and cut again); their cuts from the normal state, or from the state their
  // first piece records, are worked out first, a share of them on helper threads when there are
  // many.
  // With bPrepared, the lines' cuts from the normal state and their first pieces are made already
  // (EditWhileCutting made them).
  void RecutEditedLines(std::span<const EditedLine> lines, bool bPrepared = false);
  // Makes the edits of args that stay inside their lines, in order, while the helpers find each
  // line's first piece and cut it as soon as its edits are done; then does what they have not.
  // A line is cut once its edits are through only when no later edit comes back to it: the lines
  // must run one way. Stops before an edit that moves lines or breaks that order, and returns how
  // many args it made; the lines it edited are then in m_editedLines, prepared for
  // RecutEditedLines. *pbAll goes false when the document lines refused an edit. When it made
  // every arg, it runs afterEdits (if any) before it helps to cut, and sets *pbRan.
  size_t EditWhileCutting(std::span<ReplaceDataArg> args, bool* pbAll, const std::function<void()>& afterEdits,
                          bool* pbRan);
  // m_firstPieces: the first piece of each line and its display line, as the list stands.
  void FindFirstPieces(std::span<const EditedLine> lines);
  // Makes args[i], which stays inside its line, and the edits after it that stay inside the same
  // line; the line goes to m_editedLines. Returns the index after them.
  size_t EditInsideLine(std::span<ReplaceDataArg> args, size_t i, bool* pbAll);
  // Asks for what the edits a few after args[i] read and write, so that it is there in their turn.
  static void PrefetchEditsAhead(std::span<const ReplaceDataArg> args, size_t i);
  // After the lines' first pieces are found (m_firstPieces) and their cuts from the normal state
  // made (m_cutsAhead): the cuts of the lines whose first piece records another state, made again
  // from that state on the helpers when there are many.
  void CutAgainFromFirstPieces(std::span<const EditedLine> lines, size_t nFrom);
  // Whether the walk to first pieces, nFound of nLines entries on, is far enough past entry k that
  // its line may be cut again beside it.
  static bool FoundPast(size_t k, size_t nFound, size_t nLines);
  // Cuts line k again, on whichever thread holds the turn, while the lines after it are still
  // edited, walked to and cut (order: as EditedLinesOrder gives), as RecutEditedLines would; false,
  // with nothing changed in the list, when that could reach the lines after it: the line and those
  // after it are then left to RecutEditedLines.
  bool ApplyWhileCutting(std::span<const EditedLine> lines, size_t k, int order);
  // +1 when every line comes after the one before it, -1 when every one comes before it, else 0.
  static int EditedLinesOrder(std::span<const EditedLine> lines);
  // The helpers that share the cutting of nLines lines (none below a few hundred), and the threads
  // they run on, started when first asked for.
  static size_t HelpersFor(size_t nLines);
  CHelperThreads& Cutters();
  // Cuts the lines into cuts (one for each line), in shares on the helpers, while this thread does
  // own(); false, with own() done alone, when the lines are too few to share. The first line of a
  // share is cut from the normal state, which is where nearly every line starts, each line after
  // it from the state the line before it ends in. alongside(), which must not throw, is the run's
  // first job: it goes to a helper while this thread does own(), or is done here with the lines.
  bool CutLinesWhile(std::span<CDocLine* const> lines, std::vector<LineCuts>& cuts, const std::function<void()>& own,
                     const std::function<void()>& alongside);
  // Cuts nLines lines in small jobs that the helpers, and this thread once own() is done, take as
  // they come; cutRange cuts the lines [from, to). alongside(), when given, is the first job.
  void CutInJobs(size_t nLines, const std::function<void(size_t, size_t)>& cutRange, const std::function<void()>& own,
                 const std::function<void()>& alongside = {});
  // The document position of a display position (display line, byte offset); a line past the last
  // is the end of the text, which is a new line after a final line end. False for a negative
  // position.
  bool DisplayToDoc(int nLine, int nOffset, int* pnDocCol, int* pnDocLine);
  // The first piece, walking forward, of document line nDocLine that holds the byte column.
  void LocateForward(int nDocLine, int nDocCol, int* pnLine, int* pnOffset);

  // The cutting helpers read the settings below for every line while this thread makes a piece at
  // a time: the list's ends, its count and the pool, written for each piece, lie on cache lines of
  // their own, or every piece would wait for the helpers' cores to give its line back.

  CDocLineMgr* m_pDocLineMgr = nullptr;
  CObjectBlocks m_pool{sizeof(CWrapLine), 256, alignof(CWrapLine)};
  CWrapLine* m_pFirst = nullptr;
  CWrapLine* m_pLast = nullptr;
  int32_t m_nEndColorState = COLOR_NORMAL;
  int32_t m_nLines = 0;

  alignas(kCacheLine) int32_t m_nWrapWidth = 10;
  int32_t m_bWordWrap = 1;
  int32_t m_bKinsokuHead = 0;
  int32_t m_bKinsokuTail = 0;
  int32_t m_bKinsokuRet = 0;
  int32_t m_bKinsokuKuto = 0;
  // NUL-terminated runs of one-byte or two-byte entries.
  std::string m_strHead1, m_strHead2;  // line-head characters outside the fixed punctuation
  std::string m_strTail1, m_strTail2;  // line-end characters
  std::string m_strKuto1, m_strKuto2;  // punctuation that may hang, each once
  int32_t m_nTabWidth = 8;
  int32_t m_bColorComments = 0;
  int32_t m_bColorSingleQuotes = 0;
  int32_t m_bColorDoubleQuotes = 0;
  CLineCommentSet m_cLineComments;
  CCommentDelimiters m_cBlockComments;
  int32_t m_nQuoteEscape = 0;
  IndentRule m_pfnIndent = &CWrapLineMgr::IndentNone;
  // What the indent after leading characters reads of the type.
  int32_t m_bIndentZenSpace = 0;
  std::string m_strIndentChars;
  // What each byte is to the wrapping: a tab, a word character, a lead or trail byte, or where a
  // comment or string may open in the normal state (nothing else needs the full test).
  enum : uint8_t {
    kClassTab = 1,
    kClassWord = 2,
    kClassLead = 4,
    kClassTrigger = 8,
    kClassTrail = 16,
    kClassLineComment = 32,   // a line comment's first byte
    kClassBlockComment = 64,  // a block comment's first byte
  };
  static constexpr int kWordShift = 1;
  static constexpr int kLeadShift = 2;
  static constexpr int kTrailShift = 4;
  uint8_t m_byteClass[256] = {};
  // The bytes whose class is a tab or a trigger: a line without any of them is quiet. At most a
  // tab, three line-comment and two block-comment first bytes in both cases, and two quotes.
  static constexpr int kMostStopBytes = 16;
  int m_nStopBytes = 0;  // all of them, even beyond the lanes
  // Each stop byte sixteen times (the first kMostStopBytes of them), then the tab sixteen times:
  // the lanes the search compares sixteen bytes of text with.
  alignas(16) uint8_t m_stopLanes[(kMostStopBytes + 1) * 16] = {};
  // The index of the first stop byte of s[from, limit), limit when there is none; without
  // triggers, of the first tab. Defined, inline, where the lines are cut, and used only there.
  inline int FirstStopByte(const unsigned char* s, int from, int limit, bool triggers = true) const;

  // What ReplaceDocTexts and RecutEditedLines work in, kept from one call to the next so that the
  // chunks of a large change allocate nothing.
  alignas(kCacheLine) std::vector<EditedLine> m_editedLines;
  std::vector<LineCuts> m_cutsAhead;
  // A document line's first piece and its display line, found while the helpers cut.
  struct FirstPiece {
    CWrapLine* pLine = nullptr;
    int nIndex = 0;
    // The colour state the piece recorded when found, which the walk read there: the line is cut
    // from it ahead of its turn (its turn looks again).
    int32_t nState = COLOR_NORMAL;
  };
  std::vector<FirstPiece> m_firstPieces;
  // Of the lines EditWhileCutting edited, those whose pieces it cut again, and the count of pieces
  // the first pieces were found among.
  size_t m_nAppliedAhead = 0;
  int32_t m_nPiecesBeforeCuts = 0;
  // While the edits use the document lines' cursor, the lookup cursor set beside them on other
  // threads is not passed on to it.
  bool m_bQuietCursor = false;
  // Lines CarryColorState cut again (their pieces replaced), counted so that pieces found before
  // the cutting are known to stand.
  uint64_t m_nCarryRecuts = 0;
  // Started by the first change large enough to share its cutting.
  std::unique_ptr<CHelperThreads> m_pCutters;
  std::function<void()> m_firstLinesHook;

  // The lookup cursor: a piece, its index and its document line's index.
  CWrapLine* m_pCache = nullptr;
  int32_t m_nCacheIndex = 0;
  int32_t m_nCacheDoc = 0;
};
