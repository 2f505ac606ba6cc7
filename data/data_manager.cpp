/*
 * Creates the DataManager object on demand and moves its record between memory and the preferences
 * as JSON text. OnLoad in the header hands ReadStored a function that fills the record, and OnSave
 * serialises that record through the converter set by the same load. Both build the key with
 * StoreKey, so what was saved is found again.
 */
#include "data/data_manager.h"

#include <cctype>
#include <exception>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/prefs_store.h"

Ref<DataManager> DataManager::_instance;

namespace {

std::string StoreKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

Ref<DataManager> DataManager::Instance() {
  if (!_instance) {
    SceneObject object = SceneObject::Create("[DataManager]");
    object.MarkPersistent();
    _instance = object.AddComponent<DataManager>();
  }
  return _instance;
}

bool DataManager::ReadStored(std::string_view className, const std::function<void(const Json&)>& fill) {
  const std::string key = StoreKey(className);
  // With nothing stored, the default "{}" parses as an object without members, so a first load
  // succeeds and the record keeps its initial values.
  const std::string text = Engine::Current().prefs().GetString(key, "{}");
  // The stored text stays as it is, so nothing is lost before someone looks at it. No message quotes it.
  std::string problem;
  // parse_error derives from Json::exception, so its handler must come first or the byte position
  // would be lost.
  try {
    const Json stored = Json::parse(text);
    if (stored.is_object()) {
      fill(stored);
      return true;
    }
    problem = "the stored text is not a JSON object";
  } catch (const UnreadableMember& member) {
    problem = key + "." + member.what();
  } catch (const Json::parse_error& error) {
    problem = "the stored text is not valid JSON (syntax error at byte " + std::to_string(error.byte) + ")";
  } catch (const Json::exception&) {
    problem = "the stored text is not valid JSON (a value cannot be read)";
  }
  Log::Error("[DataManager] Cannot load " + key + ": " + problem);
  return false;
}

void DataManager::LogTypeMismatch(std::string_view loaded, std::string_view requested) {
  Log::Error("[DataManager] The saved record of this run is " + std::string(loaded) + ", not " +
             std::string(requested) + ".");
}

bool DataManager::OnSave() {
  const std::string key = StoreKey(_name);
  std::string text;
  // A failed load sets neither _data nor _name, so a save after it writes empty text under "_data"
  // instead of the record's own key.
  if (_data) {
    try {
      // dump throws on a string that is not valid UTF-8; returning then leaves the stored text
      // untouched.
      text = toJson_(*_data).dump(-1, ' ', false);
    } catch (const Json::exception& e) {
      Log::Error("[DataManager] Cannot save " + key + ": " + e.what());
      return false;
    }
  }
  return Engine::Current().prefs().SetString(key, text);
}

void DataManager::DeleteAll() { Engine::Current().prefs().DeleteAll(); }
