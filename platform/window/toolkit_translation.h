// The toolkit's own texts in Japanese: what its dialogs, edits and views write themselves ("Look in",
// "Font style", "Select Color", "Undo", "Size", "bytes").
//
// Contract:
// - UseToolkitTranslation(when) installs the toolkit's Japanese translation, "qtbase_ja" from the
//   toolkit's translation folder (QLibraryInfo::TranslationsPath), into the application object,
//   once for that object's life: kAlways for an interface that is Japanese whatever the locale (the
//   editor's), kUnderJapaneseLocale only when the user's locale is Japanese.
// - True when the translation is installed (now or before); false without an application object,
//   off the GUI thread, for kUnderJapaneseLocale under another locale, and when the file is not
//   there (the toolkit then goes on in English).
// - The file is read when first asked for, not at start: a program that shows none of the toolkit's
//   own texts never reads it.
#pragma once

namespace platform {

enum class TranslationWhen { kAlways, kUnderJapaneseLocale };

bool UseToolkitTranslation(TranslationWhen when);

}  // namespace platform
