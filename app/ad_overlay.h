#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/sdl_overlay.h"
#include "platform/sim/simulated_mobile_ads.h"

class RealTimeClock;

// The simulated ads as the player sees them in the window: a full-screen "Test ad" page for each
// interstitial, rewarded and app-open ad, with a countdown of the view's length and a close button (a
// rewarded ad pays only when closed after its countdown has run out), and the banner strip at the
// bottom while a banner is visible. Watches the ads for as long as it lives.
// The page takes every press, release and back key while it shows; the press that closes it, its
// release and the second press of a double-click never reach the game under it either.
class AdOverlay final : public SdlOverlay {
 public:
  AdOverlay(SimulatedMobileAds& ads, const RealTimeClock& clock);
  ~AdOverlay() override;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Seconds after a close in which a press still counts as the second click of a double-click.
  static constexpr double kDoubleClickSeconds = 0.5;

  bool TakePress(Vec2 screen) override;
  bool TakeRelease(Vec2 screen) override;
  // Closes the page as its close button would.
  bool TakeBack() override;
  void AddItems(std::vector<DrawItem>& items, const Device& device) override;

  struct ShownPage {
    std::string title;
    // Whether its countdown has run out (a rewarded ad closed before pays nothing).
    bool countdownOver = false;
  };
  // The page shown now, if any.
  std::optional<ShownPage> Shown() const;

  // Where the simulated banner shows on a screen of that size: the full width, 50 density-independent
  // pixels high at the bottom (y up from the bottom).
  static UIRect BannerRect(int screenWidth, int screenHeight);
  // The close button of the page, on a screen of that size: at the top centre, where the game has no
  // control on any screen shape (its corners and its bottom hold them).
  static UIRect CloseButton(int screenWidth, int screenHeight);

 private:
  struct Page {
    SimAdFormat format;
    double endsAt = 0;
    std::function<void(bool watched)> finish;
  };
  struct Shared {
    std::optional<Page> page;
  };

  void Close();
  bool JustClosed() const;

  SimulatedMobileAds& ads_;
  const RealTimeClock& clock_;
  // Pages arrive from the SDK's thread through the main thread's queue, which may outlive this.
  std::shared_ptr<Shared> shared_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  // A press this took is still down: its release is this one's too.
  bool holding_ = false;
  std::optional<double> closedAt_;
};
