#pragma once
// What a language button of the menu's language panel does: remembers that the panel has been
// seen, makes the language current and opens the menu again in it.

void choose_language(int index);
