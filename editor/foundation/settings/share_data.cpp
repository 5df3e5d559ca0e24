/*
 * Maps the shared settings record by name and keeps a process-wide pointer to the CShareData that
 * last called Init or Attach. Init opens the named shared memory. A record it creates receives the
 * defaults and then the optional whenMade callback. An existing record is taken only when its
 * layout version matches this build.
 */
#include "editor/foundation/settings/share_data.h"

#include "editor/foundation/text/show_message_box.h"
#include "platform/window/message_box.h"
#include "platform/system/shared_memory.h"
#include "platform/text/sjis_literal.h"

namespace {

// The process's access object. The game makes a new editor process object for every script it
// opens, so the pointer follows the latest one and is cleared when that one goes.
CShareData* shareDataInstance = nullptr;

}  // namespace

CShareData::CShareData() = default;

CShareData::~CShareData() {
  // Another object may have become the instance since this one did, and that one is left in place.
  if (shareDataInstance == this) shareDataInstance = nullptr;
}

void CShareData::Attach(SharedSettings* settings, const char* recordName) {
  m_recordName = recordName ? recordName : "CShareData";
  m_nNicknameCount = -1;
  m_pShareData = settings;
  shareDataInstance = this;
}

CShareData* CShareData::GetInstance() { return shareDataInstance; }

bool CShareData::Init(const char* recordName, const std::function<void()>& whenMade) {
  shareDataInstance = this;
  // Any earlier mapping of this object goes first, so re-initialising never leaves two views.
  UnmapView();
  m_bMadeRecord = false;
  m_recordName = recordName ? recordName : "CShareData";
  m_nNicknameCount = -1;
  m_pMemory = std::make_unique<platform::SharedMemory>();
  const auto result = m_pMemory->Open(
      m_recordName, sizeof(SharedSettings),
      [this, &whenMade](void* data) {
        auto* record = static_cast<SharedSettings*>(data);
        InitDefaults(*record);
        if (!whenMade) return;
        // The pointer is set before the callback runs, so whenMade can work through this object on
        // the new record.
        m_pShareData = record;
        whenMade();
      },
      [](const void* data) {
        return static_cast<const SharedSettings*>(data)->nLayoutVersion == kSharedLayoutVersion;
      });
  // Any result other than created or attached leaves the object without a record.
  if (result != platform::SharedMemory::Result::kCreated && result != platform::SharedMemory::Result::kAttached)
    m_pShareData = nullptr;
  if (result == platform::SharedMemory::Result::kFailed) {
    ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, "予期せぬエラー"_sj, "%s", "CreateFileMapping()に失敗しました"_sj);
    m_pMemory.reset();
    return false;
  }
  if (result == platform::SharedMemory::Result::kRefused) {
    m_pMemory.reset();
    return false;
  }
  // Only a record this call made counts as fresh.
  m_bMadeRecord = result == platform::SharedMemory::Result::kCreated;
  m_nNicknameCount = -1;
  m_pShareData = static_cast<SharedSettings*>(m_pMemory->Data());
  return true;
}

bool CShareData::UnmapView() {
  if (!m_pMemory) return false;
  m_pMemory.reset();
  m_pShareData = nullptr;
  return true;
}
