#pragma once
// The language panel and the language button: both change the platform's language and build a
// scene again, so every text on it comes up in the new language.

#include "engine/core/component.h"

// Works with the panel slide (Anim) on its own object.
class LanguageSetings : public engine::Component {
public:
    void ShowLangPanel();
    void HideLangPanel();
    // Sets the language, then loads the active scene again.
    void ChangeLang(int index);
};

// Marks the first language choice as made, sets the language and opens "start".
class BtnChangeLang : public engine::Component {
public:
    void SetLang(int index);
};
