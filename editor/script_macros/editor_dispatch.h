// The object "Editor" that a script sees: one method per editor command and function, named as
// in the command tables without "S_" and matched without regard to ASCII case. A command's
// arguments become texts for the command executor; a function goes to the function evaluator and
// its answer comes back as a number or a string, its failure as a script error.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

#include <span>
#include <string_view>

class CEditView;
class QJSEngine;

class CEditorDispatch : public QObject {
  Q_OBJECT

 public:
  struct Method {
    int id;
    const char* name;  // the macro name, without "S_"
    bool function;     // a function row (else a command row)
  };

  // Serves the script run by the engine on the pane.
  CEditorDispatch(QJSEngine& engine, CEditView* pane);

  // The methods in order: every command row, then every function row.
  static std::span<const Method> Methods();
  // The first method whose name equals the given one without regard to ASCII case; -1 when none.
  static int FindMethod(std::u16string_view name);

  // What the script's "Editor" calls.
  Q_INVOKABLE int Lookup(const QString& name) const;
  // A method's call with the script's first four arguments; the count is up to the last one that
  // is not undefined.
  Q_INVOKABLE QJSValue Call(int method, const QJSValue& a0, const QJSValue& a1, const QJSValue& a2,
                            const QJSValue& a3);

 private:
  QJSValue CallFunction(const Method& method, int argc, const QJSValue* args);
  void CallCommand(const Method& method, int argc, const QJSValue* args);

  QJSEngine& m_engine;
  CEditView* m_pane;
};
