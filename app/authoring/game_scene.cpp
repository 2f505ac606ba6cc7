#include "app/authoring/game_scene.h"

#include <string>
#include <vector>

#include "app/authoring/authoring.h"
#include "app/authoring/back_key_content.h"
#include "app/authoring/block_templates.h"
#include "app/authoring/booster_content.h"
#include "app/authoring/menu_backdrop.h"
#include "app/authoring/screens_content.h"
#include "boosters/grid_effect.h"
#include "boosters/make_board_level.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"
#include "game/clear_effects.h"
#include "game/combo_text_effect.h"
#include "game/drop_preview.h"
#include "game/game_save.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/legacy_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/aspect_ratio_fitter.h"
#include "platform/gui/button.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/scene.h"
#include "ui/adjust_panel_for_safe_area.h"
#include "ui/camera_size.h"
#include "ui/hint_line.h"
#include "ui/multiple_window.h"
#include "ui/new_best_notice.h"
#include "ui/popup_controller.h"
#include "ui/screen_music.h"
#include "ui/shake_effect.h"
#include "ui/sound_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/warning_pulse.h"

namespace {

using authoring::Figure;
using authoring::Label;
using authoring::MakeButton;
using authoring::Panel;
using authoring::RichLabel;
using authoring::Sprite;

constexpr int kComboClips = 10;
constexpr int kComboBanners = 9;

struct BoardSize {
  int width;
  int height;
};
constexpr BoardSize kSmallBoard{PopupController::WIDTH_BOARD_1, PopupController::HEIGHT_BOARD_1};
constexpr BoardSize kLargeBoard{PopupController::WIDTH_BOARD_2, PopupController::HEIGHT_BOARD_2};

AnimationClip PopClip(const std::string& name, float length, bool deactivateAtEnd) {
  AnimationClip clip;
  clip.name = name;
  clip.deactivateAtEnd = deactivateAtEnd;
  clip.scale = {
      {0, {0.4f, 0.4f, 1}}, {length * 0.3f, {1.15f, 1.15f, 1}}, {length * 0.5f, {1, 1, 1}}, {length, {1, 1, 1}}};
  return clip;
}

// ---- Board ----

namespace {

// The board's colour, under the cells and inside the frame.
constexpr Color kBoardColour{0x17 / 255.0f, 0x20 / 255.0f, 0x3a / 255.0f, 1};

// The frame as four strips of one drawing (art "board_WxH_top", "_bottom", "_left", "_right") around a plain
// box of the board's colour, placed as the strips' view boxes lie in it: (w·100 + 48) × (h·100 + 48) units,
// strips 40 units high at the top and bottom, sides 20 units wide reaching 2 units into them. A single
// picture of the frame would hold the box's pixels too: most of a megabyte on a phone's screen.
void AuthorFrame(SceneObject board, BoardSize size) {
  SceneObject frame = SceneObject::Create("Frame", board);
  frame.SetLocalPosition({static_cast<float>(size.width - 1) * 0.5f, static_cast<float>(size.height - 1) * 0.5f, 0});
  const float width = static_cast<float>(size.width) + 0.48f;
  const float height = static_cast<float>(size.height) + 0.48f;
  constexpr float kStrip = 0.4f;
  constexpr float kSide = 0.2f;
  // Under the strips' inner edges all round, inside their opaque part.
  // Each piece placed by its edges, so the pieces meet on the same pixels.
  const auto piece = [&frame](const std::string& name, const std::string& art, Vec3 at) {
    SceneObject object = Sprite(name, frame, art, -2);
    object.GetComponent<SpriteRenderer>()->snapEdges = true;
    object.SetLocalPosition(at);
    return object;
  };
  SceneObject inside = piece("Inside", "", {0, 0, 0});
  inside.GetComponent<SpriteRenderer>()->color = kBoardColour;
  inside.SetLocalScale({width - 0.36f, height - 0.76f, 1});
  const std::string art = "board_" + std::to_string(size.width) + "x" + std::to_string(size.height) + "_";
  piece("Top", art + "top", {0, (height - kStrip) * 0.5f, 0});
  piece("Bottom", art + "bottom", {0, -(height - kStrip) * 0.5f, 0});
  piece("Left", art + "left", {-(width - kSide) * 0.5f, 0, 0});
  piece("Right", art + "right", {(width - kSide) * 0.5f, 0, 0});
}

}  // namespace

Ref<MakeBoardLevel> AuthorBoard(const std::string& name, SceneObject parent, BoardSize size) {
  SceneObject board = SceneObject::Create(name, parent);
  Ref<MakeBoardLevel> level = board.AddComponent<MakeBoardLevel>();
  level->width = size.width;
  level->height = size.height;
  AuthorFrame(board, size);
  SceneObject cells = SceneObject::Create("Cells", board);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      SceneObject cell = Sprite("Cell_" + std::to_string(x) + "_" + std::to_string(y), cells, "board_cell", -1);
      cell.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
      level->blocks.push_back(cell);
    }
  }
  board.SetActive(false);
  return level;
}

SceneObject AuthorWarningArea(const std::string& name, SceneObject parent, BoardSize size) {
  // Over the top two rows, where a block means the game is close to its end.
  SceneObject area = Sprite(name, parent, "warning_area", 3);
  area.SetLocalPosition({static_cast<float>(size.width - 1) * 0.5f, static_cast<float>(size.height) - 1.5f, 0});
  area.SetLocalScale({static_cast<float>(size.width), 2, 1});
  area.AddComponent<WarningPulse>()->area = area.GetComponent<SpriteRenderer>();
  area.SetActive(false);
  return area;
}

// Flashes and bursts for the rows a clear takes, over the blocks and their shards; more than one clear
// step of a turn may take rows while the last ones still play.
void AuthorClearEffects(ClearEffects& effects, SceneObject world) {
  constexpr int kReady = 4;
  for (int i = 0; i < kReady; ++i) {
    SceneObject flash = Sprite("RowFlash_" + std::to_string(i), world, "row_flash", 8);
    flash.SetActive(false);
    effects.flashes.push_back(flash.GetComponent<SpriteRenderer>());
    SceneObject sparks = SceneObject::Create("RowBurst_" + std::to_string(i), world);
    Ref<ParticleEffect> burst = sparks.AddComponent<ParticleEffect>();
    burst->duration = 0.7f;
    burst->sortingOrder = 9;
    burst->material.SetMainTexture(TextureId("spark"));
    sparks.SetActive(false);
    effects.bursts.push_back(burst);
  }
}

SceneObject AuthorMoveGuide(const std::string& name, SceneObject parent, BoardSize size) {
  SceneObject guide = SceneObject::Create(name, parent);
  // The bar's x scale and x offset follow the picked block; it spans the board's height.
  SceneObject bar = Sprite("Bar", guide, "move_guide", -1);
  bar.SetLocalPosition({0, static_cast<float>(size.height - 1) * 0.5f, 0});
  bar.SetLocalScale({1, static_cast<float>(size.height), 1});
  guide.SetActive(false);
  return guide;
}

// The held block's place, its resting place and the rows it would complete. The frame lies over the
// blocks, the ghost under them on the empty cells it marks, the glow over the row's blocks.
void AuthorDropPreview(DropPreview& preview, SceneObject world) {
  preview.target = Sprite("DropTarget", world, "drop_target_1", 5);
  preview.ghost = Sprite("DropGhost", world, "drop_ghost_1", 0);
  for (int width = 1; width <= 5; ++width) {
    preview.targetImages.emplace_back("drop_target_" + std::to_string(width));
    preview.ghostImages.emplace_back("drop_ghost_" + std::to_string(width));
  }
  // More rows than one drop can complete.
  for (int i = 0; i < 4; ++i) preview.rowGlows.push_back(Sprite("RowGlow_" + std::to_string(i), world, "row_glow", 6));
  preview.target.SetActive(false);
  preview.ghost.SetActive(false);
  for (SceneObject glow : preview.rowGlows) glow.SetActive(false);
}

EasingCurve FallCurve() {
  // Starts slowly and lands fast, like a drop under gravity.
  return EasingCurve{CurveKey{0, 0, 0, 0}, CurveKey{1, 1, 2, 2}};
}

// ---- Interface ----

// The game's controls keep clear of notches, cutouts, rounded corners and the banner. The banner is 50
// density-independent pixels high at the bottom (a 360th of the screen's short side each); in canvas units
// that is 150 on phones at least as long as 16:9, up to 178 on shorter phones and up to 200 on 3:4 tablets.
void AuthorSafeArea(SceneObject panel) {
  Ref<AdjustPanelForSafeArea> fitter = panel.AddComponent<AdjustPanelForSafeArea>();
  fitter->rectT = panel.GetComponent<RectTransform>();
  fitter->adjustForBannerAd = true;
  fitter->bannerHeightMobile = 180;
  fitter->bannerHeightTable = 200;
  fitter->addHeightScreenNormal = 10;
  fitter->addWidthScreenRatioLarge2 = 20;
  fitter->addHeightcreenRatioLarge2 = 20;
  fitter->addOffSetMaxTablet = {-40, 0};
  fitter->addOffSetMinTablet = {40, 0};
}

struct CanvasObjects {
  SceneObject root;
  SceneObject main;
  SceneObject game;
  // The game screen's bands: the score and the game's buttons along the top, the board's room under them.
  SceneObject topBar;
  Ref<RectTransform> boardRoom;
};

// Canvas units the top bar takes under the safe area's top edge, and the booster bar over its bottom edge.
constexpr float kTopBarHeight = 340;
constexpr float kBottomBarHeight = 180;

// A place in the top bar, given as its distance under the bar's top edge (children stand from its centre).
Vec2 InTopBar(float x, float belowTop) { return {x, kTopBarHeight / 2 - belowTop}; }

// A screen-wide panel: it stretches with the canvas, whatever the screen's shape.
SceneObject ScreenPanel(const std::string& name, SceneObject canvas) {
  SceneObject panel = Panel(name, canvas, {0, 0}, {0, 0});
  Ref<RectTransform> rect = panel.GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  return panel;
}

// The menu backdrop's darkest colour, for the edges a screen of another shape shows beyond it.
constexpr Color kMenuBackdrop{20 / 255.0f, 28 / 255.0f, 51 / 255.0f, 1};

CanvasObjects AuthorCanvas() {
  CanvasObjects canvas;
  canvas.root = Panel("Canvas", {}, {0, 0}, {1080, 1920});
  Ref<Canvas> screen = canvas.root.AddComponent<Canvas>();
  screen->referenceResolution = {1080, 1920};
  // Phones taller than the reference and tablets wider than it both see the whole layout.
  screen->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  canvas.game = ScreenPanel("GameUI", canvas.root);
  AuthorSafeArea(canvas.game);
  canvas.topBar = Panel("TopBar", canvas.game, {0, -kTopBarHeight / 2}, {1080, kTopBarHeight});
  Ref<RectTransform> top = canvas.topBar.GetComponent<RectTransform>();
  top->anchorMin = top->anchorMax = {0.5f, 1};
  canvas.boardRoom = ScreenPanel("BoardRoom", canvas.game).GetComponent<RectTransform>();
  canvas.boardRoom->SetOffsetMin({20, kBottomBarHeight});
  canvas.boardRoom->SetOffsetMax({-20, -kTopBarHeight});
  canvas.main = ScreenPanel("CanvasMain", canvas.root);
  // The menu covers the game screen while it shows: a plain backdrop under its picture, which keeps its
  // shape and covers the screen whatever the screen's shape, and the title in its own picture.
  canvas.main.AddComponent<UIImage>()->color = kMenuBackdrop;
  canvas.main.AddComponent<CanvasGroup>();
  SceneObject background = Panel("Background", canvas.main, {0, 0}, {1080, 1920});
  AuthorMenuBackdrop(background);
  Ref<AspectRatioFitter> cover = background.AddComponent<AspectRatioFitter>();
  cover->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
  cover->aspectRatio = 1080.0f / 1920.0f;
  Ref<UIImage> title = Panel("Title", canvas.main, {0, 550}, {1000, 220}).AddComponent<UIImage>();
  title->sprite = SpriteId("menu_title");
  title->raycastTarget = false;
  return canvas;
}

// The captions over the two score numbers, in the colours the game-over popup gives the same words.
constexpr Color kBestCaptionColour{0.96f, 0.79f, 0.29f, 1};
constexpr Color kScoreCaptionColour{0.79f, 0.84f, 0.93f, 1};

void AuthorScoreCaption(const std::string& name, SceneObject canvas, Vec2 position, const std::string& text,
                        Color colour, float fontSize) {
  Ref<TextLabel> caption = Label(name, canvas, position);
  caption->SetText(text);
  caption->fontSize = fontSize;
  caption->color = colour;
  caption->raycastTarget = false;
}

// The score is the largest text of the game screen: its digits stand over 5 % of the screen's height on
// the longest phones (the font's digits are three quarters of its size). The best score under it is the
// next largest.
constexpr float kScoreFontSize = 170;
constexpr float kBestFontSize = 84;

void AuthorScores(PlayingController& playing, SceneObject topBar) {
  AuthorScoreCaption("ScoreCaption", topBar, InTopBar(0, 40), "SCORE", kScoreCaptionColour, 34);
  playing.currentScoreText = Figure("CurrentScoreText", topBar, InTopBar(0, 145), kScoreFontSize, {1, 1, 1, 1});
  AuthorScoreCaption("BestCaption", topBar, InTopBar(0, 240), "BEST", kBestCaptionColour, 30);
  playing.bestScoreText = Figure("BestScoreText", topBar, InTopBar(0, 296), kBestFontSize, kBestCaptionColour);
}

void AuthorComboEffect(ComboTextEffect& combo, SceneObject canvas) {
  for (int i = 0; i < kComboBanners; ++i) combo.textEffect.emplace_back("combo_banner_" + std::to_string(i + 2));
  SceneObject banner = Panel("ComboBanner", canvas, {0, 300}, {700, 240});
  combo.effectImage = banner.AddComponent<UIImage>();
  combo.comboxObj = banner.AddComponent<LegacyAnimation>();
  combo.comboxObj->clips.push_back(PopClip("ComboShow", 1.0f, true));
  banner.SetActive(false);

  // The points of a clear float over the board, as large as the score they add to.
  Ref<TextLabel> score = Label("ScoreEffect", canvas, {0, 40});
  score->fontSize = 150;
  score->color = kBestCaptionColour;
  score->raycastTarget = false;
  score->gameObject().GetComponent<RectTransform>()->sizeDelta = {700, 190};
  combo.scoreText = score;
  combo.scoreObj = score->gameObject().AddComponent<LegacyAnimation>();
  combo.scoreObj->clips.push_back(PopClip("ScoreShow", 0.8f, true));
  score->gameObject().SetActive(false);
}

void AuthorNewBestNotice(NewBestNotice& notice, SceneObject canvas) {
  SceneObject banner = Panel("NewBestBanner", canvas, {0, 470}, {600, 160});
  Ref<UIImage> picture = banner.AddComponent<UIImage>();
  picture->sprite = SpriteId("new_best");
  picture->raycastTarget = false;
  notice.banner = banner.AddComponent<LegacyAnimation>();
  notice.banner->clips.push_back(PopClip("NewBestShow", 1.8f, true));
  banner.SetActive(false);
}

void AuthorSound(SoundController& sound, SceneObject object) {
  SceneObject effects = SceneObject::Create("Sound", object);
  sound.audioSound = effects.AddComponent<AudioSource>();
  SceneObject music = SceneObject::Create("Music", object);
  sound.BGM = music.AddComponent<AudioSource>();
  sound.BGM->clip = ClipId("bgm_menu");
  sound.BGM->loop = true;
  sound.BGM->playOnAwake = true;
  for (int i = 0; i < kComboClips; ++i) sound.ClipComboSound.emplace_back("sfx_combo_" + std::to_string(i));
  sound.button = ClipId("sfx_button");
  sound.clipGameOver = ClipId("sfx_game_over");
  sound.clipExplosion = ClipId("sfx_explosion");
  sound.clipBlockBroken = ClipId("sfx_block_broken");
  sound.clipBlockPlace = ClipId("sfx_block_place");
  sound.clipBlockMiss = ClipId("sfx_block_miss");
  sound.clipWarning = ClipId("sfx_warning");
  sound.clipNewBest = ClipId("sfx_new_best");
  sound.clipBestFanfare = ClipId("sfx_best_fanfare");
  sound.soundOn = SpriteId("icon_sound_on");
  sound.soundOff = SpriteId("icon_sound_off");
  sound.musicOn = SpriteId("icon_music_on");
  sound.musicOff = SpriteId("icon_music_off");
}

void AuthorToast(UIManager& ui, SceneObject canvas) {
  SceneObject panel = Panel("PanelMessage", canvas, {0, -200}, {1000, 120});
  panel.AddComponent<UIImage>()->sprite = SpriteId("toast_background");
  Ref<UIMessage> message = panel.AddComponent<UIMessage>();
  message->_label = Label("Text", panel, {0, 0});
  // The text takes the toast's width, so a message of a few words stays on one line inside it.
  message->_label->gameObject().GetComponent<RectTransform>()->sizeDelta = {940, 100};
  panel.SetActive(false);
  ui.panelMessage = message;
}

// Over the board's top row, which is empty whenever the player may act; it takes no touch.
void AuthorHintLine(HintLine& hint, Ref<RectTransform> boardRoom) {
  hint.panel = Panel("HintPanel", boardRoom->gameObject(), {0, -60}, {900, 88});
  Ref<RectTransform> place = hint.panel.GetComponent<RectTransform>();
  place->anchorMin = place->anchorMax = {0.5f, 1};
  Ref<UIImage> backing = hint.panel.AddComponent<UIImage>();
  backing->sprite = SpriteId("caption_background");
  backing->raycastTarget = false;
  hint.label = Label("HintText", hint.panel, {0, 0});
  hint.label->fontSize = 44;
  hint.label->raycastTarget = false;
  hint.label->gameObject().GetComponent<RectTransform>()->sizeDelta = {860, 80};
  hint.lessonSteps = {"Slide the block to fill the row", "Clear two rows at once"};
  hint.boosterHints = {"Tap a block to smash it", "Tap a row to clear it", "Move any block anywhere"};
  hint.panel.SetActive(false);
}

void AuthorTutorial(TutorialManager& tutorial, SceneObject world, Ref<GridEffect> grid) {
  tutorial.handObject = Sprite("Hand", world, "tutorial_hand", 130);
  tutorial.handObject.SetActive(false);
  // Where each scripted move comes to rest: the 3-cell block at column 5 of row 0, then (the turn's row
  // and the second step's two rows having risen meanwhile) the 2-cell block at column 3 of row 1.
  const Vec3 targets[] = {{5, 0, 0}, {3, 1, 0}};
  for (auto* list : {&tutorial.highLightTutorial8x10, &tutorial.highLightTutorial10x12}) {
    const std::string board = list == &tutorial.highLightTutorial8x10 ? "8x10" : "10x12";
    for (int step = 0; step < 2; ++step) {
      SceneObject mark = SceneObject::Create("HighLight" + board + "_" + std::to_string(step), world);
      mark.SetPosition(targets[step]);
      list->push_back(mark);
    }
  }
  tutorial.gridEffect = grid;
}

}  // namespace

void BuildGameScene(Scene& scene) {
  scene.BeginLoad();

  // The rig frames the small board with its preview row; the fitter moves it for the large board and sizes
  // the camera to the screen's shape (sizeCamera is the half width of the view in world units).
  SceneObject cameraRig = SceneObject::Create("CameraRig");
  cameraRig.SetPosition({3.5f, 4.5f, -10});
  SceneObject cameraObject = SceneObject::Create("Main Camera", cameraRig);
  cameraObject.SetTag("MainCamera");
  Ref<Camera> camera = cameraObject.AddComponent<Camera>();
  camera->orthographicSize = 10;
  Ref<CameraSize> cameraSize = cameraRig.AddComponent<CameraSize>();
  cameraSize->cameraObj = camera;
  cameraSize->sizeCamera = 4.6f;
  // The boards' frames (half a cell and a border around the cells) and the preview row under them.
  cameraSize->boardFrame8x10 = {-0.74f, -2.05f, 8.48f, 11.79f};
  cameraSize->boardFrame10x12 = {-0.74f, -2.05f, 10.48f, 13.79f};
  SceneObject::Create("MultipleWindow").AddComponent<MultipleWindow>();

  SceneObject world = SceneObject::Create("World");
  Ref<MakeBoardLevel> small = AuthorBoard("Board8x10", world, kSmallBoard);
  Ref<MakeBoardLevel> large = AuthorBoard("Board10x12", world, kLargeBoard);
  SceneObject blockContainer = SceneObject::Create("BlockContainer", world);

  CanvasObjects canvas = AuthorCanvas();
  cameraSize->boardRoom = canvas.boardRoom;
  std::vector<Ref<Button>> locked;

  Ref<PlayingController> playing = SceneObject::Create("PlayingController").AddComponent<PlayingController>();
  AuthorScores(*playing, canvas.topBar);
  playing->anicurve = FallCurve();
  playing->warningArea8x10 = AuthorWarningArea("WarningArea8x10", world, kSmallBoard);
  playing->warningArea10x12 = AuthorWarningArea("WarningArea10x12", world, kLargeBoard);
  playing->MoveGuide_Board_1 = AuthorMoveGuide("MoveGuide_Board_1", world, kSmallBoard);
  playing->MoveGuide_Board_2 = AuthorMoveGuide("MoveGuide_Board_2", world, kLargeBoard);
  playing->gameObject().AddComponent<GameSave>();
  // After the game controller, so that it shows the drag of the same frame.
  AuthorDropPreview(*SceneObject::Create("DropPreview").AddComponent<DropPreview>(), world);
  SceneObject::Create("ShakeEffect").AddComponent<ShakeEffect>();

  Ref<BlockController> blocks = SceneObject::Create("BlockController").AddComponent<BlockController>();
  AuthorBlockContent(*blocks, blockContainer);

  Ref<TemplateManager> templates = SceneObject::Create("TemplateManager").AddComponent<TemplateManager>();
  AuthorBlockTemplates(SceneObject::Create("Templates", templates->gameObject()), *templates);

  Ref<GridEffect> grid = AuthorBoosterContent(world, canvas.game, small, large, locked);

  Ref<PopupController> popups = SceneObject::Create("PopupController").AddComponent<PopupController>();

  Ref<TutorialManager> tutorial = SceneObject::Create("TutorialManager").AddComponent<TutorialManager>();
  AuthorTutorial(*tutorial, world, grid);
  tutorial->buttonsDisable = locked;

  SceneObject soundObject = SceneObject::Create("SoundController");
  AuthorSound(*soundObject.AddComponent<SoundController>(), soundObject);
  AuthorScreensContent(*popups, *soundObject.GetComponent<SoundController>(), *tutorial, canvas.root, canvas.main,
                       canvas.topBar, small, large);
  Ref<ScreenMusic> music = canvas.main.AddComponent<ScreenMusic>();
  music->music = soundObject.GetComponent<SoundController>()->BGM;
  music->menuMusic = ClipId("bgm_menu");
  music->gameMusic = ClipId("bgm_game");

  AuthorComboEffect(*SceneObject::Create("ComboTextEffect").AddComponent<ComboTextEffect>(), canvas.game);
  AuthorHintLine(*SceneObject::Create("HintLine").AddComponent<HintLine>(), canvas.boardRoom);
  AuthorNewBestNotice(*SceneObject::Create("NewBestNotice").AddComponent<NewBestNotice>(), canvas.game);
  AuthorClearEffects(*SceneObject::Create("ClearEffects").AddComponent<ClearEffects>(), world);
  AuthorToast(*SceneObject::Create("UIManager").AddComponent<UIManager>(), canvas.root);
  AuthorBackKey(*popups, canvas.root, canvas.game);

  scene.EndLoad();
}
