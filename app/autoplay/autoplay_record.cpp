/*
 * Copies a game's record into a JSON object and back, one key per member, with both functions
 * naming the same keys. A member added to one must be added to the other, or the record no longer
 * survives the trip. The object keeps keys in the order they are first set, so the order of the
 * assignments is the order in the output.
 */
#include "app/autoplay/autoplay_record.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::ordered_json& json, const AutoplayRecord& record) {
  json["board"] = record.board;
  json["seed"] = record.seed;
  json["policy"] = record.policy;
  json["score"] = record.score;
  json["turns"] = record.turns;
  json["minutes"] = record.minutes;
  json["maxCombo"] = record.maxCombo;
  json["rowsCleared"] = record.rowsCleared;
  json["chainsUnlocked"] = record.chainsUnlocked;
  json["specialBlasts"] = record.specialBlasts;
  json["boostersUsed"] = record.boostersUsed;
  json["secondChances"] = record.secondChances;
  json["ending"] = record.ending;
  json["scoreByTurn"] = record.scoreByTurn;
  json["frames"] = record.frames;
}

// A missing key makes at() throw, while extra keys are ignored, which lets the runner add its own
// to the same line.
void from_json(const nlohmann::ordered_json& json, AutoplayRecord& record) {
  json.at("board").get_to(record.board);
  json.at("seed").get_to(record.seed);
  json.at("policy").get_to(record.policy);
  json.at("score").get_to(record.score);
  json.at("turns").get_to(record.turns);
  json.at("minutes").get_to(record.minutes);
  json.at("maxCombo").get_to(record.maxCombo);
  json.at("rowsCleared").get_to(record.rowsCleared);
  json.at("chainsUnlocked").get_to(record.chainsUnlocked);
  json.at("specialBlasts").get_to(record.specialBlasts);
  json.at("boostersUsed").get_to(record.boostersUsed);
  json.at("secondChances").get_to(record.secondChances);
  json.at("ending").get_to(record.ending);
  json.at("scoreByTurn").get_to(record.scoreByTurn);
  json.at("frames").get_to(record.frames);
}
