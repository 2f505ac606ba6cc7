#include "platform/web/page_prefs_store.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/log.h"

namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Kind = PagePrefRule::Kind;

// Each value keeps its type, so reading it as another type gives the default, as on the desktop.
Json ValueJson(const Value& value) {
  if (const int* v = std::get_if<int>(&value)) return Json{{"int", *v}};
  if (const float* v = std::get_if<float>(&value)) return Json{{"float", *v}};
  return Json{{"string", std::get<std::string>(value)}};
}

std::string EntryText(const Value& value) { return ValueJson(value).dump(); }

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::String: return "a text";
  }
  return "?";
}

std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::optional<Value> Refuse(std::string& problem, std::string why) {
  problem = std::move(why);
  return std::nullopt;
}

// The value of one stored entry ({"int": 5}, {"float": 0.5} or {"string": "…"}) when it passes its
// rule, or the limits of its type for a key without one.
std::optional<Value> ValueOf(const Json& entry, const PagePrefRule* rule, std::string& problem) {
  if (!entry.is_object() || entry.size() != 1) return Refuse(problem, "it is not one typed value");
  const auto member = entry.begin();
  const std::string& type = member.key();
  const Json& stored = member.value();
  Kind kind = Kind::Int;
  if (type == "float") {
    kind = Kind::Float;
  } else if (type == "string") {
    kind = Kind::String;
  } else if (type != "int") {
    return Refuse(problem, "its type '" + type + "' is none of int, float and string");
  }
  if (rule && rule->kind != kind)
    return Refuse(problem, std::string("it is ") + KindName(kind) + ", not " + KindName(rule->kind));
  const double min = rule ? rule->min : -DBL_MAX;
  const double max = rule ? rule->max : DBL_MAX;
  switch (kind) {
    case Kind::Int: {
      if (!stored.is_number_integer()) return Refuse(problem, "it is not a whole number");
      // Beyond 32 bits a value would wrap when read as an int.
      const bool fits = stored.is_number_unsigned()
                            ? stored.get<std::uint64_t>() <= INT_MAX
                            : stored.get<std::int64_t>() >= INT_MIN && stored.get<std::int64_t>() <= INT_MAX;
      if (!fits) return Refuse(problem, stored.dump() + " does not fit in 32 bits");
      const int value = stored.get<int>();
      if (value < std::max(min, double{INT_MIN}) || value > std::min(max, double{INT_MAX})) {
        return Refuse(problem, std::to_string(value) + " is outside " + Number(min) + " to " + Number(max));
      }
      return value;
    }
    case Kind::Float: {
      if (!stored.is_number()) return Refuse(problem, "it is not a number");
      const double value = stored.get<double>();
      if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return Refuse(problem, stored.dump() + " is not a finite float");
      if (value < min || value > max)
        return Refuse(problem, Number(value) + " is outside " + Number(min) + " to " + Number(max));
      return static_cast<float>(value);
    }
    case Kind::String: {
      if (!stored.is_string()) return Refuse(problem, "it is not a text");
      const std::size_t limit = rule ? rule->maxBytes : PagePrefRule::kMaxStringBytes;
      const std::string& text = stored.get_ref<const std::string&>();
      if (text.size() > limit)
        return Refuse(problem, std::to_string(text.size()) + " bytes, more than " + std::to_string(limit));
      return text;
    }
  }
  return std::nullopt;
}

void LogLeftOut(const std::string& key, const std::string& problem) {
  Log::Warning("Preferences: the stored " + key + " is left out (" + problem + ")");
}

// Only numbers are compared; a text is never higher.
std::optional<double> NumberOf(const std::optional<Value>& value) {
  if (!value) return std::nullopt;
  if (const int* v = std::get_if<int>(&*value)) return *v;
  if (const float* v = std::get_if<float>(&*value)) return *v;
  return std::nullopt;
}

}  // namespace

PagePrefsStore::PagePrefsStore(std::unique_ptr<PageStorage> storage, std::map<std::string, PagePrefRule> rules)
    : storage_(std::move(storage)), rules_(std::move(rules)) {
  if (storage_ && !storage_->Available()) {
    Log::Warning("Preferences: the browser's storage cannot be used; they are kept in memory for this visit");
    storage_.reset();
  }
  if (!storage_) return;
  Load();
  storage_->Watch(
      [this](const std::string& item, const std::optional<std::string>& text) { StoredElsewhere(item, text); });
}

const PagePrefRule* PagePrefsStore::RuleOf(const std::string& key) const {
  const auto found = rules_.find(key);
  return found == rules_.end() ? nullptr : &found->second;
}

std::optional<PagePrefsStore::Value> PagePrefsStore::Parse(const std::string& key, const std::string& text,
                                                           bool logProblem) const {
  const PagePrefRule* rule = RuleOf(key);
  const std::size_t limit = rule && rule->kind == Kind::String ? rule->maxBytes : PagePrefRule::kMaxStringBytes;
  std::string problem;
  std::optional<Value> value;
  // A text far beyond any value's size is not worth parsing.
  constexpr std::size_t kEnvelope = 64;
  if (text.size() > limit + kEnvelope) {
    problem = std::to_string(text.size()) + " bytes, more than " + std::to_string(limit);
  } else {
    const Json entry = Json::parse(text, nullptr, false);
    if (entry.is_discarded()) {
      problem = "it is not JSON";
    } else {
      value = ValueOf(entry, rule, problem);
    }
  }
  if (!value && logProblem) LogLeftOut(key, problem);
  return value;
}

void PagePrefsStore::Put(const std::string& key, const std::optional<Value>& value) {
  if (!value) {
    MemoryPrefsStore::DeleteKey(key);
  } else if (const int* i = std::get_if<int>(&*value)) {
    MemoryPrefsStore::SetInt(key, *i);
  } else if (const float* f = std::get_if<float>(&*value)) {
    MemoryPrefsStore::SetFloat(key, *f);
  } else {
    MemoryPrefsStore::SetString(key, std::get<std::string>(*value));
  }
}

void PagePrefsStore::Load() {
  const std::string prefix = kPrefix;
  for (const std::string& item : storage_->Items(prefix)) {
    const std::string key = item.substr(prefix.size());
    const std::optional<std::string> text = storage_->Read(item);
    if (!text) continue;
    // What is read at start is already stored: the base's setters, which mark nothing to write.
    Put(key, Parse(key, *text, true));
    const PagePrefRule* rule = RuleOf(key);
    if (rule && rule->merge == PagePrefRule::Merge::Owned) knownText_[key] = seenText_[key] = *text;
  }
  TakeCombined();
}

// The combined item's values go to their own items at the first flush, unless a key has one already.
void PagePrefsStore::TakeCombined() {
  const std::optional<std::string> text = storage_->Read(kCombinedItem);
  if (!text) return;
  combinedToRemove_ = true;
  const Json stored = Json::parse(*text, nullptr, false);
  if (!stored.is_object()) {
    Log::Warning("Preferences: the stored preferences are unreadable; starting from none");
    return;
  }
  for (const auto& [key, entry] : stored.items()) {
    if (HasKey(key)) continue;
    std::string problem;
    const std::optional<Value> value = ValueOf(entry, RuleOf(key), problem);
    if (!value) {
      LogLeftOut(key, problem);
      continue;
    }
    Put(key, value);
    changed_.insert(key);
  }
}

// The game reading an owned key has seen what is stored, unless it reads this tab's own change, which
// says nothing of what the storage holds.
void PagePrefsStore::Saw(const std::string& key) {
  const PagePrefRule* rule = RuleOf(key);
  if (!rule || rule->merge != PagePrefRule::Merge::Owned || changed_.count(key)) return;
  seenText_[key] = knownText_[key];
  heldElsewhereSaid_.erase(key);
}

int PagePrefsStore::GetInt(const std::string& key, int def) {
  Saw(key);
  return MemoryPrefsStore::GetInt(key, def);
}
float PagePrefsStore::GetFloat(const std::string& key, float def) {
  Saw(key);
  return MemoryPrefsStore::GetFloat(key, def);
}
std::string PagePrefsStore::GetString(const std::string& key, const std::string& def) {
  Saw(key);
  return MemoryPrefsStore::GetString(key, def);
}

// Kept when the next flush can write it: a store in memory only, or one whose last write the browser
// refused, says no (it has said why once in the log).
bool PagePrefsStore::Changed(const std::string& key) {
  changed_.insert(key);
  retryBlocked_ = false;
  return storage_ && !writeRefused_;
}

bool PagePrefsStore::SetInt(const std::string& key, int value) {
  MemoryPrefsStore::SetInt(key, value);
  return Changed(key);
}
bool PagePrefsStore::SetFloat(const std::string& key, float value) {
  MemoryPrefsStore::SetFloat(key, value);
  return Changed(key);
}
bool PagePrefsStore::SetString(const std::string& key, const std::string& value) {
  MemoryPrefsStore::SetString(key, value);
  return Changed(key);
}

// Deleting a key that is not there changes nothing to write.
bool PagePrefsStore::DeleteKey(const std::string& key) {
  if (!HasKey(key)) return storage_ && !writeRefused_;
  MemoryPrefsStore::DeleteKey(key);
  return Changed(key);
}

bool PagePrefsStore::DeleteAll() {
  MemoryPrefsStore::DeleteAll();
  changed_.clear();
  clearAll_ = true;
  retryBlocked_ = false;
  return storage_ && !writeRefused_;
}

bool PagePrefsStore::Merge(const std::string& key, const PagePrefRule& rule) {
  if (rule.merge == PagePrefRule::Merge::Latest) return true;
  const std::optional<std::string> stored = storage_->Read(kPrefix + key);
  const auto mine = values().find(key);
  if (rule.merge == PagePrefRule::Merge::Highest) {
    if (mine == values().end() || !stored) return true;
    const std::optional<Value> theirs = Parse(key, *stored, false);
    const std::optional<double> theirNumber = NumberOf(theirs);
    const std::optional<double> myNumber = NumberOf(mine->second);
    if (!theirNumber || !myNumber || *theirNumber <= *myNumber) return true;
    Put(key, theirs);
    return false;
  }
  if (stored == seenText_[key]) return true;
  // Another tab changed it after this tab's game last saw it: theirs stays, and this tab is told once.
  knownText_[key] = stored;
  Put(key, stored ? Parse(key, *stored, false) : std::nullopt);
  if (heldElsewhereSaid_.insert(key).second) {
    Log::Warning("Preferences: " + key + " is held by another tab of the page; this tab's change of it is not kept");
    if (listener_.heldElsewhere) listener_.heldElsewhere(key);
  }
  return false;
}

bool PagePrefsStore::WriteKey(const std::string& key) {
  const std::string item = kPrefix + key;
  const auto found = values().find(key);
  std::optional<std::string> text;
  if (found == values().end()) {
    if (!storage_->Remove(item)) return false;
  } else {
    text = EntryText(found->second);
    if (!storage_->Write(item, *text)) return false;
  }
  const PagePrefRule* rule = RuleOf(key);
  if (rule && rule->merge == PagePrefRule::Merge::Owned) {
    knownText_[key] = seenText_[key] = text;
    heldElsewhereSaid_.erase(key);
  }
  return true;
}

// Stays to be written and is tried again at the next change, not every frame; meanwhile the values live
// in memory.
bool PagePrefsStore::Refused() {
  if (!refusalLogged_) Log::Warning("Preferences: the browser refused to store them (full?); kept in memory");
  refusalLogged_ = true;
  writeRefused_ = true;
  retryBlocked_ = true;
  return false;
}

void PagePrefsStore::Flush() {
  if (!dirty() || retryBlocked_ || !storage_) return;
  if (clearAll_) {
    for (const std::string& item : storage_->Items(kPrefix)) {
      if (!storage_->Remove(item)) {
        Refused();
        return;
      }
    }
    for (auto& [key, text] : knownText_) text.reset();
    seenText_ = knownText_;
    clearAll_ = false;
  }
  bool tookStored = false;
  const std::vector<std::string> keys(changed_.begin(), changed_.end());
  for (const std::string& key : keys) {
    const PagePrefRule* rule = RuleOf(key);
    if (rule && !Merge(key, *rule)) {
      changed_.erase(key);
      tookStored = true;
      continue;
    }
    if (!WriteKey(key)) {
      Refused();
      return;
    }
    changed_.erase(key);
  }
  writeRefused_ = false;
  if (combinedToRemove_ && storage_->Remove(kCombinedItem)) combinedToRemove_ = false;
  if (tookStored && listener_.changedElsewhere) listener_.changedElsewhere();
}

void PagePrefsStore::StoredElsewhere(const std::string& item, const std::optional<std::string>& text) {
  const std::string prefix = kPrefix;
  if (item.empty()) {
    // Another tab removed every item: what this tab has not changed goes too, but a value that never
    // goes down stays, to be written with its next change.
    std::vector<std::string> keys;
    for (const auto& [key, value] : values()) keys.push_back(key);
    for (const std::string& key : keys) {
      const PagePrefRule* rule = RuleOf(key);
      if (changed_.count(key) || (rule && rule->merge == PagePrefRule::Merge::Highest)) continue;
      MemoryPrefsStore::DeleteKey(key);
    }
    for (auto& [key, known] : knownText_) known.reset();
    if (listener_.changedElsewhere) listener_.changedElsewhere();
    return;
  }
  if (item.compare(0, prefix.size(), prefix) != 0) return;
  const std::string key = item.substr(prefix.size());
  const PagePrefRule* rule = RuleOf(key);
  const PagePrefRule::Merge merge = rule ? rule->merge : PagePrefRule::Merge::Latest;
  if (merge == PagePrefRule::Merge::Owned) knownText_[key] = text;
  // This tab's own change is still to be written: the flush meets the two.
  if (changed_.count(key)) return;
  const std::optional<Value> theirs = text ? Parse(key, *text, true) : std::nullopt;
  if (text && !theirs) return;
  if (merge == PagePrefRule::Merge::Highest) {
    const auto mine = values().find(key);
    const std::optional<double> myNumber = mine == values().end() ? std::nullopt : NumberOf(mine->second);
    const std::optional<double> theirNumber = NumberOf(theirs);
    // A lower value (from a tab of an earlier page) is written over again: it never goes down. A removal
    // is meant: the value stays in memory, unwritten until it changes.
    if (myNumber && theirNumber && *theirNumber < *myNumber) Changed(key);
    if (myNumber && (!theirNumber || *theirNumber < *myNumber)) return;
  }
  Put(key, theirs);
  if (listener_.changedElsewhere) listener_.changedElsewhere();
}
