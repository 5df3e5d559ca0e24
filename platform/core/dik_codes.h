// DirectInput key codes: the PC keyboard's set-1 scan codes, plus 0x80 for the keys that send the
// extended prefix. Keyboard state tables are indexed by them.
#pragma once

namespace platform {

// Escape is scan code 1; code 0 names no key.
constexpr int DIK_ESCAPE = 0x01;
// Digit n from 1 to 9 is DIK_1 + n - 1, i.e. 0x02 to 0x0A.
constexpr int DIK_1 = 0x02;  // DIK_1 ... DIK_9 are consecutive, then DIK_0
constexpr int DIK_0 = 0x0B;
constexpr int DIK_MINUS = 0x0C;
constexpr int DIK_EQUALS = 0x0D;
constexpr int DIK_BACK = 0x0E;
constexpr int DIK_TAB = 0x0F;
// The top letter row Q to P runs 0x10 to 0x19 in keyboard order, not alphabetical.
constexpr int DIK_Q = 0x10;
constexpr int DIK_LBRACKET = 0x1A;
constexpr int DIK_RBRACKET = 0x1B;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_LCONTROL = 0x1D;
// The home row A to L runs 0x1E to 0x26.
constexpr int DIK_A = 0x1E;
constexpr int DIK_SEMICOLON = 0x27;
constexpr int DIK_APOSTROPHE = 0x28;
constexpr int DIK_GRAVE = 0x29;
constexpr int DIK_LSHIFT = 0x2A;
constexpr int DIK_BACKSLASH = 0x2B;
// The bottom row Z to M runs 0x2C to 0x32.
constexpr int DIK_Z = 0x2C;
constexpr int DIK_COMMA = 0x33;
constexpr int DIK_PERIOD = 0x34;
constexpr int DIK_SLASH = 0x35;
constexpr int DIK_RSHIFT = 0x36;
constexpr int DIK_MULTIPLY = 0x37;
constexpr int DIK_LMENU = 0x38;
constexpr int DIK_SPACE = 0x39;
constexpr int DIK_CAPITAL = 0x3A;
// F10 is DIK_F1 + 9 = 0x44; F11 and F12 sit apart at 0x57 and 0x58.
constexpr int DIK_F1 = 0x3B;  // DIK_F1 ... DIK_F10 are consecutive
constexpr int DIK_NUMLOCK = 0x45;
constexpr int DIK_SCROLL = 0x46;
// The numeric pad's own codes; the navigation block below reuses them plus 0x80.
constexpr int DIK_NUMPAD7 = 0x47;
constexpr int DIK_NUMPAD8 = 0x48;
constexpr int DIK_NUMPAD9 = 0x49;
constexpr int DIK_SUBTRACT = 0x4A;
constexpr int DIK_NUMPAD4 = 0x4B;
constexpr int DIK_NUMPAD5 = 0x4C;
constexpr int DIK_NUMPAD6 = 0x4D;
constexpr int DIK_ADD = 0x4E;
constexpr int DIK_NUMPAD1 = 0x4F;
constexpr int DIK_NUMPAD2 = 0x50;
constexpr int DIK_NUMPAD3 = 0x51;
constexpr int DIK_NUMPAD0 = 0x52;
constexpr int DIK_DECIMAL = 0x53;
constexpr int DIK_F11 = 0x57;
constexpr int DIK_F12 = 0x58;
// Keys of Japanese keyboards.
constexpr int DIK_KANA = 0x70;
constexpr int DIK_CONVERT = 0x79;
constexpr int DIK_NOCONVERT = 0x7B;
constexpr int DIK_YEN = 0x7D;
constexpr int DIK_KANJI = 0x94;
// The pad's Enter is Return's 0x1C plus 0x80.
constexpr int DIK_NUMPADENTER = 0x9C;
// Right Control is left Control's 0x1D plus 0x80; likewise, right Alt is 0x38 plus 0x80.
constexpr int DIK_RCONTROL = 0x9D;
// The pad's divide shares the slash key's 0x35, plus 0x80.
constexpr int DIK_DIVIDE = 0xB5;
constexpr int DIK_SYSRQ = 0xB7;
constexpr int DIK_RMENU = 0xB8;
constexpr int DIK_PAUSE = 0xC5;
constexpr int DIK_HOME = 0xC7;
// Up is the pad's 8 (0x48) plus 0x80; Home, Prior, Left, Right, End, Down, Next, Insert and Delete
// match their pad keys the same way.
constexpr int DIK_UP = 0xC8;
constexpr int DIK_PRIOR = 0xC9;
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_END = 0xCF;
constexpr int DIK_DOWN = 0xD0;
constexpr int DIK_NEXT = 0xD1;
constexpr int DIK_INSERT = 0xD2;
constexpr int DIK_DELETE = 0xD3;
// The Windows keys and the menu key are 0x5B to 0x5D plus 0x80.
constexpr int DIK_LWIN = 0xDB;
constexpr int DIK_RWIN = 0xDC;
constexpr int DIK_APPS = 0xDD;

}  // namespace platform
