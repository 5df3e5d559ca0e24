/*
 * Both functions scan script text without running it and stop at the first statement that waits: a
 * message line, WAIT, GETSELECT, GETBUTTON, QUIT or END. PicturesBeforeFirstWait returns, in
 * script order and at most `limit` of them, the distinct picture names found before that point.
 * MusicBeforeFirstWait returns the name from the first BGM with a non-empty name, or an empty
 * string. Neither looks inside macro bodies or comments, and both split a line at colons that lie
 * outside quotes.
 */
#include "game/script/script_first_pictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"

namespace {

// `limit` caps how many names come back; `pictures` is the expected list in the order the names
// first appear.
struct Case {
  const char* name;
  std::string script;
  size_t limit;
  std::vector<std::string> pictures;
};

// The FLASH body and the comment both name pictures that must not be listed. GETBUTTON waits, so
// story.png is never reached. SETBUTTON adds two names, on then off, which gives three in all
// under a limit of 16.
const std::string kTitle = std::string(
    "MACRO FLASH\r\n"
    "PICTURE 9, \"cg\\flash.png\"\r\n"
    "WAIT 2\r\n"
    "ENDMACRO\r\n"
    "# \"cg\\comment.png\" is only talked about\r\n"
    "LABEL title\r\n"
    "PICTURE 0, \"cg\\title.png\"\r\n"
    "BGM \"bgm\\title.ogg\"\r\n"
    "SETBUTTON 0, 520, 250, 0, \"cg\\start_on.png\", \"cg\\start.png\"\r\n"
    "GETBUTTON T\r\n"
    "PICTURE 0, \"cg\\story.png\"\r\n");

// In the filter case .jpg, .wav, a name starting with '!' and the empty name are dropped, and the
// upper-case B.BMP is kept. In the double-byte case each trail byte of the name is 0x5C, so the
// scan must step over trail bytes rather than test them alone.
const Case kCases[] = {
    {"the title screen up to its wait, macro bodies and comments passed over", kTitle, 16,
     {"cg\\title.png", "cg\\start_on.png", "cg\\start.png"}},
    {"the limit", kTitle, 2, {"cg\\title.png", "cg\\start_on.png"}},
    {"a message line waits", "PICTURE 0, \"a.png\"\n" + std::string("朝の丘。"_sj) + "\nPICTURE 0, \"b.png\"\n", 16,
     {"a.png"}},
    {"a message that starts with a tag waits", "PICTURE 0, \"a.png\"\n<v001>text\nPICTURE 0, \"b.png\"\n", 16,
     {"a.png"}},
    {"WAIT waits, whatever its case",
     "PICTURE 0, \"a.png\"\n  wait 10\nPICTURE 0, \"b.png\"\n", 16, {"a.png"}},
    {"GETSELECT waits", "PICTURE 0, \"a.png\"\nGETSELECT S\nPICTURE 0, \"b.png\"\n", 16, {"a.png"}},
    {"QUIT waits", "PICTURE 0, \"a.png\"\nQUIT\nPICTURE 0, \"b.png\"\n", 16, {"a.png"}},
    {"END waits but ENDMACRO outside a macro does not", "ENDMACRO\nPICTURE 0, \"a.png\"\nEND\nPICTURE 0, \"b.png\"\n",
     16, {"a.png"}},
    {"statements parted by a colon, up to the one that waits",
     "BLACKIN: PICTURE 0, \"a.png\": WAIT 10: PICTURE 1, \"b.png\"\nPICTURE 2, \"c.png\"\n", 16, {"a.png"}},
    {"a colon inside a name parts nothing", "PICTURE 0, \"a:WAIT.png\"\nPICTURE 1, \"b.png\"\n", 16,
     {"a:WAIT.png", "b.png"}},
    {"a comment after the statement", "PICTURE 0, \"a.png\" # \"b.png\"\n", 16, {"a.png"}},
    {"a picture named twice is listed once", "PICTURE 0, \"a.png\"\nPICTURE 1, \"a.png\"\n", 16, {"a.png"}},
    {"only pictures the program decodes itself",
     "PICTURE 0, \"a.jpg\"\nSE 1, \"a.wav\"\nPICTURE 0, \"B.BMP\"\nPICTURE 1, \"c.tga\"\nPICTURE 2, \"d.bma\"\n"
     "PICTURE 3, \"!memory.png\"\nPICTURE 4, \"\"\n",
     16, {"B.BMP", "c.tga", "d.bma"}},
    {"a double-byte name whose trail byte is a backslash or a quote-free byte is kept whole",
     "PICTURE 0, \"" + std::string("表\\ソ.png"_sj) + "\"\n", 16, {std::string("表\\ソ.png"_sj)}},
    {"an unclosed name is no picture", "PICTURE 0, \"a.png\nPICTURE 1, \"b.png\"\n", 16, {"b.png"}},
    {"a macro never closed hides the rest", "MACRO M\nPICTURE 0, \"a.png\"\n", 16, {}},
    {"an empty script", "", 16, {}},
};

// SCOPED_TRACE attaches each case's name to any failure inside the loop.
TEST(ScriptFirstPicturesTest, ListsThePicturesBeforeTheFirstWait) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesBeforeFirstWait(c.script, c.limit), c.pictures);
  }
}

// BGM is matched in any case and after a colon. VOICE and SE never count, and an empty name is
// passed over for the next BGM.
TEST(ScriptFirstPicturesTest, NamesTheMusicOfTheFirstBgmBeforeTheFirstWait) {
  struct MusicCase {
    const char* name;
    std::string script;
    std::string music;
  };
  const MusicCase cases[] = {
      {"the title screen's music", kTitle, "bgm\\title.ogg"},
      {"the first of two", "BGM \"a.ogg\"\nBGM \"b.ogg\"\nWAIT 1\n", "a.ogg"},
      {"after the first wait is too late", "PICTURE 0, \"a.png\"\nWAIT 1\nBGM \"a.ogg\"\n", ""},
      {"after a colon, whatever its case", "BLACKIN 8:  bgm \"a.ogg\"\n", "a.ogg"},
      {"a voice or an effect is no music", "VOICE \"v.ogg\"\nSE 1, \"s.wav\": BGM \"m.ogg\"\n", "m.ogg"},
      {"a macro's music plays only where it is called", "MACRO M\nBGM \"a.ogg\"\nENDMACRO\nWAIT 1\n", ""},
      {"an empty name", "BGM \"\"\nBGM \"a.ogg\"\n", "a.ogg"},
      {"none", "PICTURE 0, \"a.png\"\n", ""},
  };
  // An empty expected string means no BGM was found before the first wait.
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MusicBeforeFirstWait(c.script), c.music);
  }
}

}  // namespace
