/*
 * Gives a pane its settings and small state lookups. Layout, type settings, common settings and
 * colours are read through the pane's shared settings record. When the pane has no record or no
 * document, they fall back to one default record built on first use. Type and colour codes outside
 * their arrays read slot 0. It also finds a sibling pane by index, and answers the
 * incremental-search menu check and the next wrap-toggle step.
 */
#include "editor/foundation/document/edit_doc.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/commands/wrap_toggle.h"

namespace {
// What a pane reads when it has no document or no settings record: the defaults.
SharedSettings& FallbackSettings() {
  // The lambda runs once, on first call, and the record then lives for the rest of the program.
  static SharedSettings* settings = [] {
    static SharedSettings record{};
    CShareData::InitDefaults(record);
    return &record;
  }();
  return *settings;
}
}  // namespace

CWrapLineMgr& CEditView::Layout() const { return m_pcEditDoc->m_cLayoutMgr; }

const TypeSettings& CEditView::Type() const {
  const SharedSettings& settings = m_pShareData ? *m_pShareData : FallbackSettings();
  const int type = m_pcEditDoc ? m_pcEditDoc->m_nSettingType : 0;
  // An out-of-range type, such as -1 or kTypeSlots, reads slot 0 instead of past the array.
  return settings.TypeList[type >= 0 && type < kTypeSlots ? type : 0];
}

CommonSettings& CEditView::Common() const { return (m_pShareData ? *m_pShareData : FallbackSettings()).Common; }

const ColorItem& CEditView::ColorOf(int code) const {
  return Type().Colors[code >= 0 && code < kColorItemSlots ? code : 0];
}

bool CEditView::IsActivePane() const { return m_pcEditDoc && m_pcEditDoc->GetActivePane() == m_nMyIndex; }

CEditView* CEditView::PartnerPane(int index) const {
  // Only indices 0-3 are looked up; the dynamic_cast yields null for a slot that holds no
  // CEditView.
  if (!m_pcEditDoc || index < 0 || index > 3) return nullptr;
  return dynamic_cast<CEditView*>(m_pcEditDoc->Ports().panes[static_cast<size_t>(index)]);
}

// Modes 1 plain, 2 regular expression, 3 Migemo, each a forward then a backward command.
bool CEditView::IsISearchChecked(int command) const {
  if (m_nISearchMode < 1 || m_nISearchMode > 3) return false;
  // Example: mode 2 with direction 0 checks kISearchFirst + 2 + 1; mode 1 with any other direction
  // checks kISearchFirst itself.
  return command == cmd::kISearchFirst + (m_nISearchMode - 1) * 2 + (m_nISearchDirection == 0 ? 1 : 0);
}

int CEditView::NextWrapToggle() const {
  if (!m_pcEditDoc) return kWrapToggleNone;
  return NextWrapToggleStep(m_nViewColNum, Layout().GetWrapWidth(), Type().nWrapColumn).toggle;
}
