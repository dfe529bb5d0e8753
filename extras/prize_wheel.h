#pragma once
// The daily gift's prize wheel: ten segments of 36 degrees that the user turns by dragging
// sideways. A fast enough release coasts, slows to rest and reports the segment under the pointer.
// The scene's controller reaches the one wheel of the scene through the static operations.

#include <functional>
#include <string>
#include <vector>

#include "core/process_wide.h"
#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

using RollFinishedHandler = std::function<void(int)>;

// One segment's amount and currency picture.
class LutItem : public engine::Component {
public:
    engine::Ref<engine::Text> AmountTxt;
    engine::Ref<engine::Object> C0_Pic;
    engine::Ref<engine::Object> C1_Pic;
    engine::Ref<engine::Object> T_Pic;
    std::string currency;

    void SetupThisItem(int amount, const std::string& currencyCode);
};

class LutRot : public engine::Component {
public:
    static constexpr int kSegments = 10;
    static constexpr float kSegmentDegrees = 36;

    inline static ProcessWideRef<LutRot> lutRot;

    engine::Ref<engine::Image> WheelObj;   // its colour shows the state
    engine::Ref<engine::Object> Charxande; // the disc that turns
    std::vector<engine::Ref<LutItem>> PrizeItems;
    engine::Ref<engine::Object> IndexMarker;

    std::string state = "disable";
    bool spinEnabled = true;
    float angle = 0;
    float speed = 0;
    float pointerX = 0;
    float previousPointerX = 0;
    int dragDirection = 1;
    int segmentIndex = 0;
    int lastTickIndex = 0;
    std::vector<WheelPrize> placeholderPrizes;
    RollFinishedHandler rollFinished;

    static void StartRoll(const std::vector<WheelPrize>& prizes, RollFinishedHandler handler);
    static void StopSpin();
    static void fillRol(const std::vector<WheelPrize>& prizes);
    static void IgnoreRollResult(int) {}

    void SwitchToRotated();
    void SwitchToFinished();
    void RollFinished();
    void SpinStep();
    void UpdateSegmentIndex();

    // The segment at the pointer for a disc angle: the nearest integer to angle / -36 (halves to
    // even), modulo 10, never negative.
    static int SegmentAt(float angle);

protected:
    void start() override;
    void update() override;

private:
    void Roll(const std::vector<WheelPrize>& prizes, RollFinishedHandler handler);
    void Fill(const std::vector<WheelPrize>& prizes);
};
