/*
 * Forwards a script's Editor calls to the host's function table, passing the host context on every
 * call. Lookup hands the name's UTF-16 units to the host. Call checks the index against the host's
 * method count and packs up to four arguments. It then turns the host's answer into a number, a
 * string, a thrown GenericError or undefined.
 */
#include "editor/script_macros/engine/editor_dispatch.h"

#include <QJSEngine>

namespace {

constexpr int kMaxArgs = 4;

QString FromUtf16(const char16_t* text, size_t length) {
  return QString::fromUtf16(text, static_cast<qsizetype>(length));
}

// An argument for the host: its type, and its text while the caller holds the string.
TovaraScriptValue Argument(const QJSValue& value, QString& text) {
  // Number, bool and string arguments also carry their script text. That pointer points into text,
  // so the caller's QString must outlive the host call. Any other value goes as kScriptOther with
  // no text.
  TovaraScriptValue argument{kScriptOther, 0, nullptr, 0};
  if (value.isNumber()) {
    argument.type = kScriptNumber;
    argument.number = value.toNumber();
  } else if (value.isBool()) {
    argument.type = kScriptBool;
    argument.number = value.toBool() ? 1 : 0;
  } else if (value.isString()) {
    argument.type = kScriptString;
  } else {
    return argument;
  }
  text = value.toString();
  argument.text = reinterpret_cast<const char16_t*>(text.utf16());
  argument.length = static_cast<size_t>(text.size());
  return argument;
}

}  // namespace

CEditorDispatch::CEditorDispatch(QJSEngine& engine, const TovaraScriptHost& host) : m_engine(engine), m_host(host) {}

int CEditorDispatch::Lookup(const QString& name) const {
  return m_host.lookup(m_host.context, reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
}

QJSValue CEditorDispatch::Call(int method, const QJSValue& a0, const QJSValue& a1, const QJSValue& a2,
                               const QJSValue& a3) {
  if (method < 0 || method >= m_host.methodCount) {
    m_engine.throwError(QJSValue::RangeError, QStringLiteral("no such method"));
    return {};
  }
  const QJSValue args[kMaxArgs] = {a0, a1, a2, a3};
  int argc = kMaxArgs;
  while (argc > 0 && args[argc - 1].isUndefined()) --argc;
  // texts keeps each argument's string alive until host.call has returned.
  QString texts[kMaxArgs];
  TovaraScriptValue values[kMaxArgs] = {};
  for (int i = 0; i < argc; ++i) values[i] = Argument(args[i], texts[i]);
  TovaraScriptResult result{kScriptResultNone, 0, nullptr, 0};
  m_host.call(m_host.context, method, values, argc, &result);
  switch (result.type) {
    case kScriptResultNumber:
      return QJSValue(result.number);
    case kScriptResultText:
      return QJSValue(FromUtf16(result.text, result.length));
    case kScriptResultError:
      m_engine.throwError(QJSValue::GenericError, FromUtf16(result.text, result.length));
      return {};
    default:
      return {};
  }
}
