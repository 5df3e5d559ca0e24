/*
 * Picks a PCM reader for a file by trying candidates in a fixed order: each registered audio
 * plugin's reader, then the raw wave reader, the DirectShow reader and the ACM reader. The first
 * whose Open returns 1 is handed back to the caller. An optional hook is told the name of each
 * candidate just before it is tried. AddPlugin and LoadPlugin put plugins into a shared set that
 * holds its own lock.
 */
#include "sdk/sound/pcm_reader_factory.h"

#include <mutex>

#include "platform/text/sjis_literal.h"
#include "sdk/sound/acm_reader.h"
#include "sdk/sound/direct_show_reader.h"
#include "sdk/sound/raw_wave_reader.h"
#include "sdk/sound/sound_log.h"

namespace {

ReaderCandidateHook& CandidateHook() {
  // Built on the first call, so the hook exists whatever order statics are set up in.
  static ReaderCandidateHook hook;
  return hook;
}

void Tried(std::string_view what) {
  if (CandidateHook()) CandidateHook()(what);
}

}  // namespace

ReaderCandidateHook SetReaderCandidateHook(ReaderCandidateHook hook) {
  // The swap hands back the hook that was set before, so a caller can put it back; an empty hook
  // turns reporting off.
  std::swap(CandidateHook(), hook);
  return hook;
}

PcmReaderPtr CPCMReaderFactory::CreateReader(const std::string& name) {
  const char* cname = name.c_str();
  for (const AudioPluginPtr& plugin : AudioPlugins().plugins) {
    Tried("plugin " + plugin->FileName());
    PcmReaderPtr reader = plugin->CreateInstance();
    // A plugin that makes no reader, or one that cannot open the file, is passed over; the reader
    // that failed is given back through Delete when it leaves scope.
    if (reader && reader->Open(cname) == 1) return reader;
  }
  Tried("CkmRawWave");
  PcmReaderPtr reader(new CkmRawWave);
  if (reader->Open(cname) == 1) return reader;
  // The reader that failed is given back before the next candidate is made.
  reader.reset();
  Tried("CDirectShowPCMReader");
  reader = CDirectShowPCMReader::Create();
  if (reader && reader->Open(cname) == 1) return reader;
  reader.reset();
  Tried("kmACMtoPCM");
  reader.reset(new kmACMtoPCM);
  if (reader->Open(cname) == 1) return reader;
  reader.reset();
  SoundLog("CPCMReaderFactory::CreateReader Openできない-%s"_sj, cname);
  // Null when no candidate opens the file.
  return nullptr;
}

void CPCMReaderFactory::AddPlugin(const AudioPluginPtr& plugin) {
  AudioPluginSet& set = AudioPlugins();
  std::lock_guard lock(set.lock);
  // A null plugin is ignored.
  if (plugin) set.plugins.insert(plugin);
}

void CPCMReaderFactory::LoadPlugin(const std::string& name) {
  AudioPluginSet& set = AudioPlugins();
  std::lock_guard lock(set.lock);
  AudioPluginPtr plugin(new CAudioPlugin(name));
  AddPlugin(plugin);
}
