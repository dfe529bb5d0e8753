/*
 * Keeps a list of awake components and marks an object for layout when the packed settings differ
 * from those in seen_.
 */
#include "engine/ui/layout_settings.h"

#include "engine/core/object.h"

namespace engine {

void LayoutSettings::awake()
{
    LayoutSettingsKey now;
    settings(now);
    seen_ = now;
    auto& list = Engine::current().module<LayoutSettingsList>();
    slot_ = list.items_.size();
    list.items_.push_back(this);
}

void LayoutSettings::on_destroy()
{
    Engine* e = Engine::current_or_null();
    auto* list = e ? e->find_module<LayoutSettingsList>() : nullptr;
    // A component that never woke still has kNoSlot and stops here.
    if (!list || slot_ >= list->items_.size() || list->items_[slot_] != this)
        return;
    // The last item fills the hole, so its slot_ must be updated too; list order is not kept.
    list->items_[slot_] = list->items_.back();
    list->items_[slot_]->slot_ = slot_;
    list->items_.pop_back();
    slot_ = kNoSlot;
}

bool LayoutSettings::settings_changed()
{
    LayoutSettingsKey now;
    settings(now);
    if (now == seen_)
        return false;
    seen_ = now;
    return true;
}

void LayoutSettingsList::check()
{
    for (LayoutSettings* s : items_)
        if (s->settings_changed())
            s->object().mark_layout();
}

} // namespace engine
