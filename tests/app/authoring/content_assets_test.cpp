/*
 * Checks the art and sound files on disk against what the game's scene refers to. The suite
 * fixture builds one game, walks its components, then runs the second-chance countdown; the
 * picture and clip names gathered on the way are looked up among the SVG files and in the sound
 * bank. The remaining tests read the files directly: ReadViewBox parses an SVG for its size and,
 * when asked, for the elements it uses, and the sound tests measure the synthesized samples. One
 * sound bank is shared, except by the test that watches a bank being built for log lines.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boosters/grid_effect.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/combo_text_effect.h"
#include "game/drop_preview.h"
#include "game/template_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/log.h"
#include "platform/graphics/renderer.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/scene.h"
#include "tests/kit/game_fixture.h"
#include "ui/motion_switch.h"
#include "ui/screen_music.h"
#include "ui/second_chance.h"
#include "ui/sound_controller.h"

namespace {

namespace fs = std::filesystem;

fs::path ArtDir() { return fs::path(SHIFTSTACK_SOURCE_DIR) / "assets" / "art"; }

// A file that cannot be opened yields an empty string and no error, so a missing file shows up in
// whatever parses the text: ReadViewBox then reports it as not well-formed XML.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const SoundBank& Bank() {
  // The static local is built on the first call, so a run that asks for no sounds never reads the
  // recipes.
  static const SoundBank bank =
      SoundBank::FromRecipes(ReadFile(fs::path(SHIFTSTACK_SOURCE_DIR) / "assets" / "sound" / "recipes.json"));
  return bank;
}

// Every picture and sound name the scene refers to, with where it was found.
struct AuthoredNames {
  // Both maps go from a name to the place where it was first seen. emplace leaves an existing
  // entry alone, so a picture used by twenty objects is listed once, under the first of them.
  std::map<std::string, std::string> pictures;
  std::map<std::string, std::string> clips;

  void Picture(const std::string& name, const std::string& where) {
    // An empty name means no picture is assigned. Letting it in would make the art test look for a
    // file called just ".svg".
    if (!name.empty()) pictures.emplace(name, where);
  }
  // Sprite and texture ids alike end up in the one picture map, because both are looked up as SVG
  // files.
  template <class Kind>
  void Picture(const ContentId<Kind>& id, const std::string& where) {
    Picture(id.name(), where);
  }
  void Clip(const ClipId& id, const std::string& where) {
    // An unset clip id tests false and is skipped, as an empty picture name is.
    if (id) clips.emplace(id.name(), where);
  }
  // Inline images of rich text are pictures named "<image set>_<sprite name>".
  void RichText(const RichTextLabel& label, const std::string& where) {
    // Matches a sprite tag in either form, sprite=5 or sprite name="5", and captures the name
    // without its quotes. With the image set countdown_digits both give countdown_digits_5.
    static const std::regex tag(R"re(<sprite(?:=| name=")([^">]+)"?>)re");
    const std::string& text = label.text();
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
      Picture(label.spriteAsset + "_" + (*it)[1].str(), where);
    }
  }
};

std::string Where(const SceneComponent& component) { return "object '" + component.gameObject().name() + "'"; }

// Walks every component of the scene, templates and inactive objects included: the engine's pictures and
// channels, and the game's components that hold pictures and clips to put in place later.
AuthoredNames CollectAuthoredNames(Scene& scene) {
  AuthoredNames names;
  // The type checks are separate ifs and not an else chain, so a component that matches several
  // types gives names for each match. A new component type that holds pictures or clips needs its
  // own branch here, or its names go unchecked.
  scene.ForEachComponent([&](SceneComponent& component) {
    const std::string where = Where(component);
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&component)) names.Picture(sprite->sprite, where);
    if (auto* renderer = dynamic_cast<Renderer*>(&component)) names.Picture(renderer->material.mainTexture(), where);
    if (auto* image = dynamic_cast<UIImage*>(&component)) names.Picture(image->sprite, where);
    if (auto* label = dynamic_cast<RichTextLabel*>(&component)) names.RichText(*label, where);
    if (auto* audio = dynamic_cast<AudioSource*>(&component)) names.Clip(audio->clip, where);
    if (auto* blocks = dynamic_cast<BlockController*>(&component)) {
      // The lists are taken by address, so looping over the braces copies no vectors.
      for (const auto* list : {&blocks->block_1_type, &blocks->block_2_type, &blocks->block_3_type,
                               &blocks->block_4_type, &blocks->block_5_type}) {
        for (const SpriteId& id : *list) names.Picture(id, "BlockController's block images");
      }
      for (const TextureId& id : blocks->crackTextures) names.Picture(id, "BlockController.crackTextures");
      for (const BlockBrokenColor& colour : blocks->blockBrokenColors) {
        for (const TextureId& id : colour.textures) names.Picture(id, "BlockController.blockBrokenColors");
      }
    }
    if (auto* sound = dynamic_cast<SoundController*>(&component)) {
      for (const SpriteId* id : {&sound->soundOn, &sound->soundOff, &sound->musicOn, &sound->musicOff}) {
        names.Picture(*id, "SoundController's switch icons");
      }
      for (const ClipId& id : sound->ClipComboSound) names.Clip(id, "SoundController.ClipComboSound");
      for (const ClipId* id : {&sound->button, &sound->clipGameOver, &sound->clipExplosion, &sound->clipBlockBroken,
                               &sound->clipBlockPlace, &sound->clipBlockMiss, &sound->clipWarning, &sound->clipNewBest,
                               &sound->clipBestFanfare}) {
        names.Clip(*id, "SoundController's clips");
      }
    }
    if (auto* music = dynamic_cast<ScreenMusic*>(&component)) {
      names.Clip(music->menuMusic, "ScreenMusic.menuMusic");
      names.Clip(music->gameMusic, "ScreenMusic.gameMusic");
    }
    if (auto* motion = dynamic_cast<MotionSwitch*>(&component)) {
      names.Picture(motion->motionOn, "MotionSwitch's icons");
      names.Picture(motion->motionOff, "MotionSwitch's icons");
    }
    if (auto* preview = dynamic_cast<DropPreview*>(&component)) {
      for (const SpriteId& id : preview->targetImages) names.Picture(id, "DropPreview.targetImages");
      for (const SpriteId& id : preview->ghostImages) names.Picture(id, "DropPreview.ghostImages");
    }
    if (auto* combo = dynamic_cast<ComboTextEffect*>(&component)) {
      for (const SpriteId& id : combo->textEffect) names.Picture(id, "ComboTextEffect.textEffect");
    }
    if (auto* grid = dynamic_cast<GridEffect*>(&component)) {
      names.Picture(grid->block_outLine_normal, "GridEffect.block_outLine_normal");
      names.Picture(grid->block_outLine_special, "GridEffect.block_outLine_special");
    }
  });
  return names;
}

// The second-chance offer draws its digits from an image set while it counts down: run the count and
// take every text it shows.
void CollectCountdownDigits(GameFixture& game, AuthoredNames& names) {
  Ref<SecondChance> chance = game.headless().engine().scene().FindObjectOfType<SecondChance>(true);
  // ASSERT_TRUE returns from this function alone and needs it to return void, so the names go out
  // through the reference parameter.
  ASSERT_TRUE(chance);
  ASSERT_TRUE(chance->durationText);
  // The loop below runs only while the popup is active, so it is switched on by hand before the
  // count is started.
  chance->popupSecondChance.SetActive(true);
  chance->Show();
  // The popup closing ends the loop, and the cap of 8 * 60 = 480 frames ends it if the popup stays
  // open. The text is read before each step; a digit shown for many frames is still stored once.
  for (int frame = 0; frame < 8 * 60 && chance->popupSecondChance.activeSelf(); ++frame) {
    names.RichText(*chance->durationText, "the second-chance countdown");
    game.Step();
  }
  // The last Step() may have changed the text after the final read inside the loop.
  names.RichText(*chance->durationText, "the second-chance countdown");
}

struct ViewBox {
  double width = 0;
  double height = 0;
};

// Lets a unique_ptr free the libxml2 document on every return path of ReadViewBox.
struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The viewBox of an SVG file ("0 0 W H"), or none with the problem said.
std::optional<ViewBox> ReadViewBox(const fs::path& file, std::string& problem,
                                   std::set<std::string>* elements = nullptr) {
  const std::string text = ReadFile(file);
  // Network access is off and the parser's own messages are silenced, since the caller reports the
  // problem text instead. No recovery option is set, so malformed input gives a null document and
  // not a partial tree.
  std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlReadMemory(text.data(), static_cast<int>(text.size()),
                                                        file.string().c_str(), nullptr,
                                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    problem = "is not well-formed XML";
    return std::nullopt;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || std::string(reinterpret_cast<const char*>(root->name)) != "svg") {
    problem = "has no <svg> root";
    return std::nullopt;
  }
  if (elements) {
    // A depth-first walk with its own stack. The root is the starting point but is not inserted,
    // so "svg" needs no place in the allowed set, while an svg element nested deeper would be
    // reported.
    std::vector<xmlNode*> open{root};
    while (!open.empty()) {
      xmlNode* node = open.back();
      open.pop_back();
      for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        elements->insert(reinterpret_cast<const char*>(child->name));
        // Recorded beside the element names so that one set carries everything to check. The space
        // in it keeps it from matching a real element name.
        if (xmlHasProp(child, reinterpret_cast<const xmlChar*>("style"))) elements->insert("style attribute");
        open.push_back(child);
      }
    }
  }
  // The elements are gathered by now, so a file turned down from here on still has its element set
  // filled for the caller.
  xmlChar* value = xmlGetProp(root, reinterpret_cast<const xmlChar*>("viewBox"));
  if (!value) {
    problem = "has no viewBox";
    return std::nullopt;
  }
  // The stream takes its own copy of the text, which lets libxml2's string be freed at once, ahead
  // of the return paths below.
  std::istringstream numbers(reinterpret_cast<const char*>(value));
  xmlFree(value);
  double x = -1;
  double y = -1;
  ViewBox box;
  // The numbers must be separated by white space: in "0,0,10,10" the second read meets a comma and
  // fails. "5 5 10 10" is turned down for its origin and "0 0 0 10" for its zero width.
  if (!(numbers >> x >> y >> box.width >> box.height) || x != 0 || y != 0 || box.width <= 0 || box.height <= 0) {
    problem = "has a viewBox that is not \"0 0 W H\" with a positive size";
    return std::nullopt;
  }
  return box;
}

// The game and the names are static because SetUpTestSuite runs once, before the first test, with
// no test object. The tests only read them, so their order does not matter.
class ContentAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = std::make_unique<GameFixture>();
    // The walk comes first, so it sees the scene before the countdown opens a popup and steps
    // frames.
    names_ = CollectAuthoredNames(game_->headless().engine().scene());
    CollectCountdownDigits(*game_, names_);
  }
  // Ends the game with the suite and not at static destruction. BlockController::instance and
  // TemplateManager::instance are used by a test of this suite, so the game has to last until
  // here.
  static void TearDownTestSuite() { game_.reset(); }

  static std::unique_ptr<GameFixture> game_;
  static AuthoredNames names_;
};

std::unique_ptr<GameFixture> ContentAssetsTest::game_;
AuthoredNames ContentAssetsTest::names_;

// Without this test, a walk that gathered nothing would leave empty maps, and the two lookup tests
// below would pass on them.
TEST_F(ContentAssetsTest, TheWalkFindsTheKindsOfNamesTheSceneAuthors) {
  // Guards the walk itself: one name from each place a name can sit in.
  for (const char* picture :
       {"block_3_special", "chain_5", "outline_1", "crack_2", "shard_5_2", "board_10x12_left", "board_cell",
        "icon_music_off", "combo_banner_10", "grid_outline_special", "button_start", "countdown_digits_0",
        "countdown_digits_5", "second_chance_ring", "drop_ghost_5", "icon_motion_off", "spark"}) {
    EXPECT_TRUE(names_.pictures.count(picture)) << picture;
  }
  for (const char* clip :
       {"bgm_menu", "bgm_game", "sfx_combo_0", "sfx_combo_9", "sfx_block_miss", "sfx_button", "sfx_best_fanfare"}) {
    EXPECT_TRUE(names_.clips.count(clip)) << clip;
  }
}

TEST_F(ContentAssetsTest, EveryAuthoredPictureHasAnArtFile) {
  std::vector<std::string> missing;
  for (const auto& [name, where] : names_.pictures) {
    // The name maps straight to a file, so chain_5 needs chain_5.svg. All gaps are collected
    // first, so one run lists every missing picture with the place that uses it.
    if (!fs::exists(ArtDir() / (name + ".svg"))) missing.push_back(name + ".svg (" + where + ")");
  }
  EXPECT_TRUE(missing.empty()) << "no art in assets/art for:\n  " << ::testing::PrintToString(missing);
}

TEST_F(ContentAssetsTest, EveryAuthoredClipHasASoundRecipe) {
  std::vector<std::string> missing;
  for (const auto& [name, where] : names_.clips) {
    // Effects and music are found by different calls: Find() gives no samples for a music name
    // such as bgm_menu, so HasMusic() has to be asked as well.
    if (!Bank().Find(name) && !Bank().HasMusic(name)) missing.push_back(name + " (" + where + ")");
  }
  EXPECT_TRUE(missing.empty()) << "no recipe in assets/sound/recipes.json for:\n  "
                               << ::testing::PrintToString(missing);
}

TEST_F(ContentAssetsTest, BlockArtCoversTheBlocksCellsExactly) {
  // A block's pictures are drawn centred on its middle cell's centre: 100 units a cell wide, one cell high.
  const BlockController& blocks = *BlockController::instance;
  const std::vector<SpriteId>* images[] = {&blocks.block_1_type, &blocks.block_2_type, &blocks.block_3_type,
                                           &blocks.block_4_type, &blocks.block_5_type};
  for (const SceneObject& templ : TemplateManager::instance->blocks) {
    Ref<BlockObj> block = templ.GetComponent<BlockObj>();
    ASSERT_TRUE(block);
    const int width = block->blockType;
    // Cell centres lie one unit apart, starting at 0 for the leftmost. A block of 4 cells has its
    // middle at (4 - 1) * 0.5 = 1.5, and a single cell at 0.
    const float middle = static_cast<float>(width - 1) * 0.5f;
    EXPECT_FLOAT_EQ(block->block->gameObject().localPosition().x, middle) << templ.name();
    EXPECT_FLOAT_EQ(block->chain.localPosition().x, middle) << templ.name();
    std::vector<std::string> pictures{block->chain.GetComponent<SpriteRenderer>()->sprite.name()};
    // Has to stand before the lookup below, where width - 1 indexes an array of five lists.
    ASSERT_TRUE(width >= 1 && width <= 5) << templ.name();
    for (const SpriteId& id : *images[width - 1]) pictures.push_back(id.name());
    for (const std::string& picture : pictures) {
      std::string problem;
      const std::optional<ViewBox> box = ReadViewBox(ArtDir() / (picture + ".svg"), problem);
      ASSERT_TRUE(box) << picture << " " << problem;
      // The chain picture and the block's own pictures answer to the same size: a block of 3 cells
      // needs 300 by 100.
      EXPECT_EQ(box->width, 100.0 * width) << picture;
      EXPECT_EQ(box->height, 100.0) << picture;
    }
  }
  std::string problem;
  // The board's cell picture keeps the scale of a one-cell block, so blocks and cells line up.
  const std::optional<ViewBox> cell = ReadViewBox(ArtDir() / "board_cell.svg", problem);
  ASSERT_TRUE(cell) << problem;
  EXPECT_EQ(cell->width, 100.0);
  EXPECT_EQ(cell->height, 100.0);
}

TEST(ArtFilesTest, EverySvgIsPlainVectorArtWithAViewBox) {
  // What the game's rasteriser draws: shapes, paths and linear gradients. Text, filters, styles and
  // embedded images would be dropped or drawn wrong.
  const std::set<std::string> allowed{"defs",    "linearGradient", "stop", "g",       "rect",    "circle",
                                      "ellipse", "path",           "line", "polygon", "polyline"};
  // Counted so that a folder without SVG files fails the test at the end and does not pass for
  // want of anything to check.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(ArtDir())) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    std::string problem;
    std::set<std::string> elements;
    // An expectation and not an assertion, so one bad file does not hide the problems of the files
    // after it.
    EXPECT_TRUE(ReadViewBox(entry.path(), problem, &elements)) << entry.path().filename() << " " << problem;
    for (const std::string& element : elements) {
      EXPECT_TRUE(allowed.count(element)) << entry.path().filename() << " uses " << element;
    }
  }
  EXPECT_GT(files, 0);
}

// The rasteriser reads a gradient's bare end numbers as user units, so a gradient from 0 to 1 ends a unit
// from where it starts and the picture shows its last colour: the ends are given in percent.
TEST(ArtFilesTest, GradientEndsAreGivenInPercent) {
  // This works on the raw text and not on a parsed tree. The negated class also matches line
  // breaks, so a tag spread over several lines is found whole.
  const std::regex gradient("<linearGradient[^>]*>");
  // Captures the attribute's name and its value. An end that the tag leaves out gives no match and
  // is not checked.
  const std::regex end("\\b([xy][12])=\"([^\"]*)\"");
  int gradients = 0;
  for (const auto& entry : fs::directory_iterator(ArtDir())) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator g(text.begin(), text.end(), gradient), none; g != none; ++g) {
      ++gradients;
      // The inner iterator points into this string, so it needs a named copy that outlives the
      // loop.
      const std::string tag = g->str();
      for (std::sregex_iterator e(tag.begin(), tag.end(), end); e != none; ++e) {
        const std::string value = (*e)[2];
        // x2="100%" passes and x2="1" fails. The empty check comes first because back() on an
        // empty string is undefined.
        EXPECT_TRUE(!value.empty() && value.back() == '%')
            << entry.path().filename() << ": " << (*e)[1] << "=\"" << value << "\"";
      }
    }
  }
  EXPECT_GT(gradients, 0);
}

TEST(ArtFilesTest, AFileThatIsNotPlainSvgIsCaught) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each text trips a different check in ReadViewBox, and the second field is a piece of the
  // message expected. The last two cases share one message and match different parts of it.
  const Case cases[] = {
      {"<svg viewBox=\"0 0 10 10\"><rect></svg>", "well-formed"},
      {"<html viewBox=\"0 0 10 10\"/>", "<svg> root"},
      {"<svg width=\"10\" height=\"10\"/>", "no viewBox"},
      {"<svg viewBox=\"0 0 0 10\"/>", "positive size"},
      {"<svg viewBox=\"5 5 10 10\"/>", "0 0 W H"},
  };
  const fs::path file = fs::temp_directory_path() / "content_assets_test.svg";
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadViewBox opens the file. Each case overwrites the one before.
    std::ofstream(file) << c.text;
    std::string problem;
    EXPECT_FALSE(ReadViewBox(file, problem)) << c.text;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
  }
  // The text element sits two levels down, which shows that the walk goes below the root's direct
  // children, and the expected set confirms that the root itself is left out.
  std::ofstream(file) << "<svg viewBox=\"0 0 10 20\"><g><text style=\"x\">A</text></g></svg>";
  std::string problem;
  std::set<std::string> elements;
  const std::optional<ViewBox> box = ReadViewBox(file, problem, &elements);
  ASSERT_TRUE(box) << problem;
  EXPECT_EQ(box->height, 20);
  EXPECT_EQ(elements, (std::set<std::string>{"g", "text", "style attribute"}));
  fs::remove(file);
}

// A rough measure of pitch. Zero counts as positive, so -3, 0, 4, -1 gives 2 crossings. The count
// covers the whole clip and not one second, so it ranks pitch only between clips of similar
// length.
int ZeroCrossings(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

TEST(SoundRecipesTest, EveryRecipeSynthesizesWithoutComplaint) {
  CapturedLog log;
  // A fresh bank, built while the log is captured. The shared one may have been built by an
  // earlier test, and its complaints would be missed.
  const SoundBank bank =
      SoundBank::FromRecipes(ReadFile(fs::path(SHIFTSTACK_SOURCE_DIR) / "assets" / "sound" / "recipes.json"));
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
  EXPECT_FALSE(bank.Names().empty());
}

TEST(SoundRecipesTest, TheTenComboStepsRiseInPitch) {
  // Starting from 0 makes even the first step cross zero at least once, so a silent clip fails.
  int previous = 0;
  for (int step = 0; step < 10; ++step) {
    const std::string name = "sfx_combo_" + std::to_string(step);
    const std::vector<std::int16_t>* samples = Bank().Find(name);
    ASSERT_NE(samples, nullptr) << name;
    const int crossings = ZeroCrossings(*samples);
    EXPECT_GT(crossings, previous) << name << " is not higher than the step before";
    previous = crossings;
  }
}

// The menu's and the game's music each last over a minute before they come round again, in sections that
// join without a click (each ends in silence on its last sample), and with more than one section between
// two hearings of the same one.
TEST(SoundRecipesTest, TheMusicPlaysOverAMinuteOfSectionsThatJoinWithoutAClick) {
  for (const char* name : {"bgm_menu", "bgm_game"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<MusicStream> music = Bank().OpenMusic(name);
    ASSERT_TRUE(music);
    const std::size_t round = music->RoundLength();
    EXPECT_GE(static_cast<double>(round) / SoundBank::kSampleRate, 60);
    // One second longer than the round, so rendering runs on past the join into the next round.
    // The round's last sample is at index round - 1.
    std::vector<std::int16_t> samples(round + SoundBank::kSampleRate);
    std::set<std::size_t> places;
    std::vector<std::size_t> heard;
    for (std::size_t at = 0; at < samples.size(); at += 1024) {
      // The place is read before each chunk of 1024 samples and noted only when it differs from
      // the last one noted: places A, A, B, A give three entries.
      if (heard.empty() || heard.back() != music->Place()) heard.push_back(music->Place());
      // The last chunk is cut to what is left, so Render is not asked to write past the buffer.
      music->Render(samples.data() + at, std::min<std::size_t>(1024, samples.size() - at));
    }
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples[round - 1], 0) << "the round ends in silence";
    EXPECT_GE(heard.size(), 6u) << "six sections or more in a round";
    std::int16_t loudest = 0;
    for (std::int16_t sample : samples)
      loudest = std::max<std::int16_t>(loudest, static_cast<std::int16_t>(std::abs(sample)));
    // 3000 is about 9% of the 16-bit peak of 32767, and a peak that reaches 32767 fails the next
    // check.
    EXPECT_GT(loudest, 3000) << "audible";
    EXPECT_LT(loudest, 32767) << "held under full scale";
  }
  EXPECT_FALSE(Bank().Find("bgm_menu")) << "music is made as it is heard, not kept whole";
}

}  // namespace
