#include "app/autoplay/autoplay_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Every field differs from its default and from the others, so a field written under one name and read
// under another, or left out in either direction, changes the record that comes back.
AutoplayRecord EveryFieldSet() {
  AutoplayRecord record;
  record.board = "large";
  record.seed = 4294967295u;
  record.policy = "lookahead";
  record.score = 1234;
  record.turns = 3;
  record.minutes = 1.0 / 3.0;
  record.maxCombo = 7;
  record.rowsCleared = 8;
  record.chainsUnlocked = 9;
  record.specialBlasts = 10;
  record.boostersUsed = 11;
  record.secondChances = 2;
  record.ending = "stuck";
  record.scoreByTurn = {0, 40, 1234};
  record.frames = 5000000000L;
  return record;
}

// A job sends its records to the parent as text lines; the parent must get back exactly what was played.
TEST(AutoplayRecordTest, ARecordSentAsTextComesBackUnchanged) {
  const AutoplayRecord played = EveryFieldSet();
  const Json line = Json::parse(Json(played).dump());
  EXPECT_EQ(line.get<AutoplayRecord>(), played);
}

// The report lists the games in these words and this order, and other tools read them.
TEST(AutoplayRecordTest, EachFieldIsWrittenUnderItsNameInTheOrderOfTheRecord) {
  EXPECT_EQ(Json(EveryFieldSet()).dump(),
            R"({"board":"large","seed":4294967295,"policy":"lookahead","score":1234,"turns":3,)"
            R"("minutes":0.3333333333333333,"maxCombo":7,"rowsCleared":8,"chainsUnlocked":9,"specialBlasts":10,)"
            R"("boostersUsed":11,"secondChances":2,"ending":"stuck","scoreByTurn":[0,40,1234],"frames":5000000000})");
}

}  // namespace
