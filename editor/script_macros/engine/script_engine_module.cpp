// The script engine module: one run of a JavaScript macro for the editor (script_module_abi.h).
#include <QJSEngine>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>

#include "editor/script_macros/engine/editor_dispatch.h"
#include "editor/script_macros/script_module_abi.h"

#define TOVARA_EXPORT __attribute__((visibility("default")))

namespace {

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

// Watches for the host's stop request while the script runs and interrupts the engine when one
// comes: a script that never ends calls nothing that could notice it.
class StopWatch {
 public:
  explicit StopWatch(QJSEngine& engine, const TovaraScriptHost& host) : m_engine(engine), m_host(host) {
    m_thread = std::thread([this] { Watch(); });
  }
  ~StopWatch() {
    {
      std::lock_guard lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;

  bool Fired() const { return m_fired.load(); }

 private:
  void Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
      if (m_host.stopRequested(m_host.context) != 0) {
        m_fired.store(true);
        m_engine.setInterrupted(true);
        return;
      }
    }
  }

  QJSEngine& m_engine;
  const TovaraScriptHost& m_host;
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

void ReportThrown(const TovaraScriptHost& host, const QJSValue& thrown, const QStringList& trace) {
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
  host.report(host.context, reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()),
              reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
}

bool Run(const TovaraScriptHost& host, std::u16string_view source) {
  QJSEngine engine;
  CEditorDispatch dispatch(engine, host);
  QJSEngine::setObjectOwnership(&dispatch, QJSEngine::CppOwnership);
  QJSValue global = engine.globalObject();
  const QJSValue maker = engine.evaluate(ToQString(kEditorMaker), kEditorFile);
  QJSValue pairs = engine.newArray(static_cast<uint>(host.spellingCount * 2));
  for (size_t i = 0; i < host.spellingCount; ++i) {
    const TovaraScriptSpelling& spelling = host.spellings[i];
    pairs.setProperty(static_cast<quint32>(2 * i), ToQString({spelling.text, spelling.length}));
    pairs.setProperty(static_cast<quint32>(2 * i + 1), spelling.method);
  }
  global.setProperty(QStringLiteral("Editor"), maker.call({engine.newQObject(&dispatch), pairs, global}));

  const QString program = ToQString(source);
  QStringList trace;
  QJSValue result;
  bool interrupted = false;
  {
    StopWatch watch(engine, host);
    result = engine.evaluate(program, kScriptFile, 1, &trace);
    interrupted = watch.Fired();
  }
  if (interrupted) return false;
  // Whatever was thrown, an error object or a plain value, leaves a stack trace; a script whose
  // last value is an error object merely ends with it.
  if (!trace.isEmpty()) {
    ReportThrown(host, result, trace);
    return false;
  }
  return true;
}

}  // namespace

extern "C" TOVARA_EXPORT int32_t TovaraRunScript(const TovaraScriptHost* host, const char16_t* source,
                                                 size_t length) {
  if (!host || host->version != kScriptModuleVersion) return -1;
  // Nothing may unwind into the editor: a failure of the engine itself ends the run as a failed one.
  try {
    return Run(*host, {source, length}) ? 1 : 0;
  } catch (...) {
    static constexpr char16_t kFailed[] = u"実行に失敗しました";
    static constexpr char16_t kHost[] = u"WSH";
    host->report(host->context, kFailed, std::size(kFailed) - 1, kHost, std::size(kHost) - 1);
    return 0;
  }
}
