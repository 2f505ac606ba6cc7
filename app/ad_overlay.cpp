/*
 * Shows simulated ads as a page over the game and reports to each ad whether it was watched to its
 * end. The viewer installed by the constructor posts each ad to the main thread, which places it
 * in the shared page slot. Presses and the back key lead to Close, which empties the slot and
 * calls the ad's finish callback. AddItems draws the page and also records the screen size that
 * TakePress needs for its hit test. A page that is replaced, or still open at destruction, is
 * finished as not watched.
 */
#include "app/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/real_time_clock.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"

namespace {

const char* FormatTitle(SimAdFormat format) {
  switch (format) {
    case SimAdFormat::Interstitial: return "Interstitial";
    case SimAdFormat::Rewarded: return "Rewarded video";
    case SimAdFormat::AppOpen: return "App open";
    // Banner leaves the switch for the final return, which also gives a value outside the enum a
    // title.
    case SimAdFormat::Banner: break;
  }
  return "Banner";
}

DrawItem Box(UIRect rect, Color color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Image;
  item.rect = rect;
  item.color = color;
  return item;
}

DrawItem Text(UIRect rect, std::string text, float pixels, Color color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.rect = rect;
  item.text = std::move(text);
  item.fontPixels = pixels;
  item.color = color;
  return item;
}

constexpr Color kPage{0.93f, 0.94f, 0.96f, 1};
constexpr Color kInk{0.08f, 0.09f, 0.12f, 1};
constexpr Color kButton{0.2f, 0.22f, 0.28f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The screen's short side as 360 density-independent units, as a phone's.
float Unit(int width, int height) { return static_cast<float>(std::min(width, height)) / 360.0f; }

}  // namespace

AdOverlay::AdOverlay(SimulatedMobileAds& ads, const RealTimeClock& clock)
    : ads_(ads), clock_(clock), shared_(std::make_shared<Shared>()) {
  std::weak_ptr<Shared> weak = shared_;
  const RealTimeClock* watch = &clock_;
  // The callback captures no `this`, because a posted task can run after the overlay is gone. The
  // clock pointer is read only once the weak pointer has locked, so the clock must live as long as
  // the overlay.
  ads_.SetViewer([weak, watch](SimAdFormat format, double duration, std::function<void(bool)> finish) {
    Engine::PostToMainThread([weak, watch, format, duration, finish = std::move(finish)] {
      std::shared_ptr<Shared> shared = weak.lock();
      if (!shared) {
        // The ad still gets its answer when nobody is left to show it.
        finish(false);
        return;
      }
      // There is one page slot, so an ad arriving over an open page first ends the old one as
      // unwatched; otherwise its callback would be lost.
      if (shared->page) shared->page->finish(false);
      // The countdown starts when the main thread runs this, not when the ad was requested: at
      // clock 100 a 15 second ad ends at 115.
      shared->page = Page{format, watch->Now() + duration, finish};
    });
  });
}

AdOverlay::~AdOverlay() {
  // The viewer is removed first so no new ad is routed here. Tasks already queued find the weak
  // pointer expired and answer false themselves.
  ads_.SetViewer(nullptr);
  if (shared_->page) shared_->page->finish(false);
}

std::optional<AdOverlay::ShownPage> AdOverlay::Shown() const {
  if (!shared_->page) return std::nullopt;
  return ShownPage{FormatTitle(shared_->page->format), clock_.Now() >= shared_->page->endsAt};
}

UIRect AdOverlay::BannerRect(int screenWidth, int screenHeight) {
  return {0, 0, static_cast<float>(screenWidth), 50 * Unit(screenWidth, screenHeight)};
}

UIRect AdOverlay::CloseButton(int screenWidth, int screenHeight) {
  // On a 1080 by 1920 screen the unit is 3, so the button is 132 pixels wide and high with its
  // lower left corner at (474, 1752), 36 pixels below the top edge.
  const float unit = Unit(screenWidth, screenHeight);
  const float side = 44 * unit;
  return {(static_cast<float>(screenWidth) - side) / 2, static_cast<float>(screenHeight) - side - 12 * unit, side,
          side};
}

bool AdOverlay::TakePress(Vec2 screen) {
  if (!shared_->page) {
    // The second click of a double-click on the close button is meant for the page, not the game.
    holding_ = JustClosed();
    return holding_;
  }
  // Set before the hit test, so the release is taken even when this press closes the page.
  holding_ = true;
  // A press carries no screen size, so the button is placed for the size last drawn.
  const UIRect close = CloseButton(lastWidth_, lastHeight_);
  if (screen.x >= close.x && screen.y >= close.y && screen.x <= close.x + close.width &&
      screen.y <= close.y + close.height) {
    Close();
  }
  return true;
}

// Goes by who took the press, not by whether a page shows. If a page opens while the player holds
// a press on the game, that release still reaches the game.
bool AdOverlay::TakeRelease(Vec2 /*screen*/) { return std::exchange(holding_, false); }

bool AdOverlay::TakeBack() {
  // A back key pressed just after a close is taken too, so a quick second press does not act on
  // the game.
  if (!shared_->page) return JustClosed();
  Close();
  return true;
}

void AdOverlay::Close() {
  // Needs an open page, which both callers check. The page is moved out and the slot cleared
  // before the callback runs, so code called from it already finds the page closed.
  Page page = std::move(*shared_->page);
  shared_->page.reset();
  closedAt_ = clock_.Now();
  // With an end at 115, closing at 114.9 reports false and closing at 115 reports true.
  page.finish(clock_.Now() >= page.endsAt);
}

// After a close at 20.0 a press at 20.3 counts, one at 20.5 no longer does. Before the first close
// there is no time to compare and the answer is false.
bool AdOverlay::JustClosed() const { return closedAt_ && clock_.Now() - *closedAt_ < kDoubleClickSeconds; }

void AdOverlay::AddItems(std::vector<DrawItem>& items, const Device& device) {
  lastWidth_ = device.screenWidth;
  lastHeight_ = device.screenHeight;
  const float width = static_cast<float>(device.screenWidth);
  const float height = static_cast<float>(device.screenHeight);
  const float unit = Unit(device.screenWidth, device.screenHeight);
  // Items are added back to front: the banner first, then the page that covers it, with texts
  // after the boxes they lie on.
  if (ads_.IsBannerVisible()) {
    const UIRect banner = BannerRect(device.screenWidth, device.screenHeight);
    items.push_back(Box(banner, kButton));
    items.push_back(Text(banner, "Test ad: banner", 16 * unit, kWhite));
  }
  if (!shared_->page) return;
  const Page& page = *shared_->page;
  items.push_back(Box({0, 0, width, height}, kPage));
  items.push_back(Text({0, height * 0.55f, width, 60 * unit}, "Test ad", 40 * unit, kInk));
  items.push_back(Text({0, height * 0.55f - 40 * unit, width, 30 * unit}, FormatTitle(page.format), 20 * unit, kInk));
  const double left = page.endsAt - clock_.Now();
  std::string countdown;
  if (left > 0) {
    // Rounding up shows 3 for 2.1 seconds and 1 for 0.4, so the count never reads 0. The closing
    // text appears at the same moment from which Close reports the ad as watched.
    countdown = std::to_string(static_cast<int>(std::ceil(left)));
  } else {
    countdown = page.format == SimAdFormat::Rewarded ? "Reward earned" : "You may close the ad";
  }
  items.push_back(Text({0, height * 0.4f, width, 40 * unit}, countdown, 24 * unit, kInk));
  const UIRect close = CloseButton(device.screenWidth, device.screenHeight);
  items.push_back(Box(close, kButton));
  items.push_back(Text(close, "X", 24 * unit, kWhite));
}
