#pragma once

#include "platform/ads/ads.h"
#include "platform/engine/type_builder.h"

namespace engine::ui {

class Text;
class Button;

/// The local ad network's house ad as a full-screen panel over everything: a dimmed screen
/// that takes every touch, a card with the promotion, a countdown on real time (ads show
/// while the game is paused too) and then the close button. Closing after the countdown
/// earns a rewarded ad's reward; a panel that goes away otherwise (a scene change) still
/// ends the show, unrewarded unless the countdown had run out.
class HouseAdPanel : public Component {
  public:
    /// Builds the panel in the current world for a show.
    static HouseAdPanel* Present(HouseAdShow show);
    /// Makes the network's house ads appear as this panel.
    static void Install();

    /// Seconds left on the countdown.
    double SecondsLeft() const { return left_; }
    /// The close button (shown once the countdown ends).
    Button* CloseButton() const { return close_; }
    /// Closes the ad (what the close button does).
    void Close();

    void Update() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<HouseAdPanel>& t) { t.Name("UI.HouseAdPanel"); }

  private:
    void Finish();
    HouseAdShow show_;
    double left_ = 0.0;
    bool finished_ = false;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
};

}  // namespace engine::ui
