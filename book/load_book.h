#pragma once
// loadBook: a book icon's action: the transition sound, the menu music fading out, a punch of the
// icon and the book's scene through the platform's navigation.

#include <string>

#include "engine/core/component.h"

class loadBook : public engine::Component {
public:
    std::string scene;

    void Load();

protected:
    void start() override;
};
