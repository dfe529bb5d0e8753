/*
 * Takes the daily spin from the button press to the granted prize. SpinWheel checks that today's
 * gift is available and starts a sync; OnGiftsSynced decides between the roll, the expired status
 * and the error status. StartGiftRoll puts the prizes on the wheel and marks the gift taken, and
 * GrantGiftAt pays out the index it is handed. waiting_ and waited_ track the sync, and update
 * turns a missing answer into the error status after kSyncTimeout.
 */
#include "extras/daily_gift_scene.h"

#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/safe_var.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/services/dates.h"
#include "engine/services/numbers.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "extras/prize_wheel.h"
#include "extras/reward_kit.h"

namespace {

constexpr const char* kLastTaken = "ZQLastTakenDailyGift";
constexpr const char* kInfoShown = "DailyMsg";

void info_dialog(const std::string& message)
{
    Zomiq::ShowMessageDialog(message, Zomiq::translate("ok"));
}

void store_today()
{
    active_prefs().set_string(kLastTaken, engine::format_month_day_year(engine::local_today()));
}

// A gift amount the server wrote as anything but a decimal integer counts as nothing.
int amount_of(const std::string& text)
{
    const auto value = engine::parse_int32(text, engine::IntegerText::Exact);
    if (!value) {
        std::string line = "a daily gift amount is not a number, it counts as 0: ";
        line += text;
        engine::log_warning(line);
        return 0;
    }
    return *value;
}

// Adds the prize to the running total kept under `key` and lists the key for the next sync.
void add_to_total(const std::string& key, int amount)
{
    // With "5" stored and a prize of 3 the new total is "8"; a key with no value yet starts from
    // "0", and one that does not parse also counts as 0.
    const int total = amount_of(SafeVar::GetString(key, "0"));
    ZomiqCore::ListPendingSyncKey(key);
    SafeVar::SetString(key, std::to_string(total + amount));
}

} // namespace

void DailyGiftSceneController::start()
{
    // The explanation appears once and the flag in the preferences remembers it, while the login
    // notice below returns on each visit without a login.
    if (active_prefs().get_int(kInfoShown, 0) == 0) {
        info_dialog(Zomiq::translate("daily_gift_info", 20));
        active_prefs().set_int(kInfoShown, 1);
    }
    if (!Zomiq::IsLoggedIn())
        info_dialog(Zomiq::translate("LoginRequired"));
    Zomiq::ShowUserWallet();
}

void DailyGiftSceneController::update()
{
    engine::Engine& e = engine::Engine::current();
    if (e.input().get_key_down(engine::Key::Escape)) {
        GoBack();
        return;
    }
    if (!waiting_)
        return;
    // A sync the platform never answers (one already in flight swallows ours) must not leave
    // the loading panel up for good.
    waited_ += e.clock().delta_time();
    if (waited_ >= kSyncTimeout) {
        engine::log_warning("the daily gift's sync got no answer in time");
        // This call must come before timedOut_ is set: OnGiftsSynced returns at once when that
        // flag is true, and the loading panel would then stay up.
        OnGiftsSynced(false);
        timedOut_ = true;
    }
}

void DailyGiftSceneController::SpinWheel()
{
    if (waiting_)
        return;
    if (!Zomiq::IsDailyGiftAvailable()) {
        Zomiq::Toast(Zomiq::translate("TodayExpires"), 3);
        return;
    }
    waiting_ = true;
    waited_ = 0;
    Zomiq::Sync(engine::bound_to(*this, &DailyGiftSceneController::OnGiftsSynced), false, true);
    set_shown(SpinButtonPanel, false);
    set_shown(LoadingPanel, true);
}

void DailyGiftSceneController::OnGiftsSynced(bool ok)
{
    // An answer after the time-out changes nothing: the error status already stands.
    if (timedOut_)
        return;
    waiting_ = false;
    set_shown(LoadingPanel, false);
    if (ok) {
        const auto gifts = Zomiq::GetLoadedGifts();
        if (!gifts) {
            ShowExpired();
            return;
        }
        loadedGifts = *gifts;
        const auto latest = Zomiq::LatestResponse();
        if (answered_ok(latest)) {
            // Any value but "0", and also an answer without data, counts as already taken; the day
            // is stored in both branches.
            if (latest->data && latest->data->dailyGiftIsTaken == "0") {
                StartGiftRoll();
                store_today();
            } else {
                store_today();
                ShowExpired();
            }
            return;
        }
    }
    // Reached when the sync failed, or when it succeeded but its latest response is not an
    // accepted one.
    ShowGiftStatus(Zomiq::translate("Error"), Zomiq::translate("ConnectionError"), "0");
}

void DailyGiftSceneController::StartGiftRoll()
{
    // The wheel needs a gift for each of its ten slots: nine gifts end in the no-prize status,
    // while with twelve the last two are left out.
    if (loadedGifts.size() < prizes.size()) {
        LutRot::StopSpin();
        store_today();
        ShowGiftStatus(Zomiq::translate("NoPrize"), Zomiq::translate("NoGiftAvailable"), "0");
        return;
    }
    for (std::size_t i = 0; i < prizes.size(); ++i)
        prizes[i] = WheelPrize{amount_of(loadedGifts[i].amount), loadedGifts[i].cr_type};
    LutRot::StartRoll(prizes, engine::bound_to(*this, &DailyGiftSceneController::GrantGiftAt));
    // The gift is marked taken as the roll starts, not when the prize is granted, so the mark
    // stands even if the scene is left during the spin. The response held in memory is changed to
    // match.
    MarkGiftTaken();
    if (auto& latest = ZomiqCore::get().latestResult; latest && latest->data)
        latest->data->dailyGiftIsTaken.assign(1, '1');
}

void DailyGiftSceneController::MarkGiftTaken() { Zomiq::SetInt("ZQdailyGift", 1); }

void DailyGiftSceneController::GrantGiftAt(int index)
{
    // An index outside the prizes is dropped without a grant, a status or a sync.
    if (index < 0 || static_cast<std::size_t>(index) >= prizes.size())
        return;
    const WheelPrize prize = prizes[static_cast<std::size_t>(index)];
    const engine::Vec2 centre = screen_centre();
    // Gems and tickets also go into running totals that are listed for the next sync; coins go
    // through AddCoin alone.
    if (prize.type == "c0") {
        Zomiq::AddCoin(prize.amount, centre);
    } else if (prize.type == "c1") {
        add_to_total("ZQdailyGiftGem", prize.amount);
        Zomiq::AddGem(prize.amount, centre);
    } else if (prize.type == "c2") {
        add_to_total("ZQdailyGiftTicket", prize.amount);
        Zomiq::AddTicket(prize.amount, centre);
    }
    ShowGiftStatus(Zomiq::translate("GiftClaimed"), std::to_string(prize.amount), prize.type);
    Zomiq::Sync({}, false, false);
}

void DailyGiftSceneController::ShowGiftStatus(const std::string& title, const std::string& description,
                                              const std::string& currency)
{
    set_shown(StatusPanel, true);
    if (engine::Text* t = Title.get())
        t->set_text_utf8(title);
    if (engine::Text* t = Description.get())
        t->set_text_utf8(description);
    // The currency code picks the icon; "0" stands for no prize and switches on neither an icon
    // nor the celebration.
    if (currency == "c0")
        set_shown(Coin, true);
    if (currency == "c1")
        set_shown(Gem, true);
    if (currency == "c2")
        set_shown(Ticket, true);
    if (currency != "0")
        set_shown(Celebration, true);
}

void DailyGiftSceneController::ShowExpired()
{
    ShowGiftStatus(Zomiq::translate("TodayExpires"), Zomiq::FixFarsi(Zomiq::GetFromLangFile("TryAgainTommorow", false), 30),
                   "0");
}

void DailyGiftSceneController::GoBack()
{
    Zomiq::ShowUserWallet();
    Zomiq::LoadScene(FromZomiq::get().DailyGiftsPreviouseScene);
}
