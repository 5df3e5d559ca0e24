/*
 * Shrinks the configured screen size to the room the desktop offers and reports the change as a
 * line for the message log.
 */
#include "game/app/screen_fit.h"

#include <algorithm>
#include <cstdio>

#include "game/app/config.h"
#include "game/script/message_log.h"
#include "platform/desktop/desktop.h"
#include "platform/text/sjis_literal.h"

std::string FitScreenSize(int32_t* width, int32_t* height, int32_t roomWidth, int32_t roomHeight) {
  const int32_t wasWidth = *width, wasHeight = *height;
  // A room of zero or less counts as unknown and leaves the side as it is, and no side falls below
  // 1; e.g. 1920 with room 1366 gives 1366, and 0 with room 0 gives 1.
  const auto fit = [](int32_t side, int32_t room) { return std::max(1, room > 0 ? std::min(side, room) : side); };
  *width = fit(*width, roomWidth);
  *height = fit(*height, roomHeight);
  // Nothing changed, so no message.
  if (*width == wasWidth && *height == wasHeight) return {};
  char line[200];
  std::snprintf(line, sizeof line, "vrel.xml の画面サイズ %dx%d はデスクトップ(%dx%d)に表示できないので、%dx%d で開きます"_sj,
                wasWidth, wasHeight, roomWidth, roomHeight, *width, *height);
  return line;
}

void FitConfiguredScreenToDesktop() {
  int roomWidth = 0, roomHeight = 0;
  // When the desktop size cannot be read, both rooms are unknown and the configured size stands,
  // apart from the minimum of 1.
  if (!platform::DesktopAvailableSize(&roomWidth, &roomHeight)) roomWidth = roomHeight = 0;
  const std::string line = FitScreenSize(&Config.screenWidth, &Config.screenHeight, roomWidth, roomHeight);
  if (!line.empty()) DebugPrintText(line);
}
