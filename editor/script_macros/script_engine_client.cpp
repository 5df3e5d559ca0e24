#include "editor/script_macros/script_engine_client.h"

#include <QJSEngine>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/foundation/text/show_message_box.h"
#include "editor/script_macros/editor_dispatch.h"
#include "editor/script_macros/script_names.h"
#include "editor/script_macros/script_text.h"
#include "editor/view/pane/edit_view.h"
#include "platform/quit_signal.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kMaxBoxText = 1023;

// Makes the object "Editor" and the editor's global names. A method takes at most four
// arguments; an argument left out is undefined, which the dispatch counts as not given (reading
// "arguments" would cost the engine some microseconds a call).
//
// The global names lie on an object put between the global object and its prototype: a name the
// script declares (var, function, let, const, class), assigns or the language has is found first,
// and a method is found at the speed of any global. The spellings are the methods' own names and
// the other ASCII cases of them that the source holds (script_names.h). Editor has them too, and
// answers any other spelling of a method through a proxy behind them; what is no method's name is
// an ordinary object's (toString...), so that the engine can name Editor in its own messages.
constexpr char16_t kEditorMaker[] = uR"((function (bridge, spellings, global) {
  var call = bridge.Call;
  var lookup = bridge.Lookup;
  var made = [];
  function method(index) {
    return made[index] || (made[index] = function (a, b, c, d) { return call(index, a, b, c, d); });
  }
  var names = Object.create(Object.getPrototypeOf(global));
  var editor = Object.create(new Proxy({}, {
    get: function (target, name, receiver) {
      var index = typeof name === 'string' ? lookup(name) : -1;
      return index < 0 ? Reflect.get(target, name, receiver) : method(index);
    },
    has: function (target, name) { return (typeof name === 'string' && lookup(name) >= 0) || Reflect.has(target, name); }
  }));
  for (var i = 0; i + 1 < spellings.length; i += 2) {
    names[spellings[i]] = method(spellings[i + 1]);
    editor[spellings[i]] = method(spellings[i + 1]);
  }
  Object.setPrototypeOf(global, names);
  return editor;
}))";

// The names the engine knows the two sources by: a line is the script's only in a frame of its own.
const QString kScriptFile = QStringLiteral("tovara-macro");
const QString kEditorFile = QStringLiteral("tovara-editor");

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToSjis(const QString& text) {
  return Utf16ToSjis({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())});
}

// Watches for a quit signal while the script runs and interrupts the engine when one comes.
class QuitWatch {
 public:
  explicit QuitWatch(QJSEngine& engine) : m_engine(engine), m_start(platform::QuitSignalCount()) {
    m_thread = std::thread([this] { Watch(); });
  }
  ~QuitWatch() {
    {
      std::lock_guard lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  QuitWatch(const QuitWatch&) = delete;
  QuitWatch& operator=(const QuitWatch&) = delete;

  bool Fired() const { return m_fired.load(); }

 private:
  void Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
      if (platform::QuitSignalCount() != m_start) {
        m_fired.store(true);
        m_engine.setInterrupted(true);
        return;
      }
    }
  }

  QJSEngine& m_engine;
  const unsigned m_start;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_done = false;
  std::atomic<bool> m_fired{false};
  std::thread m_thread;
};

// The line of the innermost frame of the script's own source in the engine's stack trace (frames
// read "function:line:column:file"); 0 when none is the script's.
int ScriptLine(const QStringList& trace) {
  for (const QString& frame : trace) {
    if (frame.section(QLatin1Char(':'), 3).endsWith(kScriptFile)) return frame.section(QLatin1Char(':'), 1, 1).toInt();
  }
  return 0;
}

void ReportThrown(CEditView* pane, const QJSValue& thrown, const QStringList& trace) {
  QString name = QStringLiteral("Error");
  QString message = thrown.toString();
  if (thrown.isError()) {
    name = thrown.property(QStringLiteral("name")).toString();
    message = thrown.property(QStringLiteral("message")).toString();
  }
  // The line is the script's innermost one: an error the editor's methods throw arises in the
  // object's own source, and a thrown plain value carries no line at all.
  const int line = ScriptLine(trace);
  const QString text = line > 0 ? QStringLiteral("[Line %1] %2").arg(line).arg(message) : message;
  ReportScriptError(pane, ToSjis(text), ToSjis(name));
}

}  // namespace

void ReportScriptError(CEditView* pane, std::string_view message, std::string_view source) {
  const std::string text(message.substr(0, platform::SjisWholePrefix(message, kMaxBoxText)));
  const std::string title(source.substr(0, platform::SjisWholePrefix(source, kMaxBoxText)));
  ShowMessageBox(pane ? pane->m_hWnd : nullptr, MB_OK | MB_ICONSTOP, title.c_str(), "%s", text.c_str());
}

bool CScriptEngineClient::Run(std::u16string_view source) {
  QJSEngine engine;
  CEditorDispatch dispatch(engine, m_pane);
  QJSEngine::setObjectOwnership(&dispatch, QJSEngine::CppOwnership);
  QJSValue global = engine.globalObject();
  const QJSValue maker = engine.evaluate(ToQString(kEditorMaker), kEditorFile);
  const std::vector<MethodSpelling> spellings = MethodSpellings(source);
  QJSValue pairs = engine.newArray(static_cast<uint>(spellings.size() * 2));
  for (size_t i = 0; i < spellings.size(); ++i) {
    pairs.setProperty(static_cast<quint32>(2 * i), ToQString(spellings[i].spelling));
    pairs.setProperty(static_cast<quint32>(2 * i + 1), spellings[i].method);
  }
  global.setProperty(QStringLiteral("Editor"), maker.call({engine.newQObject(&dispatch), pairs, global}));

  const QString program = ToQString(source);
  QStringList trace;
  QJSValue result;
  bool interrupted = false;
  {
    QuitWatch watch(engine);
    result = engine.evaluate(program, kScriptFile, 1, &trace);
    interrupted = watch.Fired();
  }
  if (interrupted) return false;
  // Whatever was thrown, an error object or a plain value, leaves a stack trace; a script whose
  // last value is an error object merely ends with it.
  if (!trace.isEmpty()) {
    ReportThrown(m_pane, result, trace);
    return false;
  }
  return true;
}
