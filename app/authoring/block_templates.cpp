/*
 * Builds the block and combo-text templates in code and fills the lists of image names that go
 * with the blocks. A template of a given width is stored at index width - 1. A block's origin is
 * the centre of its leftmost cell, so its boxes stand at whole offsets while its pictures and
 * effects are shifted to its middle. The two public functions share only the naming scheme and the
 * counts in block_content, so a change to either must suit both.
 */
#include "app/authoring/block_templates.h"

#include <string>
#include <vector>

#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/template_manager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/rich_text_label.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "ui/destroy_by_time.h"

namespace {

using block_content::kCrackTextures;
using block_content::kOrdinaryImages;
using block_content::kShardTextures;
using block_content::kWidths;

// Effects start hidden; the block shows one when it plays it.
Ref<ParticleEffect> AddEffect(SceneObject block, const std::string& name, float duration) {
  SceneObject object = SceneObject::Create(name, block);
  Ref<ParticleEffect> effect = object.AddComponent<ParticleEffect>();
  effect->duration = duration;
  object.SetActive(false);
  return effect;
}

// Sub-emitters: each draws with a material of its own.
void AddEmitters(const Ref<ParticleEffect>& effect, const std::string& name, int count) {
  // The emitters hang under the hidden effect and are not hidden themselves, so showing the effect
  // shows them too.
  for (int i = 0; i < count; ++i) {
    SceneObject::Create(name + "_" + std::to_string(i), effect->gameObject()).AddComponent<ParticleEffect>();
  }
}

AnimationClip ChainBreakClip() {
  AnimationClip clip;
  clip.name = "ChainBreak";
  clip.deactivateAtEnd = true;
  // Grows to 1.3 by 0.15 s, then shrinks to nothing at 0.3 s, so the switch-off at the end is not
  // seen as a jump.
  clip.scale = {{0, {1, 1, 1}}, {0.15f, {1.3f, 1.3f, 1}}, {0.3f, {0, 0, 1}}};
  return clip;
}

SceneObject AuthorBlock(SceneObject root, int width) {
  const std::string suffix = std::to_string(width);
  SceneObject object = SceneObject::Create("Block_" + suffix, root);
  Ref<BlockObj> block = object.AddComponent<BlockObj>();
  block->blockType = width;
  // Halfway between the first and last cell centres: width 3 gives 1, width 4 gives 1.5.
  const float middle = static_cast<float>(width - 1) * 0.5f;

  SceneObject image = SceneObject::Create("BlockImage", object);
  image.SetLocalPosition({middle, 0, 0});
  block->block = image.AddComponent<SpriteRenderer>();
  block->block->sprite = SpriteId("block_" + suffix + "_0");
  block->block->sortingOrder = 1;

  // The box's grandparent is the block: the board finds a block from a picked box.
  SceneObject boxes = SceneObject::Create("Boxes", object);
  // Unit boxes one unit apart leave no gap: width 2 covers x from -0.5 to 1.5. The index in
  // boxObjs is the cell's offset from the left.
  for (int i = 0; i < width; ++i) {
    SceneObject box = SceneObject::Create("Box_" + std::to_string(i), boxes);
    box.SetLocalPosition({static_cast<float>(i), 0, 0});
    box.SetTag("Block");
    box.AddComponent<BoxCollider2D>()->size = {1, 1};
    block->boxObjs.push_back(box);
  }

  block->chain = SceneObject::Create("Chain", object);
  block->chain.SetLocalPosition({middle, 0, 0});
  Ref<SpriteRenderer> chainImage = block->chain.AddComponent<SpriteRenderer>();
  chainImage->sprite = SpriteId("chain_" + suffix);
  chainImage->sortingOrder = 2;
  block->chain.AddComponent<LegacyAnimation>()->clips.push_back(ChainBreakClip());
  block->chain.SetActive(false);

  block->outLine = SceneObject::Create("OutLine", object);
  block->outLine.SetLocalPosition({middle, 0, 0});
  block->outLine.AddComponent<SpriteRenderer>()->sprite = SpriteId("outline_" + suffix);
  block->outLine.SetActive(false);

  block->fx_block_broken = AddEffect(object, "fx_block_broken", 1.2f);
  AddEmitters(block->fx_block_broken, "Shards", 2);
  block->fx_broken_chain = AddEffect(object, "fx_broken_chain", 0.6f);
  block->fx_block_crack = AddEffect(object, "fx_block_crack", 0.4f);
  AddEmitters(block->fx_block_crack, "Cracks", 1);
  block->fx_block_connect_special = AddEffect(object, "fx_block_connect_special", 0.8f);
  // AddEffect leaves an effect at the block's origin, over the left cell; moving it here carries
  // its emitters along, as they are its children.
  for (const Ref<ParticleEffect>& effect :
       {block->fx_block_broken, block->fx_broken_chain, block->fx_block_crack, block->fx_block_connect_special}) {
    effect->gameObject().SetLocalPosition({middle, 0, 0});
  }
  return object;
}

SceneObject AuthorComboText(SceneObject root) {
  SceneObject object = SceneObject::Create("ComboText", root);
  Ref<Rigidbody2D> body = object.AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  Ref<RichTextLabel> label = SceneObject::Create("Text", object).AddComponent<RichTextLabel>();
  label->fontSize = 48;
  label->SetText("{0} COMBO");
  // Thrown texts are never taken back by the game; each copy removes itself once it has fallen away.
  object.AddComponent<DestroyByTime>()->destroyTime = 2;
  return object;
}

}  // namespace

void AuthorBlockTemplates(SceneObject templatesRoot, TemplateManager& templates) {
  // Switched off before anything is built under it, so the templates are inactive in the scene
  // from the moment they are created.
  templatesRoot.SetActive(false);
  templates.blocks.clear();
  for (int width = 1; width <= kWidths; ++width) templates.blocks.push_back(AuthorBlock(templatesRoot, width));
  templates.textEffectTemplate = AuthorComboText(templatesRoot);
}

void AuthorBlockContent(BlockController& controller, SceneObject blockContainer) {
  // One entry per width: raising kWidths without adding a list here leaves a null pointer that the
  // loop dereferences.
  std::vector<SpriteId>* lists[kWidths] = {&controller.block_1_type, &controller.block_2_type, &controller.block_3_type,
                                           &controller.block_4_type, &controller.block_5_type};
  for (int width = 1; width <= kWidths; ++width) {
    std::vector<SpriteId>& images = *lists[width - 1];
    images.clear();
    const std::string prefix = "block_" + std::to_string(width) + "_";
    for (int i = 0; i < kOrdinaryImages; ++i) images.emplace_back(prefix + std::to_string(i));
    // The special image lands at index kOrdinaryImages: for width 2 the list runs block_2_0 to
    // block_2_4, then block_2_special at 5.
    images.emplace_back(prefix + "special");
  }
  controller.crackTextures.clear();
  for (int i = 0; i < kCrackTextures; ++i) controller.crackTextures.emplace_back("crack_" + std::to_string(i));
  // Colour ids index the image lists, the special image included.
  controller.blockBrokenColors.clear();
  // The bound must stay inclusive: ids 0 to 5 give six sets, and the last, shard_5_0 to shard_5_2,
  // belongs to the special image.
  for (int color = 0; color <= kOrdinaryImages; ++color) {
    BlockBrokenColor shards;
    for (int i = 0; i < kShardTextures; ++i) {
      shards.textures.emplace_back("shard_" + std::to_string(color) + "_" + std::to_string(i));
    }
    controller.blockBrokenColors.push_back(shards);
  }
  controller.blockContainer = blockContainer;
}
