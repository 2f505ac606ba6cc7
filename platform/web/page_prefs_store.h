#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/storage/memory_prefs_store.h"
#include "platform/web/page_storage.h"

// What a stored preference may hold, and how this tab's write meets what another tab of the page stored
// meanwhile.
struct PagePrefRule {
  enum class Kind { Int, Float, String };
  enum class Merge {
    Latest,   // the last write wins
    Highest,  // never goes down: of this tab's value and the stored one, the higher stays (best scores)
    Owned,    // one tab's at a time: a change goes through only when this tab's game saw what it replaces
  };
  static constexpr std::size_t kMaxStringBytes = std::size_t{64} * 1024;

  static PagePrefRule Number(Kind kind, double min, double max, Merge merge = Merge::Latest) {
    PagePrefRule rule;
    rule.kind = kind;
    rule.min = min;
    rule.max = max;
    rule.merge = merge;
    return rule;
  }
  static PagePrefRule Text(std::size_t maxBytes, Merge merge = Merge::Latest) {
    PagePrefRule rule;
    rule.kind = Kind::String;
    rule.maxBytes = maxBytes;
    rule.merge = merge;
    return rule;
  }

  Kind kind = Kind::Int;
  double min = INT_MIN;  // numbers
  double max = INT_MAX;
  std::size_t maxBytes = kMaxStringBytes;  // strings
  Merge merge = Merge::Latest;
};

// Preferences in the page's storage, one item a preference ("shiftstack.prefs.<key>", a JSON object
// naming the value's type), read once at start and written by Flush (the end of a frame that changed
// one, and when the page is hidden or closed). A flush writes only the preferences this tab changed, so
// what other tabs stored under other keys stays, and the rules say how a changed key meets theirs.
// Every stored value is checked on load (type, range, size, by the rules and for unknown keys by the
// limits of the type); what fails is left out with one log line and never rewritten. Reading never
// needs writing: a storage that refuses writes (full) is still read, and keeps the changes in memory
// for the visit, said once; a storage that cannot be read at all leaves the preferences in memory too.
// Changes answer false while they are not kept, so no caller takes one as kept. Another tab's changes
// come in through the storage's watch and are taken as the rules say.
class PagePrefsStore : public MemoryPrefsStore {
 public:
  static constexpr const char* kPrefix = "shiftstack.prefs.";
  // All preferences as one JSON item, as the page kept them before: moved to their own items once.
  static constexpr const char* kCombinedItem = "shiftstack.prefs";

  struct Listener {
    // Values another tab stored were taken into this one's.
    std::function<void()> changedElsewhere;
    // This tab's change of an owned key was not kept: another tab changed it since this one saw it. Said
    // once until this tab sees the key again.
    std::function<void(const std::string& key)> heldElsewhere;
  };

  explicit PagePrefsStore(std::unique_ptr<PageStorage> storage, std::map<std::string, PagePrefRule> rules = {});

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;

  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;

  bool DeleteKey(const std::string& key) override;
  bool DeleteAll() override;

  // Writes the preferences this tab changed since their last write that went through.
  void Flush();
  bool persistent() const { return storage_ != nullptr; }
  bool dirty() const { return !changed_.empty() || clearAll_; }

 private:
  const PagePrefRule* RuleOf(const std::string& key) const;
  std::optional<Value> Parse(const std::string& key, const std::string& text, bool logProblem) const;
  void Put(const std::string& key, const std::optional<Value>& value);
  bool Changed(const std::string& key);
  void Saw(const std::string& key);
  void Load();
  void TakeCombined();
  // Whether this tab's change of `key` still goes in after what the storage holds now; if not, the
  // stored value is taken instead.
  bool Merge(const std::string& key, const PagePrefRule& rule);
  bool WriteKey(const std::string& key);
  bool Refused();
  void StoredElsewhere(const std::string& item, const std::optional<std::string>& text);

  std::unique_ptr<PageStorage> storage_;  // none: kept in memory only
  std::map<std::string, PagePrefRule> rules_;
  Listener listener_;
  std::set<std::string> changed_;  // keys whose value (or absence) is still to be written
  bool clearAll_ = false;          // every item of ours is still to be removed
  bool combinedToRemove_ = false;  // the combined item was taken; removed once all is written
  // Owned keys: the stored text as last known (load, another tab's change, this tab's write), and the
  // text this tab's game last saw (a read, or its own write), which a change must replace.
  std::map<std::string, std::optional<std::string>> knownText_;
  std::map<std::string, std::optional<std::string>> seenText_;
  std::set<std::string> heldElsewhereSaid_;
  bool retryBlocked_ = false;   // a refused write waits for the next change
  bool writeRefused_ = false;   // the last write was refused: changes answer false until one goes through
  bool refusalLogged_ = false;  // said once a visit
};
