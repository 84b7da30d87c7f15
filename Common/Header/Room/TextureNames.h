// How the texts the player writes (room texts, documents) name a texture.
#pragma once

#include <string>

class Texture;

// A texture's title or package as written: whole when the texture was named by an absolute path, else its
// file-name part.
std::string WrittenTextureName(const Texture& texture, const std::string& name);
// A slot's texture as the room texts write it: its name and, when it came from a package, ":" and the package.
std::string TextureReference(const Texture& texture);
