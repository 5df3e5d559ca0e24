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
    {0, "document-new"},                // FileNew
    {1, "document-open"},               // FileOpen
    {2, "document-save"},               // FileSave
    {3, "document-save-as"},            // FileSaveAs
    {12, "document-print"},             // Print
    {13, "document-print-preview"},     // PrintPreview
    {20, "internet-web-browser"},       // Browse
    {21, "document-properties"},        // PropertyFile
    {22, "emblem-readonly"},            // ReadOnly
    {24, "folder-open"},                // the toolbar's open button with its list of recent files
    {26, "system-log-out"},             // ExitAll
    {32, "edit-undo"},                  // Undo
    {33, "edit-redo"},                  // Redo
    {34, "edit-delete"},                // Delete
    {47, "format-indent-more"},         // IndentTab
    {48, "format-indent-less"},         // UnindentTab
    {75, "go-first"},                   // GoLineTop
    {76, "go-last"},                    // GoLineEnd
    {83, "go-top"},                     // GoFileTop
    {84, "go-bottom"},                  // GoFileEnd
    {86, "go-previous"},                // MoveHistPrev
    {87, "go-next"},                    // MoveHistNext
    {97, "edit-select-all"},            // SelectAll
    {160, "edit-cut"},                  // Cut
    {161, "edit-copy"},                 // Copy
    {163, "edit-paste"},                // Paste
    {224, "edit-find"},                 // SearchDialog
    {227, "edit-find-replace"},         // ReplaceDialog
    {229, "system-search"},             // Grep
    {230, "go-jump"},                   // Jump
    {236, "bookmark-new"},              // BookmarkSet
    {265, "preferences-system"},        // OptionCommon
    {266, "preferences-desktop-font"},  // SelectFont
    {280, "utilities-terminal"},        // ExecCommand
    {333, "view-refresh"},              // ReDraw
    {343, "help-browser"},              // HelpContents
    {348, "dialog-information"},        // About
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
    {225, {{"edit-find", 16, 0, 0}, {"go-down", 10, 6, 0}}},         // SearchNext
    {226, {{"edit-find", 16, 0, 0}, {"go-up", 10, 6, 0}}},           // SearchPrev
    {228, {{"edit-find", 16, 0, 0}, {"edit-clear", 11, 5, 5}}},      // SearchClearMark
    {263, {{"text-x-generic", 11, 0, 0}, {"text-x-generic", 11, 3, 2}, {"text-x-generic", 11, 5, 5}}},  // TypeList
    {264, {{"text-x-generic", 16, 0, 0}, {"emblem-system", 10, 6, 6}}},         // OptionType
    {345, {{"format-justify-left", 16, 0, 0}, {"help-browser", 10, 6, 6}}},     // CommandList
};

// The commands whose pictures are drawn here in the theme's manner, where its pictures have nothing
// that shows them.
inline constexpr int kOutlineIcon = 231;  // Outline: a tree of headings

// The folders of a theme's 16-pixel pictures, searched in this order.
inline constexpr const char* kStandardIconFolders[] = {"actions", "apps",   "categories", "status",
                                                       "emblems", "places", "devices",    "mimetypes"};
