#pragma once
// The book side's own small label table (six labels in English, Turkish and Persian, chosen by
// the plain preference "Language") and the label components that fill texts from it or from
// texts of their own. Separate from the platform's language files; Persian is shaped with the
// wrapping shaper when a label is put on a text.

#include <array>
#include <string>
#include <vector>

#include "core/process_wide.h"
#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace booklabels {

struct StringEntry {
    std::array<std::string, 3> Values; // English, Turkish, Persian
};

// Owns the table and the language index, and reloads the scene once after the index changes.
class Strings : public engine::Component {
public:
    // 0 English, 1 Turkish, 2 Persian; 2 until a Strings component reads the stored choice.
    static ProcessWide<int> LanguageInd;
    static ProcessWide<bool> DoReset;
    static const std::array<StringEntry, 6> StringsArr;

    static std::string GetString(int index, int charsPerLine);
    static void SetLang(int index);
    void ShowLangPanel() {}

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine ResetLevel();
};

// Fills its text from the table each time it is enabled.
class SetLabel : public engine::Component {
public:
    int WhatLabel = 0;
    int CharPerLine = 100;

protected:
    void on_enable() override;
};

// Always the Persian text of its label, shaped, whatever the language.
class SetFarsiLabel : public engine::Component {
public:
    int WhatLabel = 0;
    int CharPerLine = 100;

protected:
    void on_enable() override;
};

// Its own text per language index, set when it starts.
class MultiLanText : public engine::Component {
public:
    std::vector<std::string> Texts;

protected:
    void start() override;
};

class MultiLanTextMesh : public MultiLanText {};

// Settings only.
class SetFarsiUILabel : public engine::Component {
public:
    int WhatLabel = 0;
    int CharPerLine = 100;
};

// Settings only.
class FarsiText : public engine::Component {
public:
    std::string Txt;
    std::vector<std::string> Txts;
    int CharPerLine = 100;
    bool isLabel = false;
    void farsiSet() {}
};

} // namespace booklabels
