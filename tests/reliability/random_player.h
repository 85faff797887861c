// A player making random, reproducible changes to the dialog: check boxes, device
// choices, and text typed or pasted into the button fields, long and non-ASCII included.
#pragma once

#include <random>
#include <string>

#include "launcher_session.h"

namespace reliability {

class RandomPlayer {
  public:
    explicit RandomPlayer(unsigned seed) : rng_(seed) {}

    // 0 to n - 1.
    unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    void SetCheckBox(const e2e::LauncherSession& session);
    void ChooseDevice(const e2e::LauncherSession& session);
    // Any text, into a random button field; `what` says which and what.
    void EnterText(const e2e::LauncherSession& session, std::string* what);
    // A button number from 1 to 16, into a random button field.
    void EnterValidNumber(const e2e::LauncherSession& session);

  private:
    std::wstring RandomText();
    std::wstring RandomCharacters(size_t length);

    std::mt19937 rng_;
};

}  // namespace reliability
