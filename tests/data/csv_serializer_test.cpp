/*
 * Checks three ways into CSVSerializer: ParseCSV splits text into rows of cells, Deserialize fills
 * one Item for each row below the header, and DeserializeIdValue fills a single Item from rows
 * that pair a field name with a value. Item's field table ties column names to members, so both
 * deserializers work from the same list. Faulty input is expected to give std::nullopt for the
 * whole call, never a partial result. Where the wording of an error matters, a CapturedLog is set
 * up before the call and searched afterwards.
 */
#include "data/csv_serializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

using Rows = CSVSerializer::Rows;

enum class Kind { Sword, Shield };

// Names are matched with their case: the fault table below expects the cell "sword" to be refused
// although "Sword" is listed here.
const CSVSerializer::EnumNames<Kind> kKindNames = {{"Sword", Kind::Sword}, {"Shield", Kind::Shield}};

// Has a member for each kind of value the tests convert. The starting values "none" and -1 differ
// from what the cells supply, so a field that was left alone can be told from one that was filled.
struct Item {
  std::string itemname = "none";
  int Count = -1;
  float weight = 0;
  bool rare = false;
  Kind kind = Kind::Sword;
  std::int16_t small = 0;
  std::int64_t big = 0;
  std::uint32_t unsignedCount = 0;
  double precise = 0;
  std::vector<int> levels;
  std::vector<std::string> tags;
  std::vector<Kind> kinds;

  // The enum members carry kKindNames as a third entry, for the single value and the list alike,
  // since their cells hold enumerator names. The names given here are also the ones that appear in
  // error and "Miss" lines.
  static const std::vector<CSVSerializer::Field<Item>>& CSVFields() {
    static const std::vector<CSVSerializer::Field<Item>> fields = {
        {"itemname", &Item::itemname},
        {"Count", &Item::Count},
        {"weight", &Item::weight},
        {"rare", &Item::rare},
        {"kind", &Item::kind, kKindNames},
        {"small", &Item::small},
        {"big", &Item::big},
        {"unsignedCount", &Item::unsignedCount},
        {"precise", &Item::precise},
        {"levels", &Item::levels},
        {"tags", &Item::tags},
        {"kinds", &Item::kinds, kKindNames},
    };
    return fields;
  }
};

TEST(CSVParse, CellsRowsQuotesAndLineBreaks) {
  struct Case {
    const char* name;
    std::string text;
    char separator;
    Rows rows;
  };
  // An empty last cell is dropped only when it is unquoted: "a,b," gives two cells, while a row of
  // two quoted empty cells keeps both. Line breaks with nothing between them give no row, so
  // "a\rb\r\r" ends with two rows. Inside quotes a line break is data and stays as written,
  // carriage return included.
  const Case cases[] = {
      {"quoted separator, blank line", "a,\"b,c\",d\n\ne", ',', {{"a", "b,c", "d"}, {"e"}}},
      {"empty middle cell stays", "a,,b", ',', {{"a", "", "b"}}},
      {"empty last cell dropped", "a,b,", ',', {{"a", "b"}}},
      {"empty last cell before a break dropped", "a,b,\nc", ',', {{"a", "b"}, {"c"}}},
      {"crlf counts once", "a,b\r\nc\r\n", ',', {{"a", "b"}, {"c"}}},
      {"lone carriage returns", "a\rb\r\r", ',', {{"a"}, {"b"}}},
      {"only breaks", "\n\r\n\n", ',', {}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x", ',', {{"say \"hi\"", "x"}}},
      {"backslash quote", "\"say \\\"hi\\\"\"", ',', {{"say \"hi\""}}},
      {"backslash n", "\"one\\ntwo\"", ',', {{"one\ntwo"}}},
      {"other backslashes stay", "\"C:\\dir\"", ',', {{"C:\\dir"}}},
      {"real line break inside quotes", "\"one\r\ntwo\",x\ny", ',', {{"one\r\ntwo", "x"}, {"y"}}},
      {"empty quoted cells", "\"\",\"\"\n", ',', {{"", ""}}},
      {"only a quote inside quotes", "\"\"\"\"", ',', {{"\""}}},
      {"other separator", "a;\"b;c\";d,e", ';', {{"a", "b;c", "d,e"}}},
      {"tab separator keeps commas", "1\tSword, long\t", '\t', {{"1", "Sword, long"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // An empty optional must not be dereferenced, hence the ASSERT before the comparison.
    auto rows = CSVSerializer::ParseCSV(test.text, test.separator);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, test.rows);
  }
}

TEST(CSVParse, AnUnterminatedQuoteIsAnErrorNamingItsLine) {
  CapturedLog log;
  EXPECT_EQ(CSVSerializer::ParseCSV("id,name\n1,\"Sword\n2,Shield\n"), std::nullopt);
  EXPECT_TRUE(log.Contains("[CSVSerializer] the quote opened on line 2 is never closed")) << log.Texts().at(0);
  EXPECT_EQ(CSVSerializer::Deserialize<Item>("itemname\n\"Sword"), std::nullopt);
  EXPECT_EQ(CSVSerializer::DeserializeIdValue<Item>("id,value\nCount,\"1"), std::nullopt);
}

// "Item Name" reaches itemname and "Weight" reaches weight through the simplified form, while
// "Count" matches as written. The last row starts with a separator, so its empty first cell is
// kept and 5 still lands in Count.
TEST(CSVDeserialize, ColumnsMapByHeaderTextOrItsSimplifiedForm) {
  auto items = CSVSerializer::Deserialize<Item>("Item Name,Count,Weight\nSword,3,1.5\nShield,4\n,5,2\n");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[0].itemname, "Sword");
  EXPECT_EQ((*items)[0].Count, 3);
  EXPECT_FLOAT_EQ((*items)[0].weight, 1.5f);
  EXPECT_EQ((*items)[1].weight, 0) << "a short row leaves the field";
  EXPECT_EQ((*items)[2].itemname, "none") << "an empty cell leaves the field";
  EXPECT_EQ((*items)[2].Count, 5);
  EXPECT_EQ((*items)[2].big, 0) << "a field without a column keeps its value";
}

TEST(CSVDeserialize, HeaderMapping) {
  struct Case {
    const char* text;
    const char* itemname;
    int Count;
  };
  // An exact header beats a simplified one whichever comes first in the row, as the third and
  // fourth cases show by swapping the columns. Between two headers that match only when
  // simplified, the left one wins: "Item-Name" supplies "first" and "item name" is passed over.
  const Case cases[] = {
      {"Item Name,Count\nSword,3", "Sword", 3},
      {"ITEM_NAME!,count\nSword,3", "Sword", -1},  // "count" simplifies to itself, not to Count
      {"Item Name,itemname\nfrom simplified,exact", "exact", -1},
      {"itemname,Item Name\nexact,from simplified", "exact", -1},
      {"Count,Item-Name,item name\n1,first,second", "first", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    auto items = CSVSerializer::Deserialize<Item>(test.text);
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().itemname, test.itemname);
    EXPECT_EQ(items->front().Count, test.Count);
  }
}

TEST(CSVDeserialize, IntegersWrittenWithAPointRoundHalfToEven) {
  struct Case {
    const char* value;
    int Count;
  };
  // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Two cases need more
  // precision than a float has: 2.5000001 would become 2.5 and round to 2, and 16777217 is 2^24 +
  // 1. The last case rounds down onto the largest int and is still accepted. "1.0e3" passes
  // because it has a point; "1e3" is refused in the fault table.
  const Case cases[] = {
      {"2.5", 2},
      {"3.5", 4},
      {"0.5", 0},
      {"1.5", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.4", 2},
      {"2.6", 3},
      {"2.5000001", 3},
      {"7", 7},
      {" +7 ", 7},
      {"-0.4", 0},
      {"1.0e3", 1000},
      {"16777217.0", 16777217},
      {"2147483647.4", 2147483647},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value);
    auto items = CSVSerializer::Deserialize<Item>(std::string("Count\n\"") + test.value + "\"");
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->at(0).Count, test.Count);
  }
}

// The integers sit at the limits of their types, and 9007199254740993 is 2^53 + 1, which a double
// cannot hold, so plain integer text must not pass through one. List cells are quoted because
// their elements are split at commas too; 2.5 inside levels rounds to 2 like a single value. An
// empty element is kept in a list of strings but is an error in a list of integers.
TEST(CSVDeserialize, TypedFields) {
  auto items = CSVSerializer::Deserialize<Item>(
      "rare,kind,small,big,unsignedCount,precise,levels,tags,kinds\n"
      "TRUE,Shield,-32768,9007199254740993,4294967295,0.1,\"1,2.5,3\",\"a,,b\",\"Shield,Sword\"\n"
      " false ,Sword,32767,-12,0,-1e-3,7,solo,Sword\n");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  const Item& first = (*items)[0];
  EXPECT_TRUE(first.rare);
  EXPECT_EQ(first.kind, Kind::Shield);
  EXPECT_EQ(first.small, -32768);
  EXPECT_EQ(first.big, 9007199254740993);
  EXPECT_EQ(first.unsignedCount, 4294967295u);
  EXPECT_DOUBLE_EQ(first.precise, 0.1);
  EXPECT_EQ(first.levels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.tags, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(first.kinds, (std::vector<Kind>{Kind::Shield, Kind::Sword}));
  const Item& second = (*items)[1];
  EXPECT_FALSE(second.rare);
  EXPECT_EQ(second.kind, Kind::Sword);
  EXPECT_EQ(second.small, 32767);
  EXPECT_EQ(second.big, -12);
  EXPECT_DOUBLE_EQ(second.precise, -0.001);
  EXPECT_EQ(second.levels, (std::vector<int>{7}));
  EXPECT_EQ(second.tags, (std::vector<std::string>{"solo"}));
}

TEST(CSVDeserialize, FaultsFailTheWholeCallWithAClearError) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Rows are counted from 1 with the header included, so "abc" is on row 3. A point sends the text
  // down the number route, which changes the message: "12abc" is not an integer, "1.5x" is not a
  // number. 2147483647.5 is a tie whose even neighbour is 2147483648, one past the largest int,
  // and -1.5 rounds to -2, below the unsigned range.
  const Case cases[] = {
      {"", "the text has no header row"},
      {"Count,itemname,Count\n1,a,2", "the header \"Count\" is repeated in column 3"},
      {"Count\n1\nabc", "row 3, field Count: \"abc\" is not an integer"},
      {"Count\n12abc", "field Count: \"12abc\" is not an integer"},
      {"Count\n1e3", "field Count: \"1e3\" is not an integer"},
      {"Count\n1.5x", "field Count: \"1.5x\" is not a number"},
      {"Count\n.", "field Count: \".\" is not a number"},
      {"Count\n99999999999", "field Count: \"99999999999\" is out of range"},
      {"Count\n2147483647.5", "field Count: \"2147483647.5\" is out of range"},
      {"Count\nnan.", "field Count: \"nan.\""},
      {"small\n40000", "field small: \"40000\" is out of range"},
      {"unsignedCount\n-1", "field unsignedCount: \"-1\" is not a non-negative integer"},
      {"unsignedCount\n-1.5", "field unsignedCount: \"-1.5\" is out of range"},
      {"weight\n\"1,5\"", "field weight: \"1,5\" is not a number"},
      {"weight\n1e99", "field weight: \"1e99\" is out of range"},
      {"rare\nyes", "field rare: \"yes\" is neither true nor false"},
      {"kind\nsword", "field kind: \"sword\" is no enumerator name"},
      {"levels\n\"1,,2\"", "field levels: \"\" is not an integer"},
      {"kinds\n\"Sword,Axe\"", "field kinds: \"Axe\" is no enumerator name"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    CapturedLog log;
    EXPECT_EQ(CSVSerializer::Deserialize<Item>(test.text), std::nullopt);
    // One failed call must log exactly one line. The log is created inside the loop so that each
    // case counts only its own.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(test.message)) << log.Texts()[0];
  }
}

// Ready-made rows follow the same header and rounding rules as text. No rows at all is an error
// for lack of a header, whereas a lone header succeeds with an empty vector; callers have to tell
// the two apart.
TEST(CSVDeserialize, RowsAreAcceptedDirectly) {
  const Rows rows = {{"Item Name", "Count"}, {"Bow", "2.5"}};
  auto items = CSVSerializer::Deserialize<Item>(rows);
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->at(0).itemname, "Bow");
  EXPECT_EQ(items->at(0).Count, 2);
  EXPECT_EQ(CSVSerializer::Deserialize<Item>(Rows{}), std::nullopt);
  EXPECT_TRUE(CSVSerializer::Deserialize<Item>(Rows{{"Count"}})->empty()) << "a header alone gives no records";
}

TEST(CSVIdValue, FieldsTakeTheValueOfTheRowNamedAfterThem) {
  CapturedLog log;
  // 3.5 becomes 4 by the same rounding to even. The row with an empty id and the row "extra",
  // which names no field, do not make the call fail.
  auto item = CSVSerializer::DeserializeIdValue<Item>(
      "id,value\nCount  ,3.5\nitemname,Sword\n,ignored\nrare\nweight,\"\"\nkinds,\"Sword,Shield\"\nextra,1\n");
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->Count, 4) << "trailing spaces of the id are dropped";
  EXPECT_EQ(item->itemname, "Sword");
  EXPECT_FALSE(item->rare) << "a row without a value cell leaves the field";
  EXPECT_EQ(item->weight, 0) << "an empty value leaves the field";
  EXPECT_EQ(item->kinds, (std::vector<Kind>{Kind::Sword, Kind::Shield}));
  // Item has 12 fields and five are named by rows. The rows for rare and weight count as present
  // although they supply no value, which leaves these seven.
  const char* missing[] = {"kind", "small", "big", "unsignedCount", "precise", "levels", "tags"};
  // The line is "Miss " and the field's name, nothing more.
  const std::vector<std::string> texts = log.Texts();
  for (const char* name : missing) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Miss ") + name), 1) << name;
  }
  EXPECT_EQ(log.Count("Miss "), 7);
  // A missing field is only a warning, and the call still returns its item.
  EXPECT_EQ(log.Lines().at(0).level, LogLevel::Warning);
}

TEST(CSVIdValue, OtherColumnsAndFaults) {
  // The two numbers are the zero-based columns of the id and the value, here swapped against the
  // default order.
  auto item = CSVSerializer::DeserializeIdValue<Item>("value,id\n2,Count\n", 1, 0);
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->Count, 2);

  struct Case {
    std::string text;
    const char* message;
  };
  // Ids are compared after their trailing spaces are dropped, so "Count " on row 3 repeats "Count"
  // from row 2.
  const Case cases[] = {
      {"", "the text has no header row"},
      {"id,value\nCount,1\nCount ,2", "the id \"Count\" is repeated on row 3"},
      {"id,value\nCount,many", "row 2, field Count: \"many\" is not an integer"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    CapturedLog log;
    EXPECT_EQ(CSVSerializer::DeserializeIdValue<Item>(test.text), std::nullopt);
    EXPECT_TRUE(log.Contains(test.message)) << testing::PrintToString(log.Texts());
  }
}

}  // namespace
