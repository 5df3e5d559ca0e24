// The chooser is the toolkit's font dialog put inside a dialog of the dialog facility, without its
// own buttons: the facility's buttons take their place, so the dialog is driven as any other. Its
// face list keeps every family the toolkit knows, in the toolkit's order; the faces we do not offer
// are hidden rows, so the list's own bookkeeping by row stays true.
#include "platform/dialog/font_dialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QListView>
#include <QSet>
#include <QStringListModel>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <optional>

#include "platform/window/beep.h"
#include "platform/paint/dc_text.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_qt.h"
#include "platform/dialog/dialog_test.h"
#include "platform/draw/font.h"
#include "platform/dialog/font_dialog_test.h"
#include "platform/draw/freetype_font_engine.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"

namespace platform {
namespace {

// Shared by RegisterFontChooser and DialogBoxParam; the two must name the same template.
constexpr const char* kFontTemplate = "FontChooser";
constexpr int kBold = kFontChooserBold;
constexpr int kItalic = kFontChooserItalic;
// The height at which a face is judged for the fixed-pitch list: even, where the fixed faces lay
// out on their grid.
constexpr int32_t kJudgedHeight = 16;
// 96 pixels per inch over 72 points per inch: 12 points are 16 pixels, and 16 pixels are 12
// points.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Lives on ChooseFont's stack for the modal call. chooseFont points at ChooseFont's working copy,
// never at the caller's record; offered is the set of visible families, which also gates IDOK;
// initial is the font selected at start.
struct FontRequest {
  CHOOSEFONT* chooseFont = nullptr;
  QSet<QString> offered;
  QFont initial;
};

// The toolkit's font dialog as a part of another window: it never closes itself, and Enter and
// Esc go on to the dialog around it.
class FontBrowser final : public QFontDialog {
 public:
  // NoButtons plus Qt::Widget make it an embedded part. restrict runs now for the first fill, and
  // again whenever the family list's model is reset, because a reset refills every row and clears
  // the hidden marks. Without a family list nothing is hidden.
  explicit FontBrowser(QWidget* parent, const QSet<QString>& offered) : QFontDialog(parent), m_offered(offered) {
    setWindowFlags(Qt::Widget);
    setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    setSizeGripEnabled(false);
    if (QListView* families = familyList()) {
      QObject::connect(families->model(), &QAbstractItemModel::modelReset, families, [this] { restrict(); });
    }
    restrict();
  }

  const QSet<QString>& offered() const { return m_offered; }

  // The list of faces: the one whose rows are the toolkit's families.
  QListView* familyList() const {
    // The face list is recognised as the list view whose string model begins with a family the
    // font database knows. The first match wins, and null comes back when none matches.
    const QStringList all = QFontDatabase::families();
    for (QListView* view : findChildren<QListView*>()) {
      auto* model = qobject_cast<QStringListModel*>(view->model());
      if (model && !model->stringList().isEmpty() && all.contains(model->stringList().first())) return view;
    }
    return nullptr;
  }

  // The families of the rows not hidden, in the list's order, as UTF-8.
  std::vector<std::string> shownFaces() const {
    std::vector<std::string> out;
    QListView* families = familyList();
    if (!families) return out;
    for (int r = 0; r < families->model()->rowCount(); ++r) {
      if (!families->isRowHidden(r)) out.push_back(families->model()->index(r, 0).data().toString().toStdString());
    }
    return out;
  }

 protected:
  void done(int) override {}
  // Ignored keys travel on to the surrounding dialog, where Enter presses the default IDOK and Esc
  // cancels; without this the toolkit dialog would consume them. Every other key keeps its normal
  // handling.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        event->ignore();
        return;
      default:
        QFontDialog::keyPressEvent(event);
    }
  }

 private:
  // Each row is hidden or shown by an exact match of its family name against m_offered.
  void restrict() {
    QListView* families = familyList();
    if (!families) return;
    for (int r = 0; r < families->model()->rowCount(); ++r) {
      families->setRowHidden(r, !m_offered.contains(families->model()->index(r, 0).data().toString()));
    }
  }

  // Fixed at construction; TakeChoice and Pick consult it through offered().
  QSet<QString> m_offered;
};

FontBrowser* FontBrowserOf(HWND dialog) {
  DialogWindow* window = DialogFromHandle(dialog);
  return window ? window->findChild<FontBrowser*>() : nullptr;
}

// The families our font module draws as themselves, and of them the fixed ones when asked.
QSet<QString> OfferedFamilies(bool fixedOnly) {
  QSet<QString> out;
  // A family is kept only when the engine maps its Shift-JIS name back to exactly this family and
  // resolves it to an installed face. With fixedOnly, a 16-pixel font must also be created and
  // measure as fixed pitch; a family whose font cannot be created is dropped.
  for (const QString& family : QFontDatabase::families()) {
    const std::string name = QStringToSjis(family);
    if (FreeTypeFontEngine::FamilyForFaceName(name) != family.toStdString()) continue;
    if (FreeTypeFontEngine::Instance().Resolve(name).family != family.toStdString()) continue;  // not installed
    if (fixedOnly) {
      FontDesc desc;
      desc.height = kJudgedHeight;
      desc.faceName = name;
      const std::optional<Font> font = Font::Create(desc);
      if (!font || !IsFixedPitch(*font)) continue;
    }
    out.insert(family);
  }
  return out;
}

int32_t PixelHeight(LONG lfHeight) {
  // 0 gives kDefaultFontHeight. Negative and positive heights both count by magnitude, taken in 64
  // bits so the lowest LONG does not overflow, then clamped to 1..kMaxFontHeight: -16 gives 16.
  if (lfHeight == 0) return kDefaultFontHeight;
  const int64_t magnitude = std::llabs(static_cast<int64_t>(lfHeight));
  return static_cast<int32_t>(std::clamp<int64_t>(magnitude, 1, kMaxFontHeight));
}

QFont InitialFont(const CHOOSEFONT& cf, const QSet<QString>& offered) {
  LOGFONT lf;
  if (cf.Flags & CF_INITTOLOGFONTSTRUCT) lf = *cf.lpLogFont;
  // The last byte is forced to NUL, so a face name that fills the whole array is still terminated
  // before it is read.
  lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  QString family = QString::fromStdString(std::string(FreeTypeFontEngine::FamilyForFaceName(lf.lfFaceName)));
  // A face that is not offered falls back to the alphabetically first offered family. Sorting
  // makes the choice steady, since QSet order is unspecified; with nothing offered, the mapped
  // family is kept.
  if (!offered.contains(family) && !offered.isEmpty()) {
    QStringList sorted(offered.begin(), offered.end());
    sorted.sort();
    family = sorted.first();
  }
  QFont font(family);
  // lfHeight -16 gives 16 pixels, which is 12 points.
  font.setPointSizeF(PixelHeight(lf.lfHeight) / kPixelsPerPoint);
  return font;
}

void AddFontBrowser(HWND dialog, const FontRequest& request) {
  DialogWindow* window = DialogFromHandle(dialog);
  if (!window) return;
  // The browser is built with the same offered set, and the initial font is selected before it is
  // embedded. When the handle is no facility dialog, nothing is added, and IDOK can then only
  // beep.
  auto* browser = new FontBrowser(window->canvas(), request.offered);
  browser->setCurrentFont(request.initial);
  // Above the check boxes and buttons.
  EmbedInDialog(dialog, browser, 0);
}

// The choice into the caller's LOGFONT; false when the face shown is not one offered.
bool TakeChoice(HWND dialog, CHOOSEFONT& cf) {
  FontBrowser* browser = FontBrowserOf(dialog);
  if (!browser) return false;
  const QFont font = browser->currentFont();
  if (!browser->offered().contains(font.family())) return false;
  // pointSizeF is -1 for a font sized in pixels; the pixel size is then converted to points.
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / kPixelsPerPoint;
  // Rounded to whole pixels and clamped: 10.5 points give 14 pixels, and 12 points give 16.
  const auto pixels = static_cast<int32_t>(std::clamp(std::lround(points * kPixelsPerPoint), 1L, static_cast<long>(kMaxFontHeight)));
  LOGFONT& lf = *cf.lpLogFont;
  // The array is zeroed, then at most its size minus one bytes are copied, so the face stays
  // terminated; a longer Shift-JIS name is cut.
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  const std::string face = QStringToSjis(font.family());
  std::memcpy(lf.lfFaceName, face.data(), std::min(face.size(), sizeof lf.lfFaceName - 1));
  // A negative height asks for that character height, matching how PixelHeight reads it back.
  lf.lfHeight = -pixels;
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = IsDlgButtonChecked(dialog, kBold) == BST_CHECKED ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = IsDlgButtonChecked(dialog, kItalic) == BST_CHECKED ? 1 : 0;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  // The pitch comes from realising the record filled above, so it depends on the face, height,
  // weight and slant; this line must stay after them.
  lf.lfPitchAndFamily = IsFixedPitchLogFont(lf) ? FIXED_PITCH : VARIABLE_PITCH;
  // Tenths of a point, from the unrounded size: 10.5 points give 105.
  cf.iPointSize = static_cast<int>(std::lround(points * 10));
  return true;
}

INT_PTR FontChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Stored first so IDOK can reach the request and its working CHOOSEFONT.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      const auto& request = *reinterpret_cast<FontRequest*>(lParam);
      AddFontBrowser(dialog, request);
      const CHOOSEFONT& cf = *request.chooseFont;
      if (cf.Flags & CF_INITTOLOGFONTSTRUCT) {
        // Bold is checked for weights at or above kEmboldenWeight; italic for any nonzero
        // lfItalic.
        CheckDlgButton(dialog, kBold, cf.lpLogFont->lfWeight >= kEmboldenWeight ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kItalic, cf.lpLogFont->lfItalic ? BST_CHECKED : BST_UNCHECKED);
      }
      return 1;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          auto* request = reinterpret_cast<FontRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
          // A face outside the offered set is refused before anything is written: a beep, and the
          // dialog stays open.
          if (!TakeChoice(dialog, *request->chooseFont)) {
            MessageBeep(MB_OK);
            return 1;
          }
          EndDialog(dialog, IDOK);
          return 1;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void RegisterFontChooser() {
  // The function-local static registers the template once, although each ChooseFont call comes
  // here.
  static const bool registered = RegisterDialogTemplate(kFontTemplate, [](DialogBuilder& b) {
    b.Caption("フォント"_sj);
    b.Resizable();
    b.Row([&] {
      b.CheckBox(kBold, "太字(&B)"_sj);
      b.CheckBox(kItalic, "斜体(&I)"_sj);
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
    });
  });
  (void)registered;
}

}  // namespace

bool IsFixedPitchLogFont(const LOGFONT& font) {
  // The record is realised as a font and measured; a record that cannot be realised counts as not
  // fixed.
  const std::optional<Font> realised = CreateFontIndirect(&font);
  return realised && IsFixedPitch(*realised);
}

std::vector<std::string> FontFaceNames(bool fixedOnly) {
  std::vector<std::string> names;
  // Off the GUI thread the list is empty, because the font database needs the toolkit application
  // that EnsureGuiApp makes.
  if (!IsGuiThread()) return names;
  EnsureGuiApp();
  QStringList families = OfferedFamilies(fixedOnly).values();
  families.sort();
  for (const QString& family : families) names.push_back(QStringToSjis(family));
  // The Japanese names the font module maps, next to the families they draw with.
  for (const char* face : {"ＭＳ ゴシック"_sj, "ＭＳ Ｐゴシック"_sj, "ＭＳ 明朝"_sj, "ＭＳ Ｐ明朝"_sj}) {
    const QString family = QString::fromLatin1(FreeTypeFontEngine::FamilyForFaceName(face));
    if (families.contains(family)) names.emplace_back(face);
  }
  return names;
}

std::string FontFamilyOfFace(std::string_view face) {
  const std::string name(face);
  // Only a face that FontFaceNames lists, on the GUI thread, is mapped to the engine's family; any
  // other face comes back as its own text converted from Shift-JIS to UTF-8.
  if (IsGuiThread()) {
    EnsureGuiApp();
    const std::vector<std::string> known = FontFaceNames(false);
    if (std::find(known.begin(), known.end(), name) != known.end()) {
      return std::string(FreeTypeFontEngine::FamilyForFaceName(name));
    }
  }
  return SjisToUtf8(name);
}

BOOL ChooseFont(CHOOSEFONT* cf) {
  // Refused with 0, before any dialog shows, for a null record, a wrong lStructSize, a missing
  // LOGFONT or a call off the GUI thread.
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONT) || !cf->lpLogFont || !IsGuiThread()) return 0;
  RegisterFontChooser();
  FontRequest request;
  // Computed once and shared by the initial choice, the browser's hidden rows and TakeChoice's
  // check.
  request.offered = OfferedFamilies((cf->Flags & CF_FIXEDPITCHONLY) != 0);
  request.initial = InitialFont(*cf, request.offered);
  // The choice is written into a copy, so that a cancel leaves the caller's record as it was.
  LOGFONT chosen = *cf->lpLogFont;
  CHOOSEFONT working = *cf;
  working.lpLogFont = &chosen;
  request.chooseFont = &working;
  const INT_PTR result = DialogBoxParam(nullptr, kFontTemplate, cf->hwndOwner, FontChooserProc, reinterpret_cast<LPARAM>(&request));
  if (result != IDOK) return 0;
  *cf->lpLogFont = chosen;
  // Copied back only after IDOK, together with the LOGFONT, so a cancel changes neither.
  cf->iPointSize = working.iPointSize;
  return 1;
}

namespace font_dialog_test {

std::vector<std::string> OfferedFaces(HWND chooser) {
  FontBrowser* browser = FontBrowserOf(chooser);
  // Only rows not hidden are returned; a handle that is no font chooser gives an empty list.
  return browser ? browser->shownFaces() : std::vector<std::string>();
}

Shown ShownFont(HWND chooser) {
  FontBrowser* browser = FontBrowserOf(chooser);
  if (!browser) return {};
  const QFont font = browser->currentFont();
  // The family as the toolkit names it, in UTF-8, and its point size, which is -1 when the font
  // was set in pixels.
  return {font.family().toStdString(), font.pointSizeF(), IsDlgButtonChecked(chooser, kBold) == BST_CHECKED,
          IsDlgButtonChecked(chooser, kItalic) == BST_CHECKED};
}

bool Pick(HWND chooser, std::string_view face, double points, bool bold, bool italic) {
  FontBrowser* browser = FontBrowserOf(chooser);
  const QString family = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  // Refused for a family outside the offered set or a size that is not positive; nothing is
  // changed then.
  if (!browser || !browser->offered().contains(family) || points <= 0) return false;
  QFont font(family);
  font.setPointSizeF(points);
  browser->setCurrentFont(font);
  // A click flips a check box, so each one is clicked only when its state differs from the wanted
  // one.
  if ((IsDlgButtonChecked(chooser, kBold) == BST_CHECKED) != bold) dialog_test::Click(chooser, kBold);
  if ((IsDlgButtonChecked(chooser, kItalic) == BST_CHECKED) != italic) dialog_test::Click(chooser, kItalic);
  return true;
}

}  // namespace font_dialog_test
}  // namespace platform
