#pragma once
// bookpages.singleBook: the slot that carries the chosen book's page list from the book's data
// object to the player. It outlives scene loads and shares the list itself, not a copy.

#include <memory>
#include <vector>

#include "book/game_manager.h"
#include "core/process_wide.h"

struct bookpages {
    inline static ProcessWide<std::shared_ptr<std::vector<GameManager::OnePage>>> singleBook;
};
