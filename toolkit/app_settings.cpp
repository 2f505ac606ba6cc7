/*
 * Turns the JSON settings asset into an AppSettings object, checking each value it reads and
 * falling back on built-in defaults for absent keys. LoadAsset fetches the asset once per engine
 * run and passes it to FromJson, which wraps the root in Fields and lets Read fill the object.
 * Fields finds a key, and the Convert overload for the member's type checks and stores the value.
 * A bad value throws with its path, and FromJson then logs it and discards the whole object.
 * Tokens from the environment override those in the asset.
 */
#include "toolkit/app_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/device/asset_store.h"
#include "platform/scene/engine.h"
#include "toolkit/app_utils.h"

namespace Velmora {

namespace {

using nlohmann::json;

constexpr char kAssetName[] = "AppSettings";

// A type of its own lets FromJson log this message in full: it holds only a path and an expected
// kind, never the value, which could be a token.
class MalformedSettings : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Malformed(const std::string& path, const char* expected) {
  throw MalformedSettings(path + " is not " + expected);
}

// The overloads below are picked by the member's type, and each assigns only after its checks
// pass. This one is strict: 0, 1 and the text "true" are refused.
void Convert(const json& value, const std::string& path, bool& field) {
  if (!value.is_boolean()) Malformed(path, "true or false");
  field = value.get<bool>();
}

// A whole number of JSON, within [low, high]. Numbers above the signed 64-bit range are held unsigned,
// so they are compared as such rather than read back as negative.
std::optional<std::int64_t> WholeNumber(const json& value, std::int64_t low, std::int64_t high) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Only the upper bound is tested here, as an unsigned number cannot fall below the zero or
    // negative low that the callers pass.
    if (number > static_cast<std::uint64_t>(high)) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

void Convert(const json& value, const std::string& path, int& field) {
  // The check holds for signed and unsigned integers alike but not for 3.0, which JSON keeps as a
  // floating-point number. The range test that follows refuses 2147483648, one above the largest
  // 32-bit int.
  if (!value.is_number_integer()) Malformed(path, "an integer");
  const std::optional<std::int64_t> number =
      WholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!number) Malformed(path, "a 32-bit integer");
  field = static_cast<int>(*number);
}

void Convert(const json& value, const std::string& path, float& field) {
  if (!value.is_number()) Malformed(path, "a number");
  const double number = value.get<double>();
  // Tested before narrowing, because casting a double outside float's range is undefined. A value
  // of 1e39 is refused, since a float ends near 3.4e38.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    Malformed(path, "a number within the range of a float");
  }
  field = static_cast<float>(number);
}

void Convert(const json& value, const std::string& path, std::string& field) {
  if (!value.is_string()) Malformed(path, "text");
  field = value.get<std::string>();
}

void Convert(const json& value, const std::string& path, std::vector<std::string>& field) {
  if (!value.is_array()) Malformed(path, "a list");
  // Filled apart from the field, so a bad element leaves the old list whole. Its position goes
  // into the error path, as in dynamicPermissions[1].
  std::vector<std::string> list(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) Convert(value[i], path + "[" + std::to_string(i) + "]", list[i]);
  field = std::move(list);
}

// An enumeration value written as its number or its name.
template <class Enum, std::size_t N>
void ConvertEnum(const json& value, const std::string& path, const char* const (&names)[N], Enum& field) {
  if (value.is_number_integer()) {
    // N is the length of the names table, so with three names 2 is accepted, while 3 and -1 drop
    // through to Malformed.
    if (const std::optional<std::int64_t> number = WholeNumber(value, 0, static_cast<std::int64_t>(N) - 1)) {
      field = static_cast<Enum>(*number);
      return;
    }
  } else if (value.is_string()) {
    // The position of the name becomes the value, so a table must follow its enum's numeric order
    // from 0: "APPLOVIN" is third and gives 2. The match is exact, including case.
    for (std::size_t i = 0; i < N; ++i) {
      if (value.get<std::string>() == names[i]) {
        field = static_cast<Enum>(i);
        return;
      }
    }
  }
  Malformed(path, "one of the names or numbers of its kind");
}

void Convert(const json& value, const std::string& path, Platform& field) {
  static const char* const names[] = {"PREINSTALLED", "GOOGLEPLAY", "APPSTORE", "THIRDAPPSTORE"};
  ConvertEnum(value, path, names, field);
}

void Convert(const json& value, const std::string& path, AdsMediation& field) {
  static const char* const names[] = {"IRONSOURCE", "GOOGLEADMOB", "APPLOVIN"};
  ConvertEnum(value, path, names, field);
}

void Convert(const json& value, const std::string& path, AdSettingUnitPriority& field) {
  static const char* const names[] = {"None", "Low", "Medium", "High"};
  ConvertEnum(value, path, names, field);
}

// The fields of one JSON object; a field that is absent keeps its value.
class Fields {
 public:
  Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {
    // Reads path_, because the parameter path has already been moved from.
    if (!object.is_object()) Malformed(path_.empty() ? "the asset" : path_, "an object");
  }

  template <class T>
  void Read(const char* key, T& field) const {
    auto found = object_.find(key);
    // A key present with the value null does not count as absent: it reaches Convert, which
    // refuses it.
    if (found != object_.end()) Convert(*found, Path(key), field);
  }

  // A list of records, each made from its default for its position and then read.
  template <class Record, class MakeDefault, class ReadRecord>
  void ReadList(const char* key, std::vector<Record>& field, MakeDefault makeDefault, ReadRecord readRecord) const {
    // A list in the asset replaces the default list instead of merging with it, so an empty list
    // leaves the field empty.
    auto found = object_.find(key);
    if (found == object_.end()) return;
    if (!found->is_array()) Malformed(Path(key), "a list");
    std::vector<Record> list;
    for (std::size_t i = 0; i < found->size(); ++i) {
      Record record = makeDefault(i);
      // The nested Fields refuses an element that is not an object and extends the path, giving
      // for example adSettingGroup[0].list[2].
      readRecord(Fields((*found)[i], Path(key) + "[" + std::to_string(i) + "]"), record);
      list.push_back(std::move(record));
    }
    field = std::move(list);
  }

 private:
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  // Only a reference, so the JSON must outlive this view.
  const json& object_;
  std::string path_;
};

// Gives a record the enum value equal to its position. With a count of 4, position 2 gives value 2
// and position 5 gives the fallback.
template <class Enum>
Enum ByPosition(std::size_t position, std::size_t count, Enum otherwise) {
  return position < count ? static_cast<Enum>(position) : otherwise;
}

std::vector<AdjustInfo> DefaultAdjustInfos(const std::string& token) {
  std::vector<AdjustInfo> infos;
  infos.reserve(4);
  for (int platform = 0; platform < 4; ++platform) infos.emplace_back(static_cast<Platform>(platform), token);
  return infos;
}

std::vector<AdSettingGroup> DefaultAdSettingGroups(const std::string& token) {
  std::vector<AdSettingGroup> groups;
  for (int platform = 0; platform < 4; ++platform) {
    // The reference is used only until the next group is added, since growing the vector may
    // invalidate it.
    AdSettingGroup& group = groups.emplace_back(static_cast<Platform>(platform));
    for (int mediation = 0; mediation < 3; ++mediation)
      group.list.emplace_back(static_cast<AdsMediation>(mediation), token);
  }
  return groups;
}

std::vector<RemoteConfig> DefaultRemoteConfigs() {
  std::vector<RemoteConfig> configs;
  for (const char* name : {"ad_banner_show", "ad_interstitial_show", "ad_rewardedvideo_show",
                           "ad_rewardedvideo_complement", "ad_offerwall_show", "ad_offerwall_complement"}) {
    configs.emplace_back(name, true, true);
  }
  return configs;
}

void ReadUnitIDs(const Fields& fields, AdSettingUnitIDs& ids) {
  fields.Read("priority", ids.priority);
  fields.Read("bannerUnitID", ids.bannerUnitID);
  fields.Read("interstitialUnitID", ids.interstitialUnitID);
  fields.Read("rewardedvideoUnitID", ids.rewardedvideoUnitID);
  fields.Read("offerwallUnitID", ids.offerwallUnitID);
}

void ReadItem(const Fields& fields, AdSettingItem& item) {
  fields.Read("mediation", item.mediation);
  fields.Read("mediationToken", item.mediationToken);
  fields.Read("placementID", item.placementID);
  fields.Read("enableBanner", item.enableBanner);
  fields.Read("enableInterstitial", item.enableInterstitial);
  fields.Read("enableRewardedvideo", item.enableRewardedvideo);
  fields.Read("enableRewardedvideoComplement", item.enableRewardedvideoComplement);
  fields.Read("enableOfferwall", item.enableOfferwall);
  fields.Read("enableOfferwallComplement", item.enableOfferwallComplement);
  fields.Read("enableMultiUnitIDPolling", item.enableMultiUnitIDPolling);
  fields.ReadList(
      "unitIDs", item.unitIDs, [](std::size_t) { return AdSettingUnitIDs{}; }, ReadUnitIDs);
  fields.Read("protectionValue", item.protectionValue);
  fields.Read("adsFrequency", item.adsFrequency);
  fields.Read("adsCoolDownTime", item.adsCoolDownTime);
  fields.Read("testDeviceIDs", item.testDeviceIDs);
}

void ReadRemoteConfig(const Fields& fields, RemoteConfig& config) {
  fields.Read("configType", config.configType);
  fields.Read("configName", config.configName);
  fields.Read("configValue", config.configValue);
  fields.Read("predefine", config.predefine);
}

// A variable set to nothing counts as unset, so a blank one cannot wipe a token from the asset.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The order matters: tokens are settled first, the default lists are rebuilt from them, and only
// then does the asset replace those lists.
void Read(const Fields& root, AppSettings& settings) {
  root.Read("defaultMediationToken", settings.defaultMediationToken);
  root.Read("defaultAdjustToken", settings.defaultAdjustToken);
  root.Read("appsFlyerDevKey", settings.appsFlyerDevKey);
  const std::optional<std::string> mediationToken = Environment("SHIFTSTACK_MEDIATION_TOKEN");
  const std::optional<std::string> adjustToken = Environment("SHIFTSTACK_ADJUST_TOKEN");
  const std::optional<std::string> devKey = Environment("SHIFTSTACK_APPSFLYER_DEV_KEY");
  if (mediationToken) settings.defaultMediationToken = *mediationToken;
  if (adjustToken) settings.defaultAdjustToken = *adjustToken;
  if (devKey) settings.appsFlyerDevKey = *devKey;
  // The constructor filled both lists with empty tokens. Rebuilding them gives the real tokens to
  // records the asset does not list.
  settings.adjustInfos = DefaultAdjustInfos(settings.defaultAdjustToken);
  settings.adSettingGroup = DefaultAdSettingGroups(settings.defaultMediationToken);

  root.Read("currentPlatform", settings.currentPlatform);
  root.Read("targetFrameRate", settings.targetFrameRate);
  root.Read("screenNeverSleep", settings.screenNeverSleep);
  root.Read("disableEngineAnalytics", settings.disableEngineAnalytics);
  root.Read("enableDynamicPermission", settings.enableDynamicPermission);
  root.Read("dynamicPermissions", settings.dynamicPermissions);
  root.Read("urlAppStoreList", settings.urlAppStoreList);
  root.Read("urlPrivacyPolicy", settings.urlPrivacyPolicy);
  root.Read("urlTermsOfService", settings.urlTermsOfService);
  root.Read("enableFirebaseAnalytics", settings.enableFirebaseAnalytics);
  root.Read("enableAppsFlyerAnalytics", settings.enableAppsFlyerAnalytics);
  root.Read("enableAdjustAnalytics", settings.enableAdjustAnalytics);
  root.Read("enableFacebookAnalytics", settings.enableFacebookAnalytics);
  root.Read("enableFirebaseMessage", settings.enableFirebaseMessage);
  root.Read("selectAdjustPlatform", settings.selectAdjustPlatform);
  // A listed record without a platform takes the one at its position; from the fifth on it is
  // GOOGLEPLAY.
  root.ReadList(
      "adjustInfos", settings.adjustInfos,
      [&](std::size_t i) { return AdjustInfo(ByPosition(i, 4, Platform::GOOGLEPLAY), settings.defaultAdjustToken); },
      [](const Fields& fields, AdjustInfo& info) {
        fields.Read("platform", info.platform);
        fields.Read("token", info.token);
        // A given event list replaces the eight built-in names, and its entries start blank.
        fields.ReadList(
            "adjustEvents", info.adjustEvents, [](std::size_t) { return AdjustEventPair("", ""); },
            [](const Fields& pair, AdjustEventPair& event) {
              pair.Read("eventName", event.eventName);
              pair.Read("eventToken", event.eventToken);
            });
      });
  root.Read("enableFirebaseRemoteConfig", settings.enableFirebaseRemoteConfig);
  root.ReadList(
      "remoteConfigs", settings.remoteConfigs, [](std::size_t) { return RemoteConfig(); }, ReadRemoteConfig);
  root.Read("enableInAppAds", settings.enableInAppAds);
  root.Read("InitializeAdsChanceTime", settings.InitializeAdsChanceTime);
  root.Read("currentMediation", settings.currentMediation);
  // A listed group starts without items, unlike the default groups with their three. If it has no
  // "list" key, it stays empty.
  root.ReadList(
      "adSettingGroup", settings.adSettingGroup,
      [](std::size_t i) { return AdSettingGroup(ByPosition(i, 4, Platform::GOOGLEPLAY)); },
      [&](const Fields& fields, AdSettingGroup& group) {
        fields.Read("platform", group.platform);
        fields.ReadList(
            "list", group.list,
            [&](std::size_t i) {
              return AdSettingItem(ByPosition(i, 3, AdsMediation::IRONSOURCE), settings.defaultMediationToken);
            },
            ReadItem);
      });
  root.Read("enableInAppPurchaseService", settings.enableInAppPurchaseService);
  root.Read("enableInAppPurchaseShop", settings.enableInAppPurchaseShop);

  // The environment is the build's configuration: it wins over every token the asset lists.
  if (mediationToken) {
    for (AdSettingGroup& group : settings.adSettingGroup) {
      for (AdSettingItem& item : group.list) item.mediationToken = *mediationToken;
    }
  }
  if (adjustToken) {
    for (AdjustInfo& info : settings.adjustInfos) info.token = *adjustToken;
  }
}

// The asset as the engine has it in memory, per engine run.
struct LoadedAsset {
  // Tells "not tried yet" apart from "tried and found nothing", as settings is null in both cases.
  bool loaded = false;
  std::shared_ptr<AppSettings> settings;
};

LoadedAsset& Loaded() {
  static LoadedAsset asset;
  return asset;
}

}  // namespace

// The default tokens are empty until an asset or the environment configures them.
AppSettings::AppSettings()
    : adjustInfos(DefaultAdjustInfos(std::string())),
      remoteConfigs(DefaultRemoteConfigs()),
      adSettingGroup(DefaultAdSettingGroups(std::string())) {}

// Returns null for a malformed asset, so values read before the failure never reach a caller.
// Exceptions other than the two kinds caught here pass through.
std::shared_ptr<AppSettings> AppSettings::FromJson(const json& asset) {
  auto settings = std::make_shared<AppSettings>();
  try {
    Read(Fields(asset, ""), *settings);
  } catch (const MalformedSettings& error) {
    Log::Error(std::string("[AppSettings] The settings asset is malformed and counts as missing: ") + error.what());
    return nullptr;
  } catch (const json::exception&) {
    // The parser's own message may quote a value, and values include tokens.
    Log::Error("[AppSettings] The settings asset is malformed and counts as missing: it cannot be read");
    return nullptr;
  }
  return settings;
}

std::shared_ptr<AppSettings> AppSettings::LoadAsset() {
  static const bool resetRegistered = [] {
    // Forgets the asset when the engine resets its statics, so the next run loads it afresh.
    Engine::RegisterStaticReset([] { Loaded() = {}; });
    return true;
  }();
  (void)resetRegistered;
  LoadedAsset& asset = Loaded();
  if (!asset.loaded) {
    // Set before the load, so a missing or malformed asset is neither read nor logged again in
    // this run. Later calls get the same shared object, or null.
    asset.loaded = true;
    std::optional<json> text = Engine::Current().assets().LoadSettings(kAssetName);
    if (text) asset.settings = FromJson(*text);
  }
  return asset.settings;
}

AdSettingGroup& AppSettings::GetCurrentAdSettingGroup() {
  std::shared_ptr<AppSettings> loaded = AppUtils::AppSettingsInstance();
  // The platform comes from the shared settings when there are any, but the group is taken from
  // this object's own list.
  const Platform platform = loaded ? loaded->currentPlatform : currentPlatform;
  // PREINSTALLED picks position 0, THIRDAPPSTORE 3, and GOOGLEPLAY and APPSTORE both 1. The
  // position decides, not the group's platform member, so the order of the asset's list matters.
  std::size_t index = 1;
  if (platform == Platform::PREINSTALLED) index = 0;
  if (platform == Platform::THIRDAPPSTORE) index = 3;
  // An asset may list fewer groups than the defaults: with two, position 3 throws here instead of
  // reading past the end.
  if (index >= adSettingGroup.size()) {
    throw std::out_of_range("AppSettings: adSettingGroup has no group at position " + std::to_string(index));
  }
  return adSettingGroup[index];
}

}  // namespace Velmora
