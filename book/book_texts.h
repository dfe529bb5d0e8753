#pragma once
// The storybook's own screen texts. A key is looked up in the language files first (the game's,
// then the platform's); the storybook ships its texts in content/books/texts.json (by language
// code, English for a language it lacks), so its screens read well whatever those files hold.

#include <string>

// The unshaped text of `key` in the current language; `key` itself when nothing holds it.
std::string book_text(const std::string& key);
