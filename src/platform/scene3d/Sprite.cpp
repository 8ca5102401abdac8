/*
 * Makes a sprite's description from its picture file, without decoding the pixels. A file that
 * cannot be read and a header that cannot be parsed each add an error and return null, so a sprite
 * that is returned has its size filled in.
 */
#include "platform/scene3d/Sprite.h"

#include "platform/core/Files.h"

#include <stb_image.h>

namespace lp {

std::shared_ptr<const Sprite> AssetTraits<Sprite>::load(const std::string& name, LoadErrors& errors) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->file = "art/" + name + ".png";
    auto bytes = files::read_bytes(files::asset_path(sprite->file));
    if (!bytes) {
        errors.add(sprite->file, "", "no such picture in assets/art");
        return nullptr;
    }
    int channels = 0;
    if (!stbi_info_from_memory(bytes->data(), int(bytes->size()), &sprite->width, &sprite->height, &channels)) {
        errors.add(sprite->file, "", "not a picture we can read");
        return nullptr;
    }
    return sprite;
}

} // namespace lp
