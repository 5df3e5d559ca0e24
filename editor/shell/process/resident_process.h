// The resident (control) process: one per user, started with "-NOWIN" in "/" and in a session of
// its own, so that it outlives whoever started it. It holds the marks that tell others it runs,
// keeps the settings (read at start, written at the end), owns the tray application and, through
// it, starts every further edit window.
#pragma once

#include <memory>
#include <string>

#include "editor/shell/process/editor_process.h"
#include "platform/system/named_event.h"
#include "platform/system/named_mutex.h"
#include "platform/desktop/process.h"

class CEditApp;
class ITrayGrepDialog;

// Registers dialog template 175: the notice shown while the settings are written at the end.
bool RegisterExitingNoticeTemplate();
constexpr int kExitingNoticeTemplate = 175;
// What a damaged settings file is kept as, beside it: its name with this added.
constexpr const char* kDamagedSettingsSuffix = ".broken";

class CResidentProcess : public CEditorProcess {
 public:
  // launcher: what the tray starts edit windows with. settingsFile: empty for the settings file's
  // own place (tests give theirs).
  CResidentProcess(HINSTANCE hInstance, const char* pszCmdLine, EditorProcessNames names,
                   std::shared_ptr<platform::ProcessLauncher> launcher, std::string settingsFile = {});
  // Ends the tray, then lets go of the event and both mutexes before the record is detached.
  ~CResidentProcess() override;

  CEditApp* GetEditApp() const { return m_pcEditApp.get(); }

 protected:
  bool Initialize() override;
  bool RunMessageLoop() override;
  void Finish() override;
  virtual bool SaveSettings();
  // Nothing at all stands at the settings path (a file there that cannot be read is not missing).
  bool SettingsFileMissing() const;

 private:
  // An error beep, then the message as the resident's failures show it.
  static void ShowFailure(const char* text);
  // The settings the run starts with: the file, read as the record was made (by this process or by
  // an edit window that started first), or a record that outlived its resident.
  void TakeSettings();
  // A damaged settings file copied beside it before anything is written over it, and what the user
  // is told of it once the resident runs.
  void KeepDamagedSettings();
  void TellDamagedSettings() const;

  platform::NamedMutex m_hMutex;
  platform::NamedMutex m_hMutexCP;
  platform::NamedEvent m_hEventCPInitialized;
  std::shared_ptr<platform::ProcessLauncher> m_launcher;
  // The settings file was there but could not be read (or, damaged, could not be kept aside):
  // this run never writes over it.
  bool m_bKeepUnreadableSettings = false;
  // The settings file was damaged: the user is told once the resident runs.
  bool m_bTellDamagedSettings = false;
  // The tray's grep dialog; it outlives the tray that points at it.
  std::unique_ptr<ITrayGrepDialog> m_pcGrepDialog;
  std::unique_ptr<CEditApp> m_pcEditApp;
};
