/*
 * Installs the toolkit's Japanese translation into the application object, at most once for each
 * such object.
 */
#include "platform/window/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "platform/window/gui_app.h"

namespace platform {

bool UseToolkitTranslation(TranslationWhen when) {
  // Owned by the application object: a later one (tests make several) loads it again.
  static QPointer<QTranslator> installed;
  if (!IsGuiThread()) return false;
  if (installed) return true;
  if (when == TranslationWhen::kUnderJapaneseLocale && QLocale::system().language() != QLocale::Japanese) return false;
  // Parented to the application, the translator is deleted with it. After a failed load it is
  // deleted at once, so nothing stays half-installed.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace platform
