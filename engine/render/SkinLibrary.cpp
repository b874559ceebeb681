/*
 * Exchanges the sprites and animator clips of an object and its children for those of one atlas.
 * Creation and a caller's asset reference both end in the overload that takes an atlas pointer,
 * which records the atlas first and then passes it to the renderers and animators.
 */
#include "engine/render/SkinLibrary.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SkinLibrary::Describe(TypeBuilder& t) { t.Field("skin", &SkinLibrary::skin); }

void SkinLibrary::OnCreated() {
    if (skin.atlas) SetSkin(skin.atlas);
}

void SkinLibrary::SetSkin(const AtlasRef& asset) {
    if (!asset.atlas) {
        if (Log* log = Svc().log)
            log->Warning("SkinLibrary on \"" + Object().Name() + "\": skin asset \"" + asset.name + "\" is not loaded");
        return;
    }
    SetSkin(asset.atlas);
}

void SkinLibrary::SetSkin(const Atlas* atlas) {
    if (!atlas) return;
    skin.atlas = atlas;
    skin.name = atlas->Name();
    std::vector<SpriteRenderer*> sprites;
    Object().GetAllInChildren(sprites, true);
    for (SpriteRenderer* r : sprites) {
        // A renderer showing nothing has no name to look up, so it stays empty.
        if (!r->sprite.sprite) continue;
        // Skins share sprite names; a sprite the skin lacks stays as it was.
        if (const Sprite* s = atlas->FindSprite(r->sprite.sprite->name)) r->SetSprite(s);
    }
    std::vector<Animator*> animators;
    Object().GetAllInChildren(animators, true);
    for (Animator* a : animators) a->SetSkin(atlas);
}

}  // namespace engine
