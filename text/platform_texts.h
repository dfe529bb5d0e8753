#pragma once
// Components that connect a screen's texts to the platform's language files: a text that
// translates itself, a font setter and a text that shapes itself. They act once, when created or
// started; a language change reaches them because the changer reloads the scene.

#include <string>

#include "engine/core/component.h"

// Looks its key up in the language files and shows the text, shaped for the current language.
class TextTranslator : public engine::Component {
public:
    // The key; empty: the label's own text is the key.
    std::string CurrentText;
    // Look in the platform's table before the game's.
    bool checkZomiqLangFirst = false;

    // The Arabic-script font for Persian and Arabic, the Latin font for every other choice.
    void FixFont();

protected:
    void start() override;
};

// Sets the label's font to the facade's choice for the current language, if it has one.
class FontSetter : public engine::Component {
protected:
    void start() override;
};

// Shapes the label's own text as Persian (width 100), whatever the language.
class FixText : public engine::Component {
protected:
    void awake() override;
};
