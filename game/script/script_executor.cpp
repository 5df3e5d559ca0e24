#include "game/script/script_executor.h"

#include <array>

#include "game/script/engine_state.h"
#include "game/script/script_control_flow.h"
#include "game/script/script_error.h"
#include "game/script/script_lexer.h"
#include "game/script/script_text.h"
#include "game/script/script_tokens.h"
#include "platform/core/clock.h"
#include "platform/text/sjis_literal.h"

namespace {

int32_t waitResumeToken = kTokenEnd;

// The WAIT countdown: the first decrement falls in the frame of the WAIT itself.
ScriptFlow RunWaitCountdown() {
  int32_t& count = EngineState.presentation.waitCount;
  if (count > 0) --count;
  if (count > 0) return ScriptFlow::kYield;
  ScriptLexer.token = waitResumeToken;
  return ScriptFlow::kNext;
}

constexpr size_t kHandlerCount = kLastStatementToken - kFirstStatementToken + 1;
using HandlerTable = std::array<ScriptHandler, kHandlerCount>;

constexpr size_t Slot(int32_t token) { return static_cast<size_t>(token - kFirstStatementToken); }

constexpr HandlerTable ControlHandlers() {
  HandlerTable table{};
  table[Slot(kTokenIdentifier)] = RunAssignment;
  table[Slot(kTokenIf)] = RunIf;
  table[Slot(kTokenGoto)] = RunGoto;
  table[Slot(kTokenGosub)] = RunGosub;
  table[Slot(kTokenReturn)] = RunReturn;
  table[Slot(kTokenLabel)] = RunLabel;
  table[Slot(kTokenMacro)] = RunMacroDefinition;
  table[Slot(kTokenMacroCall)] = RunMacroCall;
  table[Slot(kTokenEndMacro)] = RunEndMacro;
  table[Slot(kTokenFor)] = RunFor;
  table[Slot(kTokenNext)] = RunNext;
  table[Slot(kTokenEndStatement)] = RunEnd;
  table[Slot(kTokenQuit)] = RunQuit;
  table[Slot(kTokenWaitCountdown)] = RunWaitCountdown;
  return table;
}

constexpr HandlerTable kControlHandlers = ControlHandlers();
HandlerTable handlerTable = kControlHandlers;
ScriptHost scriptHost;
bool scriptRunning = false;
int32_t openThenLevels = 0;
int32_t statementLine = 0;
DispatchObserver dispatchObserver = nullptr;

bool InTable(int32_t token) { return token >= kFirstStatementToken && token <= kLastStatementToken; }

// Keywords that are parts of statements, not statements: where a statement should begin they are
// skipped without a word, like any stray token.
bool IsQuietlySkipped(int32_t token) {
  switch (token) {
    case kTokenNumber:
    case kTokenString:
    case kTokenThen:
    case kTokenAnd:
    case kTokenOr:
    case kTokenNot:
    case kTokenMod:
    case kTokenTo:
    case kTokenStep:
    case kTokenInt:
    case kTokenLoopMotion:
    case kTokenCheckCg:
    case kTokenCheckScene:
    case kTokenInputWait:
      return true;
    default:
      return !InTable(token);
  }
}

// A statement whose handler is missing: reported once, and its arguments up to the end of the
// statement are passed over, so that they are not taken for statements of their own.
void SkipUnhandledStatement() {
  ScriptError("この命令は使えません"_sj);
  SkipToStatementEnd();
}

// What ends a run that never waits, asked after each statement that jumped back. The clock is read
// there when a command has run since the last reading (a picture decoded or a file looked for may
// take longer than a frame, so one turn of a loop is enough to spend it), and otherwise after every
// few thousand tokens: the interpreter's own statements cost next to nothing, and a reading costs
// as much as several of them.
class RunBounds {
 public:
  explicit RunBounds(uint32_t timeMs)
      : m_limit(timeMs), m_tokensBefore(ScriptLexer.tokensRead), m_tokensAtReading(m_tokensBefore) {
    if (m_limit != 0) m_start = platform::NowMs();
  }

  void CountDispatch(bool command) {
    ++m_dispatched;
    if (command) m_commandSinceReading = true;
  }

  bool Reached() {
    if (m_dispatched >= kMaxDispatchesPerFrame) return true;
    if (ScriptLexer.tokensRead - m_tokensBefore >= kMaxTokensPerFrame) return true;
    if (m_limit == 0) return false;
    if (!m_commandSinceReading && ScriptLexer.tokensRead - m_tokensAtReading < kTokensBetweenClockReadings) {
      return false;
    }
    m_commandSinceReading = false;
    m_tokensAtReading = ScriptLexer.tokensRead;
    return platform::NowMs() - m_start >= m_limit;
  }

 private:
  static constexpr uint64_t kTokensBetweenClockReadings = 4096;

  uint32_t m_limit;
  uint32_t m_start = 0;
  uint64_t m_tokensBefore;
  uint64_t m_tokensAtReading;
  bool m_commandSinceReading = false;
  int m_dispatched = 0;
};

// The open THEN levels belong to one run; a run started while another is under way (a frame drawn
// from inside a command) keeps its own.
class RunScope {
 public:
  RunScope() : m_saved(openThenLevels), m_savedLine(statementLine) { openThenLevels = 0; }
  ~RunScope() {
    openThenLevels = m_saved;
    statementLine = m_savedLine;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  int32_t m_saved;
  int32_t m_savedLine;
};

}  // namespace

void SetScriptHandler(int32_t token, ScriptHandler handler) {
  if (InTable(token)) handlerTable[Slot(token)] = handler;
}

ScriptHandler GetScriptHandler(int32_t token) { return InTable(token) ? handlerTable[Slot(token)] : nullptr; }

int32_t DispatchedStatementLine() { return statementLine; }

bool IsScriptRunning() { return scriptRunning; }
void SetScriptRunning(bool running) { scriptRunning = running; }

void SetScriptHost(const ScriptHost& host) { scriptHost = host; }
bool SystemScreenOpen() { return scriptHost.systemScreenOpen && scriptHost.systemScreenOpen(); }
const ScriptHost& GetScriptHost() { return scriptHost; }

void OpenThenLevel() { ++openThenLevels; }

bool CloseThenLevel() {
  if (openThenLevels <= 0) return false;
  --openThenLevels;
  return true;
}

void CloseAllThenLevels() { openThenLevels = 0; }

void SkipToStatementEnd() {
  do {
    GetToken();
  } while (ScriptLexer.token != kTokenLineFeed && ScriptLexer.token != ':' && ScriptLexer.token != kTokenEnd);
}

void SetDispatchObserver(DispatchObserver observer) { dispatchObserver = observer; }

void BeginWait(int32_t frames) {
  EngineState.presentation.waitCount = frames;
  waitResumeToken = GetToken();
  ScriptLexer.token = kTokenWaitCountdown;
}

bool StepScript(uint32_t timeMs) {
  if (ScriptLexer.token == kTokenEnd) GetToken();
  return ExecuteScript(timeMs);
}

bool ExecuteScript(uint32_t timeMs) {
  RunScope scope;
  RunBounds bounds(timeMs);
  for (;;) {
    if (!EngineState.interpreter.runThrough && SystemScreenOpen()) return true;
    const int32_t token = ScriptLexer.token;
    if (token == kTokenEnd && ScriptLexer.current == '\0') {
      // The end of the text: nothing more can run. The script stops; the game goes on drawing.
      scriptRunning = false;
      return true;
    }
    if (ScriptHandler handler = GetScriptHandler(token)) {
      bounds.CountDispatch(handler != kControlHandlers[Slot(token)]);
      statementLine = static_cast<int32_t>(ScriptText.LineFeedsBefore(ScriptLexer.tokenStart)) + 1;
      if (dispatchObserver) dispatchObserver(token);
      const uint64_t jumpsBefore = ScriptLexer.jumpsBack;
      const uint64_t readBefore = ScriptLexer.tokensRead;
      const ScriptFlow flow = handler();
      statementLine = 0;
      if (flow == ScriptFlow::kYield) return true;
      // A statement that read nothing and left itself current would be dispatched again and again:
      // it counts as a jump back.
      const bool stayed = ScriptLexer.tokensRead == readBefore && ScriptLexer.token == token;
      if ((ScriptLexer.jumpsBack != jumpsBefore || stayed) && bounds.Reached()) return true;
    } else if (IsQuietlySkipped(token)) {
      bounds.CountDispatch(false);
      GetToken();
    } else {
      bounds.CountDispatch(false);
      SkipUnhandledStatement();
    }
  }
}
