#include "game/app/win_main.h"

#include "game/stage/avi_movie_player.h"
#include "game/app/config.h"
#include "game/system/game_menu_resource.h"
#include "game/stage/movie_player.h"
#include "game/app/run_state.h"
#include "game/app/script_app_shell.h"
#include "game/script/script_first_pictures.h"
#include "game/sound/music_decode_ahead.h"
#include "game/stage/picture_decode_ahead.h"
#include "game/system/system_menu.h"
#include "sdk/framework/file_buffer.h"
#include "game/system/seen_lists.h"
#include "platform/window/message_box.h"
#include "platform/system/sdl_preload.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/single_instance_checker.h"
#include "sdk/framework/win_main_args.h"

namespace {

const std::string kSceneHeader = std::string("MERIDIANE シーン回想ファイル "_sj) + kSeenMakerMark +
                                 "※このファイルをむやみやたらに変更してはいけません"_sj;
const std::string kPictureHeader = std::string("MERIDIANE CGモードファイル "_sj) + kSeenMakerMark +
                                   "※このファイルをむやみやたらに変更してはいけません"_sj;

// The script's pictures decoded ahead at most: a title screen with its buttons.
constexpr size_t kScriptPicturesAhead = 16;

// What the first frame loads, named ahead of it: the pictures the modules load, in the order they
// ask for them, then the pictures the script names before it first waits; and the music it starts.
struct FirstFrameFiles {
  std::vector<std::string> pictures;
  std::string music;
};

// Read before the window exists, so that the decodes run beside its creation.
FirstFrameFiles FilesOfTheFirstFrame() {
  FirstFrameFiles files;
  files.pictures.push_back(Config.nextPromptFile);
  for (std::string& name : CSystemMenu::PictureNames()) files.pictures.push_back(std::move(name));
  files.pictures.emplace_back(Config.tipsFile);
  CFileBuffer script;
  if (script.Read(Config.script) == 0) {
    const std::string_view text(reinterpret_cast<const char*>(script.GetData()), script.GetSize());
    for (std::string& name : PicturesBeforeFirstWait(text, kScriptPicturesAhead))
      files.pictures.push_back(std::move(name));
    // Music that is switched off is never opened.
    if (Config.bgm.on) files.music = MusicBeforeFirstWait(text);
  }
  return files;
}

// Whatever way WinMain leaves, no helper outlives it.
struct DecodeAheadStop {
  ~DecodeAheadStop() {
    StopDecodingAhead();
    StopDecodingMusicAhead();
  }
};

void WriteBack() {
  if (!ExchangeConfig("vrel.xml", kConfigWrite)) {
    // The game's window is gone: the box has no owner.
    platform::MessageBox(nullptr, "設定ファイルの書き出しに失敗しました"_sj, "致命的エラー"_sj, MB_OK);
  }
  ExchangeSeenLists(kSeenListsWrite);
  SceneProfile.WriteProfile(nullptr, kSceneHeader.c_str());
  PictureProfile.WriteProfile(nullptr, kPictureHeader.c_str());
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand) {
  // SDL (the sound card and the joysticks, some thirty libraries) loads once the first frame is out
  // (the frame loop starts it): loaded beside the start, its work held up the first frame even on
  // other cores. Until it is there, the sound card opens as soon as it comes, and the joysticks
  // are looked for once they can be.
  platform::PutOffOpeningSdl();
  ResetRunState(false);
  ClearSeenLists();
  // Reading appends to what a profile holds: each run of the game starts from empty ones.
  SceneProfile = CIniProfile();
  PictureProfile = CIniProfile();
  if (!SceneProfile.ReadProfile("scene.ini")) return 0;
  if (!PictureProfile.ReadProfile("picture.ini")) return 0;
  if (!ExchangeSeenLists(kSeenListsRead)) return 0;
  if (!ExchangeConfig("vrel.xml", kConfigRead)) return 0;
  const DecodeAheadStop decodeAheadStop;
  FirstFrameFiles firstFrame = FilesOfTheFirstFrame();
  StartDecodingAhead(firstFrame.pictures);
  StartDecodingMusicAhead(std::move(firstFrame.music));
  ResetRunState(true);
  SetWinMainArgs(instance, previous, commandLine, showCommand);
  SetMoviePlayerFactory(&MakeAviMoviePlayer);
  RegisterGameMenu();
  CSingleInstanceChecker checker;
  if (!checker.IsValid()) return 0;
  {
    CScriptAppShell shell;
    shell.Run();
  }
  WriteBack();
  return 0;
}
