#include "editor/view/tools/command_output_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

struct Pieces {
  std::vector<std::string> list;
  std::string Joined() const {
    std::string all;
    for (const std::string& p : list) all += p;
    return all;
  }
};

CCommandOutputStream::Sink Into(Pieces& pieces) {
  return [&pieces](std::string_view piece) { pieces.list.emplace_back(piece); };
}

// Every piece is whole characters, fits the output window's send and never ends between CR and LF.
void ExpectSoundPieces(const Pieces& pieces) {
  for (size_t i = 0; i < pieces.list.size(); ++i) {
    const std::string& p = pieces.list[i];
    SCOPED_TRACE(i);
    EXPECT_FALSE(p.empty());
    EXPECT_LE(p.size(), CCommandOutputStream::kMostPieceBytes);
    EXPECT_EQ(WholeCharsPrefixLength(p.data(), static_cast<int>(p.size()), static_cast<int>(p.size())),
              static_cast<int>(p.size()));
    const auto* u = reinterpret_cast<const unsigned char*>(p.data());
    int at = 0;
    int last = 0;
    while (at < static_cast<int>(p.size())) {
      last = at;
      at += SjisCharSize(u, static_cast<int>(p.size()), at);
    }
    EXPECT_FALSE(last == static_cast<int>(p.size()) - 1 && IsSjisLeadByte(u[last])) << "a lead byte cut from its trail";
    if (i + 1 < pieces.list.size()) {
      EXPECT_FALSE(p.back() == '\r' && pieces.list[i + 1].front() == '\n') << "CR LF split";
    }
  }
}

void FeedInReads(CCommandOutputStream& stream, const std::string& bytes, size_t read) {
  for (size_t at = 0; at < bytes.size(); at += read) stream.Feed(std::string_view(bytes).substr(at, read));
}

// "日本語" and a half-width "ｱ" in each code the detection tells apart.
const std::string kSjisText = "\x93\xFA\x96\x7B\x8C\xEA\xB1";
struct CodeCase {
  const char* name;
  std::string bytes;
  int code;
};
const CodeCase kCodes[] = {
    {"ShiftJis", kSjisText, kCodeSjis},
    {"Euc", "\xC6\xFC\xCB\xDC\xB8\xEC\x8E\xB1", kCodeEuc},
    {"Utf8", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xEF\xBD\xB1", kCodeUtf8},
    {"Jis", "\x1B$B\x46\x7C\x4B\x5C\x38\x6C\x1B(I\x31\x1B(B", kCodeJis},
};

class CodeTable : public testing::TestWithParam<CodeCase> {};

// The text repeated over many reads, with a character across every read's end and CR LF pairs
// across some: the same Shift-JIS arrives whatever the code and however the reads fall.
TEST_P(CodeTable, ArrivesAsTheSameShiftJisInWholePieces) {
  const CodeCase& c = GetParam();
  std::string input = "ascii first\r\n";
  std::string expected = input;
  for (int i = 0; i < 400; ++i) {
    input += c.bytes + (i % 3 == 0 ? "\r\n" : "x");
    expected += kSjisText + (i % 3 == 0 ? "\r\n" : "x");
  }
  for (const size_t read : {size_t{1}, size_t{7}, size_t{1022}}) {
    SCOPED_TRACE(read);
    Pieces pieces;
    CCommandOutputStream stream(Into(pieces));
    FeedInReads(stream, input, read);
    stream.Finish();
    EXPECT_EQ(stream.Code(), c.code);
    EXPECT_EQ(pieces.Joined(), expected);
    EXPECT_EQ(pieces.Joined().find("\x81\xAC"), std::string::npos) << "no geta mark";
    ExpectSoundPieces(pieces);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeTable, testing::ValuesIn(kCodes),
                         [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// Output whose code is known, with the characters a read may cut in the middle of: the same text
// arrives whatever the reads were, its conversion's state carried from one read to the next.
struct KnownCodeCase {
  const char* name;
  int code;
  std::string bytes;
};

void PrintTo(const KnownCodeCase& c, std::ostream* os) { *os << c.name; }

class KnownCodeReadsTable : public testing::TestWithParam<KnownCodeCase> {};

TEST_P(KnownCodeReadsTable, GiveTheSameTextWhateverTheReads) {
  const KnownCodeCase& c = GetParam();
  Pieces whole;
  CCommandOutputStream once(Into(whole), c.code);
  once.Feed(c.bytes);
  once.Finish();
  for (size_t read = 1; read <= 16; ++read) {
    SCOPED_TRACE(read);
    Pieces pieces;
    CCommandOutputStream stream(Into(pieces), c.code);
    FeedInReads(stream, c.bytes, read);
    stream.Finish();
    EXPECT_EQ(pieces.Joined(), whole.Joined());
    ExpectSoundPieces(pieces);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownCodeReadsTable,
    testing::Values(
        // Three-byte forms: a user-defined character, one CP932 lacks, and 0x8F before bytes that
        // make none (0x8F alone, then the rest).
        KnownCodeCase{"EucThreeByteForms", kCodeEuc,
                      "a\x8F\xF5\xA1\xC6\xFC\x8F\xB0\xA1"
                      "b\x8F\xA1\x41\x8F\x41\xA4\xA2\x8F\xFE\xFE\r\n"},
        KnownCodeCase{"EucHalfWidthAndLoneBytes", kCodeEuc, "\x8E\xB1\xA4\x41\x8E\x8E\xA4\xA2\xFF\xA4"},
        // Kanji runs holding bytes they do not pair: the pairs go on from the byte after.
        KnownCodeCase{"JisLineEndsInAKanjiRun", kCodeJis, "\x1B$B4A\r\n;z4A\n;z\r4A\x1B(Bok\r\n"},
        KnownCodeCase{"JisOtherUnpairedBytes", kCodeJis,
                      "\x1B$B4A\t;z\x7F"
                      "4A\x01;z\xA4"
                      "4A;\x1B(J!\x1B(I12\x1B$@0!\x1B!0!\x1B(B"},
        KnownCodeCase{"JisRunLeftOpen", kCodeJis, "x\x1B$B4A;z\n4"},
        KnownCodeCase{"Utf8CutSequences", kCodeUtf8,
                      "\xE6\x97\xA5\xF0\x9F\x98\x80\xC3\xA9\xE3\x81\x41\xC3\r\n\xEF\xBD\xB1"}),
    [](const testing::TestParamInfo<KnownCodeCase>& info) { return std::string(info.param.name); });

TEST(CommandOutputStream, AsciiGoesOutAtOnceButACrWaitsForItsLf) {
  Pieces pieces;
  CCommandOutputStream stream(Into(pieces));
  stream.Feed("line one\r");
  EXPECT_EQ(pieces.Joined(), "line one");
  stream.Feed("\nline two");
  EXPECT_EQ(pieces.Joined(), "line one\r\nline two");
  EXPECT_EQ(stream.Code(), -1);
  stream.Finish();
  EXPECT_EQ(pieces.Joined(), "line one\r\nline two");
}

TEST(CommandOutputStream, HeldOutputDecidesAtAPauseOrAtTheLimit) {
  Pieces pieces;
  CCommandOutputStream stream(Into(pieces));
  stream.Feed("before ");
  stream.Feed("\xE6\x97\xA5");
  EXPECT_EQ(pieces.Joined(), "before ") << "the first byte above 0x7F holds what follows";
  stream.Pause();
  EXPECT_EQ(stream.Code(), kCodeUtf8);
  EXPECT_EQ(pieces.Joined(), "before \x93\xFA");

  Pieces big;
  CCommandOutputStream limited(Into(big));
  std::string euc;
  // "にほんご"
  while (euc.size() < CCommandOutputStream::kDetectBytes) euc += "\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4";
  limited.Feed(euc);
  EXPECT_EQ(limited.Code(), kCodeEuc) << "decided at the limit, before any pause";
  EXPECT_FALSE(big.list.empty());
}

TEST(CommandOutputStream, LongLinesAreCutIntoWindowSizedPiecesNeverBetweenCrAndLf) {
  Pieces pieces;
  CCommandOutputStream stream(Into(pieces));
  // A CR LF that would straddle the 1023-byte cut.
  std::string text(1022, 'a');
  text += "\r\n";
  text += std::string(3000, 'b');
  stream.Feed(text);
  stream.Finish();
  EXPECT_EQ(pieces.Joined(), text);
  ASSERT_GE(pieces.list.size(), 2u);
  EXPECT_EQ(pieces.list[0], std::string(1022, 'a'));
  ExpectSoundPieces(pieces);
}

}  // namespace
