// Every dialog template of the editor at once. Each dialog registers its own template when it first
// opens, so that a process pays only for the dialogs it shows; this is for checks that walk them all
// (every control's text fits, no control lies outside its dialog).
#pragma once

void RegisterEditorDialogTemplates();
