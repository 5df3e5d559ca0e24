// Where a rewrite of a file lands, and the temporary files its writers leave beside it. Host paths
// (UTF-8, "/" between levels) throughout, except where a function says otherwise.
//
// Contract:
// - FollowLinks gives the path a write through the name reaches: a symbolic link at the last level
//   is followed to what it names (a relative link from its own folder), link after link, so that a
//   link that points nowhere gives the name of the file a write creates. Links that go round, or
//   more than 40 in a row, give kLoop; nothing is created or changed.
// - A writer's temporary is named ".NAME.PID-XXXXXX.part" in the folder it is made in: NAME the
//   target's name (cut to 200 bytes), PID the writer's process id, XXXXXX six unique characters.
//   It is made with O_EXCL and locked exclusively with flock for as long as its descriptor is open.
// - RemoveDeadTemporaries removes the temporaries of one target whose writer is gone: no process of
//   that id exists and nobody holds the file's lock. A writer killed half way leaves its temporary
//   behind; the next writer, or the next reader that asks, clears it. Other files, those of live
//   writers and those of other targets, are never touched. RemoveDeadTemporariesIn does the same
//   for the targets a test accepts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/system/path.h"

namespace platform {

enum class LinkResult { kOk, kLoop };
LinkResult FollowLinks(const std::string& hostPath, std::string& target);

// Whether the path (in its mode) is a symbolic link whose chain never reaches a name.
bool IsLinkLoop(std::string_view path, PathMode mode);

// Makes a writer's temporary for the target's name in the folder, with the mode (less the umask);
// its descriptor (read and write, close-on-exec), or -1 with nothing made. *pathOut gets its host
// path. A temporary that will hold another file's bytes is made 0600 and given that file's mode
// once it is its owner's, so that nobody else opens it on the way.
int CreateWriterTemporary(const std::string& folder, const std::string& targetName, std::string* pathOut,
                          unsigned mode = 0666);

// The temporaries of dead writers beside the target (a host path; links are not followed here).
void RemoveDeadTemporaries(const std::string& targetHostPath);
// The temporaries of dead writers in the folder (a host path) whose target's name, as their names
// give it (cut to 200 bytes), the test accepts: what a killed writer left of files that may bear
// other names, such as the backup copies of a file.
void RemoveDeadTemporariesIn(const std::string& folderHostPath,
                             const std::function<bool(std::string_view targetName)>& isTarget);
// The same for a path in its mode, its links followed first: what an opened file is cleared of.
void RemoveDeadTemporaries(std::string_view path, PathMode mode);

// Six characters that make a new file name unique among concurrent writers of this and other
// processes (O_EXCL settles the rare collision).
std::string UniqueFileSuffix();

// The folder part of a host path ("." when there is none, "/" for the root's entries).
std::string HostFolderOf(const std::string& hostPath);
// The last level of a host path.
std::string HostNameOf(const std::string& hostPath);

}  // namespace platform
