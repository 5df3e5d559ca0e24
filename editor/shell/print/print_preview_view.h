// The print preview: the edit window's document laid out on pages by one of the shared print
// settings, shown in the edit window's client area under a bar of buttons (template 170), with
// zoom (10-400 %), scroll bars, wheel and drag; and printing through the same layout and renderer.
//
// The window-free parts are the layout (print_layout.h) and the renderer (page_renderer.h); this
// object keeps the scroll and zoom state, paints the page into the picture it attaches to the edit
// window, and answers the edit window's messages while the preview shows. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/shell/print/page_renderer.h"
#include "editor/shell/print/print_layout.h"
#include "editor/shell/window/print_preview_port.h"
#include "platform/dialog/dialog.h"
#include "platform/draw/mem_dc.h"

class CEditWnd;
class CCancelDialog;
struct SharedSettings;

// The controls of template 170.
constexpr int kPreviewBarTemplate = 170;
constexpr int kPreviewPrinterSetup = 3;
constexpr int kPreviewNextPage = 1227;
constexpr int kPreviewPrevPage = 1235;
constexpr int kPreviewZoomIn = 1088;
constexpr int kPreviewZoomOut = 1228;
constexpr int kPreviewSettings = 1232;
constexpr int kPreviewHelp = 1099;
constexpr int kPreviewPageText = 1264;
constexpr int kPreviewZoomText = 1265;
constexpr int kPreviewDeviceText = 1271;
constexpr int kPreviewPaperText = 1272;
// The page's grey border around the paper, 0.1 mm.
constexpr int kPageBorder = 80;

class CPrintPreviewView final : public IEditPrintPreview {
 public:
  CPrintPreviewView(CEditWnd& frame, int printSetting);
  ~CPrintPreviewView() override;

  // ---- IEditPrintPreview -----------------------------------------------------------------
  bool Init() override;
  LRESULT DispatchEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetPrintSetting(int index) override;
  int CurrentPage() const override { return m_nCurPageNum + 1; }
  int PageCount() const override { return m_nAllPageNum; }
  void Print() override;
  bool IsPrinting() const override { return m_bPrinting; }

  void UpdateLayout();
  void SetPage(int page);
  void Zoom(bool in);
  void OnPaint();
  void OnSize(WPARAM sizeType, int width, int height);
  void OnVScroll(int code, int thumb);
  void OnHScroll(int code, int thumb);
  void OnMouseMove(int x, int y);
  void OnMouseWheel(WPARAM wParam);
  INT_PTR OnBarMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // What tests read.
  HWND Bar() const { return m_hwndPrintPreviewBar; }
  HWND VScrollBar() const { return m_hwndVScrollBar; }
  HWND HScrollBar() const { return m_hwndHScrollBar; }
  HWND SizeGrip() const { return m_hwndSizeBox; }
  int ZoomPercent() const { return m_nPreviewZoom; }
  int VScrollPos() const { return m_nPreviewVScrollPos; }
  int HScrollPos() const { return m_nPreviewHScrollPos; }
  const PrintLayout& Layout() const { return m_layout; }
  int BarHeight() const;
  // The picture the preview shows (the edit window's client area).
  const platform::Bitmap* Picture() const { return m_pBitmap.get(); }
  // Paper point to picture pixel at the current zoom and scroll.
  PageMapping ScreenMapping() const;
  // Lines of the print layout.
  CWrapLineMgr& PrintLines() { return m_cLayoutMgr; }

 private:
  void CreateBar();
  void DestroyBar();
  void UpdateScrollBars();
  void ApplyDrag(POINT point);
  void ScrollTo(bool vertical, int position);
  void RunPrinterSetup();
  // Header, body and footer of the current page.
  void DrawPage(QPainter& painter, const PageMapping& map, CCancelDialog* cancel);
  PrintLineSource LineSource();
  LineNumberStyle NumberStyle() const;
  SharedSettings* Settings() const;
  PrintSettings* Setting() const;
  const TypeSettings* DocumentType() const;
  double ScreenScale() const;
  std::string DocumentName() const;
  std::string ProposedPdfPath() const;

  CEditWnd& m_frame;
  int m_nSettingIndex;
  HWND m_hwndPrintPreviewBar = nullptr;
  HWND m_hwndVScrollBar = nullptr;
  HWND m_hwndHScrollBar = nullptr;
  HWND m_hwndSizeBox = nullptr;
  int m_nPreviewVScrollPos = 0;
  int m_nPreviewHScrollPos = 0;
  bool m_bHScrollActive = false;
  bool m_bVScrollActive = false;
  int m_nPreviewZoom = 100;
  int m_nPreviewPaperAllWidthPx = 0;
  int m_nPreviewPaperAllHeightPx = 0;
  int m_nPreviewPaperOffsetLeft = 0;
  int m_nPreviewPaperOffsetTop = 0;
  int m_nPreviewPaperWidth = 2100;  // as oriented
  int m_nPreviewPaperHeight = 2970;
  int m_nPreviewPrintableWidth = 2100;
  int m_nPreviewPrintableHeight = 2970;
  int m_nAllPageNum = 0;
  int m_nCurPageNum = 0;
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  PrintLayout m_layout;
  std::unique_ptr<CPageRenderer> m_pRenderer;
  CWrapLineMgr m_cLayoutMgr;
  std::unique_ptr<platform::Bitmap> m_pBitmap;
  bool m_bPrinting = false;
  bool m_bLaidOut = false;
};

// Told of each page a job starts, with the cancel dialog showing its position ("%d/%d"); for tests,
// which press its button or send requests there as a person would. Returns the previous one.
using PrintPageObserver = std::function<void(HWND cancelDialog)>;
PrintPageObserver SetPrintPageObserver(PrintPageObserver observer);

// The bar's template (170); registered once, before the first preview.
void RegisterPreviewBarTemplate();
// The maker of the preview the edit window switches to.
PrintPreviewMaker PrintPreviewViewMaker(CEditWnd& frame);
