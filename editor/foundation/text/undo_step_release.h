// Undo steps that no undo or redo can reach any more, deleted off the path of the command that
// dropped them. The first edit after an undo drops the steps that could be redone: after undoing a
// replace-all, that is a step of hundreds of thousands of records and texts, whose deletion took
// the keystroke tens of milliseconds. Large steps are handed to a helper thread that deletes them
// (the record and text allocators are shared by every thread); small ones go at once, and so does
// everything when no thread can be had for the helper.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

class CMemory;
class COpeBlk;

// Takes the steps and deletes them, now or on the helper thread.
void ReleaseUndoSteps(std::span<COpeBlk* const> steps);

// Texts an undo or redo let go of (the texts it put back): many at once go to the same helper, a
// few are deleted now.
void ReleaseUndoTexts(std::vector<std::unique_ptr<CMemory>> texts);

// Returns once every step and text handed over has been deleted (tests; the end of the process waits too).
void WaitForReleasedUndoSteps();

// For tests. What starts the helper's thread (std::thread's constructor unless replaced; it throws
// std::system_error when the system has no thread to give). Replacing it waits for what was handed
// over and ends the helper, so that the next large release starts one through the new starter.
// Null puts the usual one back. Returns the one replaced.
using UndoReleaserStarter = std::thread (*)(std::function<void()> body);
UndoReleaserStarter SetUndoReleaserStarterForTesting(UndoReleaserStarter starter);
// Runs on the helper with the steps it took, before it deletes anything of them; a test holds the
// helper there to see what the editing thread has done meanwhile. Empty for none.
void SetUndoReleaserHoldForTesting(std::function<void(std::span<COpeBlk* const>)> hold);
