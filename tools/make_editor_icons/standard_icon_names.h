// The icons of the strip that show a picture of the desktop's icon theme: each is the strip's icon
// number and the freedesktop.org standard name of what its command does. Only commands whose meaning
// a standard name says take one, each its own picture (the toolbar's open button with its list of
// recent files shows the open folder); every other icon keeps the strip's own drawing. The theme is
// Tango, which its authors put in the public domain: its pictures may be copied into the strip and
// shipped with the program, compiled in or beside it, without conditions.
#pragma once

struct StandardIcon {
  int icon;
  const char* name;
};

inline constexpr StandardIcon kStandardIcons[] = {
    {0, "document-new"},                 // FileNew
    {1, "document-open"},                // FileOpen
    {2, "document-save"},                // FileSave
    {3, "document-save-as"},             // FileSaveAs
    {12, "document-print"},              // Print
    {13, "document-print-preview"},      // PrintPreview
    {20, "internet-web-browser"},        // Browse
    {21, "document-properties"},         // PropertyFile
    {22, "emblem-readonly"},             // ReadOnly
    {24, "folder-open"},                 // the toolbar's open button with its list of recent files
    {26, "system-log-out"},              // ExitAll
    {32, "edit-undo"},                   // Undo
    {33, "edit-redo"},                   // Redo
    {34, "edit-delete"},                 // Delete
    {47, "format-indent-more"},          // IndentTab
    {48, "format-indent-less"},          // UnindentTab
    {52, "format-justify-left"},         // LTrim
    {53, "format-justify-right"},        // RTrim
    {67, "go-up"},                       // Up
    {68, "go-down"},                     // Down
    {75, "go-first"},                    // GoLineTop
    {76, "go-last"},                     // GoLineEnd
    {83, "go-top"},                      // GoFileTop
    {84, "go-bottom"},                   // GoFileEnd
    {86, "go-previous"},                 // MoveHistPrev
    {87, "go-next"},                     // MoveHistNext
    {97, "edit-select-all"},             // SelectAll
    {160, "edit-cut"},                   // Cut
    {161, "edit-copy"},                  // Copy
    {163, "edit-paste"},                 // Paste
    {184, "x-office-calendar"},          // InsertDate
    {185, "appointment-new"},            // InsertTime
    {186, "accessories-character-map"},  // CtrlCodeDialog
    {224, "edit-find"},                  // SearchDialog
    {227, "edit-find-replace"},          // ReplaceDialog
    {229, "system-search"},              // Grep
    {230, "go-jump"},                    // Jump
    {236, "bookmark-new"},               // BookmarkSet
    {265, "preferences-system"},         // OptionCommon
    {266, "preferences-desktop-font"},   // SelectFont
    {268, "emblem-favorite"},            // OptionFavorite
    {276, "media-record"},               // the key macro: start or stop recording
    {279, "media-playback-start"},       // the key macro: run it
    {280, "utilities-terminal"},         // ExecCommand
    {333, "view-refresh"},               // ReDraw
    {343, "help-browser"},               // HelpContents
    {348, "dialog-information"},         // About
};

// A command no one standard picture shows, drawn from the theme's pictures: each layer is a standard
// name at a size in pixels (taken from the theme's smallest picture that is no smaller, and shrunk)
// with its top-left corner at (x, y) of the cell, later layers over earlier ones. A layer without a
// name is none.
struct IconLayer {
  const char* name;
  int size;
  int x;
  int y;
};

struct ComposedIcon {
  int icon;
  IconLayer layers[3];
};

inline constexpr ComposedIcon kComposedIcons[] = {
    {4, {{"text-x-generic", 16, 0, 0}, {"process-stop", 10, 6, 6}}},         // FileClose
    {14, {{"document-print", 16, 0, 0}, {"emblem-system", 10, 6, 6}}},       // PrintPageSetup
    {25, {{"document-open", 16, 0, 0}, {"view-refresh", 10, 6, 6}}},         // FileReopen
    {27, {{"document-save", 16, 0, 0}, {"process-stop", 10, 6, 6}}},         // save and close
    {29, {{"document-save", 12, 0, 0}, {"document-save", 12, 4, 4}}},        // FileSaveAll
    {40, {{"edit-delete", 16, 0, 0}, {"go-first", 10, 6, 6}}},               // LineDeleteToStart
    {41, {{"edit-delete", 16, 0, 0}, {"go-last", 10, 6, 6}}},                // LineDeleteToEnd
    {42, {{"edit-cut", 16, 0, 0}, {"go-first", 10, 6, 6}}},                  // LineCutToStart
    {43, {{"edit-cut", 16, 0, 0}, {"go-last", 10, 6, 6}}},                   // LineCutToEnd
    {44, {{"format-justify-fill", 16, 0, 0}, {"edit-delete", 10, 6, 6}}},    // DeleteLine
    {45, {{"format-justify-fill", 16, 0, 0}, {"edit-cut", 10, 6, 6}}},       // CutLine
    {46, {{"format-justify-fill", 16, 0, 0}, {"list-add", 10, 6, 6}}},       // DuplicateLine
    {54, {{"format-justify-fill", 16, 0, 0}, {"go-down", 10, 6, 6}}},        // SortAsc
    {55, {{"format-justify-fill", 16, 0, 0}, {"go-up", 10, 6, 6}}},          // SortDesc
    {71, {{"go-up", 12, 0, 0}, {"go-up", 12, 4, 4}}},                        // Up2
    {72, {{"go-down", 12, 0, 0}, {"go-down", 12, 4, 4}}},                    // Down2
    {79, {{"text-x-generic", 16, 0, 0}, {"go-up", 10, 6, 0}}},               // 1PageUp
    {80, {{"text-x-generic", 16, 0, 0}, {"go-down", 10, 6, 6}}},             // 1PageDown
    {170, {{"edit-copy", 16, 0, 0}, {"folder", 10, 6, 6}}},                  // CopyPath
    {173, {{"edit-copy", 16, 0, 0}, {"text-x-generic", 10, 6, 6}}},          // CopyFilename
    {225, {{"edit-find", 16, 0, 0}, {"go-down", 10, 6, 0}}},                 // SearchNext
    {226, {{"edit-find", 16, 0, 0}, {"go-up", 10, 6, 0}}},                   // SearchPrev
    {228, {{"edit-find", 16, 0, 0}, {"edit-clear", 11, 5, 5}}},              // SearchClearMark
    {237, {{"bookmark-new", 16, 0, 0}, {"go-down", 10, 6, 0}}},              // BookmarkNext
    {238, {{"bookmark-new", 16, 0, 0}, {"go-up", 10, 6, 0}}},                // BookmarkPrev
    {239, {{"bookmark-new", 16, 0, 0}, {"edit-clear", 11, 5, 5}}},           // BookmarkReset
    {240, {{"bookmark-new", 16, 0, 0}, {"format-justify-left", 10, 6, 6}}},  // BookmarkView
    {263, {{"text-x-generic", 11, 0, 0}, {"text-x-generic", 11, 3, 2}, {"text-x-generic", 11, 5, 5}}},  // TypeList
    {264, {{"text-x-generic", 16, 0, 0}, {"emblem-system", 10, 6, 6}}},                                 // OptionType
    {277, {{"document-save", 16, 0, 0}, {"media-record", 9, 7, 7}}},              // the key macro: save it
    {278, {{"document-open", 16, 0, 0}, {"media-record", 9, 7, 7}}},              // the key macro: load it
    {344, {{"help-browser", 13, 0, 0}, {"edit-find", 11, 5, 5}}},                 // HelpSearch
    {345, {{"format-justify-left", 16, 0, 0}, {"help-browser", 10, 6, 6}}},       // CommandList
    {346, {{"application-x-executable", 16, 0, 0}, {"help-browser", 10, 6, 6}}},  // ExtHelp1
    {347, {{"help-browser", 13, 0, 0}, {"internet-web-browser", 11, 5, 5}}},      // ExtHtmlHelp
};

// The commands whose pictures are drawn here in the theme's manner, where its pictures have nothing
// that shows them.
inline constexpr int kOutlineIcon = 231;  // Outline: a tree of headings

// The folders of a theme's 16-pixel pictures, searched in this order.
inline constexpr const char* kStandardIconFolders[] = {"actions", "apps",   "categories", "status",
                                                       "emblems", "places", "devices",    "mimetypes"};
