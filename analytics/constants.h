/*
 * Supplies compile-time strings and nothing else, so the values depend on no initialisation order
 * and can be used from static initialisers. Statistical groups the analytics names and parameter
 * keys, RemoteConfig the lookup keys. Each string is spelled like its constant, except that the
 * parameter keys drop the param_ prefix.
 */
#pragma once

// Names shared by the toolkit: the analytics vocabulary and the remote keys of the ad switches.
namespace Velmora {

struct Constants {
  struct Statistical {
    static constexpr const char* param_currency = "currency";
    // FirebaseAnalytics::LogEvent matches this text, ignoring case, to add its scaled value
    // parameter; under another spelling the entry would still be sent, but without that addition.
    static constexpr const char* param_revenue = "revenue";
    static constexpr const char* param_ad_network = "ad_network";
    static constexpr const char* param_ad_type = "ad_type";

    static constexpr const char* load_banner = "load_banner";
    static constexpr const char* load_banner_fail = "load_banner_fail";
    static constexpr const char* load_interstitial = "load_interstitial";
    static constexpr const char* load_interstitial_fail = "load_interstitial_fail";
    static constexpr const char* load_rewardedvideo = "load_rewardedvideo";
    static constexpr const char* load_rewardedvideo_fail = "load_rewardedvideo_fail";
    static constexpr const char* load_offerwall = "load_offerwall";
    static constexpr const char* load_offerwall_fail = "load_offerwall_fail";
    static constexpr const char* banner_click = "banner_click";
    static constexpr const char* interstitial_show = "interstitial_show";
    static constexpr const char* interstitial_click = "interstitial_click";
    static constexpr const char* rewardedvideo_show = "rewardedvideo_show";
    static constexpr const char* rewardedvideo_click = "rewardedvideo_click";
    static constexpr const char* offerwall_show = "offerwall_show";
    static constexpr const char* offerwall_click = "offerwall_click";
    static constexpr const char* rewardedvideo_reward = "rewardedvideo_reward";
    static constexpr const char* iaa_revenue = "iaa_revenue";
  };

  // The getters of FirebaseRemoteConfig compare keys exactly, case included, with the configName
  // entries of the settings, so a key looked up there has to be spelled the same in both places or
  // the lookup yields the caller's default.
  struct RemoteConfig {
    static constexpr const char* ad_banner_show = "ad_banner_show";
    static constexpr const char* ad_interstitial_show = "ad_interstitial_show";
    static constexpr const char* ad_rewardedvideo_show = "ad_rewardedvideo_show";
    static constexpr const char* ad_offerwall_show = "ad_offerwall_show";
    static constexpr const char* ad_offerwall_complement = "ad_offerwall_complement";
    static constexpr const char* ad_rewardedvideo_complement = "ad_rewardedvideo_complement";
  };
};

}  // namespace Velmora
