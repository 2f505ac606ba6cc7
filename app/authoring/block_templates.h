#pragma once

#include "platform/scene/scene_object.h"

class BlockController;
class TemplateManager;

// Authored block content, as the editor holds it.
namespace block_content {

constexpr int kWidths = 5;
// Ordinary images per width; each image list ends with one more, the special image.
constexpr int kOrdinaryImages = 5;
constexpr int kCrackTextures = 3;
constexpr int kShardTextures = 3;

}  // namespace block_content

// Builds, under `templatesRoot` (kept inactive), one block template per width 1 to 5 and the floating
// combo-text template, and hands them to `templates`.
void AuthorBlockTemplates(SceneObject templatesRoot, TemplateManager& templates);

// The registry's editor data for those blocks: image lists per width, crack textures and one shard set per
// colour id, and the parent of the blocks on the board.
void AuthorBlockContent(BlockController& controller, SceneObject blockContainer);
