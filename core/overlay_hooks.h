#pragma once
// What the core asks of the overlay that the shell builds on top of it. The shell's components
// derive from these interfaces, and the core finds them on the objects the overlay registers in
// ZomiqCore, so the core drives the overlay without including anything above itself.

#include <string>

#include "engine/core/component.h"

// The overlay canvas's own component (on ZomiqCore::mainCanvas).
class OverlayCanvas : public engine::Component {
public:
    // Sets isDialogShown and shows or hides the dialog host.
    virtual void ShowMessageDialog(bool show) = 0;
    // Sets isWalletShown and shows or hides the wallet bar.
    virtual void ShowUserWallet(bool show) = 0;
    // Translates and shows a text for `seconds` of real time, then releases the canvas.
    virtual void showToast(const std::string& text, int seconds) = 0;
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

// The door transition, somewhere under the overlay canvas.
class DoorTransition : public engine::Component {
public:
    // Starts a transition to the named scene; ignored while one runs.
    virtual void SetFadeOutToLvl(const std::string& sceneName) = 0;
};
