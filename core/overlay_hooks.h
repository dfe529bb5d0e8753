#pragma once
// The parts of the overlay the core drives directly. The shell's components derive from these
// interfaces, and the core finds them on the objects the overlay registers in ZomiqCore, so it
// drives the overlay without including anything above itself. Toasts and the door transition
// are upward calls (upward.h) instead.

#include <string>

#include "engine/core/component.h"

// The overlay canvas's own component (on ZomiqCore::mainCanvas).
class OverlayCanvas : public engine::Component {
public:
    // Sets isDialogShown and shows or hides the dialog host.
    virtual void ShowMessageDialog(bool show) = 0;
    // Sets isWalletShown and shows or hides the wallet bar.
    virtual void ShowUserWallet(bool show) = 0;
};

// The dialog panel's component (on ZomiqCore::messageAlert).
class DialogPanel : public engine::Component {
public:
    // Shows the head of the dialog queue, or closes the panel when the queue is empty.
    virtual void fill() = 0;
};

// The wallet bar's component (on ZomiqCore::walletBar).
class WalletStatus : public engine::Component {
public:
    // Writes the current balances into the shown items.
    virtual void ShowStatus() = 0;
};
