#pragma once
// What the overlay would register for toasts, for tests: it keeps the texts it was asked to show.

#include <string>
#include <vector>

#include "core/upward.h"

class KeptToasts : public ToastPresenter {
public:
    explicit KeptToasts(std::vector<std::string>& shown) : shown_(shown) {}
    void ShowToast(const std::string& text, float) override { shown_.push_back(text); }

private:
    std::vector<std::string>& shown_;
};
