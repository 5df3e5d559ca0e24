// Whether the desktop has a program for a kind of file: what the desktop's opener would start for it.
//
// Contract:
// - DesktopHasProgramFor(hostPath) judges the file's type through the shared MIME database (its name
//   and, when it exists, its first bytes) and asks DesktopHasProgramForTypes with that type, its
//   aliases and every type it derives from ("text/html" from "text/plain"), but never the generic
//   type of all bytes ("application/octet-stream"): a program that takes any bytes (a hex viewer)
//   does not open a help file.
// - DesktopHasProgramForTypes answers whether an installed program is associated with one of the
//   types, as the freedesktop.org rules have it: the desktop entries ("*.desktop", in the
//   applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS and their subfolders; the first
//   folder's entry of an id hides the others; an entry with Hidden=true counts as removed) whose
//   MimeType key names the type, and the entries that the mimeapps.list files ($XDG_CONFIG_HOME,
//   $XDG_CONFIG_DIRS, then each applications folder; a desktop's own "<desktop>-mimeapps.list" of
//   $XDG_CURRENT_DESKTOP before each) add in [Default Applications] and [Added Associations], less
//   what their [Removed Associations] take away (a list removes what lists of lower precedence and
//   the entries' own keys add). A listed entry counts only when it is installed.
// - ReadMimeAssociations reads one mimeapps.list text and ReadDesktopEntryTypes one desktop entry
//   (any bytes: lines that are not "key=value" in the groups that matter are skipped).
//   ReadMimeAssociations gives the entries the list adds for one type and those it removes, in their
//   order; ReadDesktopEntryTypes the types of the entry's MimeType key, none when it is Hidden.
// Any thread (nothing here touches the toolkit's GUI objects).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MimeAssociations {
  std::vector<std::string> added;
  std::vector<std::string> removed;
};

MimeAssociations ReadMimeAssociations(std::string_view text, std::string_view mimeType);
std::vector<std::string> ReadDesktopEntryTypes(std::string_view text);

bool DesktopHasProgramForTypes(const std::vector<std::string>& mimeTypes);
bool DesktopHasProgramFor(const std::string& hostPath);

}  // namespace platform
