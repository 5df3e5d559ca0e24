/*
 * Shows a print preview in the editor frame's client area: a dialog bar of buttons and texts on
 * top, two scroll bars, a size box, and a 32-bit picture attached to the frame into which each
 * paint draws the paper and the current page. UpdateLayout is the hub: it asks the printer for the
 * paper, builds a PrintLayout, re-wraps the document's lines at the page width in a private layout
 * manager, counts pages, rebuilds the renderer, then resizes and repaints. Painting and printing
 * share DrawPage and differ only in the PageMapping from 0.1 mm to pixels. Init must run before
 * the rest. Closing posts the preview command to the frame, which deletes this object.
 */
#include "editor/shell/print/print_preview_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/cancel_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/print/paper_table.h"
#include "editor/shell/print/printer.h"
#include "editor/shell/window/edit_wnd.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "platform/paint/attached_image.h"
#include "platform/input/cursor.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_embed.h"
#include "platform/dialog/font_dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/scroll_bar.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window_dc.h"

namespace {

// Scroll amounts in pixels for the arrows (line) and the trough (page).
constexpr int kLineStep = 24;
constexpr int kPageStep = 160;
// The grey of the stock grey brush around the page.
constexpr QRgb kBackground = qRgb(128, 128, 128);

// NoPagesText is shown when the layout fits but has no pages; UnfitText is shown when it does not
// fit.
const char* NoPagesText() { return "印刷するページがありません。"_sj; }
const char* UnfitText() {
  return "この印刷設定では1行に入る文字数または1段に入る行数が足りないため、印刷するページがありません。"_sj;
}

// WM_INITDIALOG keeps the creation parameter, the view, in the dialog's user slot. Later messages
// read it back and go to OnBarMessage; while the slot is empty they return 0, unhandled.
INT_PTR PreviewBarDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    platform::SetWindowLongPtr(hwnd, DWLP_USER, lParam);
    return 1;
  }
  auto* view = reinterpret_cast<CPrintPreviewView*>(platform::GetWindowLongPtr(hwnd, DWLP_USER));
  return view ? view->OnBarMessage(message, wParam, lParam) : 0;
}

// A 32-bit picture's pixels as an image the toolkit paints on.
QImage ImageOver(const platform::Bitmap& bitmap) {
  // The image uses the bitmap's memory without copying, so painting on it writes into the picture
  // itself; it must not outlive the bitmap.
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Pitch(), QImage::Format_RGB32);
}

// A function-local static, built on first use.
PrintPageObserver& PageObserver() {
  static PrintPageObserver observer;
  return observer;
}

}  // namespace

// Returns the old observer so that a caller can put it back. Print calls the observer before each
// page with the cancel dialog's window.
PrintPageObserver SetPrintPageObserver(PrintPageObserver observer) {
  PrintPageObserver old = std::move(PageObserver());
  PageObserver() = std::move(observer);
  return old;
}

// The static runs the registration once; later calls do nothing.
void RegisterPreviewBarTemplate() {
  static const bool registered = platform::RegisterDialogTemplate(kPreviewBarTemplate, [](platform::DialogBuilder& b) {
    b.Caption("印刷プレビュー"_sj);
    b.Row([&] {
      b.PushButton(IDOK, "印刷(&P)..."_sj);
      b.PushButton(kPreviewPrinterSetup, "プリンタ(&R)..."_sj);
      b.PushButton(kPreviewSettings, "ページ設定(&U)..."_sj);
      b.PushButton(kPreviewPrevPage, "< 前頁(&B)"_sj);
      // Next page is the default button, so Enter steps forward.
      b.PushButton(kPreviewNextPage, "次頁 >(&N)"_sj).Default();
      b.PushButton(kPreviewZoomOut, "縮小(&O)"_sj);
      b.PushButton(kPreviewZoomIn, "拡大(&I)"_sj);
      b.PushButton(kPreviewHelp, "ヘルプ(&H)"_sj);
      b.PushButton(IDCANCEL, "閉じる(&C)"_sj);
      b.Stretch();
    });
    // The texts under the buttons, so that the bar fits a narrow window.
    b.Row([&] {
      b.StaticText(kPreviewPageText, "").NoPrefix().Width(8);
      b.StaticText(kPreviewZoomText, "").NoPrefix().Width(6);
      b.StaticText(kPreviewDeviceText, "").NoPrefix().Width(16);
      b.StaticText(kPreviewPaperText, "").NoPrefix().Width(24);
      b.Stretch();
    });
  });
  (void)registered;
}

PrintPreviewMaker PrintPreviewViewMaker(CEditWnd& frame) {
  // The maker holds the frame by reference, so the frame must outlive it.
  return [&frame](HWND, int setting) -> std::unique_ptr<IEditPrintPreview> {
    return std::make_unique<CPrintPreviewView>(frame, setting);
  };
}

CPrintPreviewView::CPrintPreviewView(CEditWnd& frame, int printSetting)
    : m_frame(frame), m_nSettingIndex(std::clamp(printSetting, 0, kPrintSettingSlots - 1)) {}

CPrintPreviewView::~CPrintPreviewView() {
  DestroyBar();
  // The picture is detached from the frame only while it is still the attached one, before the
  // unique_ptr frees it, so the frame never holds a freed picture.
  if (m_pBitmap && m_frame.GetHwnd()) {
    if (platform::AttachedWindowImage(m_frame.GetHwnd()) == m_pBitmap.get()) platform::AttachWindowImage(m_frame.GetHwnd(), nullptr);
  }
}

SharedSettings* CPrintPreviewView::Settings() const { return m_frame.SharedRecord(); }

const TypeSettings* CPrintPreviewView::DocumentType() const {
  SharedSettings* s = Settings();
  // Clamped into the type slots for the same reason as the setting index.
  return s ? &s->TypeList[std::clamp(m_frame.Document().m_nSettingType, 0, kTypeSlots - 1)] : nullptr;
}

PrintSettings* CPrintPreviewView::Setting() const {
  SharedSettings* s = Settings();
  return s ? &s->PrintSettingList[m_nSettingIndex] : nullptr;
}

bool CPrintPreviewView::Init() {
  PrintSettings* setting = Setting();
  // Fails without settings or a default printer; otherwise the default printer's device block is
  // loaded first. The bar comes before UpdateLayout, whose OnSize and SetPage read its height and
  // write its texts.
  if (!setting || !g_Printer().GetDefaultPrinter(&setting->DeviceBlock)) return false;
  CreateBar();
  UpdateLayout();
  return true;
}

void CPrintPreviewView::SetPrintSetting(int index) {
  m_nSettingIndex = std::clamp(index, 0, kPrintSettingSlots - 1);
  UpdateLayout();
}

// ---- Bar and controls ----------------------------------------------------------------------------

void CPrintPreviewView::CreateBar() {
  const HWND frame = m_frame.GetHwnd();
  const HINSTANCE instance = m_frame.GetAppInstance();
  RegisterPreviewBarTemplate();
  // The view's pointer reaches PreviewBarDialogProc through WM_INITDIALOG.
  m_hwndPrintPreviewBar = platform::CreateDialogParam(instance, MAKEINTRESOURCE(kPreviewBarTemplate), frame,
                                                      PreviewBarDialogProc, reinterpret_cast<LPARAM>(this));
  if (m_hwndPrintPreviewBar) {
    platform::EmbedDialog(m_hwndPrintPreviewBar, frame);
    platform::ShowWindow(m_hwndPrintPreviewBar, SW_SHOW);
  }
  // Made at zero size; the OnSize call below places them.
  m_hwndVScrollBar = platform::CreateWindowEx(0, "SCROLLBAR", nullptr, WS_VISIBLE | WS_CHILD | SBS_VERT, 0, 0, 0, 0,
                                              frame, nullptr, instance, nullptr);
  m_hwndHScrollBar = platform::CreateWindowEx(0, "SCROLLBAR", nullptr, WS_VISIBLE | WS_CHILD | SBS_HORZ, 0, 0, 0, 0,
                                              frame, nullptr, instance, nullptr);
  m_hwndSizeBox = platform::CreateWindowEx(WS_EX_CONTROLPARENT, "SCROLLBAR", nullptr,
                                           WS_VISIBLE | WS_CHILD | SBS_SIZEBOX | SBS_SIZEGRIP, 0, 0, 0, 0, frame,
                                           nullptr, instance, nullptr);
  RECT client{};
  platform::GetClientRect(frame, &client);
  OnSize(0, client.right - client.left, client.bottom - client.top);
}

void CPrintPreviewView::DestroyBar() {
  // Each handle is set to null after it is destroyed, so a second call does nothing.
  for (HWND* window : {&m_hwndPrintPreviewBar, &m_hwndVScrollBar, &m_hwndHScrollBar, &m_hwndSizeBox}) {
    if (*window) platform::DestroyWindow(*window);
    *window = nullptr;
  }
}

int CPrintPreviewView::BarHeight() const {
  // 0 when there is no bar, so the layout maths still works.
  if (!m_hwndPrintPreviewBar) return 0;
  RECT bar{};
  platform::GetWindowRect(m_hwndPrintPreviewBar, &bar);
  return bar.bottom - bar.top;
}

INT_PTR CPrintPreviewView::OnBarMessage(UINT message, WPARAM wParam, LPARAM) {
  // Only button clicks are handled; everything else returns 0 so the dialog's default processing
  // goes on.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return 0;
  switch (LOWORD(wParam)) {
    case IDOK:
      Print();
      return 1;
    case IDCANCEL:
      // The switch deletes this object: it runs once the bar's handler has returned.
      platform::PostMessage(m_frame.GetHwnd(), WM_COMMAND, MAKEWPARAM(cmd::kPrintPreview, 0), 0);
      return 1;
    case kPreviewPrinterSetup:
      RunPrinterSetup();
      return 1;
    case kPreviewNextPage:
      SetPage(m_nCurPageNum + 1);
      return 1;
    case kPreviewPrevPage:
      SetPage(m_nCurPageNum - 1);
      return 1;
    case kPreviewZoomIn:
      Zoom(true);
      return 1;
    case kPreviewZoomOut:
      Zoom(false);
      return 1;
    case kPreviewSettings:
      m_frame.RunPrintSettingDialog();
      return 1;
    case kPreviewHelp: {
      char helpFile[kMaxPath];
      GetHelpFilePath(helpFile, sizeof helpFile);
      platform::WinHelp(m_frame.GetHwnd(), helpFile, HELP_CONTEXT,
                        static_cast<uintptr_t>(CommandToHelpId(cmd::kPrintPreview)));
      return 1;
    }
    default:
      return 0;
  }
}

void CPrintPreviewView::RunPrinterSetup() {
  PrintSettings* setting = Setting();
  if (!setting) return;
  PrintDialogArgs args;
  args.hwndOwner = m_frame.GetHwnd();
  args.Flags = PD_PRINTSETUP | PD_NONETWORKBUTTON;
  args.pdfPath = ProposedPdfPath();
  // A cancelled dialog leaves the setting as it was. On OK the paper code and orientation are
  // taken from the device block, then the page is laid out again.
  if (!g_Printer().PrintDialog(&args, &setting->DeviceBlock)) return;
  setting->nPaperSize = setting->DeviceBlock.dmPaperSize;
  setting->nOrientation = setting->DeviceBlock.dmOrientation;
  UpdateLayout();
}

// ---- Layout --------------------------------------------------------------------------------------

LineNumberStyle CPrintPreviewView::NumberStyle() const {
  // With no document type the style keeps its defaults.
  LineNumberStyle style;
  if (const TypeSettings* type = DocumentType()) {
    style.countDocumentLines = type->bCountDocumentLines != 0;
    style.separator = type->nLineNumberSeparator;
    style.terminator = type->cLineTermChar;
  }
  return style;
}

void CPrintPreviewView::UpdateLayout() {
  PrintSettings* setting = Setting();
  if (!setting) return;
  CEditDoc& doc = m_frame.Document();
  const TypeSettings* type = DocumentType();

  // Line-number cells: the number column's width for the document's lines.
  int cells = 0;
  if (setting->bLineNumbers) {
    const bool countDoc = type && type->bCountDocumentLines;
    // The number column fits the digits of either the document's line count or the editor layout's
    // line count, as the type chooses.
    cells = CEditView::LineNumberDigitsFor(countDoc ? doc.m_cDocLineMgr.GetLineCount() : doc.m_cLayoutMgr.GetLineCount());
  }

  // The paper as the printer takes it.
  PrintDeviceBlock& block = setting->DeviceBlock;
  const int requested = setting->nPaperSize;
  // Clamped to the 16-bit range so the cast cannot wrap. Any orientation other than 2 becomes 1.
  block.dmPaperSize = static_cast<int16_t>(std::clamp(setting->nPaperSize, -32768, 32767));
  block.dmOrientation = static_cast<int16_t>(setting->nOrientation == 2 ? 2 : 1);
  // Marks orientation and paper code as set and clears the explicit length and width, so the
  // printer picks the paper by its code.
  block.dmFields = (block.dmFields | kDmOrientation | kDmPaperSize) & ~(kDmPaperLength | kDmPaperWidth);
  char error[kPrinterErrorSize] = {};
  int paperWidth = 0, paperHeight = 0;
  // When the printer gives no metrics, a fixed portrait paper of 2100 by 2970 with no offset is
  // used, and the device block is set to match.
  if (!g_Printer().GetPaperMetrics(&block, &paperWidth, &paperHeight, &m_nPreviewPrintableWidth,
                                   &m_nPreviewPrintableHeight, &m_nPreviewPaperOffsetLeft, &m_nPreviewPaperOffsetTop,
                                   error)) {
    paperWidth = m_nPreviewPrintableWidth = 2100;
    paperHeight = m_nPreviewPrintableHeight = 2970;
    m_nPreviewPaperOffsetLeft = m_nPreviewPaperOffsetTop = 0;
    block.dmPaperSize = 9;
    block.dmOrientation = 1;
    block.dmPaperLength = 2970;
    block.dmPaperWidth = 2100;
    block.dmFields |= kDmFieldBits;
  } else if (block.dmPaperSize != requested) {
    char wanted[64], got[64];
    CPrinter::GetPaperName(requested, wanted, sizeof wanted);
    CPrinter::GetPaperName(block.dmPaperSize, got, sizeof got);
    ShowMessageBox(m_frame.GetHwnd(), MB_OK | MB_TOPMOST | MB_ICONEXCLAMATION, kEditorCaption,
                   "現在のプリンタ %s では、\n指定された用紙 %s は使用できません。\n利用可能な用紙 %s に変更しました。"_sj,
                   block.szDeviceName, wanted, got);
  }
  // The setting follows what the printer took, so the next layout does not warn again.
  setting->nPaperSize = block.dmPaperSize;
  setting->nOrientation = block.dmOrientation;

  m_layout = MakePrintLayout(*setting, paperWidth, paperHeight, cells);
  m_nPreviewPaperWidth = paperWidth;
  m_nPreviewPaperHeight = paperHeight;

  // The print layout: the document's lines wrapped at the page's width with no colouring.
  m_cLayoutMgr.Attach(&doc.m_cDocLineMgr);
  if (m_layout.Fits() && type) {
    // A type is large: the copy lives on the heap.
    const auto wrap = std::make_unique<TypeSettings>(*type);
    wrap->nWrapColumn = m_layout.charsPerLine;
    wrap->bEnglishWordWrap = m_layout.setting.bWrapWords;
    wrap->nTabWidth = doc.m_cLayoutMgr.GetTabWidth();
    // The three line-comment and two block-comment delimiters are emptied, and quote escaping and
    // quote colours are turned off, so the print wrap does no syntax work.
    for (int i = 0; i < 3; ++i) wrap->LineComments.Set(i, "", -1);
    for (int i = 0; i < 2; ++i) wrap->BlockComments.SetPair(i, "", "");
    wrap->nQuoteEscape = 0;
    wrap->Colors[26].bShow = 0;  // SQT
    wrap->Colors[27].bShow = 0;  // WQT
    wrap->bKinsokuHead = m_layout.setting.bKinsokuHead;
    wrap->bKinsokuTail = m_layout.setting.bKinsokuTail;
    wrap->bKinsokuRet = m_layout.setting.bKinsokuRet;
    wrap->bKinsokuKuto = m_layout.setting.bKinsokuKuto;
    m_cLayoutMgr.SetWrapSettings(true, nullptr, *wrap);
  }
  // The current page goes back to 0 when the new count no longer reaches it, which includes a
  // count of 0.
  m_nAllPageNum = m_layout.Fits() ? m_layout.PageCount(m_cLayoutMgr.GetLineCount()) : 0;
  if (m_nCurPageNum >= m_nAllPageNum) m_nCurPageNum = 0;
  // The renderer is rebuilt for the new layout with the editor's tab width.
  m_pRenderer = std::make_unique<CPageRenderer>(m_layout, doc.m_cLayoutMgr.GetTabWidth());
  m_bLaidOut = true;

  RECT client{};
  platform::GetClientRect(m_frame.GetHwnd(), &client);
  // OnSize recomputes the paper's pixel size and scroll ranges for the new paper; SetPage clamps
  // the page and refreshes the bar.
  OnSize(0, client.right - client.left, client.bottom - client.top);
  SetPage(m_nCurPageNum);
}

PrintLineSource CPrintPreviewView::LineSource() {
  // Captures this, so it is valid only while the view lives. It returns false for an index outside
  // the wrapped lines, and a negative length becomes empty text. firstPiece is true when the piece
  // starts its document line.
  return [this](int index, PrintLine* line) {
    if (index < 0 || index >= m_cLayoutMgr.GetLineCount()) return false;
    int docLine = 0;
    const CWrapLine* piece = m_cLayoutMgr.GetLine(index, &docLine);
    if (!piece) return false;
    line->text = std::string_view(piece->GetText(), static_cast<size_t>(std::max(0, piece->m_nLength)));
    line->docLine = docLine;
    line->firstPiece = piece->m_nOffset == 0;
    return true;
  };
}

// ---- Painting ------------------------------------------------------------------------------------

double CPrintPreviewView::ScreenScale() const {
  double dpi = 96.0;
  // 96 dpi is used when there is no screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
  // Pixels per 0.1 mm: an inch is 254 tenths of a millimetre, and the zoom is a percentage. At 96
  // dpi and 100 % that is 0.378, so 2100 wide is about 794 px.
  return dpi / 254.0 * m_nPreviewZoom / 100.0;
}

PageMapping CPrintPreviewView::ScreenMapping() const {
  const double s = ScreenScale();
  // The page origin moves left and up by the scroll positions, down by the bar, and in by the
  // scaled page border.
  return {s, -m_nPreviewHScrollPos + kPageBorder * s, BarHeight() - m_nPreviewVScrollPos + kPageBorder * s};
}

void CPrintPreviewView::DrawPage(QPainter& painter, const PageMapping& map, CCancelDialog* cancel) {
  CEditDoc& doc = m_frame.Document();
  const PrintSettings& s = m_layout.setting;
  // Header and footer, three parts each, expanded into 1024-byte buffers.
  char expanded[2][3][1024];
  for (int i = 0; i < 3; ++i) {
    doc.ExpandCaptionFormat(s.szHF[i], expanded[0][i], sizeof expanded[0][i]);
    doc.ExpandCaptionFormat(s.szFTF[i], expanded[1][i], sizeof expanded[1][i]);
  }
  const std::string_view header[3] = {expanded[0][0], expanded[0][1], expanded[0][2]};
  const std::string_view footer[3] = {expanded[1][0], expanded[1][1], expanded[1][2]};
  painter.setPen(Qt::black);
  m_pRenderer->DrawHeader(painter, map, header);
  std::function<bool()> pump;
  // Only printing pumps messages, so that the cancel dialog answers; a screen paint draws without
  // pumping.
  if (cancel) pump = [cancel] { return PumpPendingMessages(cancel->GetHwnd()); };
  m_pRenderer->DrawBody(painter, map, m_nCurPageNum, LineSource(), NumberStyle(), pump);
  m_pRenderer->DrawFooter(painter, map, footer);
}

void CPrintPreviewView::OnPaint() {
  const HWND frame = m_frame.GetHwnd();
  PAINTSTRUCT ps;
  platform::BeginPaint(frame, &ps);
  if (m_pBitmap && m_pRenderer) {
    PrintSettings* setting = Setting();
    if (setting && m_hwndPrintPreviewBar) {
      // The bar's printer and paper texts are refreshed on each paint.
      platform::SetDlgItemText(m_hwndPrintPreviewBar, kPreviewDeviceText, setting->DeviceBlock.szDeviceName);
      char name[64], paper[128];
      CPrinter::GetPaperName(setting->nPaperSize, name, sizeof name);
      std::snprintf(paper, sizeof paper, "%s  %s", name, setting->nOrientation == 2 ? "横"_sj : "縦"_sj);
      platform::SetDlgItemText(m_hwndPrintPreviewBar, kPreviewPaperText, paper);
    }
    QImage image = ImageOver(*m_pBitmap);
    // Draws straight into the bitmap attached to the frame; ShowWindowImage at the end puts it on
    // screen.
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(kBackground));
    const PageMapping map = ScreenMapping();
    // The renderer is prepared for the screen scale before any drawing.
    m_pRenderer->Prepare(map.scale);
    m_pRenderer->DrawPaper(painter, map);
    if (m_layout.Fits()) {
      DrawPage(painter, map, nullptr);
    } else {
      // Said on the page itself: the frame shows, and why nothing is in it.
      QFont font(QString::fromStdString(platform::FontFamilyOfFace("ＭＳ ゴシック"_sj)));
      // 40 tenths of a millimetre scaled, and never under 8 px.
      font.setPixelSize(std::max(8, static_cast<int>(40 * map.scale)));
      painter.setFont(font);
      painter.setPen(Qt::black);
      const QRect box(QPoint(map.X(m_layout.FrameLeft()), map.Y(m_layout.FrameTop())),
                      QPoint(map.X(m_layout.FrameRight()), map.Y(m_layout.FrameBottom())));
      painter.drawText(box.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QString::fromStdString(platform::SjisToUtf8(UnfitText())));
    }
  }
  platform::EndPaint(frame, &ps);
  platform::ShowWindowImage(frame, nullptr);
}

// ---- Size and scrolling --------------------------------------------------------------------------

void CPrintPreviewView::OnSize(WPARAM sizeType, int width, int height) {
  const HWND frame = m_frame.GetHwnd();
  // Negative sizes are taken as 0.
  m_nClientWidth = std::max(0, width);
  m_nClientHeight = std::max(0, height);
  const int cxV = platform::GetSystemMetrics(SM_CXVSCROLL);
  const int cyH = platform::GetSystemMetrics(SM_CYHSCROLL);
  if (m_hwndPrintPreviewBar) {
    // The bar keeps its own height, which is read again below, so the scroll bars start under it.
    platform::MoveWindow(m_hwndPrintPreviewBar, 0, 0, width, BarHeight(), 1);
  }
  const int bar = BarHeight();
  if (m_hwndVScrollBar) platform::MoveWindow(m_hwndVScrollBar, width - cxV, bar, cxV, height - cyH - bar, 1);
  if (m_hwndHScrollBar) platform::MoveWindow(m_hwndHScrollBar, 0, height - cyH, width - cxV, cyH, 1);
  if (m_hwndSizeBox) platform::MoveWindow(m_hwndSizeBox, width - cxV, height - cyH, cxV, cyH, 1);

  const double s = ScreenScale();
  // The whole paper plus a border on each side, in pixels at the current scale; this sets the
  // scroll ranges.
  m_nPreviewPaperAllWidthPx = static_cast<int>(std::lround((m_nPreviewPaperWidth + 2 * kPageBorder) * s));
  m_nPreviewPaperAllHeightPx = static_cast<int>(std::lround((m_nPreviewPaperHeight + 2 * kPageBorder) * s));

  // A new picture of the client's size; the old one is let go first.
  if (!m_pBitmap || m_pBitmap->Width() != width || m_pBitmap->Height() != height) {
    if (m_pBitmap && platform::AttachedWindowImage(frame) == m_pBitmap.get()) platform::AttachWindowImage(frame, nullptr);
    // A zero width or height leaves no picture, and OnPaint then draws nothing.
    m_pBitmap = width > 0 && height > 0 ? platform::CreateDIBSection32(width, height) : nullptr;
    if (m_pBitmap) platform::AttachWindowImage(frame, m_pBitmap.get());
  }

  UpdateScrollBars();
  // A drag of zero length from (0, 0): it only clamps the scroll positions into the new ranges.
  m_frame.ClientDragPoint() = POINT{0, 0};
  ApplyDrag(POINT{0, 0});
  if (m_hwndSizeBox) {
    // SIZE_MAXIMIZED hides the box and any other nonzero type shows it; 0, from the code's own
    // calls, asks whether the frame is maximized.
    const bool show = sizeType == SIZE_MAXIMIZED ? false : (sizeType != 0 || !m_frame.IsMaximized());
    platform::ShowWindow(m_hwndSizeBox, show ? SW_SHOW : SW_HIDE);
  }
  platform::InvalidateRect(frame, nullptr, 1);
}

void CPrintPreviewView::UpdateScrollBars() {
  const int bar = BarHeight();
  const int visibleHeight = m_nClientHeight - 2 * bar;
  const int visibleWidth = m_nClientWidth;
  SCROLLINFO si;
  // SIF_DISABLENOSCROLL keeps a bar visible but disabled when nothing needs scrolling.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  m_bVScrollActive = m_nPreviewPaperAllHeightPx > visibleHeight;
  // When the picture is taller than the visible height, the range spans the picture; otherwise it
  // equals the visible height and the thumb fills the bar.
  si.nMax = m_bVScrollActive ? m_nPreviewPaperAllHeightPx : visibleHeight;
  si.nPage = static_cast<UINT>(std::max(0, visibleHeight));
  si.nPos = m_nPreviewVScrollPos;
  if (m_hwndVScrollBar) platform::SetScrollInfo(m_hwndVScrollBar, SB_CTL, &si, 1);
  m_bHScrollActive = m_nPreviewPaperAllWidthPx > visibleWidth;
  si.nMax = m_bHScrollActive ? m_nPreviewPaperAllWidthPx : visibleWidth;
  si.nPage = static_cast<UINT>(std::max(0, visibleWidth));
  si.nPos = m_nPreviewHScrollPos;
  if (m_hwndHScrollBar) platform::SetScrollInfo(m_hwndHScrollBar, SB_CTL, &si, 1);
}

void CPrintPreviewView::ScrollTo(bool vertical, int position) {
  HWND scrollBar = vertical ? m_hwndVScrollBar : m_hwndHScrollBar;
  int& current = vertical ? m_nPreviewVScrollPos : m_nPreviewHScrollPos;
  int limit = 0;
  if (scrollBar) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    platform::GetScrollInfo(scrollBar, SB_CTL, &si);
    // The furthest start that still shows a full page: with nMax 1200 and a page of 500 it is 701.
    // Without a bar the limit is 0.
    limit = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
  }
  position = std::clamp(position, 0, limit);
  // An unchanged position causes no repaint.
  if (position == current) return;
  current = position;
  if (scrollBar) platform::SetScrollPos(scrollBar, SB_CTL, position, 1);
  platform::InvalidateRect(m_frame.GetHwnd(), nullptr, 1);
}

// Maps a scroll code to a new position; thumb codes take the tracked position, and unknown codes
// keep the current one.
static int ScrollTarget(int code, int thumb, int current) {
  switch (code) {
    case SB_LINEUP:
      return current - kLineStep;
    case SB_LINEDOWN:
      return current + kLineStep;
    case SB_PAGEUP:
      return current - kPageStep;
    case SB_PAGEDOWN:
      return current + kPageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return thumb;
    default:
      return current;
  }
}

void CPrintPreviewView::OnVScroll(int code, int thumb) {
  ScrollTo(true, ScrollTarget(code, thumb, m_nPreviewVScrollPos));
}

void CPrintPreviewView::OnHScroll(int code, int thumb) {
  ScrollTo(false, ScrollTarget(code, thumb, m_nPreviewHScrollPos));
}

void CPrintPreviewView::ApplyDrag(POINT point) {
  POINT& origin = m_frame.ClientDragPoint();
  // The page follows the pointer: moving it down 10 px lowers the position by 10. Only axes whose
  // bar is active move.
  if (m_bVScrollActive) ScrollTo(true, m_nPreviewVScrollPos + origin.y - point.y);
  if (m_bHScrollActive) ScrollTo(false, m_nPreviewHScrollPos + origin.x - point.x);
  origin = point;
}

void CPrintPreviewView::OnMouseMove(int x, int y) {
  // The cursor is set on every move, whether or not a drag is on.
  platform::SetCursor(platform::LoadCursor(m_frame.GetAppInstance(), MAKEINTRESOURCE(platform::kCursorLink)));
  if (!m_frame.IsClientDragging()) return;
  // Points outside the client area are ignored.
  if (x < 0 || y < 0 || x >= m_nClientWidth || y >= m_nClientHeight) return;
  ApplyDrag(POINT{x, y});
}

void CPrintPreviewView::OnMouseWheel(WPARAM wParam) {
  // Three line steps, applied here: posting them and pumping would let a close request delete
  // the preview under this call.
  const auto delta = static_cast<int16_t>(HIWORD(wParam));
  // A positive delta scrolls up. Always three steps, whatever the delta's size.
  for (int i = 0; i < 3; ++i) OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

// ---- Pages and zoom ------------------------------------------------------------------------------

void CPrintPreviewView::SetPage(int page) {
  // With no pages the page is 0.
  m_nCurPageNum = std::clamp(page, 0, std::max(0, m_nAllPageNum - 1));
  if (HWND bar = m_hwndPrintPreviewBar) {
    const bool first = m_nCurPageNum == 0;
    const bool last = m_nCurPageNum >= m_nAllPageNum - 1;
    platform::EnableWindow(platform::GetDlgItem(bar, kPreviewPrevPage), first ? 0 : 1);
    platform::EnableWindow(platform::GetDlgItem(bar, kPreviewNextPage), last ? 0 : 1);
    // Focus moves to Close on the last page and to Next on the first.
    if (last) {
      platform::SetFocus(platform::GetDlgItem(bar, IDCANCEL));
    } else if (first) {
      platform::SetFocus(platform::GetDlgItem(bar, kPreviewNextPage));
    }
    char text[64];
    // Shows 0/0 when there are no pages.
    std::snprintf(text, sizeof text, "%d/%d頁"_sj, m_nAllPageNum > 0 ? m_nCurPageNum + 1 : 0, m_nAllPageNum);
    platform::SetDlgItemText(bar, kPreviewPageText, text);
    std::snprintf(text, sizeof text, "%d %%", m_nPreviewZoom);
    platform::SetDlgItemText(bar, kPreviewZoomText, text);
  }
  platform::InvalidateRect(m_frame.GetHwnd(), nullptr, 1);
}

void CPrintPreviewView::Zoom(bool in) {
  if (in) {
    // Zooming in goes up by 10 to at most 400. Zooming out goes back to the top left and down by
    // 10 to at least 10.
    m_nPreviewZoom = std::min(400, m_nPreviewZoom + 10);
  } else {
    m_nPreviewVScrollPos = 0;
    m_nPreviewHScrollPos = 0;
    m_nPreviewZoom = std::max(10, m_nPreviewZoom - 10);
  }
  if (HWND bar = m_hwndPrintPreviewBar) {
    platform::EnableWindow(platform::GetDlgItem(bar, kPreviewZoomOut), m_nPreviewZoom > 10 ? 1 : 0);
    platform::EnableWindow(platform::GetDlgItem(bar, kPreviewZoomIn), m_nPreviewZoom < 400 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", m_nPreviewZoom);
    platform::SetDlgItemText(bar, kPreviewZoomText, text);
  }
  // OnSize recomputes the paper's pixels and scroll ranges at the new scale and clamps the
  // positions.
  OnSize(0, m_nClientWidth, m_nClientHeight);
  UpdateScrollBars();
  platform::InvalidateRect(m_frame.GetHwnd(), nullptr, 1);
}

// ---- Messages ------------------------------------------------------------------------------------

LRESULT CPrintPreviewView::DispatchEvent(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      int thumb = HIWORD(wParam);
      HWND bar = reinterpret_cast<HWND>(lParam);
      // The message carries a 16-bit thumb position; for thumb codes the tracked position is read
      // from the control for the full range.
      if (bar && (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)) {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        if (platform::GetScrollInfo(bar, SB_CTL, &si)) thumb = si.nTrackPos;
      }
      if (message == WM_VSCROLL) {
        OnVScroll(LOWORD(wParam), thumb);
      } else {
        OnHScroll(LOWORD(wParam), thumb);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // The 16-bit casts keep coordinates left of or above the window negative.
      OnMouseMove(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(wParam);
      return 0;
    case WM_SETFOCUS:
      // Focus is passed to the bar so that the keyboard reaches its buttons.
      if (m_hwndPrintPreviewBar) platform::SetFocus(m_hwndPrintPreviewBar);
      return 0;
    default:
      return 0;
  }
}

// ---- Printing ------------------------------------------------------------------------------------

std::string CPrintPreviewView::DocumentName() const {
  const char* path = m_frame.Document().m_szFilePath;
  // An unsaved document gets the untitled name; otherwise the name is the text after the last '/'.
  if (path[0] == '\0') return "無題"_sj;
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::string CPrintPreviewView::ProposedPdfPath() const {
  const char* path = m_frame.Document().m_szFilePath;
  // The PDF goes beside the file, or else into HOME (converted to Shift-JIS), or /tmp when HOME is
  // unset.
  if (path[0] != '\0') return std::string(path) + ".pdf";
  const char* home = std::getenv("HOME");
  std::string folder = home ? platform::Utf8ToSjis(home) : std::string("/tmp");
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "無題"_sj + ".pdf";
}

void CPrintPreviewView::Print() {
  const HWND frame = m_frame.GetHwnd();
  PrintSettings* setting = Setting();
  // m_bPrinting stops a second job starting from a click the cancel dialog's pump delivers.
  if (m_bPrinting || !setting) return;
  if (m_nAllPageNum <= 0) {
    ShowMessageBox(frame, MB_OK | MB_TOPMOST | MB_ICONEXCLAMATION, kEditorCaption, "%s",
                   m_layout.Fits() ? NoPagesText() : UnfitText());
    return;
  }
  const std::string name = DocumentName();
  PrintDialogArgs args;
  args.hwndOwner = frame;
  args.Flags = PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
  args.nFromPage = args.nMinPage = 1;
  args.nToPage = args.nMaxPage = m_nAllPageNum;
  args.pdfPath = ProposedPdfPath();
  if (!g_Printer().PrintDialog(&args, &setting->DeviceBlock)) return;
  int first = 0, count = m_nAllPageNum;
  // The chosen range is turned 0-based and clamped: pages 2 to 5 of 3 give first 1 and count 2.
  if (args.Flags & PD_PAGENUMS) {
    first = std::clamp(args.nFromPage - 1, 0, m_nAllPageNum - 1);
    count = std::clamp(args.nToPage - args.nFromPage + 1, 0, m_nAllPageNum - first);
  }

  m_bPrinting = true;
  // DrawPage reads m_nCurPageNum, so it is moved through the printed pages and put back
  // afterwards.
  const int shownPage = m_nCurPageNum;
  {
    CCancelDialog cancel;
    cancel.DoModeless(m_frame.GetAppInstance(), frame, 192);
    platform::SetDlgItemText(cancel.GetHwnd(), 1331, name.c_str());
    char error[kPrinterErrorSize] = {};
    std::unique_ptr<platform::PrintJob> job = g_Printer().StartPrintJob(name.c_str(), &setting->DeviceBlock, args.pdfPath, error);
    if (!job) {
      ShowMessageBox(cancel.GetHwnd(), MB_OK | MB_TOPMOST | MB_ICONEXCLAMATION, kEditorCaption, "%s", error);
    } else {
      QPainter& painter = job->Painter();
      // Device pixels per 0.1 mm; e.g. 600 dpi gives about 2.36. The offsets move the paper's
      // origin onto the printable area.
      const double s = job->Resolution() / 254.0;
      const PageMapping map{s, -m_nPreviewPaperOffsetLeft * s, -m_nPreviewPaperOffsetTop * s};
      m_pRenderer->Prepare(s);
      for (int i = 0; i < count; ++i) {
        m_nCurPageNum = first + i;
        char position[32];
        std::snprintf(position, sizeof position, "%d/%d", i + 1, count);
        platform::SetDlgItemText(cancel.GetHwnd(), 1332, position);
        if (PageObserver()) PageObserver()(cancel.GetHwnd());
        // The first page is flagged; a page that cannot start ends the loop.
        if (!CPrinter::StartPrintPage(*job, i == 0)) break;
        DrawPage(painter, map, &cancel);
        // DrawPage pumps messages, so a cancel can arrive during a page; it is checked after each
        // page.
        if (cancel.m_bCanceled) break;
      }
      // The job is ended after a cancel or a failed page too.
      CPrinter::EndPrintJob(std::move(job));
    }
  }
  m_nCurPageNum = shownPage;
  m_bPrinting = false;
  // Leaving the preview deletes this object: it happens once the caller has returned.
  platform::PostMessage(frame, WM_COMMAND, MAKEWPARAM(cmd::kPrintPreview, 0), 0);
}
