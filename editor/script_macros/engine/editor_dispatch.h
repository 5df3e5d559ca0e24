// The object "Editor" that a script sees, as the engine calls it: a method's name becomes its
// index, and a call goes to the editor through the host table (script_module_abi.h), which runs a
// command or evaluates a function; a function's failure becomes a script error.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

#include "editor/script_macros/script_module_abi.h"

class QJSEngine;

class CEditorDispatch : public QObject {
  Q_OBJECT

 public:
  // Serves the script run by the engine for the host.
  CEditorDispatch(QJSEngine& engine, const TovaraScriptHost& host);

  // What the script's "Editor" calls.
  Q_INVOKABLE int Lookup(const QString& name) const;
  // A method's call with the script's first four arguments; the count is up to the last one that
  // is not undefined.
  Q_INVOKABLE QJSValue Call(int method, const QJSValue& a0, const QJSValue& a1, const QJSValue& a2,
                            const QJSValue& a3);

 private:
  QJSEngine& m_engine;
  const TovaraScriptHost& m_host;
};
