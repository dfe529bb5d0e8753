#pragma once
// OneBook: a book's authored pages. When its scene starts it puts the narration of the user's
// language into the pages, hands the page list to the player through bookpages.singleBook,
// counts "BookOpened <name>" and, on its first frame, starts the book's music on the player.
// Incomplete narration keeps the authored clips: the book is still handed over and counted.

#include <memory>
#include <string>
#include <vector>

#include "book/assets.h"
#include "book/game_manager.h"
#include "engine/core/component.h"

class OneBook : public engine::Component {
public:
    SpriteAsset bookIcon;
    std::string bookName;
    std::shared_ptr<std::vector<GameManager::OnePage>> singleBook = std::make_shared<std::vector<GameManager::OnePage>>();

    void Send();

protected:
    void awake() override;
    void start() override;

private:
    void ApplyLangSounds(const std::string& lang);
};
