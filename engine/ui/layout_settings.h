#pragma once
// The components whose plain settings feed the layout: layout groups, layout elements, fitters
// and canvases. Their settings are public fields, so no setter can mark the object for layout
// (Object::mark_layout) when one changes; instead the UI compares each component's settings
// with those it saw last, once before each layout pass, and marks the object when they differ.
// A comparison of a few numbers per component is all an unchanged frame costs them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

// Settings packed for comparison, bit for bit (a NaN equals itself here).
class LayoutSettingsKey {
public:
    LayoutSettingsKey& operator<<(float v) { return add(std::bit_cast<std::uint32_t>(v)); }
    LayoutSettingsKey& operator<<(bool v) { return add(v ? 1u : 0u); }
    LayoutSettingsKey& operator<<(int v) { return add(static_cast<std::uint32_t>(v)); }
    template <class E>
        requires std::is_enum_v<E>
    LayoutSettingsKey& operator<<(E v)
    {
        return add(static_cast<std::uint32_t>(v));
    }
    bool operator==(const LayoutSettingsKey&) const = default;

private:
    static constexpr std::size_t kWords = 16;
    LayoutSettingsKey& add(std::uint32_t w)
    {
        // Settings past the last word are folded into it, so they still count.
        if (count_ < kWords)
            words_[count_++] = w;
        else
            words_[kWords - 1] = std::rotl(words_[kWords - 1], 5) ^ w;
        return *this;
    }
    std::array<std::uint32_t, kWords> words_{};
    std::size_t count_ = 0;
};

class LayoutSettings : public Component {
public:
    LayoutSettings() = default;
    // A copy is checked once it wakes, as a new component is.
    LayoutSettings(const LayoutSettings& other) : Component(other), seen_(other.seen_) {}
    LayoutSettings& operator=(const LayoutSettings&) = delete;

protected:
    // Join and leave the list the UI checks; a subclass that overrides them calls these first.
    void awake() override;
    void on_destroy() override;
    // Every setting that changes what the layout gives, in a fixed order.
    virtual void settings(LayoutSettingsKey& key) const = 0;

private:
    friend class LayoutSettingsList;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // Whether the settings differ from those seen at the last check; keeps these.
    bool settings_changed();

    LayoutSettingsKey seen_;
    std::size_t slot_ = kNoSlot;
};

// The awake components with layout settings, checked before each layout pass.
class LayoutSettingsList : public Module {
public:
    explicit LayoutSettingsList(Engine&) {}
    // Marks the object of each component whose settings changed since the last check.
    void check();

private:
    friend class LayoutSettings;
    std::vector<LayoutSettings*> items_;
};

} // namespace engine
